/*
 * Builds the bank account list on the shared list window. `setupOf` supplies the table, a whole
 * read, three commands and the rights key. The constructor turns on link mode only when it is
 * given a condominium, then runs the first search. `query` rebuilds the list query from the
 * current filter, and `createRecord` opens an `AccountWindow` on the chosen key. In link mode,
 * `link` passes the row's account code to `CondominiumAccounts::liga` and reports the result as a
 * warning or a confirmation.
 */
#include "AccountListWindow.h"

#include "banking/CondominiumAccounts.h"
#include "banking/ui/AccountWindow.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"

#include <QAction>

namespace lumiro::banking::ui {

namespace {

// Fills the list's setup from the session's texts. Consulting and the other commands are both
// checked against the same accounts rights key.
lumiro::ui::ListWindow::Setup setupOf(const Session& s)
{
    const auto t = [&s](int id) { return s.text(id); };
    lumiro::ui::ListWindow::Setup setup;
    setup.objectName = QStringLiteral("frmContas");
    setup.captionText = txt::Contas;
    setup.table = &Accounts::list();
    setup.blockSize = lumiro::ui::BlockListModel::kWhole; // the firm's accounts, read whole
    setup.commandTexts = {t(txt::Inserir), t(txt::Alterar), t(txt::Eliminar)};
    setup.commandNames = {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar")};
    setup.consultKey = Accounts::rightsKey();
    setup.rightsKey = Accounts::rightsKey();
    setup.openLocation = QStringLiteral("ERR01064");
    setup.searchLocation = QStringLiteral("1057");
    setup.reselect = lumiro::ui::RecordOpener::Reselect::SavedRow;
    return setup;
}

} // namespace

AccountListWindow::AccountListWindow(Session& session, std::optional<rights::RightsRow> rights, QString condominio,
                                     QWidget* parent)
    : ListWindow(session, setupOf(session), rights, parent)
    , condominio_(condominio.trimmed())
{
    // The condominium is trimmed first, so a code made only of spaces opens the plain list with no
    // link mode.
    if (!condominio_.isEmpty())
        linkMode([this](int row) { link(row); });
    resize(680, 460);
    search();
}

lists::ListQuery AccountListWindow::query() const
{
    return Accounts::listQuery(filter());
}

lumiro::ui::RecordWindow* AccountListWindow::createRecord(records::Mode mode, const QStringList& keys,
                                                          const QString& key)
{
    // The record gets the list's keys and the chosen key but an empty condominium, so its delete
    // command deletes rather than unlinks.
    return new AccountWindow(session_, mode, {keys, key, {}});
}

void AccountListWindow::link(int row)
{
    // The grid key becomes a number with `toLongLong`, which gives 0 when the text is not numeric.
    const QString key = grid()->keyAt(row);
    LinkOutcome outcome;
    if (!lumiro::ui::runAction(this, session_, QStringLiteral("1063"), [&] {
            outcome = CondominiumAccounts::liga(session_, condominio_, key.toLongLong());
        }))
        return;
    // A refused link shows its reason as a warning and puts the focus back on the grid, so another
    // row can be tried.
    if (!outcome.done()) {
        lumiro::ui::mostraMensagem(this, session_, outcome.refusal, MessageKind::Warning);
        grid()->setFocus();
        return;
    }
    lumiro::ui::mostraMensagem(this, session_, txt::ContaInseridaNoCondominio, MessageKind::Information);
}

} // namespace lumiro::banking::ui
