/*
 * These tests drive the assembly windows through their widgets, actions and keys against a seeded
 * database: the condominium record's assemblies tab, the assembly record in each mode, the
 * attendance register, and the attendance-map and convocation dialogs. A modal window or message
 * box is met by a callback registered before the action that opens it, through whenWindow,
 * whenModal or answering, because the action only returns once the modal loop ends. Results are
 * checked in the tables, on screen, and in the previews recorded by the test presenter. The
 * fixture seeds condominium "C1" with rights for user "1" and registers the windows the records
 * open.
 */
#include "../AssemblyFixtures.h"
#include "condominiums/ui/CondominiumListWindow.h"
#include "condominiums/ui/CondominiumWindow.h"
#include "condominiums/ui/CondominiumWindows.h"
#include "correspondence/AssemblyReports.h"
#include "correspondence/ui/AssemblyWindow.h"
#include "correspondence/ui/AttendanceMapDialog.h"
#include "correspondence/ui/ConvocationDialog.h"
#include "core/SetupRow.h"
#include "core/report/WorkTables.h"
#include "correspondence/ui/AssemblyWindows.h"
#include "correspondence/ui/AttendanceWindow.h"
#include "correspondence/ui/DateTimeBox.h"
#include "core/WindowArguments.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Desktop.h"
#include "core/ui/WindowRegistry.h"
#include "occurrences/ui/OccurrenceWindows.h"
#include "support/ReportTest.h"
#include "support/KeyDriving.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace lumiro;
using lumiro::test::answering;

namespace {

// Returns the texts of column c in the grid's current row order, so comparing lists also checks
// the sort order.
QStringList column(const lumiro::ui::DataGrid* grid, int c)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->text(r, c);
    return out;
}

// Looks the row up by its key. Fraction keys keep their two leading spaces, for example "  F4".
int rowOf(const lumiro::ui::DataGrid* grid, const char* fraction)
{
    return grid->rowOfKey(QString::fromLatin1(fraction));
}

// Clicks the heading label of a grid's column.
void clickLabel(lumiro::ui::DataGrid* grid, int column)
{
    // Clicks the middle of the header section in viewport coordinates. sectionViewportPosition
    // already accounts for any horizontal scroll.
    QHeaderView* h = grid->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
}

// Text of the QLabel child with this object name, looked up through test::child.
QString label(QWidget* w, const char* name)
{
    return test::child<QLabel>(w, name)->text();
}

// The condominium "C1" of the attendance fixtures with the real
// condominium record, the assembly windows and the agenda registered.
class AssemblyWindowsTest : public test::EngineTest {
protected:
    // Windows opened from records are looked up in registry_, so the condominium, assembly and
    // occurrence windows are registered before any test opens one.
    void seed() override
    {
        test::seedAssemblyCondominium(db());
        session().userCode = QStringLiteral("1");
        test::setRights(db(), QStringLiteral("1"), QStringLiteral("Condominio"), 1, 1, 1, 1);
        condominiums::ui::registerWindows(registry_);
        correspondence::ui::registerAssemblyWindows(registry_);
        occurrences::ui::registerWindows(registry_);
    }
    // The list window is released first, and pending events are then processed before the base
    // fixture tears down.
    void TearDown() override
    {
        list_.reset();
        test::settle();
    }

    // Opens "C1" for altering from a list window that has every right. It searches, selects the
    // "C1" row, then shows the assemblies tab. It returns null, with a failed expectation, when no
    // record window came up. list_ keeps the list alive for the rest of the test.
    condominiums::ui::CondominiumWindow* openCondominium()
    {
        list_ = std::make_unique<condominiums::ui::CondominiumListWindow>(session(), &registry_,
                                                                         rights::RightsRow{true, true, true, true});
        list_->show();
        list_->search();
        list_->grid()->selectRow(list_->grid()->rowOfKey(QStringLiteral("C1")));
        list_->openRecord(records::Mode::Alter);
        auto* r = list_->record();
        EXPECT_TRUE(r);
        if (r) {
            test::activate(r);
            r->controls().tabs->setCurrentIndex(condominiums::ui::TabAssembleias);
        }
        return r;
    }
    // Runs `act` on the next modal window named `name` and then closes it.
    static std::shared_ptr<bool> whenWindow(const QString& name, std::function<void(QWidget*)> act)
    {
        auto met = std::make_shared<bool>(false);
        test::whenModalWindow([name](QWidget* w) { return w->objectName() == name; },
                              [met, act = std::move(act)](QWidget* w) {
                                  *met = true;
                                  act(w);
                                  if (w->isVisible())
                                      w->close();
                              });
        return met;
    }
    // Opens the assembly window of "C1" for the given key, passed as text, in the given mode, and
    // activates it.
    std::unique_ptr<correspondence::ui::AssemblyWindow> assembly(records::Mode mode, std::int64_t key)
    {
        auto w = std::make_unique<correspondence::ui::AssemblyWindow>(
            session(), &registry_, mode, windows::Assembleia{QStringLiteral("C1"), QString::number(key), QString()});
        test::activate(w.get());
        return w;
    }
    // Counts the rows of a table named by the caller.
    std::int64_t count(const char* table)
    {
        return db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table))).toInt();
    }

    // Holds the windows registered in seed(). The list window and the assembly windows look each
    // other up here.
    lumiro::ui::WindowRegistry registry_;
    // Kept alive across the test so the record window it opened stays usable. It is released in
    // TearDown.
    std::unique_ptr<condominiums::ui::CondominiumListWindow> list_;
};

} // namespace

