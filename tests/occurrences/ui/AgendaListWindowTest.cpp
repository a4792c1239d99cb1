// The agenda of the day and its printing driven offscreen on both engines:
// the grid by day, state and field filter, the task window opened from it,
// the start-up list kept to the user's tasks, the shell's command and
// prompt, and report 1 from the printing dialog and as stored texts.
#include "core/Dates.h"
#include "core/QtTranslations.h"
#include "core/Texts.h"
#include "core/LookupRecord.h"
#include "core/report/ReportRegistry.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/ReportPresenter.h"
#include "occurrences/Actions.h"
#include "occurrences/AgendaPrinting.h"
#include "occurrences/AgendaTask.h"
#include "occurrences/ui/AgendaListWindow.h"
#include "occurrences/ui/AgendaPrintDialog.h"
#include "occurrences/ui/AgendaWindow.h"
#include "occurrences/ui/OccurrenceWindows.h"
#include "shell/ui/MainWindow.h"
#include "support/Fixtures.h"
#include "support/ReportTest.h"
#include "support/KeyDriving.h"
#include "support/WidgetTest.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::occurrences;
using lumiro::occurrences::ui::AgendaListWindow;
using lumiro::occurrences::ui::AgendaPrintDialog;
using lumiro::occurrences::ui::AgendaWindow;
using lumiro::test::answering;
using lumiro::test::cmd;
using lumiro::ui::RecordWindow;
using records::Mode;

namespace {

// The day the list's calendar is set to on opening. It is also the day new task forms start from.
const QDate kDay(2025, 3, 10);

// Fixture for the agenda window tests. Users "02" and "05" share the name "Ana" so that the
// start-up list can be shown to match users by code. Every user gets full rights on "Agenda" and
// "Accao", and the actions "Limpezas" and "Vistoria" are created through their register.
class AgendaListWindowTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::noConfirmations(db());
        test::addUser(db(), QStringLiteral("01"), QStringLiteral("Rui"), 5);
        test::addUser(db(), QStringLiteral("02"), QStringLiteral("Ana"), 1);
        test::addUser(db(), QStringLiteral("05"), QStringLiteral("Ana"), 1);
        session().userCode = QStringLiteral("01");
        session().userName = QStringLiteral("Rui");
        for (const char* user : {"01", "02", "05"})
            for (const char* key : {"Agenda", "Accao"})
                test::setRights(db(), QString::fromLatin1(user), QString::fromLatin1(key), 1, 1, 1, 1);
        test::addCondominium(db(), QStringLiteral("0031"), QStringLiteral("Jardim do Mar"));
        test::addCondominium(db(), QStringLiteral("0040"), QStringLiteral("Torre Azul"));
        limpezas_ = addAction(QStringLiteral("Limpezas"));
        vistoria_ = addAction(QStringLiteral("Vistoria"));
        occurrences::ui::registerWindows(registry_);
    }
    // Destroys the windows the test opened, held in windows_.
    void TearDown() override { windows_.clear(); }

    std::int64_t addAction(const QString& name)
    {
        return records::LookupRecord::save(session(), accoes(), Mode::Insert, 0, name).key.toLongLong();
    }
    // A task is marked concluded exactly when a valid conclusion time is given. The save must
    // succeed, and the new task's key is returned.
    std::int64_t task(const QDateTime& when, const QString& action, const QString& condominium = {},
                      const QString& user = {}, const QDateTime& concluded = {}, const QString& notes = {})
    {
        TaskForm f = TaskRecord::empty(kDay);
        f.data = when;
        f.accao = action;
        f.condominio = condominium;
        f.gestor = user;
        f.obs = notes;
        f.concluida = concluded.isValid();
        f.conclusao = concluded;
        const records::Result r = TaskRecord::save(session(), Mode::Insert, f);
        EXPECT_TRUE(r.isDone());
        return r.key.toLongLong();
    }
    // Creates the "frmAgendas" window through the registry with all four rights, in the given
    // mode. The window is kept in windows_, activated, and set to kDay. Returns null when the
    // registry gives no such window.
    AgendaListWindow* openList(const QString& mode = {})
    {
        auto* w = qobject_cast<AgendaListWindow*>(registry_.create(
            QStringLiteral("frmAgendas"), {&session(), nullptr, mode, {}, rights::RightsRow{true, true, true, true}}));
        EXPECT_TRUE(w);
        if (!w)
            return nullptr;
        windows_.emplace_back(w);
        test::activate(w);
        w->calendar()->setSelectedDate(kDay);
        return w;
    }
    // Returns the texts of column c, top to bottom, as the grid shows them.
    static QStringList column(lumiro::ui::DataGrid* grid, int c)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->text(r, c);
        return out;
    }
    // field counts from 0 over the real fields, and condition is placed by its enum value as the
    // condition box's index. The search runs at once.
    static void filterBy(AgendaListWindow* w, int field, lists::Condition condition, const QString& value)
    {
        // The field box's first entry is blank: no field.
        test::child<QComboBox>(w, "cmbCampo")->setCurrentIndex(field + 1);
        test::child<QComboBox>(w, "cmbCondicao")->setCurrentIndex(int(condition));
        test::child<QLineEdit>(w, "txtValor")->setText(value);
        test::child<QPushButton>(w, "cmdProcurar")->click();
    }

    std::int64_t limpezas_ = 0;
    std::int64_t vistoria_ = 0;
    lumiro::ui::WindowRegistry registry_;
    std::vector<std::unique_ptr<QWidget>> windows_;
};

} // namespace

