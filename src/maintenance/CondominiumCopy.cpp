#include "CondominiumCopy.h"

#include "core/HeldRows.h"
#include "core/Records.h"
#include "core/Relations.h"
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

// The copy as the declared relations and unique values name their writer.
const QString kWriter = QStringLiteral("maintenance::CondominiumCopy::copy");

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

// A row of the source to copy: the row as read (its key and the zone it is
// on), and the columns copied from it, amounts rounded; a name in them
// whose row is found gone is stored there as none.
struct SourceRow {
    db::Row row;
    db::Columns copied;
};

// The rows of one table to copy: each source row's copied columns, after
// the columns set for the copy (its condominium, its zone, its budget).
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

    SourceRow source(db::Row row) const
    {
        db::Columns copied;
        for (const char* c : columns_.same)
            copied.emplace_back(QString::fromLatin1(c), row[QString::fromLatin1(c)]);
        for (const char* c : columns_.rounded)
            copied.emplace_back(QString::fromLatin1(c), db::Value(row.money(QString::fromLatin1(c)).roundHalfEven(2)));
        return {std::move(row), std::move(copied)};
    }

    // The rows matching `where`, in `order`, with `extra` read besides the
    // copied columns.
    std::vector<SourceRow> read(const QString& where, const db::Params& params, const QStringList& extra,
                                const QString& order) const
    {
        std::vector<SourceRow> rows;
        db_.forEach(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4").arg(select(extra), table_, where, order),
                    params, [&](const db::Row& r) {
                        rows.push_back(source(r));
                        return true;
                    });
        return rows;
    }

    // The first row matching `where`, in `order`.
    std::optional<SourceRow> readFirst(const QString& where, const db::Params& params, const QStringList& extra,
                                       const QString& order) const
    {
        const std::optional<db::Row> r = db_.queryOne(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4").arg(select(extra), table_, where, order), params);
        return r ? std::optional(source(*r)) : std::nullopt;
    }

    // One row with an auto-numbered key (or none): the new key.
    std::int64_t insertOne(db::Columns set, const SourceRow& row, const QString& keyColumn = {}) const
    {
        set.insert(set.end(), row.copied.begin(), row.copied.end());
        if (keyColumn.isEmpty()) {
            db::insertRow(db_, table_, set);
            return 0;
        }
        return db::insertRow(db_, table_, set, keyColumn);
    }

    // Many rows at once, the columns `set` valued per row by `setValues`.
    template <typename SetValues>
    void insertAll(const QStringList& set, const std::vector<SourceRow>& rows, SetValues setValues) const
    {
        if (rows.empty())
            return;
        QStringList names = set;
        for (const auto& [column, value] : rows.front().copied)
            names << column;
        std::vector<db::Params> values;
        values.reserve(rows.size());
        for (const SourceRow& r : rows) {
            db::Params v = setValues(r.row);
            for (const auto& [column, value] : r.copied)
                v.push_back(value);
            values.push_back(std::move(v));
        }
        db::insertRows(db_, table_, names, values);
    }

    const QString& table() const { return table_; }

private:
    db::Database& db_;
    QString table_;
    const CopiedColumns& columns_;
};

// The copy itself, inside the caller's transaction: every row it writes
// read first, the rows they name held, then the rows written stage by
// stage.
class Copier {
public:
    Copier(db::Database& db, const QString& source, const QString& code, const CopyStages& stages)
        : db_(db), source_(source), code_(code), stages_(stages) {}

