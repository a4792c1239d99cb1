// The consistency check's window, offscreen: opened from the shell's menu,
// its run with repairs, the end messages and the preview of report 31, the
// refusals before a run, and a failure in the middle of one.
#include "maintenance/ConsistencyReport.h"
#include "maintenance/MaintenanceFixtures.h"
#include "maintenance/ui/ConsistencyWindow.h"
#include "maintenance/ui/MaintenanceWindows.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/report/WorkTables.h"
#include "core/ui/DataGrid.h"
#include "core/ui/MarkColumn.h"
#include "core/ui/WindowRegistry.h"
#include "shell/ui/MainWindow.h"
#include "support/Fixtures.h"
#include "support/ReportTest.h"
#include "support/TestDatabase.h"
#include "support/WidgetTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::maintenance;
using namespace lumiro::test::maintenance;
using lumiro::maintenance::ui::ConsistencyWindow;

namespace {

// Looks up the message text for an id with 0 as the second argument, so expectations compare
// against the same strings the window shows rather than literals.
QString t(int id)
{
    return texto(id, 0);
}

class ConsistencyWindowTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::noConfirmations(db());
        test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Edifício Sol"));
        test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Casa Velha"), QStringLiteral("3"));
        // Every test starts logged in at level 5; a test that calls logIn(3) later adds a second
        // user and overwrites the session fields.
        logIn(5);
        registerReports(reports());
    }
    // Clears the scripted answers and recorded previews so one test's leftovers cannot reach the
    // next, since several tests assert that previews() is empty.
    void TearDown() override
    {
        test::prompter().reset();
        test::presenter().reset();
    }
    // The user code comes from the level, so logIn(3) gives "U3" and calling it after the seed's
    // logIn(5) adds a distinct user rather than a duplicate code.
    void logIn(int level)
    {
        test::addUser(db(), QStringLiteral("U%1").arg(level), QStringLiteral("Ana"), level);
        session().userCode = QStringLiteral("U%1").arg(level);
        session().userName = QStringLiteral("Ana");
        session().userLevel = level;
    }
    // A NULL DtVencimento converts to an invalid QDate(), which is what the tests compare against
    // to show a notice was left unrepaired.
    QDate dueDate(std::int64_t codAviso)
    {
        return db().scalar(QStringLiteral("SELECT DtVencimento FROM TAviso WHERE CodAviso = ?"), {codAviso}).toDate();
    }
    QDate paymentDate(std::int64_t codDespesa)
    {
        return db().scalar(QStringLiteral("SELECT DtPag FROM TDespesa WHERE CodDespesa = ?"), {codDespesa}).toDate();
    }
    // What Tabela1 holds, a line per row ("kind|condominium|number|description|action").
    QStringList tabela1()
    {
        report::WorkTables tables(folder().settings());
        // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
        // void.
        EXPECT_EQ(tables.open(), report::WorkTables::OpenResult::Opened);
        QStringList out;
        // A separator row becomes an empty string, so each group of findings in an expected list
        // is preceded by QString().
        for (const Problem& p : readProblems(tables))
            out << (p.isSeparator() ? QString()
                                    : QStringList{p.tipo, p.condominio, QString::number(p.numero), p.descricao, p.accao}
                                          .join(QLatin1Char('|')));
        return out;
    }
    static QPushButton* button(QWidget* w, const char* name) { return test::child<QPushButton>(w, name); }
    // Checks the three names in a fixed order, so the result does not depend on the order of the
    // widgets in the window.
    static QStringList enabledButtons(QWidget* w)
    {
        QStringList out;
        for (const char* name : {"btnIniciar", "btnImprimir", "btnSair"})
            if (button(w, name)->isEnabled())
                out << QString::fromLatin1(name);
        return out;
    }
};
// Instantiates the parameterised fixture, so each TEST_P below runs once for each parameter value
// the macro supplies.
LUMIRO_BOTH_ENGINES(ConsistencyWindowTest);

} // namespace