TEST_P(AgendaListWindowTest, TheDayShowsItsTasksByStateAndFilter)
{
    // Four tasks: one still open from the 8th, one at midnight on the 10th stripped of action and
    // manager, one on the 10th concluded the same day, and one on the 12th.
    task(QDateTime(QDate(2025, 3, 8), QTime(9, 0)), QStringLiteral("Limpezas"), QStringLiteral("0031"),
         QStringLiteral("02"));
    const std::int64_t bare = task(QDateTime(kDay, QTime(0, 0)), QStringLiteral("Limpezas"));
    db().exec(QStringLiteral("UPDATE TAgenda SET CodAccao = 0, CodGestor = NULL WHERE CodAgenda = ?"), {bare});
    task(QDateTime(kDay, QTime(11, 15)), QStringLiteral("Vistoria"), QStringLiteral("0040"), QStringLiteral("01"),
         QDateTime(kDay, QTime(16, 40)));
    task(QDateTime(QDate(2025, 3, 12), QTime(9, 0)), QStringLiteral("Vistoria"));

    AgendaListWindow* w = openList();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Agenda do dia 10-03-2025"));
    auto* grid = w->grid();
    // On the 10th the open task from the 8th is listed while the task of the 12th is not. The
    // midnight task shows its date alone.
    EXPECT_EQ(column(grid, 1), (QStringList{"08-03-2025 09:00", "10-03-2025", "10-03-2025 11:15"}));
    EXPECT_EQ(column(grid, 2), (QStringList{"Limpezas", "", "Vistoria"}));
    // A task without a condominium shows only the " - " between the code and the name.
    EXPECT_EQ(column(grid, 3), (QStringList{"0031 - Jardim do Mar", " - ", "0040 - Torre Azul"}));
    EXPECT_EQ(column(grid, 4), (QStringList{"Ana", "", "Rui"}));
    // Column 5 marks concluded tasks with "x", and column 6 holds the conclusion's date and time.
    EXPECT_EQ(column(grid, 5), (QStringList{"", "", "x"}));
    EXPECT_EQ(column(grid, 6), (QStringList{"", "", "10-03-2025 16:40"}));

    // "Conclusão" orders the rows on screen: open tasks first.
    emit grid->horizontalHeader()->sectionClicked(6);
    EXPECT_EQ(column(grid, 5), (QStringList{"", "", "x"}));
    // Sorting by the action puts the task without one first.
    emit grid->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(column(grid, 2), (QStringList{"", "Limpezas", "Vistoria"}));

    // No state ticked: a grid without rows; one ticked again reads.
    for (int i = 0; i < 3; ++i)
        w->stateBox(i)->setChecked(false);
    EXPECT_EQ(grid->rowCount(), 0);
    w->stateBox(2)->setChecked(true);
    EXPECT_EQ(column(grid, 1), QStringList{"10-03-2025 11:15"});
    w->stateBox(0)->setChecked(true);
    w->stateBox(1)->setChecked(true);

    // The field filter: the condominium as its code and name; a value
    // with an apostrophe is a value like any other.
    filterBy(w, 1, lists::Condition::Parte, QStringLiteral("Jardim"));
    EXPECT_EQ(column(grid, 3), QStringList{"0031 - Jardim do Mar"});
    // An action equal to "D'Ávila" matches no task.
    answering(0, [&] { filterBy(w, 0, lists::Condition::Equal, QStringLiteral("D'Ávila")); });
    EXPECT_EQ(grid->rowCount(), 0);
    // Alter and delete do nothing without a row.
    cmd(w, "Alterar")->trigger();
    cmd(w, "Eliminar")->trigger();
    EXPECT_EQ(w->record(), nullptr);

    // Another day on the calendar.
    test::child<QPushButton>(w, "cmdCancelarProcura")->click();
    // On the 12th the task concluded on the 10th is gone, while the open tasks of earlier days
    // stay.
    w->calendar()->setSelectedDate(QDate(2025, 3, 12));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Agenda do dia 12-03-2025"));
    // Still in the action's order, the task without one first.
    EXPECT_EQ(column(grid, 1), (QStringList{"10-03-2025", "08-03-2025 09:00", "12-03-2025 09:00"}));
}

