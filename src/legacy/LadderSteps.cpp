// The data changes of the version ladder's steps, one function per step, as
// they apply to rows imported from a pair below that step. Tables, columns
// and reference rows come from the schema and the new database's reference
// data; only what a step does to existing rows is here.
#include "legacy/LadderSteps.h"

#include "core/db/ReferenceData.h"
#include "core/db/RowWrite.h"
#include "core/db/Schema.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace lumiro::legacy {

namespace {

using db::Database;
using db::Value;

// Reads the literal as UTF-8, so the accented texts below keep their letters.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// A legacy settings flag as the old program read it (a missing column is False).
bool legacyFlag(const StepContext& c, const char* column)
{
    // Looks up the upper-case key that `readSettings` stored. Only the exact texts "1" and "-1"
    // are true; a missing column, a null, "0" or any other text is false.
    const RawValue v = c.legacySettings.value(QString::fromLatin1(column).toUpper());
    return v && (*v == "1" || *v == "-1");
}

// A rights row for every user that has none for the key.
void rightsForEveryUser(Database& db, const QString& key, int right)
{
    // Adds one row per user who has none for the key, with all four rights set to `right`. Running
    // it again adds nothing, so 2.4.0 and 2.4.1 both calling it for the same keys still give each
    // user one row.
    db.exec(QStringLiteral("INSERT INTO TAcessos (CodUtilizador, Menu, Consultar, Alterar, Inserir, Eliminar) "
                           "SELECT CodUtilizador, ?, ?, ?, ?, ? FROM TUtilizador u WHERE NOT EXISTS "
                           "(SELECT 1 FROM TAcessos a WHERE a.CodUtilizador = u.CodUtilizador AND a.Menu = ?)"),
            {key, right, right, right, right, key});
}

void rightsKey(Database& db, const QString& key, const Value& code = Value())
{
    // Adds the option only when it is absent; the code defaults to Null.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM TOpcao WHERE Opcao = ?"), {key}).toInt() == 0)
        db.exec(QStringLiteral("INSERT INTO TOpcao (Opcao, Cod_Opcao) VALUES (?, ?)"), {key, code});
}

// Rewrites a text column where `change` gives another text: the rows are
// read once and the changed ones written a batch at a time, each batch one
// statement.
void rewriteText(Database& db, const QString& table, const QString& keyColumn, const QString& column,
                 const std::function<QString(const QString&)>& change)
{
    // Nulls are left out by the query, so `change` never sees them. Only rows whose text actually
    // changes are collected and written.
    std::vector<std::pair<Value, QString>> changed;
    for (const db::Row& r : db.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 IS NOT NULL").arg(keyColumn, column, table))) {
        const QString before = r.at(1).toText();
        QString after = change(before);
        if (after != before)
            changed.emplace_back(r.at(0), std::move(after));
    }
    // Three values a row, within the embedded engine's least limit of 999.
    constexpr std::size_t kBatch = 300;
    // Each batch is one UPDATE whose CASE pairs each key with its new text. The parameters hold
    // those pairs first and then the keys again for the IN list, matching the order of the
    // placeholders. For example, 700 changed rows give batches of 300, 300 and 100 rows, with 900,
    // 900 and 300 parameters.
    for (std::size_t from = 0; from < changed.size(); from += kBatch) {
        const std::size_t end = std::min(changed.size(), from + kBatch);
        QString cases;
        QStringList keys;
        db::Params params;
        params.reserve(3 * (end - from));
        for (std::size_t i = from; i < end; ++i) {
            cases += QStringLiteral(" WHEN ? THEN ?");
            params.push_back(changed[i].first);
            params.push_back(changed[i].second);
        }
        for (std::size_t i = from; i < end; ++i) {
            keys << QStringLiteral("?");
            params.push_back(changed[i].first);
        }
        db.exec(QStringLiteral("UPDATE %1 SET %2 = CASE %3%4 END WHERE %3 IN (%5)")
                    .arg(table, column, keyColumn, cases, keys.join(QStringLiteral(", "))),
                params);
    }
}

// --- 2.2.0: initial values, builders moved into the contacts -------------------

void migrateBuilders(Database& db, std::int64_t codTipo)
{
    // Read in code order, so when names repeat the lowest-coded builder is the one copied. Each
    // inserted contact is seen by the next builder's name check.
    const auto builders = db.query(QStringLiteral(
        "SELECT Nome, Morada, NContribuinte, Telefones, Obs FROM TConstrutor ORDER BY CodConstrutor"));
    for (const db::Row& b : builders) {
        // A builder whose name is a contact already (an earlier builder's copy
        // too) is not copied.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM TContacto WHERE Nome = ?"), {b.text(u"Nome")}).toInt() > 0)
            continue;
        db::insertRow(db, QStringLiteral("TContacto"),
                      {{QStringLiteral("Nome"), b.text(u"Nome")},
                       {QStringLiteral("CodTipo"), codTipo},
                       {QStringLiteral("NContribuinte"), b.text(u"NContribuinte")},
                       {QStringLiteral("Morada"), b.text(u"Morada")},
                       {QStringLiteral("Telefone"), b.text(u"Telefones")},
                       {QStringLiteral("Obs"), b.text(u"Obs")}},
                      QStringLiteral("CodContacto"));
    }
    // Every builder is deleted afterwards, whether it was copied or skipped.
    db.exec(QStringLiteral("DELETE FROM TConstrutor"));
}

void step220(StepContext& c)
{
    Database& db = c.db;
    // The account types are replaced by the seeded list, then every account is given type 4.
    db.exec(QStringLiteral("DELETE FROM contas.TTipoConta"));
    db::seedAccountTypes(db);
    db.exec(QStringLiteral("UPDATE contas.TConta SET CodTipoConta = 4"));
    db.exec(QStringLiteral("UPDATE TContador SET NReceita = 0"));
    db.exec(QStringLiteral("UPDATE TSetup SET DescricaoRecibos = ?, DescricaoReceitas = ?, Imprime = ?, Local = ?"),
            {QStringLiteral("REEMBOLSO"), u("NOTA DE DÉBITO"), false, QString()});
    // Uses the lowest-coded existing type of that description, or inserts one.
    Value codTipo = db.scalar(QStringLiteral("SELECT MIN(CodTipo) FROM TTipo WHERE Descricao = ?"), {QStringLiteral("Construtor")});
    if (codTipo.isNull())
        codTipo = db::insertRow(db, QStringLiteral("TTipo"), {{QStringLiteral("Descricao"), QStringLiteral("Construtor")}},
                                QStringLiteral("CodTipo"));
    migrateBuilders(db, codTipo.toInt());
    db.exec(QStringLiteral("UPDATE TFornecedor SET CodTipo = 0"));
    db.exec(QStringLiteral("UPDATE TPagador SET CodTipo = 0"));
}

// --- 2.2.6 to 2.4.1 ----------------------------------------------------------------

void step226(StepContext& c)
{
    // The payers' usual payment form: cheque.
    c.db.exec(QStringLiteral("UPDATE TPagador SET Referencia = ?"), {QStringLiteral("1")});
}

void step232(StepContext& c)
{
    Database& db = c.db;
    db.exec(QStringLiteral("UPDATE TPagador SET EstadoCivil = 0, DtNascimentoConjuge = NULL, BIPagador = ?, "
                           "BIConjuge = ?, Conjuge = ?"),
            {QString(), QString(), QString()});
    db.exec(QStringLiteral("UPDATE TZona SET PermilagemAux1 = 0, PermilagemAux2 = 0"));
    db.exec(QStringLiteral("UPDATE TFraccao SET PermilagemAux1 = 0, PermilagemAux2 = 0, PremioSeguroIndividual = 0"));
    db.exec(QStringLiteral("UPDATE TPagador SET Email = NULL WHERE TRIM(Email) = ?"), {QString()});
    // The settings texts rebuilt by the step keep their values, a Null as an empty text.
    for (const char* column : {"DescricaoRecibos", "DescricaoReceitas", "Local"})
        db.exec(QStringLiteral("UPDATE TSetup SET %1 = ? WHERE %1 IS NULL").arg(QString::fromLatin1(column)), {QString()});
}

void step240(StepContext& c)
{
    Database& db = c.db;
    // The old posting options: the cheque option, copied from the bank-movement
    // option by 2.3.1 when that step ran, the bank-movement option and the
    // automatic-account option.
    const bool movements = legacyFlag(c, "MovimentosBancarios");
    // 2.3.1 has no data function, but `applyStep` records it in `ran` whenever it is in the plan,
    // so `stepRan` can see it here.
    const bool cheque = c.stepRan(QStringLiteral("2.3.1")) ? movements : legacyFlag(c, "MovimentosBancariosCheque");
    const bool account = legacyFlag(c, "LAutConta");
    for (const char* key : {"Lancamentos", "Copias de Seguranca"})
        rightsForEveryUser(db, QString::fromLatin1(key), 0);
    // The parameters in order: RC takes the cheque option; RT and RM take the bank-movement
    // option; DC, DT and DM take the automatic-account option; RN, RDD, RO, DN, DDD and DO are
    // false.
    db.exec(QStringLiteral("UPDATE TSetup SET RC = ?, RT = ?, RM = ?, RN = ?, RDD = ?, RO = ?, DC = ?, DT = ?, DM = ?, "
                           "DN = ?, DDD = ?, %1 = ?")
                .arg(db::schema::sqlName(QStringLiteral("DO"))),
            {cheque, movements, movements, false, false, false, account, account, account, false, false, false});
    db.exec(QStringLiteral("UPDATE TDespesa SET NidMovimento = NULL"));
    db.exec(QStringLiteral("UPDATE contas.TMovimentos SET Aplicacao = ?"), {QStringLiteral("MR")});
}

void step241(StepContext& c)
{
    Database& db = c.db;
    // Budget zones without reserve-fund value, payment or split, of a budget
    // with a value (a Null value counts as none).
    db.exec(QStringLiteral(
        "DELETE FROM TOrcZona WHERE ValorFR = 0 AND PagamentoFR IS NULL AND ReparticaoFR IS NULL AND EXISTS "
        "(SELECT 1 FROM TOrcamento o WHERE o.CodOrcamento = TOrcZona.CodOrcamento "
        "AND o.ValProp + o.ValEquit + o.ValFRProp + o.ValFREquit > 0)"));
    for (const char* key : {"Lancamentos", "Copias de Seguranca"}) {
        rightsForEveryUser(db, QString::fromLatin1(key), 0);
        // Repeats 2.4.0's rights, which adds no rows for users who already have them, and also
        // registers each option with the code " ".
        rightsKey(db, QString::fromLatin1(key), QStringLiteral(" "));
    }
    const QString everyone = u("Sr/Srª");
    // The form of address is inserted only once, and then fills every Null or empty form in the
    // three tables.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM TFormasTratamento WHERE Descricao = ?"), {everyone}).toInt() == 0)
        db.exec(QStringLiteral("INSERT INTO TFormasTratamento (Descricao) VALUES (?)"), {everyone});
    for (const char* table : {"TPagador", "TProcurador", "TContacto"})
        db.exec(QStringLiteral("UPDATE %1 SET FormaTratamento = ? WHERE FormaTratamento IS NULL OR FormaTratamento = ?")
                    .arg(QString::fromLatin1(table)),
                {everyone, QString()});
}

// --- 2.5.0 to 2.6.7 -----------------------------------------------------------------

void step250(StepContext& c)
{
    Database& db = c.db;
    // Tasks dated before the import day are marked concluded; those on it or later keep their
    // state.
    db.exec(QStringLiteral("UPDATE TAgenda SET TarefaConcluida = ? WHERE Data < ?"), {true, c.importDay});
    db.exec(QStringLiteral("UPDATE TRubrica SET RECEITA = ?, DESPESA = ?"), {true, true});
    rightsKey(db, QStringLiteral("Listagem Contas"));
    rightsForEveryUser(db, QStringLiteral("Listagem Contas"), 1);
    db.exec(QStringLiteral("UPDATE TSetup SET RodapeDocumentos = ?, AlertaSeguro = ?, AlertaContencioso = ?, "
                           "AlertaActas = ?, ContabilisticoBancario = ?"),
            {u("Administração ao cuidado de"), true, true, true, true});
}

void step261(StepContext& c)
{
    // Phone numbers without blanks; an apostrophe becomes a backquote.
    rewriteText(c.db, QStringLiteral("TPagador"), QStringLiteral("CodPagador"), QStringLiteral("Telefones"),
                [](const QString& t) { return QString(t).remove(QLatin1Char(' ')).replace(QLatin1Char('\''), QLatin1Char('`')); });
}

void step262(StepContext& c)
{
    c.db.exec(QStringLiteral("UPDATE TUtilizador SET LMMais = ? WHERE NivelUtilizador >= 4"), {true});
}

void step267(StepContext& c)
{
    Database& db = c.db;
    for (const char* key : {"TipoEquipamento", "TipoIntervencao", "Equipamentos"})
        rightsForEveryUser(db, QString::fromLatin1(key), 1);
    db.exec(QStringLiteral("UPDATE TOcorrencia SET DataLancamento = Data_Conclusao WHERE Data_Conclusao IS NOT NULL"));
    rewriteText(db, QStringLiteral("TPagador"), QStringLiteral("CodPagador"), QStringLiteral("Email"),
                [](const QString& t) { return t.trimmed(); });
    // Only when no payer has the letter flag set are all payers set to true. If any payer already
    // has it, no row changes.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM TPagador WHERE LMMaisCarta = ?"), {true}).toInt() == 0)
        db.exec(QStringLiteral("UPDATE TPagador SET LMMaisCarta = ?"), {true});
}

// --- 2.7.0 to 2.11.0 ----------------------------------------------------------------

const char* const kTaxNumberTables[] = {"TPagador", "TCondominio", "TContacto", "TProcurador", "TFornecedor"};

void step270(StepContext& c)
{
    Database& db = c.db;
    db.exec(QStringLiteral("UPDATE TPagador SET NContribuinteConjuge = ? WHERE NContribuinteConjuge = ?"),
            {QString(), QStringLiteral("0")});
    for (const char* table : kTaxNumberTables)
        db.exec(QStringLiteral("UPDATE %1 SET NContribuinte = ? WHERE NContribuinte = ?").arg(QString::fromLatin1(table)),
                {QString(), QStringLiteral("0")});
    for (const char* key : {"Equipamentos", "TipoEquipamento", "TipoIntervencao"})
        rightsKey(db, QString::fromLatin1(key));
    db.exec(QStringLiteral("UPDATE TUtilizador SET Lingua = ?"), {QStringLiteral("PT")});
}

void step271(StepContext& c)
{
    // Receipts' payment forms "L" and "S" exchanged.
    c.db.exec(QStringLiteral("UPDATE TRecibo SET TipoDoc = CASE WHEN TipoDoc = ? THEN ? ELSE ? END WHERE TipoDoc IN (?, ?)"),
              {QStringLiteral("L"), QStringLiteral("S"), QStringLiteral("L"), QStringLiteral("L"), QStringLiteral("S")});
}

// Tax numbers typed through the masked box: its placeholders removed, and
// "0" is no number.
QString repairedTaxNumber(const QString& t)
{
    // "12_3_" becomes "123", and "0_" becomes an empty text rather than Null.
    QString out = QString(t).remove(QLatin1Char('_'));
    return out == QLatin1String("0") ? QString() : out;
}

void step272(StepContext& c)
{
    Database& db = c.db;
    const std::pair<const char*, const char*> columns[] = {
        {"TPagador", "NContribuinte"}, {"TPagador", "NContribuinteConjuge"}, {"TProcurador", "NContribuinte"},
        {"TConstrutor", "NContribuinte"}, {"TFornecedor", "NContribuinte"}};
    for (const auto& [table, column] : columns) {
        // The schema gives each table's name and the first column of its primary key, which
        // `rewriteText` uses as the row key.
        const db::schema::Table* t = db::schema::table(QString::fromLatin1(table));
        rewriteText(db, t->name, t->primaryKey.first(), QString::fromLatin1(column), repairedTaxNumber);
    }
    db.exec(QStringLiteral("UPDATE TOrcamento SET ValLancado = ?"), {true});
}

void step273(StepContext& c)
{
    // An identity number: the document is an identity card.
    c.db.exec(QStringLiteral("UPDATE TPagador SET TipoDoc = 1 WHERE BIPagador IS NOT NULL AND BIPagador <> ?"), {QString()});
}

void step280(StepContext& c)
{
    c.db.exec(QStringLiteral("UPDATE TPagador SET TipoDoc = 0 WHERE BIPagador = ?"), {QString()});
}

void step290(StepContext& c)
{
    Database& db = c.db;
    db.exec(QStringLiteral("UPDATE TUtilizador SET Ativo = ?"), {true});
    // Payers without an email get letters instead of email; the others are not changed.
    db.exec(QStringLiteral("UPDATE TPagador SET LMMaisEmail = ?, LMMaisCarta = ? WHERE Email IS NULL OR TRIM(Email) = ?"),
            {false, true, QString()});
}

void step293(StepContext& c)
{
    c.db.exec(QStringLiteral("UPDATE TSetup SET writeLogs = ?"), {true});
}

void step2110(StepContext& c)
{
    // Levels 4 and 5 become true; every other level, a Null one included, falls to ELSE and
    // becomes false.
    c.db.exec(QStringLiteral("UPDATE TUtilizador SET LumiroOnline = CASE WHEN NivelUtilizador IN (4, 5) THEN ? ELSE ? END"),
              {true, false});
}

struct DataStep {
    const char* version;
    void (*apply)(StepContext&);
};

// The steps that change data, keyed by version, in ladder order.
const DataStep kDataSteps[] = {
    {"2.2.0", step220}, {"2.2.6", step226}, {"2.3.2", step232}, {"2.4.0", step240}, {"2.4.1", step241},
    {"2.5.0", step250}, {"2.6.1", step261}, {"2.6.2", step262}, {"2.6.7", step267}, {"2.7.0", step270},
    {"2.7.1", step271}, {"2.7.2", step272}, {"2.7.3", step273}, {"2.8.0", step280}, {"2.9.0", step290},
    {"2.9.3", step293}, {"2.11.0", step2110},
};

// Matches the whole text exactly, so "2.11.0" is found but "2.11" is not.
const DataStep* dataStep(const QString& version)
{
    for (const DataStep& s : kDataSteps)
        if (version == QLatin1String(s.version))
            return &s;
    return nullptr;
}

} // namespace

bool stepChangesData(const QString& version)
{
    return dataStep(version) != nullptr;
}

// Every version in the plan is recorded in `ran`, including versions without a data change, so
// that later steps can ask whether it ran.
void applyStep(const QString& version, StepContext& context)
{
    if (const DataStep* s = dataStep(version))
        s->apply(context);
    context.ran << version;
}

// True only for TSetup columns that 2.4.0 reads and drops, and only when 2.4.0 is in the plan. The
// name is compared in upper case. Such columns are neither imported nor reported; their values
// reach 2.4.0 through the legacy settings.
bool readByStep(const QString& table, const QString& column, const QStringList& steps)
{
    if (table.compare(QLatin1String("TSetup"), Qt::CaseInsensitive) != 0)
        return false;
    // 2.4.0 turns the old posting options into the posting flags and drops them.
    static const QStringList dropped{QStringLiteral("MOVIMENTOSBANCARIOS"), QStringLiteral("MOVIMENTOSBANCARIOSCHEQUE"),
                                     QStringLiteral("LAUTCONTA"), QStringLiteral("ACTMOVNCONF")};
    return steps.contains(QStringLiteral("2.4.0")) && dropped.contains(column.toUpper());
}

} // namespace lumiro::legacy
