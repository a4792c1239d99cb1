/*
 * Fills an empty database with a generated condominium-management firm. Shared data (managers with
 * their rights, headings, the trade suppliers and the firm's cleaner) is written first, then each
 * condominium through CondominiumWriter in a transaction of its own, then long bank accounts, then
 * a few deliberately damaged documents. One Keys value is passed by reference to every writer, so
 * each table's keys run on from the highest key already present and never collide. Random streams
 * are derived from the seed per condominium, per account and for the cleaner, so the draws of one
 * part do not shift those of another.
 */
#include "LargeDatabase.h"

#include "BatchInsert.h"
#include "CondominiumWriter.h"
#include "Names.h"
#include "Random.h"

#include "core/db/DbError.h"
#include "core/db/Schema.h"

#include <QHash>

#include <cmath>
#include <set>
#include <stdexcept>

namespace lumiro::bench {

using db::Database;
using db::Transaction;

namespace {

struct Manager {
    const char* code;
    const char* name;
    int level;
};
const Manager kManagers[] = {
    {"AM", "Ana Martins", 5}, {"JS", "João Sousa", 4}, {"RC", "Rita Carvalho", 3}, {"PF", "Paulo Faria", 2}};

// Starts each key counter after the table's highest existing key, so generated rows follow any
// rows already present.
std::int64_t maxKey(Database& db, const QString& table, const QString& column)
{
    return db.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, table)).toInt();
}

// Managers with rights on every key, by level.
void writeManagers(Database& db, SharedData& shared)
{
    // Every menu key listed in TOpcao gets a rights row for each manager.
    QStringList keys;
    for (const db::Row& r : db.query(QStringLiteral("SELECT Opcao FROM TOpcao")))
        keys << r.text(u"Opcao");
    for (const Manager& m : kManagers) {
        db.exec(QStringLiteral("INSERT INTO TUtilizador (CodUtilizador, Nome, NivelUtilizador, Lingua, Ativo) "
                               "VALUES (?, ?, ?, 'PT', 1)"),
                {m.code, QString::fromUtf8(m.name), m.level});
        // Consulting is always allowed; altering needs level 2, inserting level 3, deleting level
        // 4, so the level-2 manager may only consult and alter while the level-5 one may do
        // everything.
        for (const QString& key : keys)
            db.exec(QStringLiteral("INSERT INTO TAcessos (CodUtilizador, Menu, Consultar, Alterar, Inserir, Eliminar) "
                                   "VALUES (?, ?, 1, ?, ?, ?)"),
                    {m.code, key, m.level >= 2, m.level >= 3, m.level >= 4});
        shared.managers << QString::fromLatin1(m.code);
    }
}

// Headings and the firm's third parties, a few per trade.
void writeHeadingsAndSuppliers(Database& db, SharedData& shared, Keys& keys, Random& r, double scale,
                               GeneratedCounts& counts)
{
    int n = 0;
    const names::Heading* headings = names::headings(&n);
    // Suppliers per trade scale with the firm but never drop below two: scale 1 gives 6, scale 0.1
    // gives lround(0.6) = 1, raised to 2.
    const int perTrade = std::max(2, int(std::lround(6 * scale)));
    BatchInsert rubricas(db, QStringLiteral("TRubrica"),
                         {"CodRubrica", "Nome", "NOrdem", "DESPESA", "RECEITA", "IRS"});
    BatchInsert fornecedores(db, QStringLiteral("TFornecedor"),
                             {"CodFornecedor", "Nome", "Morada", "NContribuinte", "Telefones", "Contacto", "Email", "NIB"});
    for (int h = 0; h < n; ++h) {
        const names::Heading& heading = headings[h];
        // Pre-increment: the first heading takes the previous maximum plus one.
        const std::int64_t code = ++keys.rubrica;
        // NOrdem follows the heading table's order from 1, and each heading is either an expense
        // or a revenue, never both.
        rubricas.add({code, QString::fromUtf8(heading.nome), h + 1, !heading.revenue, heading.revenue, false});
        shared.headingCodes.push_back(code);
        std::vector<std::int64_t> suppliers;
        // A heading with an empty trade gets no suppliers, but the empty vector is still pushed
        // below so suppliersByHeading stays aligned with headingCodes.
        if (*heading.trade) {
            for (int i = 0; i < perTrade; ++i) {
                const std::int64_t s = ++keys.fornecedor;
                const QString name = names::company(r, QString::fromUtf8(heading.trade));
                fornecedores.add({s, name, names::address(r), names::taxNumber(r, 5), names::phone(r),
                                  names::person(r), names::email(name, r), names::nib(r)});
                shared.supplierName.insert(s, name);
                suppliers.push_back(s);
                ++counts.suppliers;
            }
        }
        shared.suppliersByHeading.push_back(suppliers);
    }
    rubricas.flush();
    fornecedores.flush();
}

