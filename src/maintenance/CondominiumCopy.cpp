#include "CondominiumCopy.h"

#include "core/HeldRows.h"
#include "core/Money.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/TextIds.h"
#include "core/Validators.h"
#include "core/db/Database.h"
#include "core/db/RowWrite.h"

#include <QHash>
#include <QStringList>

#include <initializer_list>

namespace lumiro::maintenance {

namespace {

// The width of a condominium's code.
constexpr int kCodeWidth = 4;
// A proposed name keeps this many characters of a longer source name.
constexpr int kNameKept = 44;

using Names = std::initializer_list<const char*>;

// How a table's rows are copied: the columns copied as they are, and the
// amounts copied rounded to cents (halves to even), an empty amount as 0.
struct CopiedColumns {
    Names same;
    Names rounded;
};

const CopiedColumns kCondominium{
    {"NContribuinte", "Morada", "DtAdmissao", "NZonas", "NFraccoes", "Exercicio", "PagOrcamento", "PagFR",
     "CodGestor", "CodConstrutor", "DtConstrucao", "FR", "FRPerc", "DiaEmisAviso", "DiaVenc", "Obs", "DtPropHoriz",
     "ArtigoMatricial", "CartorioNotarial", "Livro", "Folhas", "Financas", "DescPredial", "NLicencaHabitab",
     "DtLicencaHabitab", "CamaraLicencaHabitab", "NProcessoConstr", "Permilagem", "TipoPenaliz", "DtPenasEmisVenc",
     "txJuroMora", "PenasPecVFixo", "PenasPecAnual", "PenasPecMes1", "PenasPecMes2", "PenasPecMes3", "PenasPecMes4",
     "PenasPecMes5", "PenasPecMes6", "PenasPecMes7", "PenasPecMes8", "PenasPecMes9", "PenasPecMes10",
     "PenasPecMes11", "PenasPecMes12", "NDiasAtraso"},
    {"ValorMatricial", "PermSeg"}};
const CopiedColumns kZone{{"Nome", "NFraccoes", "Morada", "Permilagem", "NFracSeg"},
                          {"PermSeg", "SaldoInicial", "SaldoInicialFR"}};
const CopiedColumns kFraction{
    {"CodFraccao", "Nome", "CodProprietario", "CodCompanhia", "CodInquilino", "Permilagem", "PermilagemAux1",
     "PermilagemAux2", "ActualOrc", "ActualFR", "ActualSeg", "PercOrc_Prop", "PercSeg_Prop", "PercFr_Prop",
     "PercExtr_Prop", "Area", "NActas", "NVotos", "CodEstadoContenc", "DtInicioContenc", "PagaSegColect", "NApolice",
     "DtExpiracao", "DtApresentSeg", "Obs", "PremioSeguroIndividual"},
    {"QuotaOrc", "QuotaFR", "QuotaSeg", "CapitalIndivid", "CapitalPagar", "CapitalObrigat"}};
const CopiedColumns kContact{{"CodContacto"}, {}};
const CopiedColumns kAccount{{"CodConta", "ContaPrincipal"}, {}};
// The end of an assembly, its closing text and its kind belong to it as much
// as its start.
const CopiedColumns kAssembly{{"Data", "Morada", "Hora", "DataAlter", "HoraAlter", "DataFim", "HoraFim", "Assunto",
                               "TextoFinal", "Deliberacoes", "Ficheiro", "Obs", "Extraordinaria"},
                              {}};
const CopiedColumns kBudget{{"Periodo", "DtInicio", "DtFim"}, {"ValProp", "ValEquit", "ValFRProp", "ValFREquit"}};
const CopiedColumns kBudgetFraction{{"CodRubrica", "CodFraccao"}, {"Valor"}};
const CopiedColumns kBudgetFractionFR{{"CodFraccao"}, {"Valor"}};
const CopiedColumns kBudgetHeading{{"CodRubrica", "Pagamento", "Reparticao"}, {"Valor"}};
const CopiedColumns kBudgetZone{{"MesesOrc", "MesesFR", "PagamentoFR", "ReparticaoFR"}, {"ValorFR"}};
const CopiedColumns kPolicy{{"Activa", "DtInicio", "DtFim", "CodCompanhia", "NApolice", "Pagamento", "Janeiro",
                             "Fevereiro", "Marco", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro", "Outubro",
                             "Novembro", "Dezembro", "Obs"},
                            {}};
const CopiedColumns kPolicyUpdate{{"DtInicio", "dtFim", "DtVencimento", "Activo"}, {"Obrigat", "Capital", "Premio"}};
const CopiedColumns kPolicyShare{{"CodFraccao"}, {"Capital", "Premio"}};

// Keys of the source's rows to the keys of their copies.
using KeyMap = QHash<std::int64_t, std::int64_t>;

// The rows of one table to copy: each source row's copied columns, after
// the columns set for the copy (`set`, computed per row).
class TableCopy {
public:
    TableCopy(db::Database& db, const char* table, const CopiedColumns& columns)
        : db_(db), table_(QString::fromLatin1(table)), columns_(columns) {}