// At the size the list opens with, every cell shows its text whole, the
// conclusion's date and time in the last column among them.
TEST_P(AgendaListWindowTest, EveryColumnShowsWholeAtTheSizeTheListOpensWith)
{
    task(QDateTime(kDay, QTime(11, 15)), QStringLiteral("Vistoria"), QStringLiteral("0040"), QStringLiteral("01"),
         QDateTime(kDay, QTime(12, 15)));
    // Only one task, concluded, so that every column has text, the longest being the conclusion's
    // date and time.
    AgendaListWindow* w = openList();
    ASSERT_TRUE(w);
    test::settle();
    auto* grid = w->grid();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->text(0, 6), QStringLiteral("10-03-2025 12:15"));
    // A cell's text has the focus frame's margin on either side.
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    // Each of columns 1 to 6 must be wide enough for its text plus the margins and must end inside
    // the viewport, so no cell is cut or scrolled out.
    for (int c = 1; c <= 6; ++c) {
        const QRect cell = grid->visualRect(grid->gridModel()->index(0, c));
        EXPECT_GE(cell.width(), grid->fontMetrics().horizontalAdvance(grid->text(0, c)) + margins)
            << "column " << c << ": " << grid->text(0, c).toStdString();
        EXPECT_LE(cell.right(), grid->viewport()->width()) << "column " << c;
    }
}

TEST_P(AgendaListWindowTest, EnterMovesOnAndEscapeClosesTheList)
{
    // field is the index set directly on the field box, and keys are the presses and the widget
    // expected to hold the focus after them. An empty name means the list is closed.
    const struct {
        int field; // the field box's entry chosen first (0: none)
        test::KeyCase keys;
    } cases[] = {
        // No field chosen: Enter moves on past the condition and value,
        // which wait for one.
        {0, {{{"cmbCampo", "\n"}}, "cmdProcurar", {}}},
        // A field chosen: Enter walks field, condition and value like Tab.
        {1, {{{"cmbCampo", "\n"}}, "cmbCondicao", {}}},
        {1, {{{"cmbCampo", "\n"}, {"cmbCondicao", "\n"}}, "txtValor", {}}},
        // Escape closes the list.
        {1, {{{"cmbCampo", "\x1b"}}, "", {}}},
        {1, {{{"txtValor", "\x1b"}}, "", {}}},
    };
    for (const auto& c : cases) {
        // Names each case by its last widget and field index.
        SCOPED_TRACE(std::string(c.keys.steps.back().first) + " " + std::to_string(c.field));
        AgendaListWindow* w = openList();
        ASSERT_TRUE(w);
        // Index 0 is the blank entry. The condition box is enabled only once a field is chosen.
        test::child<QComboBox>(w, "cmbCampo")->setCurrentIndex(c.field);
        EXPECT_EQ(test::child<QComboBox>(w, "cmbCondicao")->isEnabled(), c.field != 0);
        test::expectKeyCase(QPointer<QWidget>(w), c.keys);
    }
}