TEST_P(ConsistencyWindowTest, FromTheMenuARunRepairsListsAndPreviewsTheFindings)
{
    // Notice 1 has no due date and notice 2 has an empty CodFraccao; the second argument reappears
    // as the number column of their findings, as in "A|C1|2|...".
    const std::int64_t undated = addNotice(db(), 1, {{"DtVencimento", db::Value()}});
    addNotice(db(), 2, {{"CodFraccao", QString()}});

    // The maintenance windows must be registered before the shell is built so that
    // runCommand("Consistencia") can find the window.
    lumiro::ui::WindowRegistry registry;
    lumiro::maintenance::ui::registerWindows(registry);
    shell::ui::MainWindow main(session(), registry);
    main.show();

    bool opened = false;
    QStringList seen;
    // The handler is armed before runCommand because the checks run inside the modal window, and
    // their results leave through the captured opened and seen.
    test::whenModal<ConsistencyWindow>([&](ConsistencyWindow* w) {
        opened = true;
        EXPECT_EQ(w->windowTitle(), t(txt::VerificarConsistenciaDaBaseDeDados));
        QStringList ticked;
        // Collects the ticked boxes in box order; the expectation shows that Check1 through Check7
        // are all ticked when the window opens.
        for (int i = 0; i < ConsistencyWindow::kBoxes; ++i)
            if (w->box(i)->isChecked())
                ticked << w->box(i)->objectName();
        EXPECT_EQ(ticked, (QStringList{QStringLiteral("Check1"), QStringLiteral("Check2"), QStringLiteral("Check3"),
                                       QStringLiteral("Check4"), QStringLiteral("Check5"), QStringLiteral("Check6"),
                                       QStringLiteral("Check7")}));
        EXPECT_EQ(w->monthsBox()->text(), QStringLiteral("12"));
        // Every condominium, the inactive one too, marked.
        ASSERT_EQ(w->grid()->rowCount(), 2);
        EXPECT_EQ(w->grid()->text(1, 0), QStringLiteral("C2"));
        // One mark per grid row, with both condominiums marked, so a run covers every condominium
        // unless one is unmarked.
        EXPECT_EQ(w->marks()->marks(), (std::vector<bool>{true, true}));
        // Imprimir stays disabled until a run has produced findings.
        EXPECT_EQ(enabledButtons(w), (QStringList{QStringLiteral("btnIniciar"), QStringLiteral("btnSair")}));

        // The repairs' account, then the question: Yes previews the list.
        seen = test::answering(2, [&] { button(w, "btnIniciar")->click(); });
        EXPECT_EQ(w->status(), t(txt::ExistemDadosParaImprimir));
        EXPECT_EQ(enabledButtons(w),
                  (QStringList{QStringLiteral("btnIniciar"), QStringLiteral("btnImprimir"), QStringLiteral("btnSair")}));
        // "Imprimir" previews the same list again.
        button(w, "btnImprimir")->click();
        // Closing ends the modal window so that runCommand returns and the assertions after it can
        // run.
        button(w, "btnSair")->click();
    });
    main.runCommand(QStringLiteral("Consistencia"));
    ASSERT_TRUE(opened);

    ASSERT_EQ(seen.size(), 2);
    // The first message opens with the corrected-records heading and counts the one undated
    // notice, in the form "<text>: 1".
    EXPECT_TRUE(seen[0].startsWith(t(txt::RegistosCorrigidos)));
    EXPECT_TRUE(seen[0].contains(t(txt::AvisosSemDataDeVencimento) + QStringLiteral(": 1")));
    EXPECT_EQ(seen[1], t(txt::DesejaVisualizarOsResultadosDa));
    // Notice 1 now carries the due date written by the repair.
    EXPECT_EQ(dueDate(undated), QDate(2025, 2, 3));

    // Notice 2's finding comes before notice 1's. Notice 1's action reports that the date was
    // inserted, where the non-administrator test expects only the suggestion to insert it.
    const QStringList expected{
        QString(),
        QStringLiteral("A|C1|2|") + t(txt::NaoTemFraccaoAssociada) + QLatin1Char('|') + t(txt::AlterarOAvisoEInserirA_10199),
        QString(),
        QStringLiteral("A|C1|1|") + t(txt::DataDeVencimentoInvalida) + QLatin1Char('|') + t(txt::AvisoAlteradoDataInserida),
    };
    EXPECT_EQ(tabela1(), expected);
    const auto& previews = test::presenter().previews();
    // Two previews: one from answering Yes to the question, one from Imprimir. Each is report
    // kConsistencyReport with contagem "2", matching the two findings.
    ASSERT_EQ(previews.size(), 2u);
    for (const auto& p : previews) {
        EXPECT_EQ(p.number, int(kConsistencyReport));
        EXPECT_EQ(p.values.text(QStringLiteral("contagem")), QStringLiteral("2"));
        EXPECT_TRUE(p.text.contains(t(txt::NaoTemFraccaoAssociada)));
        // Trimmed so that whitespace around the stored text cannot stop the contains match.
        EXPECT_TRUE(p.text.contains(t(txt::AvisoAlteradoDataInserida).trimmed()));
    }
}