    // The SELECT list of the copied columns, with `extra` (keys and
    // references the caller reads) before them.
    QString select(const QStringList& extra) const
    {
        QStringList all = extra;
        for (const char* c : columns_.same)
            all << QString::fromLatin1(c);
        for (const char* c : columns_.rounded)
            all << QString::fromLatin1(c);
        all.removeDuplicates();
        return all.join(QStringLiteral(", "));
    }

    // The column names of an insert: `set` first, then the copied ones.
    QStringList insertColumns(const QStringList& set) const
    {
        QStringList all = set;
        for (const char* c : columns_.same)
            all << QString::fromLatin1(c);
        for (const char* c : columns_.rounded)
            all << QString::fromLatin1(c);
        return all;
    }

    db::Params values(const db::Row& row, db::Params set) const
    {
        for (const char* c : columns_.same)
            set.push_back(row[QString::fromLatin1(c)]);
        for (const char* c : columns_.rounded)
            set.push_back(db::Value(row.money(QString::fromLatin1(c)).roundHalfEven(2)));
        return set;
    }

    // One row with an auto-numbered key: the new key.
    std::int64_t insertOne(const QStringList& set, const db::Row& row, const db::Params& setValues,
                           const QString& keyColumn) const
    {
        db::Columns cols;
        const QStringList names = insertColumns(set);
        const db::Params vals = values(row, setValues);
        for (qsizetype i = 0; i < names.size(); ++i)
            cols.emplace_back(names[i], vals[std::size_t(i)]);
        return db::insertRow(db_, table_, cols, keyColumn);
    }

    // Many rows at once.
    void insertAll(const QStringList& set, const std::vector<db::Params>& rows) const
    {
        if (!rows.empty())
            db::insertRows(db_, table_, insertColumns(set), rows);
    }

    const QString& table() const { return table_; }

private:
    db::Database& db_;
    QString table_;
    const CopiedColumns& columns_;
};

// The copy itself, inside the caller's transaction.
class Copier {
public:
    Copier(db::Database& db, const QString& source, const QString& code, const CopyStages& stages)
        : db_(db), source_(source), code_(code), stages_(stages) {}

    void condominium(const db::Row& sourceRow, const QString& name)
    {
        stage(txt::ACopiarCondominioPorFavorAguarde);
        // The counters keep the table's defaults.
        db::insertRow(db_, QStringLiteral("TContador"), {{QStringLiteral("CodCondominio"), code_}});
        const TableCopy t(db_, "TCondominio", kCondominium);
        db::Columns cols;
        const QStringList names = t.insertColumns({QStringLiteral("CodCondominio"), QStringLiteral("Estado"),
                                                   QStringLiteral("Nome")});
        const db::Params vals = t.values(sourceRow, {code_, QStringLiteral("1"), name});
        for (qsizetype i = 0; i < names.size(); ++i)
            cols.emplace_back(names[i], vals[std::size_t(i)]);
        db::insertRow(db_, t.table(), cols);
    }