// The cleaning company of a quarter of the condominiums, from its own
// stream: the other rows are those of a firm without it.
void writeFirmCleaner(Database& db, SharedData& shared, Keys& keys, std::uint64_t seed, GeneratedCounts& counts)
{
    // Its own derived stream leaves the master stream untouched, so adding the cleaner does not
    // change any other draw.
    Random r = Random::derived(seed, 1000000);
    const std::int64_t s = ++keys.fornecedor;
    const QString name = names::company(r, QStringLiteral("Limpezas"));
    BatchInsert fornecedores(db, QStringLiteral("TFornecedor"),
                             {"CodFornecedor", "Nome", "Morada", "NContribuinte", "Telefones", "Contacto", "Email", "NIB"});
    fornecedores.add({s, name, names::address(r), names::taxNumber(r, 5), names::phone(r), names::person(r),
                      names::email(name, r), names::nib(r)});
    fornecedores.flush();
    shared.supplierName.insert(s, name);
    shared.firmCleaner = s;
    ++counts.suppliers;
}

// At least one fault of each kind: 3 per firm at scale 0.1 gives lround(0.3) = 0, raised to 1; at
// scale 2 it gives 6.
int faultCount(int perFirm, double scale)
{
    return std::max(1, int(std::lround(perFirm * scale)));
}

// Distinct keys drawn from [first, last].
std::vector<std::int64_t> drawKeys(Random& r, std::int64_t first, std::int64_t last, int count)
{
    // Count is capped by the size of the range, so the loop always ends: a range 11..13 asked for
    // 5 keys yields 3. The set returns the keys in ascending order.
    std::set<std::int64_t> keys;
    if (last < first)
        return {};
    count = int(std::min<std::int64_t>(count, last - first + 1));
    while (int(keys.size()) < count)
        keys.insert(r.between(first, last));
    return {keys.begin(), keys.end()};
}

