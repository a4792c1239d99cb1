/*
 * Tests the periodic processing window as parameterised tests registered through
 * LUMIRO_BOTH_ENGINES. The window proposes a month and year, checks the year and the condominium,
 * and fills the month's descriptions. It asks the configured questions and marks batch rows
 * through a pop-up menu. It then runs the month for one condominium or a batch, and opens result
 * and refused-condominium windows. `seed` turns off the run and clear questions and the
 * notice-date sequence check, and sets the quota and reserve-fund description templates. `choose`
 * selects a condominium and month the way a user would, by emitting `activated`. `confirm`
 * triggers "Confirmar" and answers a given number of message boxes.
 */
#include "processing/ProcessingFixtures.h"
#include "processing/ui/BatchResultWindows.h"
#include "processing/ui/PeriodicWindow.h"

#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/DataGrid.h"
#include "core/ui/MaskedBox.h"
#include "support/Captions.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace lumiro;
using namespace lumiro::processing;
using namespace lumiro::processing::ui;
using namespace lumiro::test::processing;
using lumiro::test::answering;
using lumiro::test::child;
using lumiro::test::cmd;
using lumiro::test::typeAndEnter;

namespace {

class PeriodicWindowTest : public test::EngineTest {
protected:
    // The "?" in each template is replaced by the period, as in "Quota - 4º trimestre". Questions
    // and the date sequence stay off unless a test writes them again.
    void seed() override
    {
        SetupRow::write(db(), {{QStringLiteral("ConfExec"), false},
                               {QStringLiteral("ConfCanc"), false},
                               {QStringLiteral("SeqDtAviso"), false},
                               {QStringLiteral("MensOrc"), QStringLiteral("Quota - ?")},
                               {QStringLiteral("MensFR"), QStringLiteral("Fundo de reserva - ?")}});
    }
    // Destroys the window before the fixture ends, so no widget outlives the test's session and
    // database.
    void TearDown() override { window_.reset(); }

    // The default today, 10-02-2025, makes the window propose March.
    PeriodicWindow* open(const QDate& today = QDate(2025, 2, 10))
    {
        window_ = std::make_unique<PeriodicWindow>(session(), nullptr, today);
        EXPECT_TRUE(test::activate(window_.get()));
        return window_.get();
    }
    PeriodicWindow* w() { return window_.get(); }
    QString status() { return child<QLabel>(window_.get(), "painelMes")->text(); }
    lumiro::ui::DataGrid* quadro() { return child<lumiro::ui::DataGrid>(window_.get(), "Quadro"); }
    // Column 2 of the batch grid holds the "X" marks; this reads them top to bottom.
    QStringList marks()
    {
        QStringList out;
        for (int r = 0; r < quadro()->rowCount(); ++r)
            out << quadro()->text(r, 2);
        return out;
    }
    // Chooses a condominium from the combo's list and the month by its index.
    void choose(const QString& cod, int mes)
    {
        // Matches the code followed by a space, so "C1" does not also pick "C10 - ...".
        auto* combo = child<QComboBox>(window_.get(), "cmbCondominio");
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).startsWith(cod + QLatin1Char(' '))) {
                combo->setCurrentIndex(i);
                // `activated` is emitted by hand because `setCurrentIndex` does not emit it, and
                // the window reacts only to that signal.
                emit combo->activated(i);
            }
        auto* month = child<QComboBox>(window_.get(), "cmbMes");
        // Months are 1-based here and the combo is 0-based: month 3 is index 2.
        month->setCurrentIndex(mes - 1);
        emit month->activated(mes - 1);
    }
    // Presses "Confirmar" and answers the message boxes it shows (the first
    // button of each); returns their texts.
    QStringList confirm(int boxes)
    {
        return answering(boxes, [this] { cmd(w(), "Confirmar")->trigger(); });
    }
    std::int64_t count(const QString& sql, const db::Params& params = {}) { return db().scalar(sql, params).toInt(); }
    // Estado "2" is an active condominium; the batch grid test passes "3" for one that is left out
    // of the list.
    void condominium(const QString& cod, const QString& nome, const QString& estado = QStringLiteral("2"))
    {
        CondominiumSpec c = chargedCondominium();
        c.codigo = cod;
        c.nome = nome;
        c.estado = estado;
        addCondominium(db(), c);
    }

    std::unique_ptr<PeriodicWindow> window_;
};
LUMIRO_BOTH_ENGINES(PeriodicWindowTest);

} // namespace

