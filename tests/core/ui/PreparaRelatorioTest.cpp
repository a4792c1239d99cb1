/*
 * Tests PreparaRelatorio, which opens the shared work tables for a report while covering its
 * caller. While the report runs, the caller is disabled and a cover window and busy cursor are
 * shown; terminaRelatorio or the destructor gives them back. The tables are made busy by taking
 * their lock file with a second QLockFile, and an Answerer answers the questions shown while the
 * code waits. The last tests reach the report presenter: a report without a template is refused
 * with an error box, and printed copies are named in turn.
 */
#include "core/report/CatalogoRelatorios.h"
#include "core/report/ReportError.h"
#include "core/report/WorkTables.h"
#include "core/ui/report/PreparaRelatorio.h"
#include "core/ui/report/Relatorios.h"
#include "support/ReportTest.h"
#include "support/WidgetTest.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLockFile>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::report;
using lumiro::ui::report::PreparaRelatorio;
using lumiro::ui::report::WaitTiming;

namespace {

// Answers every message box shown from now to the end of the test with
// `button` (closes it when it has none), as each box opens; counts them.
// `whileFirstOpen` runs while the first box is open.
class Answerer {
public:
    // The state sits behind a shared pointer because each armed handler captures it. That keeps
    // the state alive for the rest of the test, even after this Answerer is gone, while the
    // handler keeps re-arming itself.
    explicit Answerer(QString button, std::function<void()> whileFirstOpen = {})
        : state_(std::make_shared<State>())
    {
        state_->button = std::move(button);
        state_->whileFirstOpen = std::move(whileFirstOpen);
        arm(state_);
    }
    // Each box adds its text, so the count is the number of boxes seen so far.
    int count() const { return int(state_->texts.size()); }
    const QStringList& texts() const { return state_->texts; }
    bool allEnabled() const { return state_->allEnabled; }

private:
    struct State {
        QString button;
        std::function<void()> whileFirstOpen;
        QStringList texts;
        bool allEnabled = true;
    };
    // Waits for the next modal window that is a QMessageBox; any other modal window is left alone.
    static void arm(const std::shared_ptr<State>& state)
    {
        test::whenModalWindow([](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                              [state](QWidget* w) {
                                  auto* box = static_cast<QMessageBox*>(w);
                                  state->texts << box->text();
                                  // A box the user cannot click would leave him stuck.
                                  state->allEnabled = state->allEnabled && box->isEnabled();
                                  // This runs only for the first box, before it is answered, so
                                  // the test can change things (such as releasing the lock) before
                                  // the code under test tries again.
                                  if (state->texts.size() == 1 && state->whileFirstOpen)
                                      state->whileFirstOpen();
                                  // Re-arming comes before the click, because the click hands
                                  // control back to code that may open the next box at once.
                                  arm(state);
                                  for (QAbstractButton* b : box->buttons())
                                      if (b->text() == state->button) {
                                          b->click();
                                          return;
                                      }
                                  // When no button has the caption, the box is rejected so it
                                  // still closes.
                                  box->reject();
                              });
    }
    std::shared_ptr<State> state_;
};

// A fresh WorkTables on the same settings opens only while no one else holds the tables, so this
// tells whether a PreparaRelatorio has let them go.
bool workTablesFree(const InstallSettings& settings)
{
    WorkTables probe(settings);
    return probe.open() == WorkTables::OpenResult::Opened;
}

// Passed to every PreparaRelatorio here so the waits between attempts stay short.
const WaitTiming kFast{20, 300};

class PreparaRelatorioTest : public ::testing::Test {
protected:
    // The caller must be shown and exposed because the tests check that it is disabled, re-enabled
    // and given its focus back.
    void SetUp() override
    {
        caller_.resize(300, 200);
        caller_.show();
        ASSERT_TRUE(test::exposed(&caller_));
    }
    Session& session() { return test_.session(); }
    test::TestSession test_;
    QWidget caller_;
};

// The parent folder is made first, because opening a file for writing in a folder that does not
// exist fails.
void writeFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

} // namespace

TEST_F(PreparaRelatorioTest, FreeWorkTablesOpenAtOnceUnderTheCover)
{
    {
        // The scope makes the destructor run too, so the last check sees the caller still enabled
        // after it.
        PreparaRelatorio prep(session(), &caller_, kFast);
        ASSERT_TRUE(prep.temporariaAberta());
        // Free tables open on the first attempt, without any question being asked.
        EXPECT_EQ(prep.attempts(), 1) << "no waiting";
        EXPECT_FALSE(caller_.isEnabled());
        EXPECT_TRUE(prep.overlayShown());
        QWidget* cover = nullptr;
        // The cover is found among the top-level widgets by its object name; only a visible one
        // counts.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FrmInforma") && w->isVisible())
                cover = w;
        ASSERT_NE(cover, nullptr);
        EXPECT_TRUE(cover->isVisible());
        EXPECT_EQ(static_cast<ui::FrmInforma*>(cover)->message(), QStringLiteral("Por favor aguarde...\nProcessando informação..."));
        EXPECT_NE(QApplication::overrideCursor(), nullptr);

        // The tables are cleared first so the count after actualizaBDTemporaria covers only the
        // one row inserted here.
        prep.tabelas().clear();
        prep.tabelas().insert(WorkTable::Tabela1, {{QStringLiteral("Campo1"), QStringLiteral("x")}});
        prep.actualizaBDTemporaria();
        EXPECT_EQ(prep.tabelas().rows(WorkTable::Tabela1).size(), 1u);
        // While this report is open its PreparaRelatorio holds the tables, so a second opener is
        // refused.
        EXPECT_FALSE(workTablesFree(session().install)) << "held for this report";

        prep.terminaRelatorio();
        EXPECT_TRUE(caller_.isEnabled());
        EXPECT_FALSE(prep.overlayShown());
        EXPECT_FALSE(cover->isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(workTablesFree(session().install));
        // A second terminaRelatorio must change nothing, and the destructor at the end of the
        // scope is a third ending.
        prep.terminaRelatorio(); // again: nothing more
        EXPECT_TRUE(caller_.isEnabled());
    }
    EXPECT_TRUE(caller_.isEnabled());
}

// Disabled under the cover, the caller loses its focus: the box that had it
// has it again once the report ends, and when the report is given up.
TEST_F(PreparaRelatorioTest, TheCallerGetsItsFocusBack)
{
    auto* layout = new QVBoxLayout(&caller_);
    auto* first = new QLineEdit(&caller_);
    auto* second = new QLineEdit(&caller_);
    layout->addWidget(first);
    layout->addWidget(second);
    ASSERT_TRUE(test::activate(&caller_));
    // Each round starts with focus on the second box. In the given-up round another QLockFile
    // holds the tables, so the "Não" answer gives the report up.
    for (const bool givenUp : {false, true}) {
        SCOPED_TRACE(givenUp ? "given up" : "ended");
        second->setFocus();
        test::settle();
        ASSERT_EQ(QApplication::focusWidget(), second);
        // The workstation folder must exist before the lock file inside it can be taken.
        QDir().mkpath(session().install.workstationFolder);
        QLockFile other(WorkTables::lockPath(session().install));
        if (givenUp) {
            ASSERT_TRUE(other.tryLock(0));
        }
        // A question is asked only in the given-up round; in the other round the Answerer stays
        // armed and sees no box.
        Answerer no(QStringLiteral("Não"));
        {
            PreparaRelatorio prep(session(), &caller_, kFast);
            EXPECT_EQ(prep.temporariaAberta(), !givenUp);
            prep.terminaRelatorio();
        }
        // Settling lets the queued focus changes arrive before focus is checked.
        test::settle();
        EXPECT_EQ(QApplication::focusWidget(), second);
    }
}

TEST_F(PreparaRelatorioTest, AFailureWhileFillingStillEndsTheReport)
{
    // The exception leaves the scope through PreparaRelatorio's destructor without
    // terminaRelatorio, and that is the path checked below.
    try {
        PreparaRelatorio prep(session(), &caller_, kFast);
        ASSERT_TRUE(prep.temporariaAberta());
        // "Campo99" is not a field of the table, so the insert throws invalid_argument.
        prep.tabelas().insert(WorkTable::Tabela1, {{QStringLiteral("Campo99"), 1}}); // throws
        FAIL() << "the insert should have failed";
    } catch (const std::invalid_argument&) {
    }
    EXPECT_TRUE(caller_.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(workTablesFree(session().install));
}

TEST_F(PreparaRelatorioTest, WaitsWhileAnotherProgramHoldsThemAndAsksFromTimeToTime)
{
    // The other program lets the work tables go while the user is asked.
    QDir().mkpath(session().install.workstationFolder);
    // The lock is taken before PreparaRelatorio is built, so its first attempt finds the tables
    // busy and it asks whether to try again.
    auto other = std::make_unique<QLockFile>(WorkTables::lockPath(session().install));
    ASSERT_TRUE(other->tryLock(0));
    // Releasing the lock while the question is still open means the attempt made after "Sim"
    // succeeds.
    Answerer yes(QStringLiteral("Sim"), [&other] { other->unlock(); });

    PreparaRelatorio prep(session(), &caller_, kFast);
    EXPECT_TRUE(prep.temporariaAberta());
    // There are at least two attempts, the failing one before the question and the one after it;
    // with kFast more attempts may fit in between.
    EXPECT_GE(prep.attempts(), 2) << "tried again after the question";
    // Exactly one box appears, because once the tables open no further question is shown.
    EXPECT_EQ(yes.count(), 1) << "asked while waiting, and no more once open";
    EXPECT_TRUE(yes.allEnabled());
    for (const QString& t : yes.texts())
        EXPECT_EQ(t, QStringLiteral("A base de dados temporária encontra-se aberta em modo exclusivo por outro utilizador.\n\n"
                                    "Deseja tentar novamente?"));
    EXPECT_TRUE(prep.overlayShown()) << "the cover replaces the wait window";
    EXPECT_FALSE(caller_.isEnabled());
    prep.terminaRelatorio();
    EXPECT_TRUE(caller_.isEnabled());
}

TEST_F(PreparaRelatorioTest, GivingUpGivesTheCallerBack)
{
    QDir().mkpath(session().install.workstationFolder);
    QLockFile other(WorkTables::lockPath(session().install));
    ASSERT_TRUE(other.tryLock(0));
    Answerer no(QStringLiteral("Não"));

    // Answering "Não" gives the report up: temporariaAberta is false, and the caller and cursor
    // are given back at once, before terminaRelatorio is called.
    PreparaRelatorio prep(session(), &caller_, kFast);
    EXPECT_FALSE(prep.temporariaAberta());
    EXPECT_EQ(no.count(), 1);
    EXPECT_TRUE(no.allEnabled());
    EXPECT_FALSE(prep.overlayShown());
    EXPECT_TRUE(caller_.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    prep.terminaRelatorio();
    EXPECT_TRUE(caller_.isEnabled());
}

TEST_F(PreparaRelatorioTest, OtherFaultsAreShownOnceAndTheReportIsGivenUp)
{
    // A plain file in place of the workstation folder makes opening fail for a reason other than
    // the lock. That fault is shown once as an error and is not retried.
    QFile blocker(session().install.workstationFolder);
    QDir(session().install.workstationFolder).removeRecursively();
    // The folder is removed before the open, so opening the same path for writing creates an empty
    // file there.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    Answerer ok(QStringLiteral("OK"));

    PreparaRelatorio prep(session(), &caller_, kFast);
    EXPECT_FALSE(prep.temporariaAberta());
    ASSERT_EQ(ok.count(), 1);
    EXPECT_TRUE(ok.allEnabled());
    // Only the start of the text, "Erro ", is fixed; the rest depends on the failure.
    EXPECT_TRUE(ok.texts()[0].startsWith(QStringLiteral("Erro ")));
    EXPECT_TRUE(caller_.isEnabled());
}

TEST_F(PreparaRelatorioTest, ReportWithoutTemplateIsRefusedAndTheCallerEnabled)
{
    // Values are taken from a filled table so the reports below have data, and the
    // PreparaRelatorio is ended before they are shown.
    Values values;
    {
        PreparaRelatorio prep(session(), &caller_, kFast);
        ASSERT_TRUE(prep.temporariaAberta());
        prep.tabelas().clear();
        prep.tabelas().insert(WorkTable::Tabela1, {{QStringLiteral("Campo1"), QStringLiteral("a")}});
        values = prep.tabelas().values();
        prep.terminaRelatorio();
    }
    QString seen;
    test::answerNextMessageBox(&seen);
    // Report 24 is given no template name: layOutShowing returns null and the error it shows names
    // the report number.
    EXPECT_EQ(ui::report::layOutShowing(&caller_, session(), {24, QString(), {QString(), values, {}}}), nullptr);
    EXPECT_TRUE(seen.startsWith(QStringLiteral("Ocorreu um erro na aplicação.\n\n"))) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("24")));
    EXPECT_TRUE(caller_.isEnabled());

    test::answerNextMessageBox(&seen);
    // The presenter's preview likewise refuses report 97, named "Nada", and its error names that
    // number.
    EXPECT_FALSE(ui::report::qtReportPresenter().preview(&caller_, session(),
                                                         {97, QStringLiteral("Nada"), {QString(), values, {}}}));
    EXPECT_TRUE(seen.contains(QStringLiteral("97")));
    EXPECT_TRUE(caller_.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PreparaRelatorioTest, CopiesAreNamedInTurn)
{
    // A layout that prints the copy's name.
    writeFile(QDir(CatalogoRelatorios::customFolder(session().install)).filePath(QStringLiteral("C_rReciboP.html")),
              QStringLiteral("<p>Recibo {{numero}} [{{nomeVia}}]</p>"));
    ui::report::PresentedReport receipt;
    receipt.number = 95;
    // Setting numero to 7 makes each printed line read "Recibo 7 [name]".
    receipt.built.values.set(QStringLiteral("numero"), 7);
    const struct {
        int copies;
        QStringList names;
    } cases[] = {
        {1, {QStringLiteral("[Original]")}},
        {2, {QStringLiteral("[Original]"), QStringLiteral("[Duplicado]")}},
        {5, {QStringLiteral("[Original]"), QStringLiteral("[Duplicado]"), QStringLiteral("[Triplicado]"),
             QStringLiteral("[Quadruplicado]"), QStringLiteral("[]")}},
    };
    // Copies are named in turn Original, Duplicado, Triplicado and Quadruplicado, and a fifth copy
    // gets an empty name, so with 5 copies the last line ends in "[]".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copies);
        // The test presenter is reset each round so printed() lists only this round's copies.
        test::presenter().reset();
        const auto printing = ui::report::reportPresenter().startPrinting(&caller_, session());
        QList<int> told;
        // The callback is called once per copy, so its count matches the copies asked for.
        ASSERT_TRUE(ui::report::printCopies(*printing, receipt, c.copies, 0, [&](int copy) { told << copy; }));
        QStringList printed;
        for (const auto& copy : test::presenter().printed())
            printed << copy.text.trimmed().section(QLatin1Char(' '), 2);
        EXPECT_EQ(printed, c.names);
        EXPECT_EQ(told.size(), c.copies);
    }
}