    // The source's rows the copy writes: its record, zones, fractions,
    // links, assemblies, the budget of its current exercise (its period
    // compared as text with the exercise) with that budget's rows, and the
    // active policy (the first by key) with its active update (the first
    // by key) and that update's fraction shares.
    void read(const db::Row& sourceRow)
    {
        condominium_ = TableCopy(db_, "TCondominio", kCondominium).source(sourceRow);
        const QString ofSource = QStringLiteral("CodCondominio = ?");
        const QStringList zone{QStringLiteral("CodZona")};
        zones_ = zoneTable().read(ofSource, {source_}, zone, QStringLiteral("CodZona"));
        fractions_ = fractionTable().read(ofSource, {source_}, zone, QStringLiteral("CodFraccao"));
        contacts_ = contactTable().read(ofSource, {source_}, {}, QStringLiteral("CodContacto"));
        accounts_ = accountTable().read(ofSource, {source_}, {}, QStringLiteral("CodContaCondom"));
        assemblies_ = assemblyTable().read(ofSource, {source_}, {}, QStringLiteral("CodAssembleia"));
        if (!sourceRow.isNull(u"Exercicio"))
            budget_ = budgetTable().readFirst(QStringLiteral("CodCondominio = ? AND Periodo = ?"),
                                              {source_, sourceRow.text(u"Exercicio").trimmed()},
                                              {QStringLiteral("CodOrcamento")}, QStringLiteral("CodOrcamento"));
        if (budget_) {
            const db::Params of{budget_->row.integer(u"CodOrcamento")};
            const QString where = QStringLiteral("CodOrcamento = ?");
            for (BudgetRows& b : budgetRows_)
                b.rows = budgetTable(b).read(where, of, zone, QString::fromLatin1(b.order));
        }
        policy_ = policyTable().readFirst(QStringLiteral("CodCondominio = ? AND Activa = ?"), {source_, true},
                                          {QStringLiteral("CodSeguro")}, QStringLiteral("CodSeguro"));
        if (policy_)
            update_ = updateTable().readFirst(QStringLiteral("CodSeguro = ? AND Activo = ?"),
                                              {policy_->row.integer(u"CodSeguro"), true},
                                              {QStringLiteral("CodActSeguro")}, QStringLiteral("CodActSeguro"));
        if (update_)
            shares_ = shareTable().read(QStringLiteral("CodSeguro = ? AND CodCondominio = ? AND CodActSeguro = ?"),
                                        {policy_->row.integer(u"CodSeguro"), source_,
                                         update_->row.integer(u"CodActSeguro")},
                                        zone, QStringLiteral("CodFraccao"));
    }

    // The rows outside the condominium that the copied rows name (a
    // fraction's owner, a contact, an account, a heading, an insurer, the
    // manager), held as every writer of such a row holds them: their
    // deletion waits for the copy and then finds them named, or the copy
    // finds them gone and is refused with the row's "does not exist" text
    // (a manager gone is stored as none), as a save naming them would be.
    records::FirstAnswer holdNamed()
    {
        std::vector<records::RowToWrite> rows{{QStringLiteral("TCondominio"), &condominium_.copied}};
        const auto add = [&rows](const char* table, std::vector<SourceRow>& of) {
            for (SourceRow& r : of)
                rows.push_back({QString::fromLatin1(table), &r.copied});
        };
        add("TZona", zones_);
        add("TFraccao", fractions_);
        add("TContCond", contacts_);
        add("TContaCondom", accounts_);
        add("TAssembleia", assemblies_);
        for (BudgetRows& b : budgetRows_)
            add(b.table, b.rows);
        const auto addOne = [&rows](const char* table, std::optional<SourceRow>& one) {
            if (one)
                rows.push_back({QString::fromLatin1(table), &one->copied});
        };
        addOne("TOrcamento", budget_);
        addOne("TSeguro", policy_);
        addOne("TActSeguro", update_);
        add("TOrcSegFrac", shares_);
        return records::holdNamedColumns(db_, rows, nullptr, kWriter);
    }