TEST_P(PeriodicWindowTest, ProposesTheNextMonthAndChecksTheYear)
{
    // 20-12-2024 proposes January of the next year; the last lines show a May date proposing June
    // of the same year.
    open(QDate(2024, 12, 20));
    EXPECT_EQ(w()->windowTitle(), QStringLiteral("Processamento periódico"));
    EXPECT_EQ(child<QComboBox>(window_.get(), "cmbMes")->currentText(), QStringLiteral("Janeiro"));
    EXPECT_EQ(child<lumiro::ui::MaskedBox>(window_.get(), "mkbAno")->maskedText(), QStringLiteral("2025"));
    EXPECT_EQ(status(), QStringLiteral("Processamento do mês de Janeiro de 2025"));
    EXPECT_TRUE(child<QRadioButton>(window_.get(), "optIndividual")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(window_.get(), "optImprimir")->isChecked());

    auto* ano = child<lumiro::ui::MaskedBox>(window_.get(), "mkbAno");
    // 1900 and 2100 are refused while 1901 and 2099 pass, so both bounds are outside the accepted
    // range.
    for (const char* refused : {"1900", "2100"}) {
        SCOPED_TRACE(refused);
        const QStringList seen = answering(1, [&] { typeAndEnter(ano, QString::fromLatin1(refused)); });
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen[0], QStringLiteral("Ano inválido!"));
        QApplication::processEvents();
        EXPECT_TRUE(ano->hasFocus()) << "the focus returns to the year";
    }
    for (const char* accepted : {"1901", "2099"}) {
        SCOPED_TRACE(accepted);
        answering(0, [&] { typeAndEnter(ano, QString::fromLatin1(accepted)); });
        EXPECT_EQ(status(), QStringLiteral("Processamento do mês de Janeiro de %1").arg(QString::fromLatin1(accepted)));
        EXPECT_FALSE(ano->hasFocus()) << "Enter moves on as Tab";
    }

    // An empty year passes the box; the button refuses it.
    ano->setMaskedText(QString());
    condominium(QStringLiteral("C1"), QStringLiteral("Sol"));
    child<QComboBox>(window_.get(), "cmbCondominio")->setEditText(QStringLiteral("C1"));
    EXPECT_EQ(confirm(1), QStringList{QStringLiteral("Mês e ano são de preenchimento obrigatório!")});
    EXPECT_TRUE(child<QComboBox>(window_.get(), "cmbMes")->hasFocus());
    EXPECT_EQ(answering(1, [this] {
                  child<QComboBox>(window_.get(), "cmbCondominio")->setEditText(QString());
                  cmd(w(), "Confirmar")->trigger();
              }),
              QStringList{QStringLiteral("Condomínio é de preenchimento obrigatório!")});

    // "Limpar" proposes the month again.
    cmd(w(), "Limpar")->trigger();
    EXPECT_EQ(child<lumiro::ui::MaskedBox>(window_.get(), "mkbAno")->maskedText(), QStringLiteral("2025"));
    EXPECT_EQ(status(), QStringLiteral("Processamento do mês de Janeiro de 2025"));

    // Any other month: the next one of the same year.
    window_.reset();
    open(QDate(2025, 5, 31));
    EXPECT_EQ(status(), QStringLiteral("Processamento do mês de Junho de 2025"));
}