// The calendar names the month and the days of the week in the user's
// language, which the program makes the default locale; the grid's dates
// stay the program's own "dd-mm-yyyy" whatever the language.
TEST_P(AgendaListWindowTest, TheCalendarNamesMonthsAndDaysInTheUsersLanguage)
{
    task(QDateTime(kDay, QTime(11, 15)), QStringLiteral("Vistoria"));
    // Puts the default language back when the test ends, whatever its outcome.
    const auto back = qScopeGuard([] { setLanguageLocale(0); });
    const struct {
        int offset;
        const char* month;
        const char* firstDay;
    } cases[] = {{0, "março", "domingo"}, {kSpanishOffset, "marzo", "lun"}};
    for (const auto& c : cases) {
        setLanguageLocale(c.offset);
        AgendaListWindow* w = openList();
        ASSERT_TRUE(w);
        const auto* month = w->calendar()->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        ASSERT_TRUE(month);
        EXPECT_EQ(month->text(), QString::fromUtf8(c.month)) << c.offset;
        const auto* days = w->calendar()->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_TRUE(days);
        // The header row after the week numbers' column: the week begins on
        // the language's first day, Sunday in Portugal and Monday in Spain.
        EXPECT_EQ(days->model()->index(0, 1).data().toString(), QString::fromUtf8(c.firstDay)) << c.offset;
        EXPECT_EQ(column(w->grid(), 1), QStringList{"10-03-2025 11:15"}) << c.offset;
        // Closes the list so that the next case opens a new one under its own locale.
        windows_.clear();
    }
}

TEST_P(AgendaListWindowTest, TasksAreInsertedAndConsultedFromTheList)
{
    AgendaListWindow* w = openList();
    EXPECT_EQ(w->grid()->rowCount(), 0);
    // Inserting opens the task window in insert mode, kept as the list's record window.
    cmd(w, "Inserir")->trigger();
    auto* rec = qobject_cast<AgendaWindow*>(w->record());
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->windowTitle(), QStringLiteral("Inserir tarefa"));
    rec->dateBox()->setDateTime(QDateTime(kDay, QTime(9, 30)));
    // The task is given 9:30 on kDay and the action "Vistoria".
    rec->actionBox()->setChoice(vistoria_, QStringLiteral("Vistoria"));
    rec->button(RecordWindow::Save)->click();
    // Saved, the list reads again at once; the window stays for another.
    EXPECT_EQ(column(w->grid(), 1), QStringList{"10-03-2025 09:30"});
    rec->close();
    test::settle();
    EXPECT_EQ(w->record(), nullptr);
    // Once the task window closes, the saved task is the current row.
    EXPECT_EQ(w->grid()->currentRow(), 0);

    // A double click consults only with the consult right.
    emit w->grid()->rowActivated(0);
    rec = qobject_cast<AgendaWindow*>(w->record());
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->windowTitle(), QStringLiteral("Consultar tarefa"));
    EXPECT_EQ(rec->actionBox()->currentText(), QStringLiteral("Vistoria"));
    rec->close();
    test::settle();
    // With the consult right removed, activating the row shows one message and opens no window.
    test::setRights(db(), QStringLiteral("01"), QStringLiteral("Agenda"), 0, 1, 1, 1);
    answering(1, [&] { emit w->grid()->rowActivated(0); });
    EXPECT_EQ(w->record(), nullptr);
}

TEST_P(AgendaListWindowTest, TheStartupListKeepsToTheUsersOwnTasksByCode)
{
    // One task each for "02" and "05" and one with no user. The notice setting is "G" with "05" as
    // its user, and the session now belongs to "02".
    task(QDateTime(kDay, QTime(9, 0)), QStringLiteral("Limpezas"), {}, QStringLiteral("02"));
    task(QDateTime(kDay, QTime(10, 0)), QStringLiteral("Vistoria"), {}, QStringLiteral("05"));
    task(QDateTime(kDay, QTime(11, 0)), QStringLiteral("Vistoria"));
    db().exec(QStringLiteral("UPDATE TSetup SET AvisoAgenda = 'G', CodGestorAviso = '05'"));
    session().userCode = QStringLiteral("02");
    session().userName = QStringLiteral("Ana");

    AgendaListWindow* w = openList(AgendaListWindow::startupMode());
    // "05" shares the name: its task stays out; the unassigned ones go to "05".
    EXPECT_EQ(column(w->grid(), 1), QStringList{"10-03-2025 09:00"});
    // A search with an empty "Parte" value still keeps to the user's own tasks.
    filterBy(w, 0, lists::Condition::Parte, QString());
    EXPECT_EQ(column(w->grid(), 1), QStringList{"10-03-2025 09:00"});

    // With "02" as the notice's user, the task with no user joins the list of "02".
    db().exec(QStringLiteral("UPDATE TSetup SET CodGestorAviso = '02'"));
    w = openList(AgendaListWindow::startupMode());
    EXPECT_EQ(column(w->grid(), 1), (QStringList{"10-03-2025 09:00", "10-03-2025 11:00"}));
    // A field filter narrows the user's own tasks further.
    filterBy(w, 0, lists::Condition::Equal, QStringLiteral("Vistoria"));
    EXPECT_EQ(column(w->grid(), 1), QStringList{"10-03-2025 11:00"});

    // Opened from the menu the list shows every task.
    w = openList();
    EXPECT_EQ(w->grid()->rowCount(), 3);
}