TEST_P(ConsistencyWindowTest, NothingTickedOrAMonthsValueBeyondTheBoxRunsNothing)
{
    const std::int64_t undated = addNotice(db(), 1, {{"DtVencimento", db::Value()}});
    ConsistencyWindow w(session());
    ASSERT_TRUE(test::activate(&w));

    for (int i = 0; i < ConsistencyWindow::kBoxes; ++i)
        w.box(i)->setChecked(false);
    // With no box ticked, the only message is the request to choose an option.
    EXPECT_EQ(test::answering(1, [&] { button(&w, "btnIniciar")->click(); }),
              QStringList{t(txt::PorFavorSeleccioneUmaDasOpcoes)});

    w.box(0)->setChecked(true);
    w.monthsBox()->setText(QStringLiteral("32768"));
    // A months value beyond what the box accepts is refused with a single message, and focus
    // returns to the months box for correction.
    EXPECT_EQ(test::answering(1, [&] { button(&w, "btnIniciar")->click(); }), QStringList{t(txt::ValorInvalido)});
    EXPECT_EQ(QApplication::focusWidget(), w.monthsBox());

    // Neither refusal ran anything: the due date is still NULL, Imprimir is disabled and nothing
    // was previewed.
    EXPECT_EQ(dueDate(undated), QDate());
    EXPECT_FALSE(button(&w, "btnImprimir")->isEnabled());
    EXPECT_TRUE(test::presenter().previews().empty());
}

TEST_P(ConsistencyWindowTest, ASoundDatabaseSaysSoAndLeavesNothingToPrint)
{
    addNotice(db(), 1);
    ConsistencyWindow w(session());
    ASSERT_TRUE(test::activate(&w));
    // The months box emptied reads 0: a sound notice of the past is no finding.
    w.monthsBox()->setText(QString());
    EXPECT_EQ(test::answering(1, [&] { button(&w, "btnIniciar")->click(); }), QStringList{t(txt::ABaseDeDadosNaoContem)});
    EXPECT_EQ(w.status(), t(txt::NaoExistemDadosParaImprimir));
    EXPECT_EQ(enabledButtons(&w), (QStringList{QStringLiteral("btnIniciar"), QStringLiteral("btnSair")}));
    // Even a run with no findings leaves one separator row in Tabela1.
    EXPECT_EQ(tabela1(), QStringList{QString()});
}

TEST_P(ConsistencyWindowTest, AFailureIsReportedTheButtonsComeBackAndEarlierRepairsStay)
{
    const std::int64_t undated = addNotice(db(), 1, {{"DtVencimento", db::Value()}});
    // DtPag (2025-03-01) falls before DtDesp (2025-03-10); after a successful run the payment date
    // equals the expense date.
    const std::int64_t early = addExpense(db(), 2, {{"DtDesp", QDate(2025, 3, 10)}, {"DtPag", QDate(2025, 3, 1)}});
    // Any update to TDespesa now fails, so the run stops after the notice repair has been made but
    // before the expense is touched.
    test::failOn(db(), QStringLiteral("BEFORE UPDATE"), QStringLiteral("TDespesa"));

    ConsistencyWindow w(session());
    ASSERT_TRUE(test::activate(&w));
    const QStringList seen = test::answering(1, [&] { button(&w, "btnIniciar")->click(); });
    ASSERT_EQ(seen.size(), 1);
    // The one message shown is not the results question, so a failed run never offers a preview.
    EXPECT_NE(seen[0], t(txt::DesejaVisualizarOsResultadosDa));
    EXPECT_EQ(enabledButtons(&w), (QStringList{QStringLiteral("btnIniciar"), QStringLiteral("btnSair")}));
    // The notice's repair survived the later failure, while the expense still holds its old
    // payment date.
    EXPECT_EQ(dueDate(undated), QDate(2025, 2, 3));
    EXPECT_EQ(paymentDate(early), QDate(2025, 3, 1));
    EXPECT_TRUE(test::presenter().previews().empty());

    // The cause gone, the next run repairs the rest.
    test::stopFailing(db(), QStringLiteral("TDespesa"));
    // Two messages again, the repairs account and the question, and DtPag becomes 2025-03-10,
    // equal to DtDesp.
    test::answering(2, [&] { button(&w, "btnIniciar")->click(); });
    EXPECT_EQ(paymentDate(early), QDate(2025, 3, 10));
}