// A budget from July billing in its months 1, 4, 7 and 10, paid by
// quarters: April is the fourth quarter, March bills nothing.
TEST_P(PeriodicWindowTest, TheDescriptionsOfTheChosenMonth)
{
    CondominiumSpec c = chargedCondominium();
    c.codigo = QStringLiteral("J01");
    c.nome = QStringLiteral("Jardim");
    c.exercicio = 2024;
    c.pagOrcamento = 2;
    addCondominium(db(), c);
    const std::int64_t zona = addZone(db(), c.codigo, QStringLiteral("Geral"));
    // A budget year from July to June, so the months of the existing comment are counted from
    // July: October is its month 4 and April its month 10.
    const std::int64_t orcamento = addBudget(db(), c.codigo, QStringLiteral("2024"), QDate(2024, 7, 1), QDate(2025, 6, 30));
    addBudgetZone(db(), orcamento, zona, QStringLiteral("SNNSNNSNNSNN"), kNoMonth);
    // A policy for month 4: April shows the insurance description, March does not.
    addPolicy(db(), c.codigo, {4});
    open();

    // The code typed and left: the combo shows code and name, and the
    // month's descriptions follow.
    auto* combo = child<QComboBox>(window_.get(), "cmbCondominio");
    // Enter on the typed code shows no box, completes the combo text and moves the focus on.
    answering(0, [&] { typeAndEnter(combo, QStringLiteral("J01")); });
    EXPECT_EQ(combo->currentText(), QStringLiteral("J01 - Jardim"));
    EXPECT_FALSE(combo->hasFocus());
    EXPECT_TRUE(child<QWidget>(window_.get(), "FrameDescricoes")->isVisible());
    // The frame shows, but the quota field stays hidden for March.
    EXPECT_FALSE(child<QLineEdit>(window_.get(), "TxDescricaoProcessamentoO")->isVisible()) << "March, the month proposed, bills nothing";
    choose(QStringLiteral("J01"), 10);
    EXPECT_EQ(child<QLineEdit>(window_.get(), "TxDescricaoProcessamentoO")->text(), QStringLiteral("Quota - 2º trimestre"));

    choose(QStringLiteral("J01"), 4);
    auto* o = child<QLineEdit>(window_.get(), "TxDescricaoProcessamentoO");
    EXPECT_TRUE(o->isVisible());
    EXPECT_EQ(o->text(), QStringLiteral("Quota - 4º trimestre"));
    EXPECT_FALSE(child<QLineEdit>(window_.get(), "TxDescricaoProcessamentoF")->isVisible());
    EXPECT_TRUE(child<QLineEdit>(window_.get(), "TxDescricaoProcessamentoS")->isVisible());
    EXPECT_EQ(child<QLineEdit>(window_.get(), "TxDescricaoProcessamentoS")->text(), QStringLiteral("Pagamento de seguro"));
    EXPECT_EQ(status(), QStringLiteral("Processamento do mês de Abril de 2025"));

    // A month without billing hides the fields and also empties them.
    choose(QStringLiteral("J01"), 3);
    EXPECT_FALSE(o->isVisible());
    EXPECT_TRUE(o->text().isEmpty());
    EXPECT_FALSE(child<QLineEdit>(window_.get(), "TxDescricaoProcessamentoS")->isVisible());

    // A batch leaves every description to the run.
    choose(QStringLiteral("J01"), 4);
    child<QRadioButton>(window_.get(), "OptLote")->click();
    auto* month = child<QComboBox>(window_.get(), "cmbMes");
    // Re-emitted so the window recomputes the descriptions in batch mode, where it leaves them
    // empty.
    emit month->activated(month->currentIndex());
    EXPECT_TRUE(o->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(window_.get(), "TxDescricaoProcessamentoS")->text().isEmpty());
}

