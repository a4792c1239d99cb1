/*
 * Takes row locks for the record writers in one fixed order and notes every hold in the
 * transaction's HoldNotes, so that a hold out of that order is reported to the fault handler. A
 * place in the order is the step times 100 plus a named kind. note compares each new hold with the
 * last one noted and, for code-ordered steps, compares its key with the last key of the same
 * table. The hold functions send a SELECT ending in a lock text from LockStatements and report
 * missing rows to the caller rather than throwing. HoldScope saves and merges the notes around a
 * document written inside a run's transaction.
 */
#include "HeldRows.h"

#include "core/EstadoCondominio.h"
#include "core/TextIds.h"
#include "core/db/LockStatements.h"

#include <QByteArray>

#include <algorithm>

namespace lumiro::records {

// The one door to the statements that take locks.
struct HeldRowsLocks {
    // Every lock text used in this file is obtained through open.
    static db::LockStatements open(const db::Database& db) { return db::LockStatements(db, db::LockStatements::Key()); }
};

namespace {

std::function<void(const QString&)> handler()
{
    // The handler may be empty; note calls it only when one is set, so without one an out-of-order
    // hold goes unreported.
    return db::holdFaultHandler();
}

// A place in the order: the step, and for a named row its kind.
int placeOf(HoldStep step, int kind = 0)
{
    // A kind below 100 keeps the places of one step together, ordered by kind: step value 9 with
    // kind 3 gives 903, read back as step 9, kind 3.
    return int(step) * 100 + kind;
}

QString placeName(int place)
{
    // The marker HoldScope sets for a document of a run, and place 0 of holdSchemaWork, have names
    // of their own.
    if (place == placeOf(HoldStep::Turn) - 1)
        return QStringLiteral("the start of a document of a run");
    if (place == 0)
        return QStringLiteral("the schema's work");
    static const char* const steps[] = {"",        "condominium", "counters",    "turn",  "own row",
                                        "fraction", "budget",      "notice",      "credit note", "named row"};
    const int step = place / 100;
    // A step outside 1..9 is named "?".
    QString name = QString::fromLatin1(step >= 1 && step <= 9 ? steps[step] : "?");
    if (place % 100)
        name += QStringLiteral(" of kind %1").arg(place % 100);
    return name;
}

// The steps whose rows are held in code order among themselves: those not
// protected by a condominium held first.
bool inCodeOrder(int place)
{
    // Only rows of these steps are compared by key within one table; the other steps are compared
    // by place alone.
    const int step = place / 100;
    return step == int(HoldStep::Condominium) || step == int(HoldStep::Counters) || step == int(HoldStep::Turn)
        || step == int(HoldStep::Named);
}

bool before(const db::Value& a, const db::Value& b)
{
    // Two integers compare numerically; any other pair compares as trimmed text, so 10 and "9"
    // order as "10" before "9".
    if (a.isInteger() && b.isInteger())
        return a.toInt() < b.toInt();
    return a.toText().trimmed() < b.toText().trimmed();
}

// The hold of a row of `table` noted in the transaction, after its place
// was checked against the last one; a row held before is checked for a
// stronger hold than its first.
void note(db::Database& db, int place, const QString& table, const db::Value& key, NamedHold how = NamedHold::Whole)
{
    // Outside a transaction nothing is noted or checked.
    if (!db.inTransaction())
        return;
    db::HoldNotes& n = db.holdNotes();
    // Table and trimmed key are joined by the unit separator 0x1f, so each row of each table has
    // one id.
    const QString id = table + QChar(0x1f) + key.toText().trimmed();
    if (const auto it = n.held.constFind(id); it != n.held.constEnd()) {
        // A row held again is reported only for a stronger hold than its first; the recorded
        // strength and the last mark stay as they were.
        if (int(how) > it.value())
            if (const auto h = handler())
                h(QStringLiteral("rows held out of the one order: %1 %2 (%3) held more strongly (%4) than it was first held (%5)")
                      .arg(placeName(place), table, key.toText())
                      .arg(int(how))
                      .arg(it.value()));
        return;
    }
    const db::HoldNotes::Mark mark{place, table, key};
    // A hold goes back when its place is earlier than the last, or when, at the same code-ordered
    // place and table, its key sorts before the last key. E.g. condominium "B" then "A" is
    // reported, "A" then "B" is not.
    const bool back = place < n.last.place
                   || (place == n.last.place && table == n.last.table && inCodeOrder(place) && before(key, n.last.key));
    if (back)
        if (const auto h = handler())
            h(QStringLiteral("rows held out of the one order: %1 %2 (%3) held after %4 %5 (%6)")
                  .arg(placeName(place), table, key.toText(), placeName(n.last.place), n.last.table, n.last.key.toText()));
    n.held.insert(id, int(how));
    n.last = mark;
    // lastFirst follows the last hold placed before the turn, which HoldScope hands back to a run.
    if (place < placeOf(HoldStep::Turn))
        n.lastFirst = mark;
}

QString lockSuffix(const db::LockStatements& locks, NamedHold how)
{
    // Key takes a key-share lock, Change a no-key-update lock, and Whole the full update lock.
    switch (how) {
    case NamedHold::Key: return locks.forKeyShare();
    case NamedHold::Change: return locks.forNoKeyUpdate();
    case NamedHold::Whole: break;
    }
    return locks.forUpdate();
}

// The rows of a statement that holds them, `sql` completed with the lock
// texts; its callers hand the rows on only once it is sent, so that nothing
// else is sent as a lock statement.
std::vector<db::Row> holding(db::Database& db, const std::function<QString(const db::LockStatements&)>& sql,
                             const db::Params& params)
{
    // The lock texts are taken afresh for each statement.
    const db::LockStatements locks = HeldRowsLocks::open(db);
    return db.query(sql(locks), params);
}

bool holdByCondominium(db::Database& db, HoldStep step, const QString& table, const QString& codCondominio)
{
    // Noted before the statement is sent, so a missing row is noted too.
    note(db, placeOf(step), table, codCondominio.trimmed());
    return !holding(
                db,
                [&table](const db::LockStatements& locks) {
                    return QStringLiteral("SELECT CodCondominio FROM %1 WHERE CodCondominio = ?").arg(table)
                         + locks.forUpdate();
                },
                {codCondominio.trimmed()})
                .empty();
}

} // namespace

// Null, an integer 0 or blank text name no row: 0, "" and "  " all count as none.
bool namesNone(const db::Value& key)
{
    return key.isNull() || (key.isInteger() && key.toInt() == 0) || (key.isText() && key.toText().trimmed().isEmpty());
}

NamedTable NamedTable::payer() { return {NamedKind::Payer, QStringLiteral("TPagador"), QStringLiteral("CodPagador")}; }
NamedTable NamedTable::proxy() { return {NamedKind::Proxy, QStringLiteral("TProcurador"), QStringLiteral("CodProcurador")}; }
NamedTable NamedTable::contact() { return {NamedKind::Contact, QStringLiteral("TContacto"), QStringLiteral("CodContacto")}; }
NamedTable NamedTable::thirdParty() { return {NamedKind::ThirdParty, QStringLiteral("TFornecedor"), QStringLiteral("CodFornecedor")}; }
NamedTable NamedTable::entityType() { return {NamedKind::EntityType, QStringLiteral("TTipo"), QStringLiteral("CodTipo")}; }
NamedTable NamedTable::insurer() { return {NamedKind::Insurer, QStringLiteral("TCompanhia"), QStringLiteral("CodCompanhia")}; }
NamedTable NamedTable::heading() { return {NamedKind::Heading, QStringLiteral("TRubrica"), QStringLiteral("CodRubrica")}; }
NamedTable NamedTable::account() { return {NamedKind::Account, QStringLiteral("contas.TConta"), QStringLiteral("CodConta")}; }
NamedTable NamedTable::accountType()
{
    return {NamedKind::AccountType, QStringLiteral("contas.TTipoConta"), QStringLiteral("CodTipoConta")};
}
NamedTable NamedTable::litigationState()
{
    return {NamedKind::LitigationState, QStringLiteral("TEstadoContenc"), QStringLiteral("CodEstadoContenc")};
}
NamedTable NamedTable::equipment() { return {NamedKind::Equipment, QStringLiteral("TEquipamento"), QStringLiteral("CodEquipamento")}; }
NamedTable NamedTable::occurrenceType()
{
    return {NamedKind::OccurrenceType, QStringLiteral("TTipoOcorrencia"), QStringLiteral("idTipoOcorrencia")};
}
NamedTable NamedTable::interventionType()
{
    return {NamedKind::InterventionType, QStringLiteral("TTipoIntervencao"), QStringLiteral("idTipoIntervencao")};
}
NamedTable NamedTable::equipmentType()
{
    return {NamedKind::EquipmentType, QStringLiteral("TTipoEquipamento"), QStringLiteral("idTipoEquipamento")};
}
NamedTable NamedTable::action() { return {NamedKind::Action, QStringLiteral("TAccao"), QStringLiteral("CodAccao")}; }
NamedTable NamedTable::user() { return {NamedKind::User, QStringLiteral("TUtilizador"), QStringLiteral("CodUtilizador")}; }

QStringList codeOrder(const QStringList& codes)
{
    // E.g. {" B", "A", "B"} gives {"A", "B"}: trimmed, sorted, each code once.
    QStringList out;
    for (const QString& c : codes)
        out << c.trimmed();
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool holdCondominium(db::Database& db, const QString& codCondominio)
{
    return holdByCondominium(db, HoldStep::Condominium, QStringLiteral("TCondominio"), codCondominio);
}

QStringList holdCondominiums(db::Database& db, const QStringList& codes)
{
    QStringList missing;
    // A missing condominium does not stop the loop, so every present one is still held; the
    // missing codes come back in code order.
    for (const QString& c : codeOrder(codes))
        if (!holdCondominium(db, c))
            missing << c;
    return missing;
}

bool holdCounters(db::Database& db, const QString& codCondominio)
{
    return holdByCondominium(db, HoldStep::Counters, QStringLiteral("TContador"), codCondominio);
}

QStringList holdCondominiumsAndCounters(db::Database& db, const QStringList& codes)
{
    const QStringList missing = holdCondominiums(db, codes);
    // Counters are held for every code, including codes found missing, and their answers are not
    // read.
    for (const QString& c : codeOrder(codes))
        holdCounters(db, c);
    return missing;
}

void takeTurn(db::Database& db, const QString& table)
{
    // The turn is noted under the table's name; where the backend has no turn statement it is only
    // noted.
    note(db, placeOf(HoldStep::Turn), QStringLiteral("turn"), table);
    const db::LockStatements locks = HeldRowsLocks::open(db);
    if (const QString sql = locks.turnStatement(); !sql.isEmpty())
        db.exec(sql, {table});
}

void holdSchemaWork(db::Database& db)
{
    // Place 0 comes before every other place, so any hold already noted in the transaction makes
    // this one reported as out of order.
    note(db, 0, QStringLiteral("schema"), QStringLiteral("work"));
    const db::LockStatements locks = HeldRowsLocks::open(db);
    if (const QString sql = locks.schemaWorkStatement(); !sql.isEmpty())
        db.exec(sql);
}

std::optional<db::Row> holdRow(db::Database& db, HoldStep step, const QString& table, const QString& keyColumn,
                               const db::Value& key, const QString& columns, const QString& scopeColumn,
                               const db::Value& scope, NamedHold how)
{
    // The key's value is bound first, then the scope's, in the order of the WHERE text.
    db::Params params{key};
    QString where = keyColumn + QStringLiteral(" = ?");
    if (!scopeColumn.isEmpty()) {
        where += QStringLiteral(" AND ") + scopeColumn + QStringLiteral(" = ?");
        params.push_back(scope);
    }
    // With a scope the noted key is "scope<0x1f>key", so fraction "3" of condominium "A" and
    // fraction "3" of "B" are distinct rows.
    note(db, placeOf(step), table,
         scopeColumn.isEmpty() ? key : db::Value(scope.toText().trimmed() + QChar(0x1f) + key.toText().trimmed()),
         how);
    std::vector<db::Row> rows = holding(
        db,
        [&](const db::LockStatements& locks) {
            return QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(columns, table, where) + lockSuffix(locks, how);
        },
        params);
    // nullopt when no row came back; only the first row is answered.
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

void holdRows(db::Database& db, HoldStep step, const QString& table, const QString& keyColumn,
              const std::vector<db::Value>& keys, const QString& columns,
              const std::function<void(const db::Row&)>& onRow)
{
    // Each key kept once by value equality, then sorted by before.
    std::vector<db::Value> ordered;
    for (const db::Value& k : keys)
        if (std::find(ordered.begin(), ordered.end(), k) == ordered.end())
            ordered.push_back(k);
    std::sort(ordered.begin(), ordered.end(), before);
    // Well within the embedded engine's limit of bound values.
    constexpr std::size_t kPerStatement = 250;
    for (std::size_t from = 0; from < ordered.size(); from += kPerStatement) {
        // E.g. 600 keys are sent as statements of 250, 250 and 100.
        const std::size_t n = std::min(kPerStatement, ordered.size() - from);
        const db::Params params(ordered.begin() + std::ptrdiff_t(from), ordered.begin() + std::ptrdiff_t(from + n));
        // A chunk's keys are noted before its statement is sent.
        for (const db::Value& k : params)
            note(db, placeOf(step), table, k);
        const std::vector<db::Row> rows = holding(
            db,
            [&](const db::LockStatements& locks) {
                // n - 1 copies of "?, " followed by "?" give n marks, e.g. "?, ?, ?" for 3.
                // Ordering by the key column locks the rows in key order; a missing key simply
                // yields no row, so onRow never sees it.
                return QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4) ORDER BY %3")
                           .arg(columns, table, keyColumn,
                                QStringLiteral("?, ").repeated(qsizetype(n) - 1) + QLatin1Char('?'))
                     + locks.forUpdate();
            },
            params);
        for (const db::Row& r : rows)
            onRow(r);
    }
}

bool holdFraction(db::Database& db, const QString& codCondominio, const QString& codFraccao)
{
    // The fraction is looked up within its condominium, whose code is trimmed, and answers whether
    // the row was found.
    return holdRow(db, HoldStep::Fraction, QStringLiteral("TFraccao"), QStringLiteral("CodFraccao"), codFraccao,
                   QStringLiteral("CodFraccao"), QStringLiteral("CodCondominio"), codCondominio.trimmed())
        .has_value();
}

std::vector<db::Value> holdNamed(db::Database& db, const NamedTable& kind, const std::vector<db::Value>& keys,
                                 NamedHold how)
{
    // In code order, each key once (a run may name one payer many times).
    std::vector<db::Value> ordered;
    // Keys that name none are neither held nor reported as gone.
    for (const db::Value& k : keys)
        if (!namesNone(k))
            ordered.push_back(k);
    std::sort(ordered.begin(), ordered.end(), before);
    // Keys equal under before are kept once: 7, 3, 7 gives 3, 7, and 5 with "5" gives one key.
    ordered.erase(std::unique(ordered.begin(), ordered.end(),
                              [](const db::Value& a, const db::Value& b) { return !before(a, b) && !before(b, a); }),
                  ordered.end());
    std::vector<db::Value> gone;
    // The paged path runs only for two or more keys that are all integers; a single key, or any
    // text key, goes one statement per key.
    if (ordered.size() > 1
        && std::all_of(ordered.begin(), ordered.end(), [](const db::Value& k) { return k.isInteger(); })) {
        // Numeric keys a page at a time, locked in key order as the query
        // returns them: a run names thousands of payers.
        constexpr std::size_t kPage = 500;
        for (std::size_t from = 0; from < ordered.size(); from += kPage) {
            const db::Params page(ordered.begin() + std::ptrdiff_t(from),
                                  ordered.begin() + std::ptrdiff_t(std::min(ordered.size(), from + kPage)));
            for (const db::Value& k : page)
                note(db, placeOf(HoldStep::Named, int(kind.kind)), kind.table, k, how);
            QStringList marks;
            for (std::size_t i = 0; i < page.size(); ++i)
                marks << QStringLiteral("?");
            std::vector<std::int64_t> found;
            // The found keys are read as 64-bit integers so that each page key can be searched
            // among them.
            for (const db::Row& r : holding(
                     db,
                     [&](const db::LockStatements& locks) {
                         return QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3) ORDER BY %1")
                                    .arg(kind.keyColumn, kind.table, marks.join(QLatin1Char(',')))
                              + lockSuffix(locks, how);
                     },
                     page))
                found.push_back(r.integer(kind.keyColumn));
            std::sort(found.begin(), found.end());
            // A page key whose value came back in no row is gone.
            for (const db::Value& k : page)
                if (!std::binary_search(found.begin(), found.end(), k.toInt()))
                    gone.push_back(k);
        }
        return gone;
    }
    // One statement per key, in sorted order, each noted before it is sent.
    for (const db::Value& k : ordered) {
        note(db, placeOf(HoldStep::Named, int(kind.kind)), kind.table, k, how);
        if (holding(
                db,
                [&](const db::LockStatements& locks) {
                    return QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(kind.keyColumn, kind.table)
                         + lockSuffix(locks, how);
                },
                {k})
                .empty())
            gone.push_back(k);
    }
    return gone;
}

bool holdNamed(db::Database& db, const NamedTable& kind, const db::Value& key, NamedHold how)
{
    // True also for a key that names none, since no key is then held and none is gone.
    return holdNamed(db, kind, std::vector<db::Value>{key}, how).empty();
}

FirstAnswer holdNamedOr(db::Database& db, const NamedTable& kind, const std::vector<db::Value>& keys, int missingText,
                        NamedHold how)
{
    // Any gone key answers missing with missingText; keys naming none count as present.
    return holdNamed(db, kind, keys, how).empty() ? FirstAnswer() : FirstAnswer::missing(missingText);
}

FirstAnswer holdCondominiumFirst(db::Database& db, const QString& codCondominio, Structure structure)
{
    // The condominium is held before its state is read, so the state check runs under the lock;
    // the structure check is made only for inserts or deletes.
    if (!holdCondominium(db, codCondominio))
        return FirstAnswer::missing(txt::CondominioInexistente_10446);
    if (structure == Structure::InsertsOrDeletes && estados::structureLocked(db, codCondominio))
        return FirstAnswer(Refusal(txt::OCondominioEstaActivoNaoPode));
    return {};
}

HoldScope::HoldScope(db::Database& db)
    : db_(db)
{
    // Outside a transaction the scope does nothing, and its destructor does nothing either.
    if (!db.inTransaction())
        return;
    nested_ = true;
    // A copy of the run's notes, restored when the scope ends.
    saved_ = db.holdNotes();
    // A run that held more than condominiums and counters: the document
    // starts after the turn. Otherwise it goes on from the run's place, its
    // condominiums in code order after the run's.
    db::HoldNotes& n = db.holdNotes();
    // With the last place set to the marker, rows the run already held are passed over by note's
    // held-before check; a new hold placed below the marker is reported.
    if (n.last.place >= placeOf(HoldStep::Turn))
        n.last = {placeOf(HoldStep::Turn) - 1, {}, {}};
}

HoldScope::~HoldScope()
{
    if (!nested_)
        return;
    // The rows the document held stay held (a savepoint released keeps
    // them); the run goes on from its own place, or from the document's
    // last condominium or counters row where the run had held no more.
    db::HoldNotes& n = db_.holdNotes();
    for (auto it = n.held.cbegin(); it != n.held.cend(); ++it)
        saved_.held.insert(it.key(), std::max(it.value(), saved_.held.value(it.key())));
    // When the run had held nothing past its counters, its last mark and lastFirst become the
    // document's last condominium or counters hold, so the next document continues the code order
    // from there.
    if (saved_.last.place < placeOf(HoldStep::Turn))
        saved_.last = saved_.lastFirst = n.lastFirst;
    // The document's place after the turn is dropped with its notes.
    n = std::move(saved_);
}

void checkHoldOrder(std::function<void(const QString& fault)> h)
{
    // Sets the handler that note reaches through handler(); an empty function leaves out-of-order
    // holds unreported.
    db::setHoldFaultHandler(std::move(h));
}

void abortOnHoldOrderFault(const QString& fault)
{
    db::abortOnHoldFault(fault);
}

} // namespace lumiro::records
