// The task window and the actions' list driven offscreen on both engines:
// a concluded recurring task leading to its next occurrence, the tasks other
// records propose (also from the real condominium and payer records), the
// boxes' checks, the rights at the write, and the actions as a register and
// as the task window's picker.
#include "condominiums/ui/CondominiumWindow.h"
#include "condominiums/ui/CondominiumControls.h"
#include "core/Dates.h"
#include "core/LookupRecord.h"
#include "core/WindowArguments.h"
#include "core/ui/LookupWindow.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/WindowRegistry.h"
#include "entities/ui/EntityWindows.h"
#include "entities/ui/PayerWindows.h"
#include "occurrences/Actions.h"
#include "occurrences/AgendaCycles.h"
#include "occurrences/ui/AgendaWindow.h"
#include "occurrences/ui/OccurrenceWindows.h"
#include "support/Fixtures.h"
#include "support/KeyDriving.h"
#include "support/TestMailer.h"
#include "support/WidgetTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::occurrences;
using lumiro::occurrences::ui::AgendaWindow;
using lumiro::test::answering;
using lumiro::test::cmd;
using lumiro::test::typeAndEnter;
using lumiro::ui::RecordWindow;
using records::Mode;

namespace {

// Drives the task window offscreen against a seeded database and checks both its widgets and the
// TAgenda rows its saves write. The fixture seeds two users, access rights, three condominiums and
// one action, then registers the occurrence windows. Each test then opens a window, either on a
// stored task's key or from a preset built out of window arguments, and works it by direct calls,
// mouse clicks or typed keys. Expected prompts are answered through answering, which returns the
// texts shown. Every window is owned by the fixture until TearDown, and kToday is passed to each
// window and form so that dates derived from today can be asserted exactly.
const QDate kToday(2025, 6, 10);

// Parameterised fixture on test::EngineTest, so each TEST_P below runs once for each engine
// parameter it is instantiated with at the end of the file.
class AgendaWindowTest : public test::EngineTest {
protected:
    // Overrides the base fixture's seed hook. Condominium A1 gets user 03 (Marta) as its manager,
    // and B2 gets none; the tests rely on this when they expect a task for A1 to go to Marta and
    // one for B2 to go to the session user Rui.
    void seed() override
    {
        test::noConfirmations(db());
        test::addUser(db(), QStringLiteral("01"), QStringLiteral("Rui"), 5);
        test::addUser(db(), QStringLiteral("03"), QStringLiteral("Marta"), 1);
        // The session user is the one given rights below, so the rights checked at each save are
        // user 01's rows; the test at 320 later lowers one of them.
        session().userCode = QStringLiteral("01");
        session().userName = QStringLiteral("Rui");
        // Each key gets all four flags set; AUserWithoutTheInsertRight... later clears only the
        // third flag on "Agenda".
        for (const char* key : {"Agenda", "Accao", "Condominio", "Zona", "Fraccao", "Contacto", "Conta", "Assembleia", "Pagador",
                                "Procurador", "Tipo"})
            test::setRights(db(), QStringLiteral("01"), QString::fromLatin1(key), 1, 1, 1, 1);
        test::CondominiumSpec jardins = test::plainCondominium(QStringLiteral("A1"), QStringLiteral("Jardins"));
        jardins.codGestor = QStringLiteral("03");
        test::addCondominium(db(), jardins);
        test::addCondominium(db(), QStringLiteral("B2"), QStringLiteral("Sem gestor"));
        // C3 is added with one more argument than B2; the tests expect typing "C3" alone into the
        // condominium box to warn that it is not active.
        test::addCondominium(db(), QStringLiteral("C3"), QStringLiteral("Fechado"), QStringLiteral("3"));
        // The key is kept so that tests can put the action straight into the box with
        // setChoice(limpezas_, ...), without typing it.
        limpezas_ = addAction(QStringLiteral("Limpezas"));
        // Registering the occurrence windows lets registry_ create "frmAccoes", which is needed
        // both for the actions register at 476 and for the task window's action picker.
        occurrences::ui::registerWindows(registry_);
    }
    // Clearing the vector destroys every window kept during the test, including windows that were
    // only closed.
    void TearDown() override { windows_.clear(); }