// The settings' questions: "Confirma?" before a run, the quotas not
// launched (Ok or Cancelar), "Confirma cancelar?" before clearing.
TEST_P(PeriodicWindowTest, TheQuestionsBeforeARunOrAClear)
{
    simpleCondominium(db(), QStringLiteral("C001"), 1);
    // Zeroing the launched value makes the run warn that the quotas were not launched, the second
    // question checked below.
    db().exec(QStringLiteral("UPDATE TOrcamento SET ValLancado = 0"));
    SetupRow::write(db(), {{QStringLiteral("ConfExec"), true}, {QStringLiteral("ConfCanc"), true}});
    open();
    child<QCheckBox>(window_.get(), "optImprimir")->setChecked(false);
    // The budget questions are asked about March.
    choose(QStringLiteral("C001"), 3);

    QStringList seen;
    // "Não" to "Confirma?" stops the run before any other box.
    test::answerMessageBoxes(&seen, {texto(txt::Nao)});
    cmd(w(), "Confirmar")->trigger();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Confirma?")});

    seen.clear();
    // Past the question, the warning names the condominium; "Cancelar" there writes no processing.
    test::answerMessageBoxes(&seen, {texto(txt::Sim), texto(txt::Cancelar)});
    cmd(w(), "Confirmar")->trigger();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[1].contains(QStringLiteral("C001 - Edifício C001"))) << seen[1].toStdString();
    EXPECT_EQ(test::prompter().shown().back().kind, MessageKind::Warning);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento")), 0);

    seen.clear();
    // Three boxes: the question, the warning answered "Ok", and the success message.
    test::answerMessageBoxes(&seen, {texto(txt::Sim), texto(txt::Ok), QString()});
    cmd(w(), "Confirmar")->trigger();
    EXPECT_EQ(seen.size(), 3);
    EXPECT_EQ(seen.last(), QStringLiteral("Mês processado com sucesso!"));
    // One notice, for the one fraction of C001.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso")), 1);

    // Clearing asks first; No leaves the window as it is.
    child<QPlainTextEdit>(window_.get(), "txtMensagem")->setPlainText(QStringLiteral("Obrigado"));
    // "Confirma cancelar?" answered "Não" keeps the message and the chosen condominium.
    test::answerMessageBoxes(&seen, {texto(txt::Nao)});
    cmd(w(), "Limpar")->trigger();
    EXPECT_EQ(child<QPlainTextEdit>(window_.get(), "txtMensagem")->toPlainText(), QStringLiteral("Obrigado"));
    EXPECT_EQ(child<QComboBox>(window_.get(), "cmbCondominio")->currentText(), QStringLiteral("C001 - Edifício C001"));
    test::answerMessageBoxes(&seen, {texto(txt::Sim)});
    cmd(w(), "Limpar")->trigger();
    EXPECT_TRUE(child<QPlainTextEdit>(window_.get(), "txtMensagem")->toPlainText().isEmpty());
    EXPECT_TRUE(child<QComboBox>(window_.get(), "cmbCondominio")->currentText().isEmpty());
    // Clearing proposes the month again, March for today's date.
    EXPECT_EQ(child<QComboBox>(window_.get(), "cmbMes")->currentText(), QStringLiteral("Março"));
    EXPECT_EQ(seen.last(), QStringLiteral("Confirma cancelar?"));
}