    void zones()
    {
        stage(txt::ACopiarZonasPorFavorAguarde);
        // Each zone's copy, found by the source zone's key: two zones of one
        // name stay two zones.
        const TableCopy t(db_, "TZona", kZone);
        for (const db::Row& r : db_.query(QStringLiteral("SELECT %1 FROM TZona WHERE CodCondominio = ? ORDER BY CodZona")
                                              .arg(t.select({QStringLiteral("CodZona")})),
                                          {source_}))
            zones_.insert(r.integer(u"CodZona"),
                          t.insertOne({QStringLiteral("CodCondominio")}, r, {code_}, QStringLiteral("CodZona")));
    }

    void fractions()
    {
        stage(txt::ACopiarFraccoesPorFavorAguarde);
        copyAll("TFraccao", kFraction, QStringLiteral("CodCondominio = ?"), {source_},
                {QStringLiteral("CodCondominio"), QStringLiteral("CodZona")}, QStringLiteral("CodFraccao"),
                [this](const db::Row& r) { return db::Params{code_, zone(r)}; });
    }

    void links()
    {
        stage(txt::ACopiarContactosPorFavorAguarde);
        copyAll("TContCond", kContact, QStringLiteral("CodCondominio = ?"), {source_}, {QStringLiteral("CodCondominio")},
                QStringLiteral("CodContacto"), [this](const db::Row&) { return db::Params{code_}; });
        stage(txt::ACopiarContasPorFavorAguarde);
        copyAll("TContaCondom", kAccount, QStringLiteral("CodCondominio = ?"), {source_},
                {QStringLiteral("CodCondominio")}, QStringLiteral("CodContaCondom"),
                [this](const db::Row&) { return db::Params{code_}; });
    }

    void assemblies()
    {
        stage(txt::ACopiarAssembleiasPorFavorAguarde);
        copyAll("TAssembleia", kAssembly, QStringLiteral("CodCondominio = ?"), {source_},
                {QStringLiteral("CodCondominio")}, QStringLiteral("CodAssembleia"),
                [this](const db::Row&) { return db::Params{code_}; });
    }

    // The budget of the source's current exercise (its period compared as
    // text with the exercise), with its fraction, reserve-fund, heading and
    // zone rows.
    void budget(const db::Row& sourceRow)
    {
        stage(txt::ACopiarOrcamentosPorFavorAguarde);
        if (sourceRow.isNull(u"Exercicio"))
            return;
        const TableCopy t(db_, "TOrcamento", kBudget);
        const std::optional<db::Row> b = db_.queryOne(
            QStringLiteral("SELECT %1 FROM TOrcamento WHERE CodCondominio = ? AND Periodo = ? ORDER BY CodOrcamento")
                .arg(t.select({QStringLiteral("CodOrcamento")})),
            {source_, sourceRow.text(u"Exercicio").trimmed()});
        if (!b)
            return;
        const std::int64_t from = b->integer(u"CodOrcamento");
        const std::int64_t to =
            t.insertOne({QStringLiteral("CodCondominio")}, *b, {code_}, QStringLiteral("CodOrcamento"));
        const auto remapped = [this, to](const db::Row& r) { return db::Params{to, zone(r)}; };
        const QStringList set{QStringLiteral("CodOrcamento"), QStringLiteral("CodZona")};
        const QString of = QStringLiteral("CodOrcamento = ?");
        copyAll("TOrcFraccao", kBudgetFraction, of, {from}, set, QStringLiteral("CodOrcFraccao"), remapped);
        copyAll("TOrcFraccaoFR", kBudgetFractionFR, of, {from}, set, QStringLiteral("CodOrcFraccaoFR"), remapped);
        copyAll("TOrcRubrica", kBudgetHeading, of, {from}, set, QStringLiteral("CodOrcRubrica"), remapped);
        copyAll("TOrcZona", kBudgetZone, of, {from}, set, QStringLiteral("CodOrcZona"), remapped);
    }