// A few documents damaged on purpose, as an old database would have them.
PlantedFaults plantFaults(Database& db, Random& r, const Keys& first, const Keys& last, double scale)
{
    PlantedFaults f;
    Transaction tx(db);
    // From + 1 because the first snapshot holds the highest key before generation, so only
    // generated documents are damaged; the counter adds the rows each statement reports changed.
    auto each = [&](std::int64_t from, std::int64_t to, int perFirm, const QString& sql, int* counter) {
        for (std::int64_t key : drawKeys(r, from + 1, to, faultCount(perFirm, scale)))
            *counter += int(db.exec(sql, {key}));
    };
    each(first.aviso, last.aviso, 3, QStringLiteral("UPDATE TAviso SET CodFraccao = '' WHERE CodAviso = ?"),
         &f.noticesWithoutFraction);
    each(first.aviso, last.aviso, 2, QStringLiteral("UPDATE TAviso SET CodPagador = 0 WHERE CodAviso = ?"),
         &f.noticesWithoutPayer);
    // Receipts: the first draws lose their payer only, the last also their lines.
    const auto receipts = drawKeys(r, first.recibo + 1, last.recibo, faultCount(5, scale) + faultCount(1, scale));
    // The last faultCount(1, scale) keys of the sorted draw are the unrepairable ones: at scale 1,
    // six keys are drawn and only i = 5 qualifies, since 5 + 1 >= 6.
    for (std::size_t i = 0; i < receipts.size(); ++i) {
        const bool unrepairable = i + std::size_t(faultCount(1, scale)) >= receipts.size();
        if (unrepairable)
            db.exec(QStringLiteral("DELETE FROM TLinhasRecibo WHERE CodRecibo = ?"), {receipts[i]});
        const auto n = int(db.exec(QStringLiteral("UPDATE TRecibo SET CodPagador = 0 WHERE CodRecibo = ?"), {receipts[i]}));
        (unrepairable ? f.receiptsUnrepairable : f.receiptsRepairable) += n;
    }
    each(first.credito, last.credito, 2, QStringLiteral("UPDATE TCredito SET CodPagador = 0 WHERE CodCredito = ?"),
         &f.creditsWithoutPayer);
    // Expenses: the first draws get a total that differs from their lines,
    // the next lose their lines, the last their charge run.
    const int unbalanced = faultCount(6, scale), withoutLines = faultCount(2, scale);
    const auto expenses = drawKeys(r, first.despesa + 1, last.despesa, unbalanced + withoutLines + faultCount(4, scale));
    // At scale 1 twelve keys are drawn in ascending order: indices 0–5 get an unbalanced total,
    // 6–7 lose their lines, 8–11 lose their charge run; if fewer keys exist, the later groups
    // shrink first.
    for (std::size_t i = 0; i < expenses.size(); ++i) {
        const std::int64_t key = expenses[i];
        if (i < std::size_t(unbalanced))
            f.expensesUnbalanced += int(db.exec(
                QStringLiteral("UPDATE TDespesa SET Valor = Valor + ? WHERE CodDespesa = ?"), {Money::fromUnits(1), key}));
        else if (i < std::size_t(unbalanced + withoutLines))
            f.expensesWithoutLines += int(db.exec(QStringLiteral("DELETE FROM TLinhasDespesa WHERE CodDespesa = ?"), {key}) > 0);
        else
            f.expensesWithoutRun += int(db.exec(
                QStringLiteral("UPDATE TDespesa SET CodProc = 0 WHERE CodDespesa = ? AND E = 0"), {key}));
    }
    // The bank number is cut to 10–20 characters and ends in four underscores.
    for (std::int64_t key : drawKeys(r, first.pagador + 1, last.pagador, faultCount(10, scale)))
        f.payersWithPlaceholders += int(db.exec(
            QStringLiteral("UPDATE TPagador SET NIB = ? WHERE CodPagador = ?"),
            {names::nib(r).left(int(r.between(10, 20))) + QStringLiteral("____"), key}));
    // Every fault is written in this one transaction, after all the condominiums have been
    // committed.
    tx.commit();
    return f;
}