    // Inserts through LookupRecord::save in Insert mode with key 0 and returns the generated key
    // read from the result. A failed save is reported with the name, but the test carries on.
    std::int64_t addAction(const QString& name)
    {
        const records::Result r = records::LookupRecord::save(session(), accoes(), Mode::Insert, 0, name);
        EXPECT_TRUE(r.isDone()) << name.toStdString();
        return r.key.toLongLong();
    }
    // Takes ownership of the window, activates it and hands back the same pointer, so callers can
    // hold a raw pointer that stays valid until TearDown.
    template <typename W>
    W* keep(W* w)
    {
        windows_.emplace_back(w);
        test::activate(w);
        return w;
    }
    AgendaWindow* openTask(Mode mode, std::int64_t key)
    {
        AgendaWindow::Opening opening;
        opening.keys = {QString::number(key)};
        opening.key = QString::number(key);
        return keep(new AgendaWindow(session(), &registry_, mode, opening, kToday));
    }
    AgendaWindow* openPreset(int tipo, const QString& condominium, const QDateTime& date = {})
    {
        AgendaWindow::Opening opening;
        windows::Agenda arguments;
        arguments.tipo = tipo;
        arguments.data = date;
        arguments.condominio = condominium;
        arguments.obs = QStringLiteral("Pagar elevador");
        opening.preset = AgendaPreset::fromArguments(arguments);
        return keep(new AgendaWindow(session(), &registry_, Mode::Insert, opening, kToday));
    }
    // Saves through TaskRecord rather than through a window, so stored tasks exist before any
    // window opens and skip the window's box checks.
    std::int64_t insertTask(const TaskForm& f)
    {
        const records::Result r = TaskRecord::save(session(), Mode::Insert, f);
        EXPECT_TRUE(r.isDone());
        return r.key.toLongLong();
    }
    // Dereferences the optional row without checking it, so the task must still exist.
    db::Row row(std::int64_t key)
    {
        return *db().queryOne(QStringLiteral("SELECT * FROM TAgenda WHERE CodAgenda = ?"), {key});
    }
    int tasks() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM TAgenda")).toInt(); }
    // Collects column c of every row in the grid's current order, which lets a test compare a
    // whole column in one assertion.
    static QStringList column(lumiro::ui::DataGrid* grid, int c)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->text(r, c);
        return out;
    }
    static QStringList texts(const std::vector<test::TestPrompter::Shown>& shown)
    {
        QStringList out;
        for (const auto& s : shown)
            out << s.text;
        return out;
    }

    // Key of the seeded "Limpezas" action, set in seed().
    std::int64_t limpezas_ = 0;
    // Shared by every window the fixture opens. The payer test registers the entity windows into
    // it as well.
    lumiro::ui::WindowRegistry registry_;
    // Owns each window handed to keep(). The windows are destroyed only by TearDown.
    std::vector<std::unique_ptr<QWidget>> windows_;
};

// Predicate for test::whenModalWindow that picks out the task window by its object name, used when
// another record's window opens it as a modal.
bool isAgenda(QWidget* w)
{
    return w->objectName() == QStringLiteral("frmAgenda");
}

} // namespace

TEST_P(AgendaWindowTest, AConcludedMonthlyTaskSavedLeadsToItsNextOccurrence)
{
    TaskForm f = TaskRecord::empty(kToday);
    f.data = QDateTime(QDate(2025, 1, 31), QTime(10, 30));
    f.accao = QStringLiteral("Limpezas");
    f.condominio = QStringLiteral("A1 - Jardins");
    f.gestor = QStringLiteral("03");
    f.obs = QStringLiteral("Escadas");
    f.recursiva = true;
    f.ciclo = 3;
    // Stored directly, so the window below opens an existing task in Alter mode.
    const std::int64_t first = insertTask(f);

    AgendaWindow* w = openTask(Mode::Alter, first);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Alterar tarefa"));
    EXPECT_EQ(w->actionBox()->currentText(), QStringLiteral("Limpezas"));
    EXPECT_EQ(w->condominiumBox()->currentText(), QStringLiteral("A1 - Jardins"));
    // The manager code 03 is shown by the user's name, Marta.
    EXPECT_EQ(w->userBox()->currentText(), QStringLiteral("Marta"));
    EXPECT_TRUE(w->recurringBox()->isChecked());
    EXPECT_EQ(w->cycleBox()->currentText(), QStringLiteral("Mensal"));
    EXPECT_TRUE(w->cycleBox()->isEnabled());
    EXPECT_FALSE(w->concludedBox()->isChecked());

    // Ticks "Concluída" and dates the conclusion 3 February before saving; this is what turns the
    // recurring task into a proposal for its next occurrence.
    w->concludedBox()->setChecked(true);
    const QDateTime concluded(QDate(2025, 2, 3), QTime(16, 40));
    w->conclusionBox()->setDateTime(concluded);
    w->button(RecordWindow::Save)->click();
    test::settle();

    // The concluded task keeps its row; the window offers the next one.
    const db::Row r = row(first);
    // The same row is updated in place, and its own date of 31 January is left unchanged.
    EXPECT_NE(r.integer(u"TarefaConcluida"), 0);
    EXPECT_EQ(r.dateTime(u"DataConclusao"), concluded);
    EXPECT_EQ(r.date(u"Data"), QDate(2025, 1, 31));
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Inserir tarefa"));
    EXPECT_EQ(w->mode(), Mode::Insert);
    // One month on from 31 January 2025 lands on 28 February, the last day of that month, and the
    // 10:30 time is carried over.
    EXPECT_EQ(w->dateBox()->dateTime(), QDateTime(QDate(2025, 2, 28), QTime(10, 30)));
    EXPECT_FALSE(w->concludedBox()->isChecked());
    EXPECT_EQ(w->conclusionBox()->dateTime(), AgendaWindow::noConclusion());
    EXPECT_EQ(w->actionBox()->currentText(), QStringLiteral("Limpezas"));
    EXPECT_EQ(w->cycleBox()->currentText(), QStringLiteral("Mensal"));

    // "Gravar" again inserts the next occurrence as a task of its own.
    w->button(RecordWindow::Save)->click();
    EXPECT_EQ(tasks(), 2);
    // Only two rows exist by now, so the row whose key is not `first` is the new occurrence.
    const auto second = db().queryOne(QStringLiteral("SELECT * FROM TAgenda WHERE CodAgenda <> ?"), {first});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->date(u"Data"), QDate(2025, 2, 28));
    // The time is stored as "HH:mm" text, separate from the date column.
    EXPECT_EQ(second->text(u"Hora"), QStringLiteral("10:30"));
    EXPECT_EQ(second->integer(u"TarefaConcluida"), 0);
    EXPECT_EQ(second->text(u"CodCondominio"), QStringLiteral("A1"));
    EXPECT_EQ(second->text(u"CodGestor"), QStringLiteral("03"));
    EXPECT_EQ(second->text(u"Ciclo"), QStringLiteral("Mensal"));
    // Saving the next occurrence leaves the concluded task's date of conclusion untouched.
    EXPECT_EQ(row(first).dateTime(u"DataConclusao"), concluded);
    // Saved from the list's insertion, the window is emptied for another.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->actionBox()->currentText().isEmpty());
    // The emptied window starts its date at midnight on kToday.
    EXPECT_EQ(w->dateBox()->dateTime(), QDateTime(kToday, QTime(0, 0)));
}