    // The active policy (the first by key), its active update (the first by
    // key) and that update's fraction shares.
    void insurance()
    {
        stage(txt::ACopiarSegurosPorFavorAguarde);
        const TableCopy policy(db_, "TSeguro", kPolicy);
        const std::optional<db::Row> p = db_.queryOne(
            QStringLiteral("SELECT %1 FROM TSeguro WHERE CodCondominio = ? AND Activa = ? ORDER BY CodSeguro")
                .arg(policy.select({QStringLiteral("CodSeguro")})),
            {source_, true});
        if (!p)
            return;
        const std::int64_t fromPolicy = p->integer(u"CodSeguro");
        const std::int64_t toPolicy =
            policy.insertOne({QStringLiteral("CodCondominio")}, *p, {code_}, QStringLiteral("CodSeguro"));
        const TableCopy update(db_, "TActSeguro", kPolicyUpdate);
        const std::optional<db::Row> u = db_.queryOne(
            QStringLiteral("SELECT %1 FROM TActSeguro WHERE CodSeguro = ? AND Activo = ? ORDER BY CodActSeguro")
                .arg(update.select({QStringLiteral("CodActSeguro")})),
            {fromPolicy, true});
        if (!u)
            return;
        const std::int64_t fromUpdate = u->integer(u"CodActSeguro");
        const std::int64_t toUpdate =
            update.insertOne({QStringLiteral("CodSeguro")}, *u, {toPolicy}, QStringLiteral("CodActSeguro"));
        copyAll("TOrcSegFrac", kPolicyShare, QStringLiteral("CodSeguro = ? AND CodCondominio = ? AND CodActSeguro = ?"),
                {fromPolicy, source_, fromUpdate},
                {QStringLiteral("CodCondominio"), QStringLiteral("CodActSeguro"), QStringLiteral("CodZona"),
                 QStringLiteral("CodSeguro")},
                QStringLiteral("CodFraccao"),
                [&](const db::Row& r) { return db::Params{code_, toUpdate, zone(r), toPolicy}; });
    }

private:
    void stage(int text)
    {
        if (stages_)
            stages_(text);
    }

    // The copy of a zone of the source; 0 for a row on no zone of it.
    std::int64_t zone(const db::Row& r) const { return zones_.value(r.integer(u"CodZona"), 0); }

    // Every row of `table` matching `where`, in `order`, written with the
    // columns `set` (valued per row by `setValues`) and the copied ones.
    template <typename SetValues>
    void copyAll(const char* table, const CopiedColumns& columns, const QString& where, const db::Params& params,
                 const QStringList& set, const QString& order, SetValues setValues)
    {
        const TableCopy t(db_, table, columns);
        QStringList read;
        if (set.contains(QStringLiteral("CodZona")))
            read << QStringLiteral("CodZona");
        std::vector<db::Params> rows;
        db_.forEach(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4").arg(t.select(read), t.table(), where, order),
                    params, [&](const db::Row& r) {
                        rows.push_back(t.values(r, setValues(r)));
                        return true;
                    });
        t.insertAll(set, rows);
    }