TEST_P(AssemblyWindowsTest, AnAssemblyInsertedFromTheCondominiumIsAgendedAndItsAttendanceKept)
{
    auto* r = openCondominium();
    ASSERT_TRUE(r);
    QAction* insert = test::cmd(r, "InserirAssembleia");
    ASSERT_TRUE(insert && insert->isEnabled());
    // The focus stays in the code box above the tabs, as the window left it.
    ASSERT_TRUE(r->controls().codigo->hasFocus());

    // The new assembly: its first call, an end, its agenda, on the agenda.
    // The agenda proposes a meeting task of the condominium at the first call;
    // the user leaves it without saving.
    auto agendaMet = whenWindow(windows::Agenda::name(), [](QWidget* w) {
        // The agenda proposes the assembly's first call, 18:30, as the task's moment.
        EXPECT_EQ(test::child<QDateTimeEdit>(w, "dtDataAgenda")->dateTime(), test::at("20-04-2024 18:30"));
        EXPECT_TRUE(test::child<QComboBox>(w, "cmbCondominio")->currentText().startsWith(QStringLiteral("C1")))
            << test::child<QComboBox>(w, "cmbCondominio")->currentText().toStdString();
    });
    auto assemblyMet = whenWindow(QStringLiteral("frmAssembleia"), [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Inserir assembleia"));
        test::child<correspondence::ui::DateTimeBox>(w, "dtAssembleia")->setDateTime(test::at("20-04-2024 18:30"));
        test::child<correspondence::ui::DateTimeBox>(w, "dtFim")->setDateTime(test::at("20-04-2024 20:00"));
        test::child<QLineEdit>(w, "txtMoradaAssembleia")->setText(QStringLiteral("Sala do condomínio"));
        test::child<QPlainTextEdit>(w, "txtAssunto")->setPlainText(QStringLiteral("1. Contas"));
        QCheckBox* agendar = test::child<QCheckBox>(w, "chkAgendar");
        ASSERT_TRUE(agendar->isVisible() && agendar->isEnabled());
        agendar->setChecked(true);
        test::cmd(w, "Gravar")->trigger();
    });
    // The callbacks above run inside this call, in the modal loops of the assembly window and then
    // the agenda.
    insert->trigger();
    EXPECT_TRUE(*assemblyMet);
    EXPECT_TRUE(*agendaMet);
    // The window system gives the condominium its activation back.
    ASSERT_TRUE(test::activate(r));
    EXPECT_EQ(r->controls().tabs->currentIndex(), condominiums::ui::TabAssembleias)
        << "the condominium stays on its assemblies";
    ASSERT_EQ(count("TAssembleia"), 1);
    const db::Row stored = *db().queryOne(QStringLiteral("SELECT * FROM TAssembleia"));
    EXPECT_EQ(stored.date(u"Data"), QDate(2024, 4, 20));
    EXPECT_EQ(stored.text(u"HoraFim"), QStringLiteral("20:00"));
    EXPECT_EQ(stored.text(u"Morada"), QStringLiteral("Sala do condomínio"));
    // The agenda was left without saving, so no task is stored, although the assembly is.
    EXPECT_EQ(count("TAgenda"), 0);
    lumiro::ui::DataGrid* list = r->controls().assembleias;
    ASSERT_EQ(list->rowCount(), 1);
    // Column 1 of the list shows the assembly date as dd-MM-yyyy.
    EXPECT_EQ(list->text(0, 1), QStringLiteral("20-04-2024"));

    // The register: F1 and F3 marked, saved.
    list->selectRow(0);
    QPushButton* register_ = r->assemblies()->panel(condominiums::ui::AssembliesTab::RegPresencas);
    ASSERT_TRUE(register_->isEnabled());
    auto marked = whenWindow(correspondence::ui::AttendanceWindow::name(), [](QWidget* w) {
        auto* a = static_cast<correspondence::ui::AttendanceWindow*>(w);
        // The condominium totals are 4 fractions, 10 votes and 1000 per mille. Marking F1 and F3
        // gives 2 fractions, 8 votes and 890. This agrees with the register test's votes, where F1
        // and F3 hold 3 and 5 and F2 holds 2.
        EXPECT_EQ(label(w, "lblNFraccoesCond") + "/" + label(w, "lblNVotosCond") + "/" + label(w, "lblPermilagemCondominio"),
                  QStringLiteral("4/10/1000"));
        for (const char* f : {"  F1", "  F3"})
            emit a->grid()->rowActivated(rowOf(a->grid(), f));
        EXPECT_EQ(label(w, "lblNFraccoesPres") + "/" + label(w, "lblTotal") + "/" + label(w, "lblPermilagem"),
                  QStringLiteral("2/8/890"));
        test::cmd(w, "Gravar")->trigger();
    });
    register_->click();
    EXPECT_TRUE(*marked);

    // Opened again, the register shows the marks.
    auto reopened = whenWindow(correspondence::ui::AttendanceWindow::name(), [](QWidget* w) {
        auto* a = static_cast<correspondence::ui::AttendanceWindow*>(w);
        // The rows come in fraction order, F1 to F4, so the saved marks show at F1 and F3 only.
        EXPECT_EQ(column(a->grid(), correspondence::ui::AttendanceWindow::Presente),
                  (QStringList{QStringLiteral("X"), QString(), QStringLiteral("X"), QString()}));
        EXPECT_EQ(label(w, "lblTotal"), QStringLiteral("8"));
    });
    register_->click();
    EXPECT_TRUE(*reopened);
}