TEST_P(PeriodicWindowTest, TheBatchGridMarksRowsByRangeAndDoubleClick)
{
    // Seven condominiums with C3 inactive, so the grid lists six.
    for (int i = 1; i <= 7; ++i)
        condominium(QStringLiteral("C%1").arg(i), QStringLiteral("Edifício %1").arg(i),
                    i == 3 ? QStringLiteral("3") : QStringLiteral("2"));
    open();
    child<QRadioButton>(window_.get(), "OptLote")->click();
    EXPECT_TRUE(quadro()->isVisible());
    EXPECT_FALSE(child<QComboBox>(window_.get(), "cmbCondominio")->isVisible());
    QStringList codes;
    for (int r = 0; r < quadro()->rowCount(); ++r)
        codes << quadro()->text(r, 0);
    EXPECT_EQ(codes, (QStringList{QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C4"), QStringLiteral("C5"),
                                  QStringLiteral("C6"), QStringLiteral("C7")}))
        << "the active condominiums";
    EXPECT_EQ(marks(), QStringList(6, QStringLiteral("X")));

    auto menu = [this](const char* action) { w()->findChild<QAction*>(QString::fromLatin1(action))->trigger(); };
    // Unmarks every row.
    menu("mnuLimparTudo");
    EXPECT_EQ(marks(), QStringList(6, QString()));

    // A right-drag from row 5 up to row 2, then "Selecionar": rows 2 to 5.
    QWidget* viewport = quadro()->viewport();
    auto rowPoint = [this](int row) {
        return QPoint(20, quadro()->rowViewportPosition(row) + quadro()->rowHeight(row) / 2);
    };
    // A right press on the fifth row and a release on the second select rows 1 to 4 (0-based) and
    // bring up the pop-up.
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, rowPoint(4));
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, rowPoint(1));
    auto* popup = w()->findChild<QMenu*>(QStringLiteral("mnuMenuGrid"));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    menu("mnuSelecionar");
    popup->close();
    const QString X = QStringLiteral("X");
    EXPECT_EQ(marks(), (QStringList{QString(), X, X, X, X, QString()}));
    // The current row is the release row, 1, not the press row.
    EXPECT_EQ(quadro()->currentRow(), 1) << "the current row is where the button came up";

    // Inverting the selection flips only rows 1 to 4, which were marked, so all six end unmarked;
    // inverting everything then marks them all.
    menu("mnuInverterSeleccao");
    EXPECT_EQ(marks(), QStringList(6, QString()));
    menu("mnuInverterTudo");
    EXPECT_EQ(marks(), QStringList(6, X));

    // A double click toggles the row (its first click makes the row current).
    const QPoint third = rowPoint(2);
    // The single click makes row 2 current; each double click then toggles that row, off and back
    // on.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, third);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, third);
    EXPECT_EQ(marks(), (QStringList{X, X, QString(), X, X, X}));
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, third);
    EXPECT_EQ(marks()[2], X);

    // Back to one condominium: the grid is hidden, the combo shown.
    child<QRadioButton>(window_.get(), "optIndividual")->click();
    EXPECT_FALSE(quadro()->isVisible());
    EXPECT_TRUE(child<QComboBox>(window_.get(), "cmbCondominio")->isVisible());
}

