#pragma once

#include "core/RecordWriter.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The one order in which every writer holds the rows its checks read and
// the rows it names, so that two workstations writing at once wait for each
// other instead of deadlocking, and each finds under its locks what the
// other committed:
//
//   1. the condominium's row (TCondominio), several in code order
//      (codeOrder), before anything else of theirs;
//   2. the condominium's counters row (TContador), when the write numbers
//      a document or sets a counter;
//   3. the turn of a table whose writers take turns (RowTable::
//      writersTakeTurns: a name unique in the table, a key the program
//      numbers), which waits only for another writer's turn on that table;
//   4. the document's or record's own row (a policy update's policy, then
//      the update);
//   5. the rows of the condominium it names, in this order: fraction,
//      budget, notice, credit note;
//   6. the rows outside the condominium it names (NamedKind: payer, proxy,
//      contact, third party, ..., heading, account, ..., user), kinds in
//      that order and each kind's rows in code order. These are held for
//      their key only (holdNamed): their deletion, which holds the row
//      whole as its own, waits for the write, and the write that comes
//      after the deletion finds the row gone; two writes naming the same
//      row do not wait for each other.
//
// Before them all comes the schema's work (holdSchemaWork, declared in
// core/db/LockStatements.h for the database's opener).
//
// A writer that needs no row of a step skips it, and never goes back to an
// earlier step for a row it does not hold yet; holding a row again is free.
// Inside a run's transaction each document starts again at step 3: the
// rows the run held before stay held, and the document may hold no
// condominium or counters row out of the run's order (HoldScope).
//
// Every hold goes through the functions below, which note it in the
// transaction (db::HoldNotes) and check its place and its strength: a hold
// out of order, or a row held again more strongly than before, is a
// programming fault, reported by the handler set with checkHoldOrder (the
// test programs abort on it, so that every test that runs a writer proves
// its order on both engines). They alone send the statements that take
// locks (db::LockStatements): with the check on, the database layer refuses
// any other statement that takes one, however its text was built.
//
// On the embedded engine the transaction's write lock already lets one
// writer in at a time, and the holds lock nothing more; they still tell
// whether the row exists.
namespace lumiro::records {

// The kinds of rows outside a condominium that a write names, in the order
// they are held.
enum class NamedKind {
    Payer = 1,
    Proxy,
    Contact,
    ThirdParty,
    EntityType,
    Insurer,
    Heading,
    Account,
    AccountType,
    LitigationState,
    Equipment,
    OccurrenceType,
    InterventionType,
    EquipmentType,
    Action,
    User,
};

// Where the rows of a named kind live, and the kinds the program names.
struct NamedTable {
    NamedKind kind;
    QString table;
    QString keyColumn;