    db::Database& db_;
    QString source_;
    QString code_;
    const CopyStages& stages_;
    KeyMap zones_;
};

CopyOutcome refused(int text, MessageKind kind = MessageKind::Warning)
{
    CopyOutcome o;
    o.text = text;
    o.kind = kind;
    return o;
}

bool codeAllowed(const QString& code)
{
    if (code.size() > kCodeWidth)
        return false;
    for (const QChar c : code)
        if (validators::filtraTeclaCodigo(c).action == validators::KeyOutcome::Refuse)
            return false;
    return true;
}

} // namespace

QString proposedCopyName(const QString& sourceName)
{
    if (sourceName.isEmpty())
        return QString();
    const QString kept = sourceName.size() > kNameKept ? sourceName.left(kNameKept) : sourceName;
    return kept + QStringLiteral("-Cópia");
}

QString CopyOutcome::message(const Session& session) const
{
    if (done || errorNumber.isEmpty())
        return session.text(text);
    return session.text(text) + QStringLiteral(" \n\n") + session.text(txt::Codigo_10403) + QStringLiteral("   :")
           + errorNumber + QLatin1Char('\n') + session.text(txt::Descricao_10696) + QLatin1Char(':') + errorDescription
           + QLatin1Char('\n') + session.text(txt::Local) + QStringLiteral("   :\nLumiro.frmCopia.Copia_Condominio");
}

CopyOutcome copyCondominium(Session& session, const QString& source, const QString& newCode, const QString& newName,
                            const CopyStages& stages)
{
    if (session.userLevel != rights::kAdministratorLevel)
        return refused(txt::SoUmAdministradorPodeCopiarCondominios, MessageKind::Error);
    const QString code = newCode.trimmed();
    const QString from = source.trimmed();
    if (from.isEmpty() || code.isEmpty())
        return refused(txt::NovoCodigoEDePreenchimentoObrigatorio);
    if (!codeAllowed(code))
        return refused(txt::ONovoCodigoTemNoMaximo);
    db::Database& db = *session.database;
    try {
        // The write lock first: the code tested here stays free until the
        // copy is committed.
        db::Transaction tx(db);
        if (db.queryOne(QStringLiteral("SELECT CodCondominio FROM TCondominio WHERE CodCondominio = ?"), {code}))
            return refused(txt::CondominioJaExistenteEscolhaOutroCodigo);
        const TableCopy condominium(db, "TCondominio", kCondominium);
        // The source's row held until the commit, as every writer of its
        // rows holds it first: its fractions, links, budget and policies
        // (and so the payers, contacts, headings and insurers they name,
        // which their deletions keep while named) stay as copied.
        if (!records::holdCondominium(db, from))
            return refused(txt::CondominioInexistente_10446);
        const std::optional<db::Row> sourceRow =
            db.queryOne(QStringLiteral("SELECT %1 FROM TCondominio WHERE CodCondominio = ?")
                            .arg(condominium.select({QStringLiteral("Nome")})),
                        {from});
        if (!sourceRow)
            return refused(txt::CondominioInexistente_10446);
        const QString name = newName.trimmed().isEmpty() ? proposedCopyName(sourceRow->text(u"Nome")) : newName.trimmed();
        Copier copier(db, from, code, stages);
        try {
            copier.condominium(*sourceRow, name);
        } catch (const db::DbError& e) {
            // On the server another program's copy to the same code, committed
            // while this one waited for the row.
            if (e.isDuplicate())
                return refused(txt::CondominioJaExistenteEscolhaOutroCodigo);
            throw;
        }
        copier.zones();
        copier.fractions();
        copier.links();
        copier.assemblies();
        copier.budget(*sourceRow);
        copier.insurance();
        tx.commit();
    } catch (const db::DbError& e) {
        CopyOutcome o = refused(txt::OcorreuUmErroNaAplicacao_11589, MessageKind::Error);
        o.errorNumber = QString::number(e.legacyNumber());
        o.errorDescription = e.engineMessage();
        return o;
    } catch (const std::exception& e) {
        CopyOutcome o = refused(txt::OcorreuUmErroNaAplicacao_11589, MessageKind::Error);
        o.errorNumber = QStringLiteral("0");
        o.errorDescription = QString::fromStdString(e.what());
        return o;
    }
    CopyOutcome o;
    o.done = true;
    o.text = txt::CopiaDeCondominioEfectuada;
    o.code = code;
    return o;
}

} // namespace lumiro::maintenance