// Each run ends with the outcome's message: billed, nothing to bill, billed
// before.
TEST_P(PeriodicWindowTest, RunsEndWithTheirOutcome)
{
    // C001 with two fractions and C002 with one; N01 has a budget that bills no month, so its run
    // finds nothing to bill.
    simpleCondominium(db(), QStringLiteral("C001"), 2);
    simpleCondominium(db(), QStringLiteral("C002"), 1);
    CondominiumSpec n = chargedCondominium();
    n.codigo = QStringLiteral("N01");
    n.nome = QStringLiteral("Nada");
    addCondominium(db(), n);
    const std::int64_t zona = addZone(db(), n.codigo, QStringLiteral("Geral"));
    addBudgetZone(db(), addBudget(db(), n.codigo, QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31)), zona,
                  kNoMonth, kNoMonth);
    open();
    child<QCheckBox>(window_.get(), "optImprimir")->setChecked(false);

    choose(QStringLiteral("C001"), 3);
    EXPECT_EQ(confirm(1), QStringList{QStringLiteral("Mês processado com sucesso!")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE CodCondominio = 'C001'")), 2);

    choose(QStringLiteral("N01"), 3);
    EXPECT_EQ(confirm(1), QStringList{QStringLiteral("Não existem valores a processar neste mês!")});

    // A batch over the two, one of them billed before: the other is billed.
    child<QRadioButton>(window_.get(), "OptLote")->click();
    // The batch grid lists C001, C002 and N01 in that order, so row 2 is N01.
    quadro()->gridModel()->setText(2, 2, QString()); // N01 unmarked
    EXPECT_EQ(confirm(1), QStringList{QStringLiteral("Mês processado com sucesso!")});
    FrmProcLote* lote = w()->resultadosLote();
    ASSERT_NE(lote, nullptr);
    EXPECT_TRUE(lote->isVisible());
    EXPECT_EQ(lote->windowTitle(), QStringLiteral("Processamento em lote"));
    ASSERT_EQ(lote->grid()->rowCount(), 2);
    // C002's one fraction gives 100,00 in column 4 and the same 100,00 as its total in column 7.
    EXPECT_EQ(lote->grid()->text(1, 0), QStringLiteral("C002"));
    EXPECT_EQ(lote->grid()->text(1, 1), QStringLiteral("1"));
    EXPECT_EQ(lote->grid()->text(1, 4), QStringLiteral("100,00"));
    EXPECT_EQ(lote->grid()->text(1, 7), QStringLiteral("100,00"));
    // C001, billed for March earlier, is still listed with a total of 0,00.
    EXPECT_EQ(lote->grid()->text(0, 7), QStringLiteral("0,00"));

    // Both billed now.
    EXPECT_EQ(confirm(1), QStringList{QStringLiteral("Este processamento já foi efectuado. Não permite repetições!")});
}

// frmProcLote: a row per condominium; column 7 is the sum of columns 4 to 6.
TEST_P(PeriodicWindowTest, TheBatchResultGridTotalsEachCondominium)
{
    CondominiumSpec c = chargedCondominium();
    c.codigo = QStringLiteral("T01");
    c.nome = QStringLiteral("Torre");
    addCondominium(db(), c);
    const std::int64_t zona = addZone(db(), c.codigo, QStringLiteral("Geral"));
    FractionSpec f = chargedFraction();
    f.codigo = fractionCode(QStringLiteral("A"));
    f.zona = zona;
    // A fraction with a quota of 1200, a reserve fund of 120 and insurance of 60, billed every
    // month, with the policy in March.
    f.quotaOrc = eur("1200");
    f.quotaFR = eur("120");
    f.proprietario = addPayer(db(), QStringLiteral("Dono"));
    addFraction(db(), c.codigo, f);
    setInsurance(db(), c.codigo, QStringLiteral("A"), eur("60"), Money::fromUnits(100));
    addPolicy(db(), c.codigo, {3});
    addBudgetZone(db(), addBudget(db(), c.codigo, QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31)), zona,
                  kEveryMonth, kEveryMonth);
    open();
    child<QCheckBox>(window_.get(), "optImprimir")->setChecked(false);
    child<QRadioButton>(window_.get(), "OptLote")->click();
    auto* month = child<QComboBox>(window_.get(), "cmbMes");
    month->setCurrentIndex(2);
    EXPECT_EQ(confirm(1), QStringList{QStringLiteral("Mês processado com sucesso!")});
    const auto* grid = w()->resultadosLote()->grid();
    ASSERT_EQ(grid->rowCount(), 1);
    QStringList cells;
    for (int col = 0; col < 8; ++col)
        cells << grid->text(0, col);
    // Column 7 is 100,00 + 10,00 + 60,00 = 170,00; the due date 13-03-2025 is eight days after the
    // issue date 5-3-2025.
    EXPECT_EQ(cells, (QStringList{QStringLiteral("T01"), QStringLiteral("3"), QStringLiteral("5-3-2025"),
                                  QStringLiteral("13-03-2025"), QStringLiteral("100,00"), QStringLiteral("10,00"),
                                  QStringLiteral("60,00"), QStringLiteral("170,00")}));
}