TEST_P(ConsistencyWindowTest, AUserWhoIsNotAnAdministratorIsToldAndNothingIsRepaired)
{
    logIn(3);
    const std::int64_t undated = addNotice(db(), 1, {{"DtVencimento", db::Value()}});
    ConsistencyWindow w(session());
    ASSERT_TRUE(test::activate(&w));
    // The account of the repairs withheld, then the question (No).
    QStringList seen;
    // Answers the two boxes in order, the second with No, and records their texts in seen; disarm
    // stops the scripted answers afterwards.
    test::answerMessageBoxes(&seen, {QString(), t(txt::Nao)});
    button(&w, "btnIniciar")->click();
    test::prompter().disarm();
    // In place of the repairs account, the user is told only an administrator can correct data;
    // the question still follows.
    EXPECT_EQ(seen, (QStringList{t(txt::SoUmAdministradorPodeCorrigirDados), t(txt::DesejaVisualizarOsResultadosDa)}));
    EXPECT_EQ(dueDate(undated), QDate());
    // The finding is still listed, with the suggestion to insert a date as its action, because
    // nothing was written.
    EXPECT_EQ(tabela1(), (QStringList{QString(), QStringLiteral("A|C1|1|") + t(txt::DataDeVencimentoInvalida) + QLatin1Char('|') +
                                                     t(txt::AlterarOAvisoEInserirA_10198)}));
    EXPECT_TRUE(test::presenter().previews().empty());
}

TEST_P(ConsistencyWindowTest, TheValuesCheckExaminesTheMarkedCondominiumsOnly)
{
    // Each condominium gets notice 1 with Valor 75 and Debito 25, plus a receipt line of 30
    // against it, so both hold the same mismatch.
    for (const char* condominio : {"C1", "C2"}) {
        const std::int64_t cod = addNotice(db(), 1, {{"CodCondominio", QString::fromLatin1(condominio)},
                                                     {"Valor", Money::fromUnits(75)}, {"Debito", Money::fromUnits(25)}});
        addReceiptLine(db(), addReceipt(db(), 1, {{"CodCondominio", QString::fromLatin1(condominio)}}), QStringLiteral("A"),
                       cod, Money::fromUnits(30));
    }
    ConsistencyWindow w(session());
    ASSERT_TRUE(test::activate(&w));
    for (int i = 0; i < ConsistencyWindow::kBoxes; ++i)
        w.box(i)->setChecked(i == ConsistencyWindow::kBoxes - 1);
    w.marks()->setMarked(1, false);

    // Only the question appears, with no repairs account before it.
    EXPECT_EQ(test::answering(1, [&] { button(&w, "btnIniciar")->click(); }), QStringList{t(txt::DesejaVisualizarOsResultadosDa)});
    const QString finding = QStringLiteral("V. Aviso- 75,00,V. Debito- 25,00,V. Recibo- 30,00");
    // Only C1 yields a finding, so the unmarked C2 was not examined; the finding text lists the
    // notice, debit and receipt amounts.
    EXPECT_EQ(tabela1(), (QStringList{QString(), QStringLiteral("A|C1|1|") + finding + QLatin1Char('|') + t(txt::ContactarAQuelbar)}));
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    EXPECT_TRUE(test::presenter().previews().front().text.contains(finding));
    EXPECT_EQ(test::presenter().previews().front().values.text(QStringLiteral("contagem")), QStringLiteral("1"));
}

// The months box is typed over as it is entered, by Tab or by a click, and
// reads 0 when left empty.
TEST_P(ConsistencyWindowTest, TheMonthsBoxIsTypedOverAndReadsNoughtWhenLeftEmpty)
{
    ConsistencyWindow w(session());
    ASSERT_TRUE(test::activate(&w));
    const struct {
        const char* how;
        const char* keys;
        const char* read;
    } cases[] = {{"tab", "6\t", "6"}, {"click", "24\t", "24"}, {"tab", "\b\t", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.keys);
        // Reset to 12 before each case, so typing "6" giving "6" rather than "126" shows the box
        // was typed over.
        w.monthsBox()->setText(QStringLiteral("12"));
        if (QString::fromLatin1(c.how) == QStringLiteral("tab")) {
            // Tab from the last box must move focus to the months box; settle lets pending events
            // run before the key is sent.
            w.box(ConsistencyWindow::kBoxes - 1)->setFocus();
            test::settle();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        } else {
            button(&w, "btnSair")->setFocus();
            test::settle();
            // Focus is first placed on Sair so that the click, not earlier focus, is what brings
            // focus to the months box.
            QTest::mouseClick(w.monthsBox(), Qt::LeftButton, {}, QPoint(5, 5));
        }
        test::settle();
        ASSERT_EQ(QApplication::focusWidget(), w.monthsBox());
        // Keys are sent one at a time with a settle after each, so focus changes take effect
        // before the next key.
        for (const QChar k : QString::fromLatin1(c.keys)) {
            if (k == QLatin1Char('\t'))
                QTest::keyClick(w.monthsBox(), Qt::Key_Tab);
            else if (k == QLatin1Char('\b'))
                QTest::keyClick(w.monthsBox(), Qt::Key_Backspace);
            else
                QTest::keyClicks(w.monthsBox(), QString(k));
            test::settle();
        }
        EXPECT_EQ(w.monthsBox()->text(), QString::fromLatin1(c.read));
    }
}
