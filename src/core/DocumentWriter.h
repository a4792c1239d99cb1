#pragma once

#include "core/Log.h"
#include "core/Numbering.h"
#include "core/RecordWriter.h"
#include "core/Records.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/TextIds.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// One way a numbered document (a receipt, a notice, a credit note, an
// expense) is written or deleted, beside RecordWriter's records. Every
// document writer does the same: the user's right, one transaction, the rows
// its checks read held in the one order of core/HeldRows.h (its
// condominiums, their counters rows, the document's own row, the rows it
// names), its checks run under them (another workstation may have written
// since the window checked), the numbering under the counters lock, the rows
// written, commit. Inside a caller's transaction (a run writing many
// documents) the document is a savepoint of it: a refused document undoes
// only its own rows and the run goes on.
//
//     return records::writeDocument(session,
//         {.rightsKey = "Creditos", .right = rights::Right::Inserir, .condominiums = {cod},
//          .holdCounters = true},
//         {.hold = [&](records::DocumentContext& c) { ... hold the fraction ... },
//          .check = [&](records::DocumentContext& c) { ... },
//          .write = [&](records::DocumentContext& c) { const int n = c.numbering.issue(...); ... }});
namespace lumiro::records {

// The document's own row, held after the counters: an alteration's or a
// deletion's. Gone: the write ends as missing with `missingText`.
struct DocumentRow {
    QString table;     // "TRecibo"
    QString keyColumn; // "CodRecibo"
    db::Value key;
    int missingText = txt::RegistoInexistente;
};

// What a document's write holds, and the right it takes.
struct Document {
    QString rightsKey;
    rights::Right right = rights::Right::Inserir;
    // The refusal without the right, where the document words it (0: the
    // standard "not authorised" text).
    int deniedText = 0;
    // Held first, in code order. One gone ends the write as missing with
    // `missingCondominiumText`.
    QStringList condominiums{};
    int missingCondominiumText = txt::CondominioInexistente_10446;
    // The counters rows of those condominiums, held next in the same order:
    // every write that numbers a document or sets a number back. A
    // condominium without one is left to the numbering, which refuses.
    bool holdCounters = false;
    std::optional<DocumentRow> row{};
    // The workstation log's switch as the caller read it with the settings
    // row, kept for the banner and every line after it; none: read when a
    // line is written.
    std::optional<bool> logSwitch{};
};

// A row a document writes, by its table, with the columns that name rows
// outside the condominium.
struct NamingColumns {
    QString table;
    db::Columns columns;
    // The writer as the declared relations name it, where the rules of the
    // table's writers differ (core/Relations.h); empty: the one rule.
    QString writer{};
};

// What the steps work with: the connection inside the write's transaction,
// the numbering and the log whose banner the writer closes, the document's
// own row as held, and the rows it names as held.
struct DocumentContext {
    db::Database& db;
    const WorkstationLog& log;
    DocumentNumbering& numbering;
    std::optional<db::Row> row;
    // The rows of DocumentSteps::names after their holds: a column whose
    // row was gone holds the none its relation stores. The write stores
    // these values.
    std::vector<NamingColumns> named{};

    // The value of `column` in the named row of `table` as held; null when
    // the document named none there.
    db::Value namedValue(const QString& table, const QString& column) const;
};

// The bank movement a document posts to the account `conta` (0: none), as
// it names that account.
NamingColumns movementInto(std::int64_t conta);

// The document's own steps.
struct DocumentSteps {
    // Before the transaction: a deletion's banner in the log.
    std::function<void(DocumentContext&)> banner{};
    // The rows the document names (fraction, budget, notice, credit notes),
    // held in that order after its own; a row gone answers
    // FirstAnswer::missing with its "does not exist" text.
    std::function<FirstAnswer(DocumentContext&)> hold{};
    // The rows the document writes that name rows outside the condominium,
    // each by its table with its naming columns (its own row's payer or
    // third party, then the movement it posts and that movement's account:
    // movementInto), held after `hold` from the declared relations
    // (core/Relations.h), in the order given; one gone ends the write as
    // missing with its relation's text, or is stored as none where its
    // relation says so: the write reads them back from
    // DocumentContext::named.
    std::function<std::vector<NamingColumns>(DocumentContext&)> names{};
    // Every check of the window again, under the locks.
    std::function<Refusal(DocumentContext&)> check{};
    // The numbering and the rows. Its answer is the key the result carries.
    // It may still refuse (a check only the write can make) by throwing
    // DocumentRefused: nothing is kept.
    std::function<db::Value(DocumentContext&)> write{};
};

// A refusal found while writing: the writer undoes the document and answers
// refused (or missing) with it.
struct DocumentRefused {
    Refusal refusal;
    bool gone = false;
};

// Writes (or deletes) the document: the right, the transaction (a savepoint
// inside the caller's), the holds, the checks, the write, commit; the log's
// banner closed at the end, with the failure's description when one is
// thrown on. Done with the key the write answered.
Result writeDocument(Session& session, const Document& document, const DocumentSteps& steps);

} // namespace lumiro::records