// Cancelled halfway, a batch of three leaves nothing, and says so.
TEST_P(PeriodicWindowTest, CancellingABatchHalfwayLeavesNothing)
{
    for (const char* cod : {"C001", "C002", "C003"})
        simpleCondominium(db(), QString::fromLatin1(cod), 2);
    open();
    child<QCheckBox>(window_.get(), "optImprimir")->setChecked(false);
    child<QRadioButton>(window_.get(), "OptLote")->click();
    child<QComboBox>(window_.get(), "cmbMes")->setCurrentIndex(2);

    // Cancel once the first condominium is billed.
    int shownAt = -1;
    int maximum = 0;
    QTimer canceller;
    // A zero-interval timer fires between events while the batch runs, which is the only way to
    // reach the progress dialog during the run.
    canceller.setInterval(0);
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        auto* p = w()->findChild<QProgressDialog*>(QStringLiteral("frmProgresso"));
        if (!p || !p->isVisible())
            return;
        if (shownAt < 0) {
            shownAt = p->value();
            maximum = p->maximum();
            EXPECT_EQ(p->windowModality(), Qt::ApplicationModal);
        }
        // Cancels once at least one condominium is done, so the rollback must undo work already
        // made.
        if (p->value() >= 1)
            p->cancel();
    });
    canceller.start();
    const QStringList seen = confirm(1);
    canceller.stop();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Processamento cancelado. Nada foi gravado.")});
    // The dialog starts at 0 of 3, one step per condominium.
    EXPECT_EQ(shownAt, 0);
    EXPECT_EQ(maximum, 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso")), 0);
    // All counters stay at 0: the cancelled run leaves no notice number behind.
    EXPECT_EQ(count(QStringLiteral("SELECT SUM(NAviso) FROM TContador")), 0);
    EXPECT_EQ(w()->resultadosLote(), nullptr) << "no result grid for a run that left nothing";
    EXPECT_TRUE(w()->isEnabled());

    // Let through, the same batch bills all three.
    EXPECT_EQ(confirm(1), QStringList{QStringLiteral("Mês processado com sucesso!")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso")), 6);
}

// A condominium refused for the date of its notices is listed in
// frmElimProcLote, captioned as the run says; the others are billed.
TEST_P(PeriodicWindowTest, RefusedCondominiumsAreListed)
{
    simpleCondominium(db(), QStringLiteral("C001"), 1);
    simpleCondominium(db(), QStringLiteral("C002"), 1);
    // Turns the notice-date sequence check on for this test.
    SetupRow::write(db(), {{QStringLiteral("SeqDtAviso"), true}});
    // An earlier notice of C002 dated September 2025, later than the March run's date, so C002 is
    // refused.
    test::addNotice(db(), QStringLiteral("C002"),
                    {.dtEmissao = QDate(2025, 9, 5),
                     .mes = QStringLiteral("9"),
                     .ano = QStringLiteral("2025"),
                     .numero = 1,
                     .fraccao = QStringLiteral("   A")});
    // Keeps C002's counter in step with that notice, so only the date refuses it.
    db().exec(QStringLiteral("UPDATE TContador SET NAviso = 1 WHERE CodCondominio = 'C002'"));
    open();
    child<QCheckBox>(window_.get(), "optImprimir")->setChecked(false);
    child<QRadioButton>(window_.get(), "OptLote")->click();
    child<QComboBox>(window_.get(), "cmbMes")->setCurrentIndex(2);
    // C001 is billed, so the run still reports success and lists C002 apart.
    EXPECT_EQ(confirm(1), QStringList{QStringLiteral("Mês processado com sucesso!")});
    FrmElimProcLote* refused = w()->recusados();
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(refused->isVisible());
    EXPECT_EQ(refused->windowTitle(), QStringLiteral("Processamentos não efectuados aos seguintes condomínios"));
    ASSERT_EQ(refused->grid()->rowCount(), 1);
    EXPECT_EQ(refused->grid()->text(0, 0), QStringLiteral("C002"));
    const QString state = refused->grid()->text(0, 1);
    EXPECT_EQ(state, QStringLiteral("Data do aviso inválida: inferior à data do aviso anterior!."
                                    "O processamento do condomínio C002 não pode ser efectuado."));
    // The text is shown whole: its row is as tall as its lines in the column.
    QApplication::processEvents();
    lumiro::ui::DataGrid* grid = refused->grid();
    // The width needed is the column's less 8 pixels of margin, wrapped at word boundaries; the
    // row must be at least as tall as that text.
    const QRect needed = grid->fontMetrics().boundingRect(QRect(0, 0, grid->columnWidth(1) - 8, 10000),
                                                          Qt::TextWordWrap, state);
    EXPECT_GE(grid->rowHeight(0), needed.height());
}

// A run that fails (here the condominium has no notice counter) is
// reported once the cover is gone; nothing of it stays.
TEST_P(PeriodicWindowTest, AFailedRunIsReportedAfterTheCoverGoes)
{
    simpleCondominium(db(), QStringLiteral("C001"), 2);
    // With no notice counter, the run fails.
    db().exec(QStringLiteral("DELETE FROM TContador"));
    open();
    child<QCheckBox>(window_.get(), "optImprimir")->setChecked(false);
    choose(QStringLiteral("C001"), 3);
    bool coveredWhileShown = true;
    // Runs as the error box is shown and records whether the window was still disabled or the wait
    // cursor still set.
    test::prompter().arm({QString(), {}, [&] {
                              coveredWhileShown = !w()->isEnabled() || QApplication::overrideCursor() != nullptr;
                          }});
    cmd(w(), "Confirmar")->trigger();
    ASSERT_EQ(test::prompter().shown().size(), 1u);
    EXPECT_EQ(test::prompter().shown()[0].kind, MessageKind::Error);
    EXPECT_TRUE(test::prompter().shown()[0].text.contains(texto(txt::ForamDetectadasAnomaliasNosRegistosDa)));
    // Neither was true: the cover is gone before the error is reported.
    EXPECT_FALSE(coveredWhileShown);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso")), 0);
}

// A Spanish user reads the periodic window in Spanish, the pop-up of its
// batch grid too.
TEST_P(PeriodicWindowTest, ASpanishUserReadsTheWindowInSpanish)
{
    // The session's language offset switches the captions to Spanish.
    session().languageOffset = kSpanishOffset;
    open();
    // Batch mode is turned on first so the batch grid and its pop-up menu are built and their
    // captions checked too.
    child<QRadioButton>(window_.get(), "OptLote")->click();
    // Returns the captions still in Portuguese; none may be left.
    EXPECT_EQ(test::portugueseCaptions(w()), QStringList());
}

// A condominium that is not active is refused however it is named: left in
// the box by its list text or by its code, and pressed straight to the run.
// Nothing is billed, its insurance neither.
TEST_P(PeriodicWindowTest, ACondominiumThatIsNotActiveIsRefusedByTheBoxAndByTheRun)
{
    simpleCondominium(db(), QStringLiteral("S009"), 1);
    setInsurance(db(), QStringLiteral("S009"), QStringLiteral("A"), eur("60"), Money::fromUnits(100));
    addPolicy(db(), QStringLiteral("S009"), {3});
    // Every condominium is made inactive after its insurance and policy are set, so the run would
    // bill them if the check were skipped.
    db().exec(QStringLiteral("UPDATE TCondominio SET Estado = '3'"));
    open();
    child<QCheckBox>(window_.get(), "optImprimir")->setChecked(false);
    auto* combo = child<QComboBox>(window_.get(), "cmbCondominio");
    // The list is empty because it holds only active condominiums.
    EXPECT_EQ(combo->count(), 0) << "the list holds the active condominiums";
    for (const char* typed : {"S009 - Edifício S009", "S009"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(answering(1,
                            [&] {
                                // The focus must be in the combo for Return to reach it; after the
                                // refusal the text is cleared and the focus stays there.
                                combo->setFocus();
                                combo->setEditText(QString::fromUtf8(typed));
                                QTest::keyClick(combo, Qt::Key_Return);
                            }),
                  QStringList{QStringLiteral("Este condomínio não está activo!")});
        QApplication::processEvents();
        EXPECT_TRUE(combo->currentText().isEmpty());
        EXPECT_TRUE(combo->hasFocus());

        combo->setEditText(QString::fromUtf8(typed));
        child<QComboBox>(window_.get(), "cmbMes")->setCurrentIndex(2);
        // Typed again and sent straight to "Confirmar", the condominium is refused by the run as
        // well, and the text is cleared.
        EXPECT_EQ(confirm(1), QStringList{QStringLiteral("Este condomínio não está activo!")});
        EXPECT_TRUE(combo->currentText().isEmpty());
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento")), 0);
}
