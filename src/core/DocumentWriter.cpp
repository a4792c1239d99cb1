/*
 * Writes a numbered document through the caller's steps inside one savepoint. writeDocument checks
 * the right, then opens a HoldScope and a savepoint. holdAndCheck takes the locks in the fixed
 * order (condominiums, their counters, the document's own row, the hold step, the naming rows) and
 * runs the check step; an answer from it, or a DocumentRefused thrown by the write step, ends the
 * document without keeping its rows. Otherwise the savepoint commits and the write's key becomes
 * the result. DocumentContext carries the held own row and named rows from the holds to the check
 * and write steps, and the numbering banner is closed on every way out.
 */
#include "DocumentWriter.h"

#include "core/HeldRows.h"
#include "core/Relations.h"

namespace lumiro::records {

namespace {

// The document's rows held in the one order, and its checks; the answer
// that stops the write, or none.
std::optional<Result> holdAndCheck(DocumentContext& c, const Document& d, const DocumentSteps& steps)
{
    // holdCondominiums answers the codes whose row was not found; any one of them ends the write
    // with the single missingCondominiumText, whichever code it was.
    if (!holdCondominiums(c.db, d.condominiums).isEmpty())
        return Result::missing(d.missingCondominiumText);
    // The answer of holdCounters is not read here: a condominium without a counters row is left
    // for the numbering to refuse.
    if (d.holdCounters)
        for (const QString& cod : codeOrder(d.condominiums))
            holdCounters(c.db, cod);
    if (d.row) {
        // Kept in the context so that check and write read the row's values as locked, not as the
        // window last saw them.
        c.row = holdRow(c.db, HoldStep::OwnRow, d.row->table, d.row->keyColumn, d.row->key);
        if (!c.row)
            return Result::missing(d.row->missingText);
    }
    if (steps.hold) {
        const FirstAnswer answer = steps.hold(c);
        // Gone is tested before the refusal, so a missing row answers missing with the refusal's
        // text id rather than refused.
        if (answer.gone)
            return Result::missing(answer.refusal.textId);
        if (answer.refusal)
            return Result::refused(answer.refusal);
    }
    if (steps.names) {
        // Kept in the context: a name stored as none reaches the write.
        c.named = steps.names(c);
        // Rows are held in the order the names step returned them; the first gone row whose
        // relation ends the write stops the loop, and the rows after it are not held.
        for (NamingColumns& row : c.named)
            if (const FirstAnswer answer = holdNamedColumns(c.db, row.table, row.columns, nullptr, row.writer); answer.gone)
                return Result::missing(answer.refusal.textId);
    }
    if (steps.check)
        if (const Refusal r = steps.check(c))
            return Result::refused(r);
    return std::nullopt;
}

} // namespace

db::Value DocumentContext::namedValue(const QString& table, const QString& column) const
{
    // The first named row of the table, compared case-insensitively, that has the column answers;
    // a null db::Value when none does.
    for (const NamingColumns& row : named)
        if (row.table.compare(table, Qt::CaseInsensitive) == 0)
            if (const db::Value* v = columnValue(row.columns, column))
                return *v;
    return {};
}

NamingColumns movementInto(std::int64_t conta)
{
    // A conta of 0 is passed on as it is; namesNone reads an integer 0 as naming no row.
    return {QStringLiteral("contas.TMovimentos"), {{QStringLiteral("nidConta"), conta}}};
}

Result writeDocument(Session& session, const Document& d, const DocumentSteps& steps)
{
    // The right is checked before any log, transaction or hold is opened.
    if (const Refusal r = rights::refusalWithout(session, d.rightsKey, d.right, d.deniedText))
        return Result::refused(r);
    db::Database& db = session.db();
    WorkstationLog log(session);
    if (d.logSwitch)
        log.holdSwitch(*d.logSwitch);
    DocumentNumbering numbering(db, log, session.userCode);
    // The own row and named rows start empty and are filled only by holdAndCheck.
    DocumentContext c{db, log, numbering, std::nullopt, {}};
    try {
        if (steps.banner)
            steps.banner(c);
        // A document of a run starts its holds again after the run's.
        HoldScope scope(db);
        db::Savepoint sp(db);
        if (const std::optional<Result> stop = holdAndCheck(c, d, steps)) {
            // The savepoint is not committed on this path.
            numbering.closeBanner();
            return *stop; // undone with the savepoint
        }
        db::Value key;
        try {
            if (steps.write)
                key = steps.write(c);
        } catch (const DocumentRefused& refused) {
            // Rolled back here before answering; refused.gone chooses missing over refused.
            sp.rollback();
            numbering.closeBanner();
            return refused.gone ? Result::missing(refused.refusal.textId) : Result::refused(refused.refusal);
        }
        sp.commit();
        numbering.closeBanner();
        return Result::done(key.toText());
    } catch (const std::exception& e) {
        // Any other failure, including database errors, closes the banner with its description and
        // is thrown on to the caller, with the savepoint left uncommitted.
        numbering.closeBanner(e);
        throw;
    }
}

} // namespace lumiro::records