// "Concluída em" dates a concluded task. Unticked, its picker is empty and
// locked; ticked, it stays empty until the user sets it, and a click or a
// key on the empty picker starts from today, never from its lowest date
// ("02-01-1900"); unticking empties it again.
TEST_P(AgendaWindowTest, TheConclusionDateBelongsToAConcludedTaskAndStartsFromToday)
{
    // A task with only an action, left unconcluded, so its conclusion picker opens disabled and
    // empty.
    TaskForm f = TaskRecord::empty(kToday);
    f.accao = QStringLiteral("Limpezas");
    AgendaWindow* w = openTask(Mode::Alter, insertTask(f));
    QDateTimeEdit* picker = w->conclusionBox();
    EXPECT_FALSE(picker->isEnabled());
    EXPECT_EQ(picker->dateTime(), AgendaWindow::noConclusion());

    // A real mouse click on the checkbox, so the window's reaction to the toggle runs just as it
    // does for a user.
    QTest::mouseClick(w->concludedBox(), Qt::LeftButton);
    ASSERT_TRUE(w->concludedBox()->isChecked());
    EXPECT_TRUE(picker->isEnabled());
    EXPECT_EQ(picker->dateTime(), AgendaWindow::noConclusion()) << "ticking alone sets no date";

    // Clicks 8 pixels in from the picker's left edge, at mid height, inside its first section. The
    // test expects the date to become kToday rather than a step away from the lowest date.
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(8, picker->height() / 2));
    EXPECT_EQ(picker->date(), kToday) << picker->text().toStdString();

    // Unticking must restore noConclusion() and lock the picker again.
    QTest::mouseClick(w->concludedBox(), Qt::LeftButton);
    EXPECT_EQ(picker->dateTime(), AgendaWindow::noConclusion());
    EXPECT_FALSE(picker->isEnabled());

    QTest::mouseClick(w->concludedBox(), Qt::LeftButton);
    picker->setFocus();
    // An arrow key on the empty picker is also expected to start from kToday.
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_EQ(picker->date(), kToday) << picker->text().toStdString();
    w->button(RecordWindow::Save)->click();
    test::settle();
    // The task inserted at 209 is the only row, so the unqualified select reads it.
    const db::Row saved = *db().queryOne(QStringLiteral("SELECT * FROM TAgenda"));
    EXPECT_NE(saved.integer(u"TarefaConcluida"), 0);
    EXPECT_EQ(saved.dateTime(u"DataConclusao").date(), kToday);
}