TEST_P(AgendaListWindowTest, TheShellOpensTheListByItsCommandAndItsStartupPrompt)
{
    // The task falls on today's date because greet is given today. The notice setting "A" lets the
    // start-up prompt appear.
    const QDate today = QDate::currentDate();
    task(QDateTime(today, QTime(9, 0)), QStringLiteral("Limpezas"), {}, QStringLiteral("01"));
    db().exec(QStringLiteral("UPDATE TSetup SET AvisoAgenda = 'A'"));
    shell::ui::MainWindow main(session(), registry_);
    main.show();

    // The shell's "Agenda" command opens the list as a non-modal instance in the registry, with
    // insert enabled.
    main.runCommand(QStringLiteral("Agenda"));
    auto* list = qobject_cast<AgendaListWindow*>(registry_.openInstance(QStringLiteral("frmAgendas")));
    ASSERT_TRUE(list);
    list->calendar()->setSelectedDate(today);
    EXPECT_EQ(list->grid()->rowCount(), 1);
    EXPECT_TRUE(cmd(list, "Inserir")->isEnabled());
    list->close();
    test::settle();

    QStringList rows;
    // When the prompt opens the list as a modal window, the handler selects today, reads the
    // action column and closes the list.
    test::whenModalWindow([](QWidget* m) { return m->objectName() == QStringLiteral("frmAgendas"); },
                          [&rows, today](QWidget* m) {
                              auto* l = static_cast<AgendaListWindow*>(m);
                              l->calendar()->setSelectedDate(today);
                              rows = column(l->grid(), 2);
                              l->close();
                          });
    QStringList seen;
    // Answers the start-up question with "Sim" and records every message text shown.
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim")});
    main.greet(today);
    EXPECT_EQ(seen, QStringList{texto(txt::ExistemTarefasAgendadasPretendeVisualiza)});
    EXPECT_EQ(rows, QStringList{"Limpezas"});
}

TEST_P(AgendaListWindowTest, ThePrintingDialogChecksItsFiltersAndPreviews)
{
    // Two concluded tasks, one in November 2024 and one in June 2025, to tell the date range
    // apart.
    occurrences::registerReports(reports());
    task(QDateTime(QDate(2024, 11, 5), QTime(9, 0)), QStringLiteral("Limpezas"), QStringLiteral("0031"),
         QStringLiteral("02"), QDateTime(QDate(2024, 11, 5), QTime(10, 0)));
    task(QDateTime(QDate(2025, 6, 2), QTime(9, 0)), QStringLiteral("Vistoria"), QStringLiteral("0040"),
         QStringLiteral("01"), QDateTime(QDate(2025, 6, 2), QTime(12, 0)));
    AgendaListWindow* w = openList();
    // The number of tasks a preview printed, read from its "contagem" value.
    const auto printed = [](const test::TestPresenter::Report& r) { return r.values.text(QStringLiteral("contagem")); };

    test::whenModal<AgendaPrintDialog>([&](AgendaPrintDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Imprimir agenda"));
        test::activate(d);
        // A user no entry names is refused and keeps the focus.
        d->userTick()->setChecked(true);
        // Typing a user name no entry has, then Enter, gives exactly one refusal.
        const QStringList refused = answering(1, [&] { test::typeAndEnter(d->userBox(), QStringLiteral("Zeca")); });
        EXPECT_EQ(refused, QStringList{QStringLiteral("Utilizador inexistente!")});
        test::settle();
        EXPECT_TRUE(d->userBox()->hasFocus());
        d->userTick()->setChecked(false);

        // "Datas" unticked: the pickers' range no longer applies, and the
        // task concluded in 2024 is printed.
        d->firstDate()->setDate(QDate(2025, 6, 1));
        d->lastDate()->setDate(QDate(2025, 6, 30));
        d->datesBox()->setChecked(false);
        // With "Datas" unticked both tasks are printed, and the preview is report number 1.
        d->printButton()->click();
        ASSERT_FALSE(test::presenter().previews().empty());
        EXPECT_EQ(test::presenter().previews().back().number, 1);
        EXPECT_EQ(printed(test::presenter().previews().back()), QStringLiteral("2"));
        // Ticked: only the range's tasks.
        d->datesBox()->setChecked(true);
        d->printButton()->click();
        EXPECT_EQ(printed(test::presenter().previews().back()), QStringLiteral("1"));
        // Days typed with their separators, the pickers reached by Tab, are
        // the range printed.
        d->lastDate()->setDate(QDate(2025, 12, 31));
        d->firstDate()->setDate(QDate(2025, 12, 1));
        // Tab moves from the "Datas" box to the first picker and then to the second, and each
        // receives a typed day.
        test::pressKeys(d->datesBox(), QStringLiteral("\t01-06-2025\t30-06-2025"));
        EXPECT_EQ(d->firstDate()->date(), QDate(2025, 6, 1));
        EXPECT_EQ(d->lastDate()->date(), QDate(2025, 6, 30));
        d->printButton()->click();
        EXPECT_EQ(printed(test::presenter().previews().back()), QStringLiteral("1"));
        // The first picker never passes the second.
        d->firstDate()->setDate(QDate(2025, 7, 10));
        // Setting the first date past the last must not leave the range reversed.
        EXPECT_LE(d->firstDate()->date(), d->lastDate()->date());
        d->reject();
    });
    cmd(w, "Imprimir")->trigger();
    // Three previews in all, one per print click. The refused user produced none.
    EXPECT_EQ(test::presenter().previews().size(), 3u);
}