// Accounts of general use with many movements each, from streams of their
// own: movements on every day of the history, most made from documents, one
// in six typed by hand under a heading, those of the last month not yet
// reconciled.
void writeLongAccounts(Database& db, const SharedData& shared, Keys& keys, const GeneratorOptions& options,
                       const History& history, GeneratedCounts& counts)
{
    static const char* const kTexts[] = {"Rec. %1 T", "Rec. %1 MB", "Rec. %1 DD", "Desp. %1 Ch", "Desp. %1 T"};
    static const char* const kManual[] = {"Comissão de manutenção %1", "Transferência %1", "Juros %1", "Imposto do selo %1"};
    // Days counted inclusively: a history from 1 January 2015 to 31 December 2024 spans 3653 days.
    const std::int64_t days = history.first.daysTo(history.last) + 1;
    // Movements dated after this day get no value date, which makes the last month's movements the
    // unreconciled ones.
    const QDate reconciledTo = history.last.addMonths(-1);
    for (std::size_t a = 0; a < options.longAccounts.size(); ++a) {
        const int n = options.longAccounts[a];
        // Each account draws from its own stream, so adding an account leaves the movements of the
        // others unchanged.
        Random r = Random::derived(options.seed, 2000000 + a);
        Transaction tx(db);
        const std::int64_t conta = ++keys.conta;
        BatchInsert contas(db, QStringLiteral("contas.TConta"),
                           {"CodConta", "Banco", "Conta", "CodTipoConta", "NIB", "DtAbertura", "Titular"});
        contas.add({conta, QStringLiteral("Banco de Movimentos"), QString::number(n), 4, names::nib(r), history.first,
                    QStringLiteral("Gestão de Condomínios")});
        contas.flush();
        BatchInsert movimentos(db, QStringLiteral("contas.TMovimentos"),
                               {"nid", "nidConta", "DataMov", "DataValor", "Valor", "Descricao", "nidRubrica", "Aplicacao"});
        for (int k = 0; k < n; ++k) {
            // Spreads the n movements evenly over the history: with n = 7306 over 3653 days, days
            // * k / n is k / 2, so two movements fall on each day.
            const QDate day = history.first.addDays(days * k / std::max(n, 1));
            // A 16 % chance, close to one movement in six.
            const bool manual = r.percent(16);
            const db::Value valorData = day > reconciledTo ? db::Value() : db::Value(day.addDays(r.between(0, 3)));
            const QString text = QString::fromUtf8(manual ? r.pick(kManual) : r.pick(kTexts)).arg(k + 1);
            // Only hand-typed movements name a heading, and only when the firm has headings.
            const db::Value rubrica = manual && !shared.headingCodes.empty()
                                          ? db::Value(shared.headingCodes[std::size_t(
                                                r.between(0, std::int64_t(shared.headingCodes.size()) - 1))])
                                          : db::Value();
            // Amounts run from −1500.00 to +2500.00 in cents; MR marks typed movements, LM the
            // others.
            movimentos.add({++keys.movimento, conta, day, valorData, Money::fromCents(r.between(-150000, 250000)), text,
                            rubrica, manual ? QStringLiteral("MR") : QStringLiteral("LM")});
        }
        movimentos.flush();
        counts.movements += movimentos.rowsWritten();
        tx.commit();
    }
}

// The server's key generators continue after the keys written here.
void advanceServerKeys(Database& db)
{
    // Only the server has key generators; SQLite needs nothing here.
    if (db.backend() != db::Backend::Postgres)
        return;
    const char* const tables[][2] = {
        {"TPagador", "CodPagador"}, {"TFornecedor", "CodFornecedor"}, {"TRubrica", "CodRubrica"},
        {"TZona", "CodZona"}, {"TOrcamento", "CodOrcamento"}, {"TProcessamento", "CodProcessamento"},
        {"TAviso", "CodAviso"}, {"TRecibo", "CodRecibo"}, {"TCredito", "CodCredito"},
        {"TDespesa", "CodDespesa"}, {"TContaCondom", "CodContaCondom"}, {"contas.TConta", "CodConta"},
        {"contas.TMovimentos", "nid"}, {"contas.TMovimentosDocumentos", "NID"}};
    for (const auto& t : tables) {
        const QString table = QString::fromLatin1(t[0]);
        const QString column = QString::fromLatin1(t[1]);
        // Setting is_called to false makes the next generated key MAX + 1, or 1 on an empty table;
        // the names are lowered as the server folds unquoted identifiers.
        db.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), (SELECT COALESCE(MAX(%1), 0) + 1 FROM %2), false)")
                    .arg(column, table),
                {table.toLower(), column.toLower()});
    }
}

} // namespace