TEST_P(AgendaWindowTest, ConsultAndDeleteShowTheTaskLocked)
{
    TaskForm f = TaskRecord::empty(kToday);
    f.accao = QStringLiteral("Limpezas");
    // Concluded with no conclusion date, so the locked window must still show the picker as empty.
    f.concluida = true; // concluded with the picker left empty
    const std::int64_t key = insertTask(f);

    AgendaWindow* consult = openTask(Mode::Consult, key);
    EXPECT_EQ(consult->windowTitle(), QStringLiteral("Consultar tarefa"));
    EXPECT_TRUE(consult->concludedBox()->isChecked());
    EXPECT_EQ(consult->conclusionBox()->dateTime(), AgendaWindow::noConclusion());
    // Each box is checked on its own, so a failure names the box that was left enabled by its
    // object name.
    for (QWidget* box : std::initializer_list<QWidget*>{consult->dateBox(), consult->actionBox(),
                                                        consult->condominiumBox(), consult->notesBox(),
                                                        consult->concludedBox(), consult->actionPicker()})
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    EXPECT_FALSE(consult->button(RecordWindow::Save)->isVisible());
    // Consult shows neither Save nor Delete, whereas Delete mode shows only Delete.
    EXPECT_FALSE(consult->button(RecordWindow::Delete)->isVisible());

    AgendaWindow* del = openTask(Mode::Delete, key);
    EXPECT_EQ(del->windowTitle(), QStringLiteral("Eliminar tarefa"));
    EXPECT_TRUE(del->button(RecordWindow::Delete)->isVisible());
    EXPECT_FALSE(del->button(RecordWindow::Save)->isVisible());
    // Deleted meanwhile by another workstation: reported, nothing else.
    db().exec(QStringLiteral("DELETE FROM TAgenda"));
    // answering is given the number of prompts expected and returns their texts; here the Delete
    // click raises exactly one prompt.
    const QStringList seen = answering(1, [&] { del->button(RecordWindow::Delete)->click(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Agenda inexistente!")});
    // The refused delete leaves the window open.
    EXPECT_TRUE(del->isVisible());

    // A task that is gone opens empty, with its warning.
    const QStringList gone = answering(1, [&] { openTask(Mode::Alter, key); });
    EXPECT_EQ(gone, QStringList{QStringLiteral("Registo inexistente!")});
}

TEST_P(AgendaWindowTest, ATaskDueOnADateTakesTheDueDateActionWhenThereIsOne)
{
    // Absent: the box stays empty and "Gravar" asks for an action.
    AgendaWindow* w = openPreset(1, QStringLiteral("B2"), QDateTime(QDate(2025, 7, 1), QTime(0, 0)));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Inserir tarefa"));
    EXPECT_TRUE(w->actionBox()->currentText().isEmpty());
    // B2 has no manager, so the session user Rui is proposed.
    EXPECT_EQ(w->userBox()->currentText(), QStringLiteral("Rui"));
    EXPECT_EQ(w->condominiumBox()->currentText(), QStringLiteral("B2 - Sem gestor"));
    EXPECT_EQ(w->notesBox()->toPlainText(), QStringLiteral("Pagar elevador"));
    EXPECT_EQ(w->dateBox()->dateTime(), QDateTime(QDate(2025, 7, 1), QTime(0, 0)));
    const QStringList seen = answering(1, [&] { w->button(RecordWindow::Save)->click(); });
    // The save is refused before any write, as the row count and the still-visible window confirm.
    EXPECT_EQ(seen, QStringList{QStringLiteral("A acção é de preenchimento obrigatório!")});
    EXPECT_EQ(tasks(), 0);
    EXPECT_TRUE(w->isVisible());
    w->close();

    // Present: chosen, and the save closes the proposed task's window.
    const std::int64_t due = addAction(TaskRecord::dueDateAction());
    w = openPreset(1, QStringLiteral("B2"), QDateTime(QDate(2025, 7, 1), QTime(0, 0)));
    EXPECT_EQ(w->actionBox()->currentText(), QStringLiteral("Vencimento de despesa"));
    w->button(RecordWindow::Save)->click();
    test::settle();
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(tasks(), 1);
    const auto r = db().queryOne(QStringLiteral("SELECT * FROM TAgenda"));
    EXPECT_EQ(r->text(u"CodCondominio"), QStringLiteral("B2"));
    // With no manager on B2, the stored manager is the session user's code.
    EXPECT_EQ(r->text(u"CodGestor"), QStringLiteral("01"));
    EXPECT_EQ(r->integer(u"CodAccao"), due);
}

TEST_P(AgendaWindowTest, ACondominiumsTaskGoesToItsManagerOrElseTheUser)
{
    // Each case pairs the condominium and date given to a tipo 2 preset with the user and date the
    // window is expected to show.
    const struct {
        const char* condominium;
        QDateTime date;
        const char* user;
        QDateTime shown;
    } cases[] = {
        {"A1", QDateTime(QDate(2026, 3, 1), QTime(0, 0)), "Marta", QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
        {"B2", QDateTime(dates::zeroDate(), QTime(0, 0)), "Rui", QDateTime(kToday, QTime(0, 0))},
    };
    for (const auto& c : cases) {
        // Each case opens a window of its own, and all of them stay kept until TearDown.
        AgendaWindow* w = openPreset(2, QString::fromLatin1(c.condominium), c.date);
        EXPECT_EQ(w->userBox()->currentText(), QString::fromLatin1(c.user)) << c.condominium;
        EXPECT_EQ(w->dateBox()->dateTime(), c.shown) << c.condominium;
        EXPECT_TRUE(w->actionBox()->currentText().isEmpty()) << c.condominium;
        EXPECT_TRUE(w->notesBox()->toPlainText().isEmpty()) << c.condominium;
    }
}

TEST_P(AgendaWindowTest, AUserWithoutTheInsertRightWritesNothingAndKeepsTheInput)
{
    // Only the third flag on "Agenda" is cleared; this is the flag whose absence the test expects
    // to block the insert.
    test::setRights(db(), QStringLiteral("01"), QStringLiteral("Agenda"), 1, 1, 0, 1);
    AgendaWindow* w = openPreset(2, QStringLiteral("A1"), QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    w->actionBox()->setChoice(limpezas_, QStringLiteral("Limpezas"));
    w->notesBox()->setPlainText(QStringLiteral("Rever contrato"));
    QStringList seen = answering(1, [&] { w->button(RecordWindow::Save)->click(); });
    // Exactly one prompt is shown; its wording is not asserted.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(tasks(), 0);
    EXPECT_TRUE(w->isVisible());
    // The refusal must leave the typed notes and the chosen action in place, so the retry at 335
    // writes the same input.
    EXPECT_EQ(w->notesBox()->toPlainText(), QStringLiteral("Rever contrato"));
    EXPECT_EQ(w->actionBox()->currentText(), QStringLiteral("Limpezas"));

    // Given the right meanwhile, the same input is written.
    test::setRights(db(), QStringLiteral("01"), QStringLiteral("Agenda"), 1, 1, 1, 1);
    w->button(RecordWindow::Save)->click();
    EXPECT_EQ(tasks(), 1);
}

TEST_P(AgendaWindowTest, LeavingTheActionAndCondominiumBoxesChecksThem)
{
    AgendaWindow* w = openTask(Mode::Insert, 0);
    // The cases run in order on one window, and each one types into the box the previous case left
    // behind.
    const struct {
        QComboBox* box;
        const char* typed;
        const char* warning; // empty: accepted
        const char* kept;
    } cases[] = {
        {w->actionBox(), "Pinturas", "Registo inexistente!", ""},
        {w->actionBox(), "limpezas", "", "Limpezas"},
        {w->condominiumBox(), "ZZ", "Registo inexistente!", ""},
        {w->condominiumBox(), "C3", "Este condomínio não está activo!", ""},
        {w->condominiumBox(), "B2", "", "B2 - Sem gestor"},
        {w->condominiumBox(), "C3 - Fechado", "", "C3 - Fechado"},
        {w->condominiumBox(), "ZZ - Outro", "Registo inexistente!", ""},
    };
    for (const auto& c : cases) {
        // An empty warning string means no prompt is expected, so answering is told 0.
        const bool warns = *c.warning != '\0';
        const QStringList seen = answering(warns ? 1 : 0, [&] { typeAndEnter(c.box, QString::fromUtf8(c.typed)); });
        if (warns) {
            EXPECT_EQ(seen, QStringList{QString::fromUtf8(c.warning)}) << c.typed;
        }
        // Settling lets any deferred handling of the leave finish before the box's text is read.
        test::settle();
        EXPECT_EQ(c.box->currentText(), QString::fromUtf8(c.kept)) << c.typed;
    }

    // Ticking "Recursiva" proposes "Diária"; unticking drops the cycle.
    w->recurringBox()->click();
    EXPECT_EQ(w->cycleBox()->currentText(), QStringLiteral("Diária"));
    EXPECT_TRUE(w->cycleBox()->isEnabled());
    w->recurringBox()->click();
    // Unticking leaves no cycle selected (index -1) and disables the box.
    EXPECT_EQ(w->cycleBox()->currentIndex(), -1);
    EXPECT_FALSE(w->cycleBox()->isEnabled());
}

// The task driven by keys alone: Enter moves on from box to box (in the
// notes it breaks the line), a box left with what it cannot take says so
// and keeps the focus, Escape closes without a question; a save refused for
// want of an action goes back to the action, and a task saved from the
// list leaves the focus on the date of the next one.
TEST_P(AgendaWindowTest, TheTasksKeysMoveOnAndARefusedBoxKeepsTheFocus)
{
    // Each KeyCase gives the keys typed into named boxes, the box expected to hold the focus
    // afterwards, the prompts expected, and optionally a box with its expected text. An empty
    // focus name is used with the Escape cases, which close the window.
    const test::KeyCase cases[] = {
        {{{"dtDataAgenda", "\n"}}, "cmbAccao", {}},
        {{{"cmbAccao", "Pinturas\n"}}, "cmbAccao", {"Registo inexistente!"}, "cmbAccao", ""},
        {{{"cmbAccao", "Limpezas\n"}}, "cmdAccao", {}, "cmbAccao", "Limpezas"},
        {{{"cmbAccao", "li\n"}}, "cmdAccao", {}, "cmbAccao", "Limpezas"},
        {{{"cmbCondominio", "ZZ\n"}}, "cmbCondominio", {"Registo inexistente!"}, "cmbCondominio", ""},
        {{{"cmbCondominio", "C3\t"}}, "cmbCondominio", {"Este condomínio não está activo!"}, "cmbCondominio", ""},
        {{{"cmbCondominio", "B2\n"}}, "cmbGestor", {}, "cmbCondominio", "B2 - Sem gestor"},
        {{{"cmbGestor", "\n"}}, "txtObs", {}},
        {{{"txtObs", "Ver\ncontrato"}}, "txtObs", {}, "txtObs", "Ver\ncontrato"},
        {{{"txtObs", "Ver\x1b"}}, "", {}},
        {{{"cmbCondominio", "B2\x1b"}}, "", {}},
    };
    for (const auto& c : cases) {
        // Labels each case by the first box driven and the last keys typed, so a failure can be
        // traced back to its row.
        SCOPED_TRACE(std::string(c.steps.front().first) + " " + c.steps.back().second);
        // QPointer becomes null if the window is destroyed while the keys are being played, so the
        // close below is then skipped.
        QPointer<QWidget> w = openTask(Mode::Insert, 0);
        test::expectKeyCase(w, c);
        if (w && w->isVisible())
            w->close();
    }

    // "Gravar" without an action goes back to it; with one the list's next
    // task starts from the date, and so does a recurring task's next one.
    AgendaWindow* w = openTask(Mode::Insert, 0);
    // The focus starts on the notes, so the test can see the refused save move it back to the
    // action box.
    w->notesBox()->setFocus();
    EXPECT_EQ(answering(1, [&] { w->button(RecordWindow::Save)->click(); }),
              QStringList{QStringLiteral("A acção é de preenchimento obrigatório!")});
    test::settle();
    EXPECT_EQ(test::focusedName(w), QStringLiteral("cmbAccao"));
    // Types the action followed by Enter into the action box before saving.
    test::pressKeys(w->actionBox(), QStringLiteral("Limpezas\n"));
    w->button(RecordWindow::Save)->click();
    test::settle();
    EXPECT_EQ(tasks(), 1);
    // After a save from the list's insertion, the focus goes to the date for the next task.
    EXPECT_EQ(test::focusedName(w), QStringLiteral("dtDataAgenda"));
    test::pressKeys(w->actionBox(), QStringLiteral("Limpezas\n"));
    w->recurringBox()->click();
    w->concludedBox()->click();
    w->button(RecordWindow::Save)->click();
    test::settle();
    EXPECT_EQ(tasks(), 2);
    // The next occurrence starts out unconcluded, and the focus is again on the date.
    EXPECT_FALSE(w->concludedBox()->isChecked());
    EXPECT_EQ(test::focusedName(w), QStringLiteral("dtDataAgenda"));
}

// A date and time typed into the task's pickers is the one stored, typed
// with its separators or as digits alone; the conclusion picker, empty until
// set, takes the digits from its first position, and left empty stores a
// concluded task with no date. The task is then saved by Enter on "Gravar".
TEST_P(AgendaWindowTest, ADateAndTimeTypedIntoThePickersIsStored)
{
    const QDateTime typed(QDate(2026, 12, 16), QTime(10, 30));
    // Insertions that leave the date untouched store kToday at midnight.
    const QDateTime today(kToday, QTime(0, 0));
    struct Case {
        const char* date;       // typed in the task's date, then Enter
        const char* conclusion; // typed once "Concluída em" is ticked by Space; nullptr: not ticked
        QDateTime data;
        QDateTime conclusao; // invalid: stored empty
    };
    const Case cases[] = {
        {"", "16-12-2026 10:30", today, typed},
        {"", "16122026 1030", today, typed},
        {"", "", today, {}},
        {"16-12-2026 10:30", nullptr, typed, {}},
        {"1-3-2026 8:05", nullptr, QDateTime(QDate(2026, 3, 1), QTime(8, 5)), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " / " + (c.conclusion ? c.conclusion : "-"));
        // Each case starts with an empty table, so the single unqualified select below reads that
        // case's task.
        db().exec(QStringLiteral("DELETE FROM TAgenda"));
        QPointer<QWidget> w = openTask(Mode::Insert, 0);
        // The keys start on the "chkEstado" checkbox: Space ticks it and Enter moves on to the
        // conclusion picker. Without a conclusion the checkbox stays unticked and only the Enters
        // are sent.
        const QString ticks = c.conclusion ? QStringLiteral(" \n") + QString::fromUtf8(c.conclusion) + QStringLiteral("\n\n")
                                           : QStringLiteral("\n\n");
        // The date typed (or nothing at all) is followed by Enter, which moves on to the action
        // box, where "Limpezas" is typed.
        test::pressKeys(test::child<QWidget>(w, "dtDataAgenda"), QString::fromUtf8(c.date) + QStringLiteral("\nLimpezas"));
        test::pressKeys(test::child<QWidget>(w, "chkEstado"), ticks);
        ASSERT_EQ(tasks(), 1);
        const db::Row r = *db().queryOne(QStringLiteral("SELECT * FROM TAgenda"));
        // Comparing ISO strings makes a mismatch print readable dates.
        EXPECT_EQ(r.date(u"Data").toString(Qt::ISODate), c.data.date().toString(Qt::ISODate));
        EXPECT_EQ(r.text(u"Hora"), c.data.time().toString(QStringLiteral("HH:mm")));
        // The stored flag must follow exactly whether the conclusion was ticked.
        EXPECT_EQ(r.integer(u"TarefaConcluida") != 0, c.conclusion != nullptr);
        if (!c.conclusion) {
            continue;
        }
        if (c.conclusao.isValid()) {
            EXPECT_EQ(r.dateTime(u"DataConclusao").toString(Qt::ISODate), c.conclusao.toString(Qt::ISODate));
        } else {
            // A concluded task whose picker was left empty must store NULL, not the picker's empty
            // value.
            EXPECT_TRUE(r.isNull(u"DataConclusao")) << r.dateTime(u"DataConclusao").toString().toStdString();
        }
        // Saved from the list's insertion, the window waits for another task.
        EXPECT_EQ(test::focusedName(w), QStringLiteral("dtDataAgenda"));
    }
}

TEST_P(AgendaWindowTest, TheActionsAreARegisterOfTrimmedDescriptionsKeptWhileTasksNameThem)
{
    auto* list = qobject_cast<lumiro::ui::LookupListWindow*>(
        registry_.create(QStringLiteral("frmAccoes"), {&session(), nullptr, QString(), {}, rights::RightsRow{true, true, true, true}}));
    ASSERT_TRUE(list);
    keep(list);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Acções"));

    // cmd looks up the list's command by its caption.
    cmd(list, "Inserir")->trigger();
    auto* rec = qobject_cast<lumiro::ui::LookupWindow*>(list->record());
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->windowTitle(), QStringLiteral("Inserir acção"));
    // Leading and trailing spaces are trimmed before saving, so the grid shows "Pinturas".
    rec->nameBox()->setText(QStringLiteral(" Pinturas "));
    rec->button(RecordWindow::Save)->click();
    QStringList seen = answering(1, [&] {
        // "LIMPEZAS " matches the stored "Limpezas" once trimmed, despite the different case, and
        // is refused as a repeat.
        rec->nameBox()->setText(QStringLiteral("LIMPEZAS "));
        rec->button(RecordWindow::Save)->click();
    });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Descrição já existente: não é permitido repetir!")});
    rec->close();
    test::settle();
    // After the refused duplicate, both descriptions are listed once each.
    EXPECT_EQ(column(list->grid(), 1), (QStringList{"Limpezas", "Pinturas"}));

    // An action named only by a concluded task is kept.
    TaskForm f = TaskRecord::empty(kToday);
    f.accao = QStringLiteral("Limpezas");
    // Concluded with a conclusion date, so the refusal below holds even for tasks that are already
    // done.
    f.concluida = true;
    f.conclusao = QDateTime(kToday, QTime(12, 0));
    insertTask(f);
    // Row 0 holds "Limpezas", as the column check at 494 showed.
    list->grid()->selectRow(0);
    cmd(list, "Eliminar")->trigger();
    rec = qobject_cast<lumiro::ui::LookupWindow*>(list->record());
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->windowTitle(), QStringLiteral("Eliminar acção"));
    seen = answering(1, [&] { rec->button(RecordWindow::Delete)->click(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Existem marcações na agenda com esta acção!\n Não pode ser eliminada!")});
    rec->close();
    test::settle();
    // Nothing was deleted: the grid still lists both actions.
    EXPECT_EQ(column(list->grid(), 1), (QStringList{"Limpezas", "Pinturas"}));
}

TEST_P(AgendaWindowTest, TheActionDoubleClickedInThePickerStaysChosen)
{
    const std::int64_t pinturas = addAction(QStringLiteral("Pinturas"));
    AgendaWindow* w = openTask(Mode::Insert, 0);
    // Only the edit text is set, without a key, so the picker opens filtered on it.
    w->actionBox()->setEditText(QStringLiteral("Pinturas"));
    QStringList listed;
    // The handler runs once the modal actions list appears; emitting rowActivated(0) stands for a
    // double click on its first row.
    test::whenModalWindow([](QWidget* m) { return m->objectName() == QStringLiteral("frmAccoes"); },
                          [&listed](QWidget* m) {
                              auto* list = static_cast<lumiro::ui::ListWindow*>(m);
                              listed = column(list->grid(), 1);
                              emit list->grid()->rowActivated(0);
                          });
    // pickAction runs the modal list and returns only after the handler has closed it.
    w->pickAction();
    // The list opened on the box's action.
    EXPECT_EQ(listed, QStringList{"Pinturas"});
    EXPECT_EQ(w->actionBox()->currentText(), QStringLiteral("Pinturas"));
    EXPECT_EQ(w->actionBox()->key(), pinturas);
    // The choice made in the picker adds no extra entry to the box, which holds the two stored
    // actions.
    EXPECT_EQ(w->actionBox()->count(), 2);
    w->dateBox()->setDateTime(QDateTime(QDate(2025, 9, 1), QTime(8, 0)));
    w->button(RecordWindow::Save)->click();
    ASSERT_EQ(tasks(), 1);
    // The stored task names the picked action by its key.
    EXPECT_EQ(db().queryOne(QStringLiteral("SELECT CodAccao FROM TAgenda"))->integer(u"CodAccao"), pinturas);

    // Closed without a choice, the box is emptied.
    w->actionBox()->setChoice(limpezas_, QStringLiteral("Limpezas"));
    test::whenModalWindow([](QWidget* m) { return m->objectName() == QStringLiteral("frmAccoes"); },
                          [](QWidget* m) { m->close(); });
    w->pickAction();
    EXPECT_TRUE(w->actionBox()->currentText().isEmpty());
}

TEST_P(AgendaWindowTest, TheCondominiumRecordsAgendarProposesATaskAYearAfterTheAdmission)
{
    addAction(QStringLiteral("Assembleia"));
    // Admission on 20 May 2024; the test expects "Agendar" to propose 20 May 2025, one year later.
    db().exec(QStringLiteral("UPDATE TCondominio SET DtAdmissao = ? WHERE CodCondominio = 'A1'"), {QDate(2024, 5, 20)});
    auto* record = keep(new condominiums::ui::CondominiumWindow(session(), &registry_, Mode::Alter,
                                                                QStringList{QStringLiteral("A1")}, QStringLiteral("A1")));
    ASSERT_TRUE(record->controls().agendar->isEnabled());
    QString title, user, condominium;
    QDateTime date;
    // The modal task window is read and then saved from inside the handler, because the click at
    // 563 only returns once it closes.
    test::whenModalWindow(isAgenda, [&](QWidget* m) {
        auto* w = static_cast<AgendaWindow*>(m);
        title = w->windowTitle();
        date = w->dateBox()->dateTime();
        user = w->userBox()->currentText();
        condominium = w->condominiumBox()->currentText();
        w->actionBox()->setChoice(limpezas_, QStringLiteral("Limpezas"));
        w->button(RecordWindow::Save)->click();
    });
    record->controls().agendar->click();
    EXPECT_EQ(title, QStringLiteral("Inserir tarefa"));
    EXPECT_EQ(date, QDateTime(QDate(2025, 5, 20), QTime(0, 0)));
    // A1's manager, Marta, is proposed for the task.
    EXPECT_EQ(user, QStringLiteral("Marta"));
    EXPECT_EQ(condominium, QStringLiteral("A1 - Jardins"));
    const auto r = db().queryOne(QStringLiteral("SELECT * FROM TAgenda"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->date(u"Data"), QDate(2025, 5, 20));
    EXPECT_EQ(r->text(u"CodCondominio"), QStringLiteral("A1"));
    EXPECT_EQ(r->text(u"CodGestor"), QStringLiteral("03"));
    EXPECT_EQ(r->integer(u"CodAccao"), limpezas_);
}

TEST_P(AgendaWindowTest, ThePayerRecordProposesABirthdayEveryYear)
{
    // The entity windows and PayerWindow are both given the test mailer.
    test::TestMailer mailer;
    entities::ui::registerWindows(registry_, &mailer);
    const std::int64_t payer = test::addPayer(db(), QStringLiteral("Ana Sousa"));
    // Born on 15 March 1980; with kToday at 10 June 2025, that year's birthday has passed, and the
    // test expects 15 March 2026.
    db().exec(QStringLiteral("UPDATE TPagador SET DtNascimento = ? WHERE CodPagador = ?"), {QDate(1980, 3, 15), payer});
    auto* record = keep(new entities::ui::PayerWindow(session(), &registry_, Mode::Alter, {QString::number(payer)},
                                                      QString::number(payer), &mailer));
    ASSERT_TRUE(record->birthdayButton()->isEnabled());
    QString title, cycle, notes;
    bool recurring = false;
    QDateTime date;
    test::whenModalWindow(isAgenda, [&](QWidget* m) {
        auto* w = static_cast<AgendaWindow*>(m);
        title = w->windowTitle();
        date = w->dateBox()->dateTime();
        recurring = w->recurringBox()->isChecked();
        cycle = w->cycleBox()->currentText();
        notes = w->notesBox()->toPlainText();
        w->actionBox()->setChoice(limpezas_, QStringLiteral("Limpezas"));
        w->button(RecordWindow::Save)->click();
        // A birthday saved leaves the window open for another task.
        EXPECT_TRUE(w->isVisible());
        w->close();
    });
    record->scheduleBirthday(kToday);
    // This window's title is "Agenda", not "Inserir tarefa".
    EXPECT_EQ(title, QStringLiteral("Agenda"));
    EXPECT_EQ(date, QDateTime(QDate(2026, 3, 15), QTime(0, 0)));
    EXPECT_TRUE(recurring);
    EXPECT_EQ(cycle, QStringLiteral("Anual"));
    EXPECT_EQ(notes, QStringLiteral("aniversário de Ana Sousa"));
    const auto r = db().queryOne(QStringLiteral("SELECT * FROM TAgenda"));
    ASSERT_TRUE(r);
    // The yearly cycle and the recurring flag both reach the stored row.
    EXPECT_EQ(r->text(u"Ciclo"), QStringLiteral("Anual"));
    EXPECT_NE(r->integer(u"Recursiva"), 0);
}

// Instantiates AgendaWindowTest for each of the engines, as the file's heading describes.
LUMIRO_BOTH_ENGINES(AgendaWindowTest);
