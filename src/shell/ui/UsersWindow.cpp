/*
 * Configures the shared list window for the user table and opens UserWindow for each record
 * command. usersSetup() fills the table, command captions and names, and list behaviour. The
 * constructor passes a rights row that allows the three record commands to administrators, or to
 * anyone when the list is not a picker.
 */
#include "UsersWindow.h"

#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "shell/Users.h"
#include "shell/ui/UserWindow.h"

namespace lumiro::shell::ui {

namespace {

lumiro::ui::ListWindow::Setup usersSetup(const Session& s)
{
    lumiro::ui::ListWindow::Setup setup;
    setup.objectName = QStringLiteral("frmUtilizadores");
    setup.captionText = txt::Utilizadores;
    setup.table = &UserList::table();
    // The whole table is read at once rather than block by block.
    setup.blockSize = lumiro::ui::BlockListModel::kWhole; // a few users
    setup.commandTexts = {s.text(txt::Inserir), s.text(txt::Alterar), s.text(txt::Eliminar)};
    setup.commandNames = {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar")};
    // blankField, clearEmptiesFilter and enterActsAsTab are handed to ListWindow as they stand.
    setup.blankField = true;
    setup.clearEmptiesFilter = true;
    setup.enterActsAsTab = true;
    setup.consultKey = QStringLiteral("Utilizador");
    setup.openLocation = QStringLiteral("1303");
    setup.searchLocation = QStringLiteral("107");
    return setup;
}

} // namespace

// Only administrators reach the list from the menu; as a picker it is
// offered to every user, and only an administrator may keep users there.
UsersWindow::UsersWindow(Session& session, bool picker, const QString& presetName, QWidget* parent)
    : ListWindow(session, usersSetup(session),
                 rights::RightsRow{true, session.userLevel == rights::kAdministratorLevel || !picker,
                                   session.userLevel == rights::kAdministratorLevel || !picker,
                                   session.userLevel == rights::kAdministratorLevel || !picker},
                 parent)
{
    // As a picker, the list works on the Nome field with presetName preset, before the first
    // search.
    if (picker)
        choosePicker(int(UserList::Field::Nome), presetName);
    resize(480, 460);
    // The list is filled as soon as it opens, already using any picker preset.
    search();
}

// The list of keys is not used. Each record window gets the session, the mode and the chosen key,
// and no parent.
lumiro::ui::RecordWindow* UsersWindow::createRecord(records::Mode mode, const QStringList&, const QString& key)
{
    return new UserWindow(session_, mode, key);
}

} // namespace lumiro::shell::ui