TEST_P(AgendaListWindowTest, TheAgendaReportMatchesItsStoredTexts)
{
    // The licence name, with an ampersand and accents, is part of what the golden texts hold.
    db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão & Condomínios, Lda")});
    occurrences::registerReports(reports());
    task(QDateTime(QDate(2025, 3, 8), QTime(9, 0)), QStringLiteral("Limpezas"), QStringLiteral("0031"),
         QStringLiteral("02"), {}, QStringLiteral("Escadas e patamares"));
    task(QDateTime(kDay, QTime(11, 15)), QStringLiteral("Vistoria"), QStringLiteral("0040"), QStringLiteral("01"),
         QDateTime(kDay, QTime(16, 40)), QStringLiteral("Elevador"));
    task(QDateTime(kDay, QTime(14, 0)), QStringLiteral("Limpezas"), QStringLiteral("0040"), QStringLiteral("02"));
    // A fixed print time keeps the printed pages the same on every run.
    const report::ReportContext at{0, QString(), QDateTime(QDate(2025, 3, 10), QTime(18, 5))};
    AgendaPrintOptions byUser;
    byUser.first = QDate(2025, 3, 1);
    byUser.last = QDate(2025, 3, 31);
    // byUser groups by user and includes the notes. byDate groups by date and leaves the notes
    // out.
    byUser.group = AgendaPrintOptions::Group::Utilizador;
    AgendaPrintOptions byDate = byUser;
    byDate.group = AgendaPrintOptions::Group::Data;
    byDate.notes = false;
    const struct {
        const char* golden;
        AgendaPrintOptions options;
    } cases[] = {{"occurrences-1-agenda-by-user.txt", byUser}, {"occurrences-1-agenda-by-date.txt", byDate}};
    const QTemporaryDir out;
    for (const auto& c : cases) {
        // Each report is written as a PDF in a temporary folder and its pages are read back as
        // text. The pages are joined by a "<página>" line and compared with the stored golden
        // file. The last argument to expectGolden is true only on the SQLite engine.
        const QString pdf = out.filePath(QString::fromLatin1(c.golden) + QStringLiteral(".pdf"));
        lumiro::ui::report::reportPresenter().writePdf(
            session(), {1, QString(), reports().build(kAgendaReport, db(), c.options, at)}, pdf);
        const QString actual = test::pdfPages(pdf).join(QStringLiteral("\n<página>\n")) + QLatin1Char('\n');
        ASSERT_FALSE(actual.trimmed().isEmpty()) << "pdftotext gave nothing";
        test::expectGolden(actual, QStringLiteral(LUMIRO_GOLDEN_DIR "/") + QString::fromLatin1(c.golden),
                           GetParam() == db::Backend::Sqlite);
    }
}

// Runs every AgendaListWindowTest test on both database engines.
LUMIRO_BOTH_ENGINES(AgendaListWindowTest);