TEST_P(AssemblyWindowsTest, AConsultedAssemblyChangesNothingAndADetachedDocumentWaitsForGravar)
{
    QTemporaryDir dir;
    const QString acta = dir.filePath(QStringLiteral("acta.odt"));
    {
        QFile f(acta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const std::int64_t key = test::addAssembly(db());
    db().exec(QStringLiteral("UPDATE TAssembleia SET Ficheiro = ?, Morada = ?"), {acta, QStringLiteral("Sala")});

    {
        // Consulting disables saving, deleting and clearing. It also hides the tick box for the
        // agenda and the button that chooses a file.
        auto w = assembly(records::Mode::Consult, key);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Consultar assembleia"));
        for (const char* c : {"Gravar", "Eliminar", "Limpar"})
            EXPECT_FALSE(test::cmd(w.get(), c)->isEnabled()) << c;
        EXPECT_FALSE(test::child<QCheckBox>(w.get(), "chkAgendar")->isVisible());
        EXPECT_FALSE(test::child<QPushButton>(w.get(), "cmdFicheiro")->isVisible());
        auto* documento = test::child<QToolButton>(w.get(), "OLE1");
        EXPECT_EQ(documento->text(), QStringLiteral("acta.odt"));
        documento->setFocus();
        // In consult mode, Backspace on the document leaves the attachment as it was.
        QTest::keyClick(documento, Qt::Key_Backspace);
        EXPECT_EQ(w->attachment(), acta);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Ficheiro FROM TAssembleia")).toText(), acta);

    // Altering: Backspace clears the box only; leaving writes nothing.
    {
        auto w = assembly(records::Mode::Alter, key);
        auto* documento = test::child<QToolButton>(w.get(), "OLE1");
        documento->setFocus();
        // When altering, Backspace empties the attachment on screen only. Closing without "Gravar"
        // leaves the stored path, as checked below.
        QTest::keyClick(documento, Qt::Key_Backspace);
        EXPECT_TRUE(w->attachment().isEmpty());
        EXPECT_TRUE(documento->text().isEmpty());
        w->close();
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Ficheiro FROM TAssembleia")).toText(), acta);
    {
        auto w = assembly(records::Mode::Alter, key);
        // Detaching also takes effect only on "Gravar", which stores an empty path and closes the
        // window.
        test::child<QPushButton>(w.get(), "btnDesanexar")->click();
        test::cmd(w.get(), "Gravar")->trigger();
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Ficheiro FROM TAssembleia")).toText(), QString());

    // A document chosen in the file dialog is shown by its name and stored
    // on "Gravar"; a cancelled dialog changes nothing. A page's box brings
    // its page forward, and Enter there breaks the line.
    const QString convocatoria = dir.filePath(QStringLiteral("convocatoria.pdf"));
    {
        QFile f(convocatoria);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    {
        auto w = assembly(records::Mode::Alter, key);
        // The handler is registered before the click, so the dialog is answered inside the click's
        // modal loop. Here it is rejected, leaving the attachment empty.
        test::whenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
        test::child<QPushButton>(w.get(), "cmdFicheiro")->click();
        EXPECT_TRUE(w->attachment().isEmpty());
        test::whenModal<QFileDialog>([&](QFileDialog* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Procurar ficheiro"));
            d->selectFile(convocatoria);
            static_cast<QDialog*>(d)->accept();
        });
        test::child<QPushButton>(w.get(), "cmdFicheiro")->click();
        EXPECT_EQ(w->attachment(), convocatoria);
        EXPECT_EQ(test::child<QToolButton>(w.get(), "OLE1")->text(), QStringLiteral("convocatoria.pdf"));

        ASSERT_TRUE(test::activate(w.get()));
        auto* assunto = test::child<QPlainTextEdit>(w.get(), "txtAssunto");
        auto* deliberacoes = test::child<QPlainTextEdit>(w.get(), "txtDeliberacoes");
        assunto->setFocus();
        QTest::keyClick(assunto, Qt::Key_Tab);
        // Two Tabs from the subject reach the deliberations box, and its page, index 2, comes to
        // the front.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), deliberacoes);
        EXPECT_EQ(test::child<QTabWidget>(w.get(), "mTab")->currentIndex(), 2);
        QTest::keyClicks(deliberacoes, QStringLiteral("Aprovadas"));
        // In the deliberations box, Return inserts a line break and keeps the focus instead of
        // moving on.
        QTest::keyClick(deliberacoes, Qt::Key_Return);
        QTest::keyClicks(deliberacoes, QStringLiteral("as contas"));
        EXPECT_EQ(deliberacoes->toPlainText(), QStringLiteral("Aprovadas\nas contas"));
        EXPECT_EQ(QApplication::focusWidget(), deliberacoes);
        test::cmd(w.get(), "Gravar")->trigger();
    }
    const db::Row saved = *db().queryOne(QStringLiteral("SELECT Ficheiro, Deliberacoes FROM TAssembleia"));
    EXPECT_EQ(saved.text(u"Ficheiro"), convocatoria);
    EXPECT_EQ(saved.text(u"Deliberacoes"), QStringLiteral("Aprovadas\nas contas"));

    // A document gone: told, and the rest of the assembly shown.
    db().exec(QStringLiteral("UPDATE TAssembleia SET Ficheiro = ?"), {dir.filePath(QStringLiteral("perdida.odt"))});
    std::unique_ptr<correspondence::ui::AssemblyWindow> w;
    // The missing file gives one message. The window still opens and loads the other fields and
    // the stored path.
    EXPECT_EQ(answering(1, [&] { w = assembly(records::Mode::Consult, key); }),
              QStringList{QStringLiteral("Não encontra o ficheiro associado a este registo!")});
    EXPECT_EQ(test::child<QLineEdit>(w.get(), "txtMoradaAssembleia")->text(), QStringLiteral("Sala"));
    EXPECT_EQ(w->attachment(), dir.filePath(QStringLiteral("perdida.odt")));
}

// The assembly record by keys alone: Enter moves on as Tab does, through the
// pickers (one that may be empty by its tick box in front first) and the
// place; "Limpar"
// empties the place proposed and puts the focus there.
TEST_P(AssemblyWindowsTest, TheAssemblyRecordsEnterMovesOnAndLimparGoesBackToThePlace)
{
    // Each case presses its keys in one box and checks which box has the focus afterwards. "\n" is
    // Enter and " " is Space, the key that toggles a tick box.
    const struct {
        const char* box;
        const char* keys;
        const char* focused;
    } cases[] = {
        {"dtAssembleiaValor", "\n", "dtAlternativaPreenchido"},
        {"dtAlternativaPreenchido", " \n", "dtAlternativaValor"},
        {"dtAlternativaValor", "\n", "dtFimPreenchido"},
        {"dtFimPreenchido", "\n", "txtMoradaAssembleia"},
        // A date and time typed with its separators is the one typed.
        {"dtAssembleiaValor", "16-05-2025 18:30\n", "dtAlternativaPreenchido"},
        {"dtAlternativaValor", "16-05-2025 19:00\n", "dtFimPreenchido"},
        {"dtFimPreenchido", " \n16-05-2025 20:30\n", "txtMoradaAssembleia"},
        {"txtMoradaAssembleia", "Sala\n", "optExtraordinaria0"},
    };
    // The third value, "Rua A", is the place proposed for a new assembly. "Limpar" empties it
    // below.
    auto w = std::make_unique<correspondence::ui::AssemblyWindow>(
        session(), &registry_, records::Mode::Insert, windows::Assembleia{QStringLiteral("C1"), QString(), QStringLiteral("Rua A")});
    test::activate(w.get());
    for (const auto& c : cases) {
        EXPECT_TRUE(test::pressKeys(test::child<QWidget>(w.get(), c.box), QString::fromLatin1(c.keys)).isEmpty()) << c.box;
        EXPECT_EQ(test::focusedName(w.get()), QString::fromLatin1(c.focused)) << c.box;
    }
    // After the cases, each picker holds the moment typed into it, including the end, whose tick
    // box was set by Space.
    for (const auto& [box, moment] : {std::pair{"dtAssembleia", "16-05-2025 18:30"}, std::pair{"dtAlternativa", "16-05-2025 19:00"},
                                      std::pair{"dtFim", "16-05-2025 20:30"}})
        EXPECT_EQ(test::child<correspondence::ui::DateTimeBox>(w.get(), box)->dateTime(), test::at(moment)) << box;
    test::child<QPlainTextEdit>(w.get(), "txtAssunto")->setFocus();
    // With confirmations on, "Limpar" asks first. answering(1, …) answers that one question and
    // returns its text.
    test::setConfirmations(db(), true);
    EXPECT_EQ(answering(1, [&] { test::cmd(w.get(), "Limpar")->trigger(); }),
              QStringList{QStringLiteral("Confirma cancelar?")});
    // The focus lands on the place only after pending events are processed.
    test::settle();
    EXPECT_EQ(test::focusedName(w.get()), QStringLiteral("txtMoradaAssembleia"));
    EXPECT_TRUE(test::child<QLineEdit>(w.get(), "txtMoradaAssembleia")->text().isEmpty());
    w.reset();

    // Altering an assembly with a document attached: Enter moves on from the
    // path, the document and its two buttons as from any box; nothing is
    // opened, chosen or detached (they act on a click or Space).
    QTemporaryDir dir;
    const QString acta = dir.filePath(QStringLiteral("acta.odt"));
    {
        QFile f(acta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const std::int64_t key = test::addAssembly(db());
    db().exec(QStringLiteral("UPDATE TAssembleia SET Ficheiro = ?"), {acta});
    QStringList opened;
    // File opening is routed to a recorder, and the scope guard puts the previous opener back even
    // when an ASSERT returns early.
    const lumiro::ui::FileOpener desktop = lumiro::ui::setFileOpener([&opened](const QString& path) {
        opened << path;
        return true;
    });
    const auto back = qScopeGuard([&desktop] { lumiro::ui::setFileOpener(desktop); });
    int chooserShown = 0;
    // Any file dialog is counted and rejected, so a chooser opened by Enter would show up in
    // chooserShown.
    test::whenModal<QFileDialog>([&chooserShown](QFileDialog* d) {
        ++chooserShown;
        d->reject();
    });
    const struct {
        const char* box;
        const char* keys;
        const char* focused;
    } withDocument[] = {
        {"txtFicheiro", "\n\n\n", "btnDesanexar"},
        {"OLE1", "\n", "cmdFicheiro"},
        {"cmdFicheiro", "\n", "btnDesanexar"},
        {"btnDesanexar", "\n", "dtAssembleiaValor"},
    };
    auto a = assembly(records::Mode::Alter, key);
    for (const auto& c : withDocument) {
        EXPECT_TRUE(test::pressKeys(test::child<QWidget>(a.get(), c.box), QString::fromLatin1(c.keys)).isEmpty()) << c.box;
        EXPECT_EQ(test::focusedName(a.get()), QString::fromLatin1(c.focused)) << c.box;
    }
    EXPECT_TRUE(opened.isEmpty()) << opened.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(chooserShown, 0);
    // Enter on the detach button did not detach: the stored document is still attached.
    EXPECT_EQ(a->attachment(), acta);
}

TEST_P(AssemblyWindowsTest, AnEndBeforeTheFirstCallIsRefusedOnScreenAndDeletingTakesTheAttendance)
{
    const std::int64_t key = test::addAssembly(db());
    for (const char* f : {"  F1", "  F2", "  F3", "  F4"})
        test::addPresence(db(), key, QString::fromLatin1(f));
    {
        auto w = assembly(records::Mode::Alter, key);
        test::setConfirmations(db(), true);
        // The question comes first, the end's refusal after a "Sim", and
        // the end's box takes the focus; "Não" ends the save there.
        test::child<correspondence::ui::DateTimeBox>(w.get(), "dtFim")->setDateTime(test::at("01-03-2024 18:20"));
        test::child<QLineEdit>(w.get(), "txtMoradaAssembleia")->setFocus();
        const QStringList seen = answering(2, [&] { test::cmd(w.get(), "Gravar")->trigger(); });
        EXPECT_EQ(seen, (QStringList{QStringLiteral("Confirma a alteração da assembleia?"),
                                     QStringLiteral("A data de fim não pode ser inferior à data de inicio!")}));
        test::settle();
        // The focus goes to the widget that the end's DateTimeBox names as its focus proxy.
        EXPECT_EQ(test::child<correspondence::ui::DateTimeBox>(w.get(), "dtFim")->focusProxy(),
                  QApplication::focusWidget());
        QStringList declined;
        // One "Não" answers the question. disarm() then stops further boxes from being answered,
        // and the refusal is never reached because the save ends at the question.
        test::answerMessageBoxes(&declined, {QStringLiteral("Não")});
        test::cmd(w.get(), "Gravar")->trigger();
        test::prompter().disarm();
        EXPECT_EQ(declined, QStringList{QStringLiteral("Confirma a alteração da assembleia?")});
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(db().queryOne(QStringLiteral("SELECT DataFim FROM TAssembleia"))->isNull(u"DataFim"));
        // A valid end: the assembly's own question first.
        test::child<correspondence::ui::DateTimeBox>(w.get(), "dtFim")->setDateTime(test::at("01-03-2024 18:30"));
        EXPECT_EQ(answering(1, [&] { test::cmd(w.get(), "Gravar")->trigger(); }),
                  QStringList{QStringLiteral("Confirma a alteração da assembleia?")});
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT HoraFim FROM TAssembleia")).toText(), QStringLiteral("18:30"));
        // Confirmations are turned off so the deletion below runs without a question.
        test::noConfirmations(db());
    }
    auto w = assembly(records::Mode::Delete, key);
    EXPECT_FALSE(test::cmd(w.get(), "Gravar")->isEnabled());
    EXPECT_FALSE(test::cmd(w.get(), "Limpar")->isEnabled());
    ASSERT_TRUE(test::cmd(w.get(), "Eliminar")->isEnabled());
    test::cmd(w.get(), "Eliminar")->trigger();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(count("TAssembleia"), 0);
    // Deleting the assembly also removed its four presences.
    EXPECT_EQ(count("TPresenca"), 0);
}

TEST_P(AssemblyWindowsTest, TheRegisterSortsByItsBoldLabelAndKeepsThePrintsOffUntilTheyExist)
{
    const std::int64_t key = test::addAssembly(db());
    // F5 gets 12 votes and 0 per mille. As a two-digit count, 12 shows the sort is numeric: it
    // comes after 5, where text order would put it before 2.
    test::addFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("  F5"),
                                                   .permilagem = Money::fromUnits(0),
                                                   .nVotos = 12});
    correspondence::ui::AttendanceWindow w(session(), QStringLiteral("C1"), key);
    test::activate(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Registo de presenças"));
    EXPECT_EQ(w.grid()->sortColumn(), correspondence::ui::AttendanceWindow::Fraccao);
    clickLabel(w.grid(), correspondence::ui::AttendanceWindow::Votos);
    EXPECT_EQ(column(w.grid(), correspondence::ui::AttendanceWindow::Votos), (QStringList{"", "2", "3", "5", "12"}));
    emit w.grid()->rowActivated(rowOf(w.grid(), "  F4"));
    // F4 holds no votes (its cell is blank), so one fraction present still totals 0.
    EXPECT_EQ(label(&w, "lblNFraccoesPres") + "/" + label(&w, "lblTotal"), QStringLiteral("1/0"));
    EXPECT_EQ(w.grid()->text(rowOf(w.grid(), "  F4"), correspondence::ui::AttendanceWindow::Presente), QStringLiteral("X"));

    // "Gravar" asks first while the settings confirm; "No" stores nothing.
    test::setConfirmations(db(), true);
    QStringList seen;
    // The "No" text answers the question, so nothing is stored. The next "Gravar" is answered by
    // answering() and stores F4's one mark.
    test::answerMessageBoxes(&seen, {texto(txt::Nao)});
    test::cmd(&w, "Gravar")->trigger();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Confirma dados?")});
    EXPECT_EQ(count("TPresenca"), 0);
    EXPECT_EQ(answering(1, [&] { test::cmd(&w, "Gravar")->trigger(); }), QStringList{QStringLiteral("Confirma dados?")});
    EXPECT_EQ(count("TPresenca"), 1);
    // The prints' reports are not registered: both stay off.
    EXPECT_TRUE(w.attendance().printsPresent());
    EXPECT_FALSE(test::cmd(&w, "ImprimirPresencas")->isEnabled());
    EXPECT_FALSE(test::cmd(&w, "ImprimirAusencias")->isEnabled());

    // "Limpar" drops an unsaved mark.
    emit w.grid()->rowActivated(rowOf(w.grid(), "  F5"));
    EXPECT_EQ(label(&w, "lblTotal"), QStringLiteral("12"));
    EXPECT_EQ(answering(1, [&] { test::cmd(&w, "Limpar")->trigger(); }), QStringList{QStringLiteral("Confirma cancelar?")});
    // "Limpar" drops F5's unsaved 12 votes. The stored F4 adds 0, so the total is 0, and the sort
    // chosen by the click is kept.
    EXPECT_EQ(label(&w, "lblTotal"), QStringLiteral("0"));
    EXPECT_EQ(w.grid()->sortColumn(), correspondence::ui::AttendanceWindow::Votos);

    // A failed save is reported and the marks stay on screen.
    test::noConfirmations(db());
    emit w.grid()->rowActivated(rowOf(w.grid(), "  F5"));
    // The failing trigger makes the insert into TPresenca fail. The one message reports it, the
    // screen keeps F5's 12, and the stored count stays at 1.
    test::failOn(db(), QStringLiteral("BEFORE INSERT"), QStringLiteral("TPresenca"));
    EXPECT_EQ(answering(1, [&] { test::cmd(&w, "Gravar")->trigger(); }).size(), 1);
    test::stopFailing(db(), QStringLiteral("TPresenca"));
    EXPECT_EQ(label(&w, "lblTotal"), QStringLiteral("12"));
    EXPECT_EQ(count("TPresenca"), 1);
}

TEST_P(AssemblyWindowsTest, ThePrintsOfAnAssemblyFromTheCondominiumRecordAndItsRegister)
{
    test::addOwners(db());
    const std::int64_t key = test::addAssembly(db());
    test::addPresence(db(), key, QStringLiteral("  F1"));
    // Here the reports go into the session's registry returned by reports(), so the print panels
    // are enabled.
    correspondence::registerAssemblyReports(reports());
    auto* r = openCondominium();
    ASSERT_TRUE(r);
    r->controls().assembleias->selectRow(0);
    const auto panel = [r](condominiums::ui::AssembliesTab::Panel p) { return r->assemblies()->panel(p); };
    // Every report previewed in this test is appended here, in order: the sheet, the proxies, the
    // map, the absences and the totals.
    const auto& previews = test::presenter().previews();

    // The sheet and the proxy forms of the selected assembly.
    ASSERT_TRUE(panel(condominiums::ui::AssembliesTab::Assembleia)->isEnabled());
    panel(condominiums::ui::AssembliesTab::Assembleia)->click();
    ASSERT_TRUE(panel(condominiums::ui::AssembliesTab::Procuracoes)->isEnabled());
    panel(condominiums::ui::AssembliesTab::Procuracoes)->click();
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[0].number, 7);
    EXPECT_EQ(previews[0].title(), QStringLiteral("Assembleias"));
    EXPECT_EQ(previews[1].number, 87);
    // The proxy forms hold three entries, the same three forms the PDF test lays out on three
    // pages.
    EXPECT_EQ(previews[1].values.findList(QStringLiteral("procuracoes"))->size(), 3u);

    // The map of the stored attendance, by fraction, under its title.
    auto mapped = whenWindow(correspondence::ui::AttendanceMapDialog::name(), [](QWidget* w) {
        auto* d = static_cast<correspondence::ui::AttendanceMapDialog*>(w);
        EXPECT_EQ(d->title()->text(), QStringLiteral("Presenças na Assembleia de 01-03-2024"));
        // The apostrophe is refused with one message and the other keys are typed, so the title
        // ends as "Mapa dA".
        EXPECT_EQ(test::typeKeys(d->title(), QStringLiteral("Mapa d'A")), QStringList{QStringLiteral("Carácter inválido")});
        EXPECT_EQ(d->title()->text(), QStringLiteral("Mapa dA"));
        test::child<QRadioButton>(w, "OptOrdem1")->setChecked(true);
        test::child<QPushButton>(w, "btnImprimir")->click();
    });
    panel(condominiums::ui::AssembliesTab::Presencas)->click();
    EXPECT_TRUE(*mapped);
    ASSERT_EQ(previews.size(), 3u);
    EXPECT_EQ(previews[2].number, 85);
    EXPECT_EQ(previews[2].title(), QStringLiteral("Mapa dA"));

    // The register: F3 marked without saving; the absences are the rows
    // unmarked on screen, the attendance map waits for "Gravar".
    auto printed = whenWindow(correspondence::ui::AttendanceWindow::name(), [](QWidget* w) {
        auto* a = static_cast<correspondence::ui::AttendanceWindow*>(w);
        // F3 is marked only on screen, with F1 stored. The attendance print waits for "Gravar",
        // while the absence print uses the screen and lists F2 and F4.
        emit a->grid()->rowActivated(rowOf(a->grid(), "  F3"));
        EXPECT_FALSE(test::cmd(w, "ImprimirPresencas")->isEnabled());
        ASSERT_TRUE(test::cmd(w, "ImprimirAusencias")->isEnabled());
        test::cmd(w, "ImprimirAusencias")->trigger();
        test::cmd(w, "Gravar")->trigger();
        ASSERT_TRUE(test::cmd(w, "ImprimirPresencas")->isEnabled());
        test::cmd(w, "ImprimirPresencas")->trigger();
        // With every fraction present there is no absence map.
        for (const char* f : {"  F2", "  F4"})
            emit a->grid()->rowActivated(rowOf(a->grid(), f));
        test::cmd(w, "ImprimirAusencias")->trigger();
    });
    panel(condominiums::ui::AssembliesTab::RegPresencas)->click();
    EXPECT_TRUE(*printed);
    ASSERT_EQ(previews.size(), 5u);
    EXPECT_EQ(previews[3].number, 13);
    EXPECT_EQ(previews[3].caption, QStringLiteral("Mapa de ausências"));
    QStringList absent;
    for (const report::Values& row : *previews[3].values.findList(QStringLiteral("linhas")))
        absent << row.text(QStringLiteral("fraccao"));
    EXPECT_EQ(absent, (QStringList{"F2", "F4"}));
    EXPECT_EQ(previews[3].values.text(QStringLiteral("condominioPermilagem")), QStringLiteral("1000"));
    EXPECT_EQ(previews[4].number, 86);
    // The attendance totals count the 8 votes of F1 and F3 out of the condominium's 10.
    EXPECT_EQ(previews[4].values.text(QStringLiteral("presentesVotos")), QStringLiteral("8"));
    EXPECT_EQ(previews[4].values.text(QStringLiteral("condominioVotos")), QStringLiteral("10"));
}

// With the print confirmation on, the sheet asks "Confirma a listagem?" and
// the map's dialog "Confirma impressão de anexo?"; "Não" prints nothing and
// leaves the dialog open.
TEST_P(AssemblyWindowsTest, ThePrintQuestionsFollowTheSetting)
{
    test::addOwners(db());
    test::addAssembly(db());
    // The "ConfImp" setting switches on the print questions.
    SetupRow::write(db(), {{QStringLiteral("ConfImp"), true}});
    correspondence::registerAssemblyReports(reports());
    auto* r = openCondominium();
    ASSERT_TRUE(r);
    r->controls().assembleias->selectRow(0);
    const auto panel = [r](condominiums::ui::AssembliesTab::Panel p) { return r->assemblies()->panel(p); };
    const auto& previews = test::presenter().previews();

    // Each click asks once. "Não" previews nothing and "Sim" previews the sheet, so exactly one
    // preview results.
    for (const char* answer : {"Não", "Sim"}) {
        QStringList seen;
        test::answerMessageBoxes(&seen, {QString::fromUtf8(answer)});
        panel(condominiums::ui::AssembliesTab::Assembleia)->click();
        test::prompter().disarm();
        EXPECT_EQ(seen, QStringList{QStringLiteral("Confirma a listagem?")});
    }
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].number, 7);

    auto mapped = whenWindow(correspondence::ui::AttendanceMapDialog::name(), [&previews](QWidget* w) {
        QStringList seen;
        test::answerMessageBoxes(&seen, {QStringLiteral("Não")});
        test::child<QPushButton>(w, "btnImprimir")->click();
        test::prompter().disarm();
        EXPECT_EQ(seen, QStringList{QStringLiteral("Confirma impressão de anexo?")});
        EXPECT_EQ(previews.size(), 1u);
        // After "Não" the dialog stays open, so the second click in the same callback can print.
        // whenWindow closes it afterwards if it is still visible.
        EXPECT_TRUE(w->isVisible());
        seen.clear();
        test::answerMessageBoxes(&seen, {QStringLiteral("Sim")});
        test::child<QPushButton>(w, "btnImprimir")->click();
        test::prompter().disarm();
        EXPECT_EQ(seen.size(), 1);
    });
    panel(condominiums::ui::AssembliesTab::Presencas)->click();
    EXPECT_TRUE(*mapped);
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[1].number, 85);
}

TEST_P(AssemblyWindowsTest, ConvocationsAreStagedAndPreviewedOnlyWhenTheDialogGoesOn)
{
    test::addOwners(db());
    test::addAssembly(db());
    correspondence::registerAssemblyReports(reports());
    auto* r = openCondominium();
    ASSERT_TRUE(r);
    r->controls().assembleias->selectRow(0);
    QPushButton* convocatoria = r->assemblies()->panel(condominiums::ui::AssembliesTab::Convocatoria);
    ASSERT_TRUE(convocatoria->isEnabled());
    // Counts the rows staged in TCriterios of the work tables opened from the folder settings.
    const auto staged = [this] {
        report::WorkTables tables(folder().settings());
        EXPECT_EQ(tables.open(), report::WorkTables::OpenResult::Opened);
        return tables.rows(report::WorkTable::TCriterios).size();
    };
    {
        report::WorkTables tables(folder().settings());
        ASSERT_EQ(tables.open(), report::WorkTables::OpenResult::Opened);
        // A row from another listing is staged first. It survives a cancelled dialog, and after
        // "Continuar" the count is 3 rather than 4, so staging replaces it.
        tables.insert(report::WorkTable::TCriterios, {{QStringLiteral("Campo1"), QStringLiteral("de outra listagem")}});
    }

    // Cancelled, or closed by its box: nothing staged, nothing previewed.
    auto cancelled = whenWindow(correspondence::ui::ConvocationDialog::name(),
                                [](QWidget* w) { test::child<QPushButton>(w, "btnCancel")->click(); });
    convocatoria->click();
    auto closed = whenWindow(correspondence::ui::ConvocationDialog::name(), [](QWidget* w) { w->close(); });
    convocatoria->click();
    EXPECT_TRUE(*cancelled && *closed);
    EXPECT_EQ(staged(), 1u);
    EXPECT_TRUE(test::presenter().previews().empty());

    // "Continuar": one convocation per owner, by hand, at the place typed.
    auto continued = whenWindow(correspondence::ui::ConvocationDialog::name(), [](QWidget* w) {
        EXPECT_TRUE(test::child<QRadioButton>(w, "optTipoEntrega2")->isChecked());
        // Delivery option 2 is the default. Option 1 is chosen here, and the preview's delivery
        // reads "Entregue em mão".
        test::child<QRadioButton>(w, "optTipoEntrega1")->setChecked(true);
        test::typeKeys(test::child<QLineEdit>(w, "txtLocal"), QStringLiteral("Braga"));
        test::child<QPushButton>(w, "btnOk")->click();
    });
    convocatoria->click();
    EXPECT_TRUE(*continued);
    EXPECT_EQ(staged(), 3u);
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& preview = test::presenter().previews()[0];
    EXPECT_EQ(preview.number, 43);
    EXPECT_EQ(preview.values.findList(QStringLiteral("convocatorias"))->size(), 3u);
    EXPECT_EQ(preview.values.text(QStringLiteral("localCarta")), QStringLiteral("Braga"));
    EXPECT_EQ(preview.values.text(QStringLiteral("envio")), QStringLiteral("Entregue em mão"));
    // Report 43 gets three convocations on three pages, one per owner.
    EXPECT_EQ(preview.pages, 3);
}

TEST_P(AssemblyWindowsTest, TheConvocationDialogProposesThePlaceAndNamesOwnersWhoseProxyIsGone)
{
    test::addOwners(db());
    const std::int64_t key = test::addAssembly(db());
    correspondence::registerAssemblyReports(reports());
    // The settings give "Porto" as the place, and "Imprime" starts off.
    SetupRow::write(db(), {{QStringLiteral("Local"), QStringLiteral("Porto")}, {QStringLiteral("Imprime"), false}});
    // Builds a fresh dialog, lets act change it, and returns the place the dialog would use.
    const auto choice = [&](const std::function<void(correspondence::ui::ConvocationDialog&)>& act) {
        correspondence::ui::ConvocationDialog d(session(), QStringLiteral("C1"), key);
        act(d);
        return d.choice().local;
    };
    // The settings' place only when letters carry it; an emptied box falls
    // back to it whatever the settings say.
    EXPECT_EQ(choice([](auto&) {}), QString());
    EXPECT_EQ(choice([](auto& d) {
                  QLineEdit* box = test::child<QLineEdit>(&d, "txtLocal");
                  test::typeKeys(box, QStringLiteral("Braga"));
                  box->selectAll();
                  QTest::keyClick(box, Qt::Key_Backspace);
              }),
              QStringLiteral("Porto"));
    SetupRow::write(db(), {{QStringLiteral("Imprime"), true}});
    EXPECT_EQ(choice([](auto&) {}), QStringLiteral("Porto"));
    // The letters' date typed with its separators, the picker reached by Tab
    // from the place, is the date typed.
    {
        correspondence::ui::ConvocationDialog d(session(), QStringLiteral("C1"), key);
        test::activate(&d);
        // Tab from the place reaches the picker "DtCarta", and the digits typed there become the
        // letters' date.
        test::pressKeys(test::child<QWidget>(&d, "txtLocal"), QStringLiteral("\t16-05-2025"));
        EXPECT_EQ(test::focusedName(&d), QStringLiteral("DtCarta"));
        EXPECT_EQ(d.choice().data, QDate(2025, 5, 16));
    }

    // Bruno's proxy does not exist: he is convened at home, and named.
    db().exec(QStringLiteral("UPDATE TPagador SET CodProcurador = 999 WHERE Nome = 'Bruno Lopes'"));
    correspondence::ui::ConvocationDialog d(session(), QStringLiteral("C1"), key);
    const QStringList seen = answering(1, [&] { test::child<QPushButton>(&d, "btnOk")->click(); });
    // The one message names Bruno after the standard text. The convocations still count three, so
    // he is not dropped.
    EXPECT_EQ(seen.value(0), session().text(txt::OsCondominosSeguintesTemUmProcurador) + QStringLiteral("\nBruno Lopes"));
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    EXPECT_EQ(test::presenter().previews()[0].values.findList(QStringLiteral("convocatorias"))->size(), 3u);
}

// Instantiates every parameterised test here once for each database backend that GetParam()
// reports.
LUMIRO_BOTH_ENGINES(AssemblyWindowsTest);