    static NamedTable payer();           // TPagador
    static NamedTable proxy();           // TProcurador
    static NamedTable contact();         // TContacto
    static NamedTable thirdParty();      // TFornecedor
    static NamedTable entityType();      // TTipo
    static NamedTable insurer();         // TCompanhia
    static NamedTable heading();         // TRubrica
    static NamedTable account();         // contas.TConta
    static NamedTable accountType();     // contas.TTipoConta
    static NamedTable litigationState(); // TEstadoContenc
    static NamedTable equipment();       // TEquipamento
    static NamedTable occurrenceType();  // TTipoOcorrencia
    static NamedTable interventionType(); // TTipoIntervencao
    static NamedTable equipmentType();   // TTipoEquipamento
    static NamedTable action();          // TAccao
    static NamedTable user();            // TUtilizador (a user's typed code)
};

// Condominium codes in the order their rows are held: trimmed, each once,
// in code order.
QStringList codeOrder(const QStringList& codes);

// The condominium's row held until the transaction ends; false when there is
// no such condominium.
bool holdCondominium(db::Database& db, const QString& codCondominio);

// The condominiums' rows held in code order; the codes not found, in that
// order (empty when all exist).
QStringList holdCondominiums(db::Database& db, const QStringList& codes);

// The condominium's counters row held (after its condominium's); false when
// the condominium has none.
bool holdCounters(db::Database& db, const QString& codCondominio);

// The condominiums' rows held in code order, then their counters rows, as a
// run over several condominiums that numbers documents takes them; the
// codes not found, in that order.
QStringList holdCondominiumsAndCounters(db::Database& db, const QStringList& codes);

// The turn of the writers of `table` taken (see RowTable::writersTakeTurns).
void takeTurn(db::Database& db, const QString& table);

// A row held at `step` (its own row, or a row of the condominium it names),
// whole unless `how` says less, found by `keyColumn` = `key` (and
// `scopeColumn` = `scope` where the key is unique only within it); the row,
// or none when it is gone. `columns` are the columns read with it ("*": all
// of them).
std::optional<db::Row> holdRow(db::Database& db, HoldStep step, const QString& table, const QString& keyColumn,
                               const db::Value& key, const QString& columns = QStringLiteral("*"),
                               const QString& scopeColumn = {}, const db::Value& scope = {},
                               NamedHold how = NamedHold::Whole);

// Rows of one table held whole at `step` (the many own rows of a run: the
// documents a payment run settles), found by `keyColumn` among `keys`: held
// in code order, a few hundred a statement, each row found handed to
// `onRow` with `columns` read. A key not found is not handed on.
void holdRows(db::Database& db, HoldStep step, const QString& table, const QString& keyColumn,
              const std::vector<db::Value>& keys, const QString& columns,
              const std::function<void(const db::Row&)>& onRow);

// A fraction's row held (after its condominium's and counters'); false when
// there is no such fraction, such as one deleted by another workstation
// since a window listed it.
bool holdFraction(db::Database& db, const QString& codCondominio, const QString& codFraccao);


// Whether a naming column's value names no row: null, 0 or a blank code.
bool namesNone(const db::Value& key);

// Rows of `kind` held as a write that names them holds them (step 6), in
// code order; the keys not found (gone), in that order. A null key or 0
// names nothing and is skipped.
std::vector<db::Value> holdNamed(db::Database& db, const NamedTable& kind, const std::vector<db::Value>& keys,
                                 NamedHold how = NamedHold::Key);

// One named row held; false when it is gone. A null key or 0 is none and
// answers true.
bool holdNamed(db::Database& db, const NamedTable& kind, const db::Value& key, NamedHold how = NamedHold::Key);

// The named rows held as a write's step (WriteSteps, DocumentSteps::hold):
// any gone, the write ends as missing with `missingText`.
FirstAnswer holdNamedOr(db::Database& db, const NamedTable& kind, const std::vector<db::Value>& keys, int missingText,
                        NamedHold how = NamedHold::Key);

// What a write of part of a condominium (a zone, a fraction, a link) does
// to its structure.
enum class Structure { Kept, InsertsOrDeletes };

// The condominium's row held as the first step of a write of one of its
// rows (WriteSteps::first, RemoveSteps::first): gone, the condominium's
// "does not exist" warning; a write that inserts or deletes part of its
// structure refused while it is active (estados::structureLocked), whatever
// the window read when it opened.
FirstAnswer holdCondominiumFirst(db::Database& db, const QString& codCondominio, Structure structure = Structure::Kept);

// Each document of a run, inside the run's transaction, starts its holds
// again at the turn (step 3) while it lasts, where the run held more than
// condominiums and counters rows; the run's place is given back when it
// ends. A run that held only those (or nothing) goes on from them: its
// documents hold further condominiums in code order after the run's, and
// the run goes on from the last of them. Outside a transaction nothing
// changes.
class HoldScope {
public:
    explicit HoldScope(db::Database& db);
    ~HoldScope();
    HoldScope(const HoldScope&) = delete;
    HoldScope& operator=(const HoldScope&) = delete;

private:
    db::Database& db_;
    db::HoldNotes saved_;
    bool nested_ = false;
};

// What a hold out of the one order, or a statement taking a lock outside
// these functions, does: the handler is told the fault. None (the
// program's default): nothing is checked. The test programs set one that
// aborts; LUMIRO_CHECK_HOLD_ORDER=1 in the environment sets that one too,
// for the programs a test starts (db::setHoldFaultHandler).
void checkHoldOrder(std::function<void(const QString& fault)> handler);
// The handler that writes the fault to the error output and aborts.
void abortOnHoldOrderFault(const QString& fault);

} // namespace lumiro::records
