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
    setup.fields = UserList::fields();
    setup.columns = {{{}, 0}, {s.text(txt::Codigo_10403), 40}, {s.text(txt::Nome), 267}};
    setup.sortColumn = -1;
    setup.commandTexts = {s.text(txt::Inserir), s.text(txt::Alterar), s.text(txt::Eliminar)};
    setup.commandNames = {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar")};
    setup.blankField = true;
    setup.clearEmptiesFilter = true;
    setup.enterActsAsTab = true;
    setup.consultKey = QStringLiteral("Utilizador");
    setup.openLocation = QStringLiteral("1303");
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
    if (picker)
        choosePicker(int(UserList::Field::Nome), presetName);
    resize(480, 460);
    search();
}

void UsersWindow::search()
{
    lumiro::ui::runAction(this, session_, QStringLiteral("107"), [this] {
        const auto field = chosenField();
        const auto lines = UserList::search(session_.db(), field ? std::optional(UserList::Field(*field)) : std::nullopt,
                                            condition(), filterValue(),
                                            grid()->sortColumn() == 2 ? UserList::Sort::Nome : UserList::Sort::Codigo);
        std::vector<QStringList> rows;
        rows.reserve(lines.size());
        for (const UserList::Line& l : lines)
            rows.push_back({l.code, l.code, l.name});
        fillGrid(std::move(rows), grid()->currentKey());
    });
}

lumiro::ui::RecordWindow* UsersWindow::createRecord(records::Mode mode, const QStringList&, const QString& key)
{
    return new UserWindow(session_, mode, key);
}

} // namespace lumiro::shell::ui