GeneratedCounts generateLargeDatabase(Database& db, const GeneratorOptions& options, const Progress& progress)
{
    // The same limits the command line checks are enforced here for any caller.
    if (options.scale <= 0 || options.years < 1)
        throw std::invalid_argument("the scale and the number of years must be positive");
    // Refuses a database that already holds condominiums, as the generated rows would mix with
    // existing ones.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM TCondominio")).toInt() > 0)
        throw std::runtime_error("the database already holds condominiums: generate into a new database");

    GeneratedCounts counts;
    Random master(options.seed);
    SharedData shared;
    Keys keys;
    keys.pagador = maxKey(db, QStringLiteral("TPagador"), QStringLiteral("CodPagador"));
    keys.fornecedor = maxKey(db, QStringLiteral("TFornecedor"), QStringLiteral("CodFornecedor"));
    keys.rubrica = maxKey(db, QStringLiteral("TRubrica"), QStringLiteral("CodRubrica"));
    keys.zona = maxKey(db, QStringLiteral("TZona"), QStringLiteral("CodZona"));
    keys.orcamento = maxKey(db, QStringLiteral("TOrcamento"), QStringLiteral("CodOrcamento"));
    keys.processamento = maxKey(db, QStringLiteral("TProcessamento"), QStringLiteral("CodProcessamento"));
    keys.aviso = maxKey(db, QStringLiteral("TAviso"), QStringLiteral("CodAviso"));
    keys.recibo = maxKey(db, QStringLiteral("TRecibo"), QStringLiteral("CodRecibo"));
    keys.credito = maxKey(db, QStringLiteral("TCredito"), QStringLiteral("CodCredito"));
    keys.despesa = maxKey(db, QStringLiteral("TDespesa"), QStringLiteral("CodDespesa"));
    keys.contaCondom = maxKey(db, QStringLiteral("TContaCondom"), QStringLiteral("CodContaCondom"));
    keys.conta = maxKey(db, QStringLiteral("contas.TConta"), QStringLiteral("CodConta"));
    keys.movimento = maxKey(db, QStringLiteral("contas.TMovimentos"), QStringLiteral("nid"));
    keys.movDoc = maxKey(db, QStringLiteral("contas.TMovimentosDocumentos"), QStringLiteral("NID"));
    // Kept so plantFaults can draw only among the documents this run wrote.
    const Keys first = keys;

    // The firm is loaded as an import loads it, not as a program writes row
    // by row: on the server the change-mark triggers are held off for the
    // load where the login may do so, and the marks written are replaced at
    // the end by the marks that make the first start read every row once.
    const bool server = db.backend() == db::Backend::Postgres;
    bool triggersOff = false;
    if (server) {
        try {
            // The replica role holds the triggers off; a login lacking the right raises an error,
            // which is swallowed so the load goes on with triggers firing.
            db.exec(QStringLiteral("SET session_replication_role = replica"));
            triggersOff = true;
        } catch (const db::DbError&) {
        }
    }

    {
        Transaction tx(db);
        writeManagers(db, shared);
        writeHeadingsAndSuppliers(db, shared, keys, master, options.scale, counts);
        writeFirmCleaner(db, shared, keys, options.seed, counts);
        tx.commit();
    }

    // Scale 1 gives 200 condominiums and scale 0.5 gives 100; never fewer than one.
    const int condominiums = std::max(1, int(std::lround(200 * options.scale)));
    // For last year 2024 and ten years, the history runs from 1 January 2015 to 31 December 2024.
    const History history{QDate(options.lastYear - options.years + 1, 1, 1), QDate(options.lastYear, 12, 31)};
    for (int c = 0; c < condominiums; ++c) {
        // Stream c + 1 per condominium, so each condominium's draws do not depend on how many
        // values earlier ones consumed.
        Random r = Random::derived(options.seed, std::uint64_t(c) + 1);
        Transaction tx(db);
        CondominiumWriter(db, shared, keys, history, r, counts).write(c);
        tx.commit();
        // Reports every tenth condominium and always the last.
        if (progress && ((c + 1) % 10 == 0 || c + 1 == condominiums))
            progress(QStringLiteral("%1 of %2 condominiums").arg(c + 1).arg(condominiums));
    }

    writeLongAccounts(db, shared, keys, options, history, counts);
    // The master stream was last used for the suppliers, so moving this call or adding draws
    // before it changes which documents are damaged.
    counts.faults = plantFaults(db, master, first, keys, options.scale);
    // Runs after the last generated key, including those of the long accounts.
    advanceServerKeys(db);
    if (triggersOff)
        db.exec(QStringLiteral("SET session_replication_role = DEFAULT"));
    {
        Transaction tx(db);
        // Every mark written during the load is dropped and replaced by marks covering every row,
        // so the first start reads every row once.
        db.exec(QStringLiteral("DELETE FROM ") + db::schema::changeMarkTable);
        db::schema::markEveryRow(db);
        tx.commit();
    }
    return counts;
}

} // namespace lumiro::bench