    // The rows written, stage by stage.
    void write(const QString& name)
    {
        stage(txt::ACopiarCondominioPorFavorAguarde);
        // The counters keep the table's defaults.
        db::insertRow(db_, QStringLiteral("TContador"), {{QStringLiteral("CodCondominio"), code_}});
        TableCopy(db_, "TCondominio", kCondominium)
            .insertOne({{QStringLiteral("CodCondominio"), code_},
                        {QStringLiteral("Estado"), QStringLiteral("1")},
                        {QStringLiteral("Nome"), name}},
                       condominium_);

        stage(txt::ACopiarZonasPorFavorAguarde);
        // Each zone's copy, found by the source zone's key: two zones of one
        // name stay two zones.
        for (const SourceRow& z : zones_)
            zoneMap_.insert(z.row.integer(u"CodZona"),
                            zoneTable().insertOne({{QStringLiteral("CodCondominio"), code_}}, z, QStringLiteral("CodZona")));

        stage(txt::ACopiarFraccoesPorFavorAguarde);
        const QStringList onZone{QStringLiteral("CodCondominio"), QStringLiteral("CodZona")};
        fractionTable().insertAll(onZone, fractions_, [this](const db::Row& r) { return db::Params{code_, zone(r)}; });

        const QStringList ofCondominium{QStringLiteral("CodCondominio")};
        const auto newCode = [this](const db::Row&) { return db::Params{code_}; };
        stage(txt::ACopiarContactosPorFavorAguarde);
        contactTable().insertAll(ofCondominium, contacts_, newCode);
        stage(txt::ACopiarContasPorFavorAguarde);
        accountTable().insertAll(ofCondominium, accounts_, newCode);
        stage(txt::ACopiarAssembleiasPorFavorAguarde);
        assemblyTable().insertAll(ofCondominium, assemblies_, newCode);

        stage(txt::ACopiarOrcamentosPorFavorAguarde);
        if (budget_) {
            const std::int64_t to =
                budgetTable().insertOne({{QStringLiteral("CodCondominio"), code_}}, *budget_, QStringLiteral("CodOrcamento"));
            for (const BudgetRows& b : budgetRows_)
                budgetTable(b).insertAll({QStringLiteral("CodOrcamento"), QStringLiteral("CodZona")}, b.rows,
                                         [this, to](const db::Row& r) { return db::Params{to, zone(r)}; });
        }

        stage(txt::ACopiarSegurosPorFavorAguarde);
        if (!policy_)
            return;
        const std::int64_t toPolicy =
            policyTable().insertOne({{QStringLiteral("CodCondominio"), code_}}, *policy_, QStringLiteral("CodSeguro"));
        if (!update_)
            return;
        const std::int64_t toUpdate =
            updateTable().insertOne({{QStringLiteral("CodSeguro"), toPolicy}}, *update_, QStringLiteral("CodActSeguro"));
        shareTable().insertAll({QStringLiteral("CodCondominio"), QStringLiteral("CodActSeguro"), QStringLiteral("CodZona"),
                                QStringLiteral("CodSeguro")},
                               shares_,
                               [&](const db::Row& r) { return db::Params{code_, toUpdate, zone(r), toPolicy}; });
    }

private:
    // The rows of one of a budget's tables, in the order of their key.
    struct BudgetRows {
        const char* table;
        const CopiedColumns& columns;
        const char* order;
        std::vector<SourceRow> rows{};
    };

    TableCopy zoneTable() const { return {db_, "TZona", kZone}; }
    TableCopy fractionTable() const { return {db_, "TFraccao", kFraction}; }
    TableCopy contactTable() const { return {db_, "TContCond", kContact}; }
    TableCopy accountTable() const { return {db_, "TContaCondom", kAccount}; }
    TableCopy assemblyTable() const { return {db_, "TAssembleia", kAssembly}; }
    TableCopy budgetTable() const { return {db_, "TOrcamento", kBudget}; }
    TableCopy budgetTable(const BudgetRows& b) const { return {db_, b.table, b.columns}; }
    TableCopy policyTable() const { return {db_, "TSeguro", kPolicy}; }
    TableCopy updateTable() const { return {db_, "TActSeguro", kPolicyUpdate}; }
    TableCopy shareTable() const { return {db_, "TOrcSegFrac", kPolicyShare}; }

    void stage(int text)
    {
        if (stages_)
            stages_(text);
    }

    // The copy of a zone of the source; 0 for a row on no zone of it.
    std::int64_t zone(const db::Row& r) const { return zoneMap_.value(r.integer(u"CodZona"), 0); }

    db::Database& db_;
    QString source_;
    QString code_;
    const CopyStages& stages_;

    SourceRow condominium_;
    std::vector<SourceRow> zones_, fractions_, contacts_, accounts_, assemblies_, shares_;
    std::optional<SourceRow> budget_, policy_, update_;
    BudgetRows budgetRows_[4] = {{"TOrcFraccao", kBudgetFraction, "CodOrcFraccao"},
                                 {"TOrcFraccaoFR", kBudgetFractionFR, "CodOrcFraccaoFR"},
                                 {"TOrcRubrica", kBudgetHeading, "CodOrcRubrica"},
                                 {"TOrcZona", kBudgetZone, "CodOrcZona"}};
    KeyMap zoneMap_;
};

CopyOutcome refused(int text, MessageKind kind = MessageKind::Warning, CopyOutcome::Box box = CopyOutcome::Box::Code)
{
    CopyOutcome o;
    o.text = text;
    o.kind = kind;
    o.box = box;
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

const QString kTable = QStringLiteral("TCondominio");
const QString kCodeColumn = QStringLiteral("CodCondominio");

// The first of the values kept unique among condominiums (core/Relations.h)
// that another condominium holds, checked as the record's save checks them:
// a code is refused in the copy's own words, the focus on the code box;
// any other value (the name) as its declaration refuses it, the focus on
// the name box. None when every value is free.
std::optional<CopyOutcome> valueHeld(db::Database& db, const QString& code, const QString& name)
{
    const db::Columns values{{kCodeColumn, code}, {QStringLiteral("Nome"), name}};
    for (const records::UniqueValue* u : records::uniqueValuesOf(kTable)) {
        db::Columns taken;
        for (const QString& column : u->columns) {
            const db::Value* v = records::columnValue(values, column);
            taken.emplace_back(column, v ? *v : db::Value());
        }
        if (!records::heldByAnother(db, kTable, kCodeColumn, taken, {}))
            continue;
        const int text = u->textOf(kWriter);
        if (u->columns.contains(kCodeColumn, Qt::CaseInsensitive))
            return refused(text);
        return refused(text, MessageKind::Warning, CopyOutcome::Box::Name);
    }
    return std::nullopt;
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
        db::Transaction tx(db);
        // The source's row first, as every writer of its rows holds it (they
        // hold it whole, and wait): its fractions, links, budget and
        // policies stay as read until the commit. The copy only reads it, so
        // it holds it for its key: a user's deletion that clears it as a
        // condominium's manager does not wait for the copy, which may be
        // waiting for that user.
        const std::optional<db::Row> sourceRow = records::holdRow(
            db, records::HoldStep::Condominium, kTable, kCodeColumn, from,
            TableCopy(db, "TCondominio", kCondominium).select({QStringLiteral("Nome")}), {}, {},
            records::NamedHold::Key);
        const QString name = !newName.trimmed().isEmpty() ? newName.trimmed()
                             : sourceRow                  ? proposedCopyName(sourceRow->text(u"Nome"))
                                                          : QString();
        // Then the condominiums' turn, which the record's save takes too:
        // of two workstations storing one code or one name, the second
        // finds the first's row here.
        records::takeTurn(db, kTable);
        if (const std::optional<CopyOutcome> held = valueHeld(db, code, name))
            return *held;
        if (!sourceRow)
            return refused(txt::CondominioInexistente_10446);
        Copier copier(db, from, code, stages);
        copier.read(*sourceRow);
        if (const records::FirstAnswer named = copier.holdNamed(); named.gone)
            return refused(named.refusal.textId);
        copier.write(name);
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
