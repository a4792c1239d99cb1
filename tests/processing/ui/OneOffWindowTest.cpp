/*
 * Tests of OneOffWindow, driven through its widgets on each database backend. The fixture seeds a
 * condominium with fractions A, B and C (per-mille weights 500, 300 and 200; C in the Lojas zone;
 * B paid by Rui, the others by Ana) and opens the window in a chosen mode. Its helpers type into
 * boxes and leave them with Tab, double-click grid cells, and press Processar while answering a
 * given number of message boxes. The tests check what the window accepts and refuses, how totals
 * are spread over the fraction grid, and what is written to TProcessamento and TAviso. They also
 * cover consult and change modes, opening through the window registry and the processing list, and
 * printing the notices.
 */
#include "processing/NoticeReport.h"
#include "processing/OneOffFixtures.h"
#include "processing/ProcessingList.h"
#include "processing/ui/OneOffWindow.h"
#include "processing/ui/ProcessingListWindow.h"
#include "processing/ui/ProcessingWindows.h"

#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/DataGrid.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/WindowRegistry.h"
#include "support/ReportTest.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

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

class OneOffWindowTest : public test::EngineTest {
protected:
    void seed() override
    {
        // DiaEmissao 8 and DiasVenc 10 reappear as the window's default issue day and number of
        // due days. One copy per notice makes the printing test count one copy per fraction.
        SetupRow::write(db(), {{QStringLiteral("ConfIns"), false},
                               {QStringLiteral("SeqDtAviso"), false},
                               {QStringLiteral("DiaEmissao"), 8},
                               {QStringLiteral("DiasVenc"), 10},
                               {QStringLiteral("NViasAvisos"), 1},
                               {QStringLiteral("AgruparAviso"), false}});
        // The exercise starts on 1 July 2024, so the month grid begins with month 7.
        zona_ = oneOffCondominium(db(), 2024, QDate(2024, 7, 1));
        const std::int64_t loja = addZone(db(), kOneOffCond, QStringLiteral("Lojas"));
        ana_ = addPayer(db(), QStringLiteral("Ana"));
        rui_ = addPayer(db(), QStringLiteral("Rui"));
        const char* codes[] = {"A", "B", "C"};
        const char* weights[] = {"500", "300", "200"};
        for (int i = 0; i < 3; ++i) {
            FractionSpec f = oneOffFraction();
            f.codigo = fractionCode(QString::fromLatin1(codes[i]));
            f.nome = QStringLiteral("Fracção ") + QString::fromLatin1(codes[i]);
            // Only C goes to the Lojas zone; A and B stay in the zone returned for the
            // condominium.
            f.zona = i == 2 ? loja : zona_;
            // The weights add up to 1000, so the fractions take 50%, 30% and 20% of a spread
            // total.
            f.permilagem = eur(weights[i]);
            f.proprietario = i == 1 ? rui_ : ana_;
            addFraction(db(), kOneOffCond, f);
        }
    }
    void TearDown() override
    {
        // window_ is a QPointer, so this deletes nothing when the window was already destroyed,
        // for example when closed with WA_DeleteOnClose.
        delete window_.data();
    }

    // cod is the stored processing that Consultar and Alterar load. Activation has to succeed
    // because the tests rely on focus and key events reaching the window.
    OneOffWindow* open(OneOffWindow::Mode mode = OneOffWindow::Mode::Novo, std::int64_t cod = 0)
    {
        window_ = new OneOffWindow(session(), mode, cod);
        EXPECT_TRUE(test::activate(window_));
        return window_;
    }
    // The fraction grid. Columns used by the tests: 1 is the code, 3 the weight, 4 the amount and
    // 5 the mark.
    lumiro::ui::DataGrid* quadro() { return child<lumiro::ui::DataGrid>(window_, "Quadro"); }
    static void doubleClick(lumiro::ui::DataGrid* grid, int r, int c)
    {
        const QRect cell = grid->visualRect(grid->gridModel()->index(r, c));
        // The view takes a double click on the cell it was pressed on.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QStringList column(lumiro::ui::DataGrid* grid, int c)
    {
        QStringList out;
        // Collects the text of column c in each row, top to bottom.
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->text(r, c);
        return out;
    }
    // Types into a box and leaves it with Tab; returns the messages shown.
    QStringList typeAndLeave(QWidget* box, const QString& text, int boxes)
    {
        return answering(boxes, [&] {
            box->setFocus();
            // Only a QLineEdit has its text selected first, so typing replaces it. In masked boxes
            // and combos the keys go in at the cursor.
            if (auto* edit = qobject_cast<QLineEdit*>(box))
                edit->selectAll();
            QTest::keyClicks(box, text);
            // Tab takes focus away, which is when the box checks and applies what was typed.
            QTest::keyClick(box, Qt::Key_Tab);
        });
    }
    void acceptCondominium()
    {
        typeAndEnter(child<QComboBox>(window_, "CmbCondominio"), kOneOffCond);
        ASSERT_EQ(window_->codCondominio(), kOneOffCond);
    }
    QStringList press(int boxes)
    {
        return answering(boxes, [this] { cmd(window_, "Processar")->trigger(); });
    }
    // Counts the rows of the table whose name is appended to the query.
    std::int64_t count(const QString& table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }

    std::int64_t zona_ = 0;
    std::int64_t ana_ = 0;
    std::int64_t rui_ = 0;
    // Nulls itself when the window is destroyed, which TearDown and the Gravar test rely on.
    QPointer<OneOffWindow> window_;
};
LUMIRO_BOTH_ENGINES(OneOffWindowTest);

} // namespace

TEST_P(OneOffWindowTest, AcceptsATypedCondominiumAndLocksIt)
{
    open();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Efectuar processamento pontual"));
    EXPECT_EQ(child<QLineEdit>(window_, "TxDataEmissao")->text(), QStringLiteral("8"));
    EXPECT_EQ(child<QLineEdit>(window_, "TxNDiasVencimento")->text(), QStringLiteral("10"));
    auto* combo = child<QComboBox>(window_, "CmbCondominio");
    typeAndEnter(combo, kOneOffCond);
    // Once accepted, the combo shows code and name, is locked, and passes focus to the issue date.
    EXPECT_EQ(combo->currentText(), QStringLiteral("C001 - Edifício Sol"));
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_TRUE(child<lumiro::ui::MaskedBox>(window_, "mkbData")->hasFocus());
    // Zones, fractions (every row marked) and the exercise's months from July.
    auto* zona = child<QComboBox>(window_, "cmbZona");
    // Two zones are listed, and item 1 is Lojas.
    ASSERT_EQ(zona->count(), 2);
    EXPECT_EQ(zona->itemText(1), QStringLiteral("Lojas"));
    // Codes are shown right-aligned with leading spaces, and every fraction starts marked with X.
    EXPECT_EQ(column(quadro(), 1), (QStringList{"   A", "   B", "   C"}));
    EXPECT_EQ(column(quadro(), 3), (QStringList{"500", "300", "200"}));
    EXPECT_EQ(column(quadro(), 5), (QStringList{"X", "X", "X"}));
    auto* meses = child<lumiro::ui::DataGrid>(window_, "QuadroPeriodico");
    // Row 0 of the month grid is July; row 2, September, shows "S".
    EXPECT_EQ(meses->text(0, 0), QStringLiteral("7"));
    EXPECT_EQ(meses->text(0, 1), QStringLiteral("J"));
    EXPECT_EQ(meses->text(2, 1), QStringLiteral("S"));

    // "Limpar" frees the condominium again.
    cmd(window_, "Limpar")->trigger();
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_EQ(quadro()->rowCount(), 0);
    EXPECT_TRUE(window_->codCondominio().isEmpty());
}

TEST_P(OneOffWindowTest, RefusesAnInactiveCondominiumFromAStaleList)
{
    open();
    // Every condominium is made inactive after the window has loaded its list, so the list offers
    // a condominium that may no longer be used.
    db().exec(QStringLiteral("UPDATE TCondominio SET Estado = '3'"));
    auto* combo = child<QComboBox>(window_, "CmbCondominio");
    // The full list text and the bare code are both refused, leaving the combo empty and unlocked
    // and the grid empty.
    for (const QString& typed : {QStringLiteral("C001 - Edifício Sol"), QStringLiteral("C001")}) {
        const QStringList seen = answering(1, [&] {
            combo->setFocus();
            combo->setEditText(typed);
            QTest::keyClick(combo, Qt::Key_Return);
        });
        EXPECT_EQ(seen, QStringList{texto(txt::EsteCondominioNaoEstaActivo)}) << typed.toStdString();
        EXPECT_TRUE(combo->isEnabled());
        EXPECT_TRUE(combo->currentText().isEmpty());
        EXPECT_EQ(quadro()->rowCount(), 0);
    }
}

TEST_P(OneOffWindowTest, TotalBoxReadsAPointAsTheDecimalComma)
{
    open();
    acceptCondominium();
    auto* valor = child<QLineEdit>(window_, "txtValor");
    // A point as thousands separator next to a decimal comma is refused, and the box is emptied.
    EXPECT_EQ(typeAndLeave(valor, QStringLiteral("1.234,5"), 1), QStringList{QStringLiteral("Valor inválido!")});
    EXPECT_EQ(valor->text(), QString());
    // A lone point is read as the decimal comma: "1234.5" is shown as "1234,5" without any
    // message.
    EXPECT_EQ(typeAndLeave(valor, QStringLiteral("1234.5"), 0), QStringList());
    EXPECT_EQ(valor->text(), QStringLiteral("1234,5"));
    // The total accepted is spread at once by per-mille.
    EXPECT_EQ(column(quadro(), 4), (QStringList{"617,25", "370,35", "246,9"}));
    valor->setFocus();
    valor->clear();
    QTest::keyClick(valor, Qt::Key_Tab);
    // Leaving the box empty sets it to "0".
    EXPECT_EQ(valor->text(), QStringLiteral("0"));
}

TEST_P(OneOffWindowTest, MultiYearOnlyForExtraordinaryCharges)
{
    open();
    auto* tipo = child<QComboBox>(window_, "cmbProcessamento");
    auto* plurianual = child<QCheckBox>(window_, "ChkPlurialAnual");
    // Six processing types are offered. Index 3 (Extraordinário) shows the multi-year box, and
    // index 2 (Seguro) hides it and clears its tick.
    EXPECT_EQ(tipo->count(), 6);
    EXPECT_TRUE(plurianual->isHidden());
    tipo->setCurrentIndex(3);
    EXPECT_EQ(tipo->currentText(), QStringLiteral("Extraordinário"));
    EXPECT_FALSE(plurianual->isHidden());
    plurianual->setChecked(true);
    tipo->setCurrentIndex(2);
    EXPECT_EQ(tipo->currentText(), QStringLiteral("Seguro"));
    EXPECT_TRUE(plurianual->isHidden());
    EXPECT_FALSE(plurianual->isChecked());
}

TEST_P(OneOffWindowTest, SpreadModeNeedsAnIssueDayAndAMonth)
{
    open();
    acceptCondominium();
    // Spread mode hides the single issue date and shows the month grid.
    child<QRadioButton>(window_, "OptPeriodico")->click();
    EXPECT_FALSE(child<lumiro::ui::MaskedBox>(window_, "mkbData")->isVisible());
    EXPECT_TRUE(child<lumiro::ui::DataGrid>(window_, "QuadroPeriodico")->isVisible());
    child<QComboBox>(window_, "cmbProcessamento")->setCurrentIndex(3);
    child<QLineEdit>(window_, "txtDescricao")->setText(QStringLiteral("Pintura"));
    typeAndLeave(child<QLineEdit>(window_, "txtValor"), QStringLiteral("100"), 0);
    auto* dia = child<QLineEdit>(window_, "TxDataEmissao");
    // Letters are not typed into the day.
    typeAndLeave(dia, QStringLiteral("0x"), 0);
    EXPECT_EQ(dia->text(), QStringLiteral("0"));
    EXPECT_EQ(press(1), QStringList{texto(txt::ODiaDeEmissaoNaoPode)});
    // Day 31 passes the day check, and the next refusal is for having no month marked.
    dia->setText(QStringLiteral("31"));
    EXPECT_EQ(press(1), QStringList{texto(txt::PorFavorSeleccioneOMesDe)});

    // September and January of the exercise from July, in one processing each.
    auto* meses = child<lumiro::ui::DataGrid>(window_, "QuadroPeriodico");
    // Counting from July, rows 2 and 6 are September and January; a double click in column 2 marks
    // them.
    for (int row : {2, 6})
        doubleClick(meses, row, 2);
    EXPECT_EQ(meses->text(2, 2), QStringLiteral("X"));
    child<QComboBox>(window_, "CboTipoProcessamento")->setCurrentIndex(1);
    EXPECT_EQ(press(1), QStringList{texto(txt::ProcessamentoPontualProcessadoComSucesso)});
    const auto dates = db().query(QStringLiteral("SELECT Data, Valor FROM TProcessamento ORDER BY CodProcessamento"));
    ASSERT_EQ(dates.size(), 2u);
    // Day 31 is held to the month's last day: 30-09-2024 for September and 31-01-2025 for January.
    EXPECT_EQ(dates[0].date(u"Data"), QDate(2024, 9, 30));
    EXPECT_EQ(dates[1].date(u"Data"), QDate(2025, 1, 31));
    // The total of 100 is split over the two months, 50 each.
    EXPECT_EQ(dates[1].money(u"Valor"), eur("50"));
    // Three fractions in each of two processings make six notices.
    EXPECT_EQ(count(QStringLiteral("TAviso")), 6);
    // Cleared for the next processing.
    EXPECT_TRUE(window_->codCondominio().isEmpty());
    EXPECT_TRUE(child<QRadioButton>(window_, "OptUmaVez")->isChecked());
}

TEST_P(OneOffWindowTest, SingleIssueFromEqualSharesAndMarks)
{
    open();
    acceptCondominium();
    // Processar with the required fields empty is refused, and focus goes back to the issue date.
    EXPECT_EQ(press(1), QStringList{texto(txt::CamposDePreenchimentoObrigatorioNaoEstao)});
    EXPECT_TRUE(child<lumiro::ui::MaskedBox>(window_, "mkbData")->hasFocus());
    typeAndLeave(child<lumiro::ui::MaskedBox>(window_, "mkbData"), QStringLiteral("15082025"), 0);
    // A due date before the 15-08-2025 issue date is refused and the box is emptied back to its
    // mask.
    EXPECT_EQ(typeAndLeave(child<lumiro::ui::MaskedBox>(window_, "MkbDtVenc"), QStringLiteral("14082025"), 1),
              QStringList{texto(txt::DataInvalidaInferiorADataDe_10651)});
    EXPECT_EQ(child<lumiro::ui::MaskedBox>(window_, "MkbDtVenc")->maskedText(), QStringLiteral("__-__-____"));
    typeAndLeave(child<lumiro::ui::MaskedBox>(window_, "MkbDtVenc"), QStringLiteral("25082025"), 0);
    // A new issue date moves a due date typed by the condominium's 8 days.
    typeAndLeave(child<lumiro::ui::MaskedBox>(window_, "mkbData"), QStringLiteral("16082025"), 0);
    // After the issue date moves to 16-08-2025, the due date previously typed as 25-08-2025 shows
    // 24-08-2025.
    EXPECT_EQ(child<lumiro::ui::MaskedBox>(window_, "MkbDtVenc")->maskedText(), QStringLiteral("24-08-2025"));
    child<QComboBox>(window_, "cmbProcessamento")->setCurrentIndex(3);
    child<QLineEdit>(window_, "txtDescricao")->setText(QStringLiteral("Elevador"));
    child<QRadioButton>(window_, "OptEquit")->click();
    typeAndLeave(child<QLineEdit>(window_, "txtValor"), QStringLiteral("100"), 0);
    // Equal shares: 100 / 3 gives 33,33 per fraction.
    EXPECT_EQ(column(quadro(), 4), (QStringList{"33,33", "33,33", "33,33"}));

    // A double click on an amount unmarks the row and spreads again.
    doubleClick(quadro(), 2, 3);
    EXPECT_EQ(quadro()->text(2, 5), QStringLiteral("X")) << "only a double click on an amount";
    doubleClick(quadro(), 2, 4);
    // Unmarking C spreads the 100 over A and B, 50 each, and leaves C's amount blank.
    EXPECT_EQ(column(quadro(), 4), (QStringList{"50", "50", ""}));
    EXPECT_EQ(quadro()->text(2, 5), QString());
    // An amount typed by hand on the unmarked row is billed too.
    quadro()->setFocus();
    quadro()->setCurrentIndex(quadro()->gridModel()->index(2, 4));
    // A point typed into a grid amount shows as a decimal comma: "1.5" becomes "1,5".
    QTest::keyClicks(quadro(), QStringLiteral("1.5"));
    EXPECT_EQ(quadro()->text(2, 4), QStringLiteral("1,5"));

    // The issue date lies outside the exercise (from 01-07-2024).
    QStringList seen = press(1);
    ASSERT_EQ(seen.size(), 1);
    // An issue date in August 2025 is outside the exercise, 01-07-2024 to 30-06-2025, so nothing
    // is written.
    EXPECT_TRUE(seen[0].endsWith(QStringLiteral("Deverá ser entre 01-07-2024 e 30-06-2025")));
    EXPECT_EQ(count(QStringLiteral("TProcessamento")), 0);

    child<lumiro::ui::MaskedBox>(window_, "mkbData")->setMaskedText(QStringLiteral("15-03-2025"));
    // The grid adds up to 101,5: Yes takes it as the total. The notice covers
    // the window while it works and steps aside for each of its questions.
    auto noticeShown = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FrmInforma") && w->isVisible())
                return true;
        return false;
    };
    QStringList usable;
    seen.clear();
    // Both boxes get empty answers. At each box the recorder notes whether the window is enabled
    // and whether the notice is shown; "1 0" means enabled, with no notice.
    test::answerMessageBoxes(&seen, {QString(), QString()}, [&] {
        usable << QStringLiteral("%1 %2").arg(window_->isEnabled()).arg(noticeShown());
    });
    cmd(window_, "Processar")->trigger();
    test::prompter().disarm();
    EXPECT_EQ(usable, (QStringList{"1 0", "1 0"}));
    EXPECT_TRUE(window_->isEnabled());
    EXPECT_FALSE(noticeShown());
    // No override cursor may be left behind once processing ends.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The grid sums to 50 + 50 + 1,5 = 101,5, which is not the typed 100. The first box asks about
    // this, and the answer given makes 101,5 the total for the processing and its notices.
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("A repartição de valores (101,5)")));
    EXPECT_EQ(seen[1], texto(txt::ProcessamentoPontualProcessadoComSucesso));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Valor FROM TProcessamento")).toMoney(), eur("101,5"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM(Valor) FROM TAviso")).toMoney(), eur("101,5"));
    // The total box is emptied for the next processing.
    EXPECT_EQ(child<QLineEdit>(window_, "txtValor")->text(), QString());
}

TEST_P(OneOffWindowTest, ZoneBoxFiltersTheFractions)
{
    open();
    acceptCondominium();
    auto* zona = child<QComboBox>(window_, "cmbZona");
    // An unknown zone is refused, the box is emptied, and all three fractions stay listed.
    EXPECT_EQ(typeAndLeave(zona, QStringLiteral("Garagens"), 1), QStringList{texto(txt::RegistoInexistente)});
    EXPECT_EQ(zona->currentText(), QString());
    EXPECT_EQ(quadro()->rowCount(), 3);
    // The zone matches regardless of case, leaving only C.
    typeAndLeave(zona, QStringLiteral("lojas"), 0);
    EXPECT_EQ(column(quadro(), 1), QStringList{QStringLiteral("   C")});
    zona->setFocus();
    // Erasing the zone shows every fraction again.
    QTest::keyClick(zona, Qt::Key_Backspace);
    EXPECT_EQ(zona->currentText(), QString());
    EXPECT_EQ(quadro()->rowCount(), 3);
}

TEST_P(OneOffWindowTest, ConsultAndChangeOfAStoredProcessing)
{
    // A stored extraordinary processing of 80 with notices for A (30) and B (50) only; C has no
    // notice.
    const std::int64_t cod = db().insert(QStringLiteral("INSERT INTO TProcessamento (CodCondominio, TipoProc, Descricao, Data, "
                                                        "DataVenc, Valor, PluriAnual, Exercicio) VALUES (?, 'E', ?, ?, ?, ?, 0, '2024')"),
                                         {kOneOffCond, QStringLiteral("Telhado"), QDate(2024, 9, 8), QDate(2024, 9, 18), eur("80")},
                                         QStringLiteral("CodProcessamento"));
    for (const auto& [fraccao, payer, valor] : {std::tuple{"A", ana_, "30"}, std::tuple{"B", rui_, "50"}})
        test::addNotice(db(), kOneOffCond,
                        {.dtEmissao = QDate(2024, 9, 8),
                         .numero = 1,
                         .fraccao = fractionCode(QString::fromLatin1(fraccao)),
                         .pagador = payer,
                         .codProc = cod,
                         .tipoProc = QStringLiteral("E"),
                         .dtVencimento = QDate(2024, 9, 18),
                         .valor = eur(valor),
                         .debito = eur(valor)});

    // Consult mode only shows: Processar and Limpar are disabled, the description is locked, the
    // print box is hidden, and the grid lists the two fractions with notices.
    open(OneOffWindow::Mode::Consultar, cod);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Consultar processamento"));
    EXPECT_FALSE(cmd(window_, "Processar")->isEnabled());
    EXPECT_FALSE(cmd(window_, "Limpar")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(window_, "txtDescricao")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(window_, "optImprimir")->isHidden());
    EXPECT_EQ(child<QComboBox>(window_, "CmbCondominio")->currentText(), QStringLiteral("C001 - Edifício Sol"));
    EXPECT_EQ(child<QLineEdit>(window_, "txtValor")->text(), QStringLiteral("80"));
    EXPECT_EQ(child<QComboBox>(window_, "cmbZona")->currentText(), QStringLiteral("Geral"));
    EXPECT_EQ(column(quadro(), 4), (QStringList{"30", "50"}));
    // Deleted before reopening; the QPointer then reads as null.
    delete window_.data();

    // Change mode relabels Processar to Gravar and locks the total and the type. The multi-year
    // box is visible because the stored type is extraordinary.
    open(OneOffWindow::Mode::Alterar, cod);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Alterar processamento"));
    EXPECT_TRUE(cmd(window_, "Processar")->text().trimmed() == QStringLiteral("Gravar"));
    EXPECT_FALSE(child<QLineEdit>(window_, "txtValor")->isEnabled());
    EXPECT_FALSE(child<QComboBox>(window_, "cmbProcessamento")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(window_, "ChkPlurialAnual")->isHidden());
    child<QLineEdit>(window_, "txtDescricao")->setText(QStringLiteral("  Telhado e caleiras "));
    child<QCheckBox>(window_, "ChkPlurialAnual")->setChecked(true);
    // Gravar closes the window; with delete-on-close, settling the event queue destroys it and the
    // QPointer becomes null.
    window_->setAttribute(Qt::WA_DeleteOnClose, true);
    EXPECT_EQ(press(0), QStringList());
    test::settle();
    EXPECT_TRUE(window_.isNull()) << "Gravar closes the window";
    const auto p = db().queryOne(QStringLiteral("SELECT Descricao, PluriAnual, Valor FROM TProcessamento"));
    // The description is stored trimmed, the multi-year flag is saved, and the total is left at
    // 80.
    EXPECT_EQ(p->text(u"Descricao"), QStringLiteral("Telhado e caleiras"));
    EXPECT_TRUE(p->boolean(u"PluriAnual"));
    EXPECT_EQ(p->money(u"Valor"), eur("80"));

    // A processing deleted meanwhile is said to be gone.
    open(OneOffWindow::Mode::Alterar, cod);
    // The processing is removed after the window loaded it, so Gravar reports a missing record.
    db().exec(QStringLiteral("DELETE FROM TProcessamento"));
    EXPECT_EQ(press(1), QStringList{texto(txt::RegistoInexistente)});
}

TEST_P(OneOffWindowTest, OpenedByNameInEachMode)
{
    lumiro::ui::WindowRegistry registry;
    registerWindows(registry);
    const std::int64_t cod = db().insert(QStringLiteral("INSERT INTO TProcessamento (CodCondominio, TipoProc, Descricao, Data) "
                                                        "VALUES (?, 'P', ?, ?)"),
                                         {kOneOffCond, QStringLiteral("Multa"), QDate(2024, 9, 8)},
                                         QStringLiteral("CodProcessamento"));
    // The request carries the mode text and the processing code. "consultar" opens Consultar,
    // "alterar" opens Alterar, and an empty mode opens Novo.
    lumiro::ui::WindowRequest request{&session(), nullptr, QStringLiteral("consultar"),
                                      OneOffOpening{cod}, std::nullopt};
    QPointer<QWidget> w = registry.create(QStringLiteral("frmProcAvisos"), request);
    auto* window = qobject_cast<OneOffWindow*>(w.data());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->mode(), OneOffWindow::Mode::Consultar);
    EXPECT_EQ(child<QLineEdit>(window, "txtDescricao")->text(), QStringLiteral("Multa"));
    // A stored type 'P' is shown as "Penas pecuniárias".
    EXPECT_EQ(child<QComboBox>(window, "cmbProcessamento")->currentText(), QStringLiteral("Penas pecuniárias"));
    delete w.data();
    request.mode = QStringLiteral("alterar");
    w = registry.create(QStringLiteral("frmProcAvisos"), request);
    EXPECT_EQ(qobject_cast<OneOffWindow*>(w.data())->mode(), OneOffWindow::Mode::Alterar);
    delete w.data();
    request.mode.clear();
    w = registry.create(QStringLiteral("frmProcAvisos"), request);
    EXPECT_EQ(qobject_cast<OneOffWindow*>(w.data())->mode(), OneOffWindow::Mode::Novo);
    delete w.data();
}

TEST_P(OneOffWindowTest, PrintsTheNoticesOfTheProcessingJustWritten)
{
    // The budget dates are moved to calendar 2024, which contains the issue date 10-10-2024 set
    // below.
    db().exec(QStringLiteral("UPDATE TOrcamento SET DtInicio = ?, DtFim = ?"), {QDate(2024, 1, 1), QDate(2024, 12, 31)});
    // Printing needs the notice reports registered.
    processing::registerReports(reports());
    open();
    acceptCondominium();
    child<lumiro::ui::MaskedBox>(window_, "mkbData")->setMaskedText(QStringLiteral("10-10-2024"));
    child<lumiro::ui::MaskedBox>(window_, "MkbDtVenc")->setMaskedText(QStringLiteral("20-10-2024"));
    child<QComboBox>(window_, "cmbProcessamento")->setCurrentIndex(3);
    child<QLineEdit>(window_, "txtDescricao")->setText(QStringLiteral("Fachada"));
    // A total of 1000 spread by weight gives 500, 300 and 200 to A, B and C.
    typeAndLeave(child<QLineEdit>(window_, "txtValor"), QStringLiteral("1000"), 0);
    child<QCheckBox>(window_, "optImprimir")->setChecked(true);
    EXPECT_FALSE(child<QPlainTextEdit>(window_, "txtMensagem")->isHidden());
    child<QPlainTextEdit>(window_, "txtMensagem")->setPlainText(QStringLiteral("Pagar até dia 20"));
    EXPECT_EQ(press(1), QStringList{texto(txt::ProcessamentoPontualProcessadoComSucesso)});
    const auto& copies = test::presenter().printed();
    // One copy per fraction, because seed set one copy per notice.
    ASSERT_EQ(copies.size(), 3u);
    for (const auto& copy : copies) {
        EXPECT_EQ(copy.values.findList(QStringLiteral("avisos"))->front().text(QStringLiteral("descricao")),
                  QStringLiteral("Fachada"));
        EXPECT_EQ(copy.values.text(QStringLiteral("mensagem")), QStringLiteral("Pagar até dia 20"));
    }
    // The first copy is A's notice at 500,00 and the last is C's at 200,00.
    EXPECT_EQ(copies[0].values.text(QStringLiteral("total")), QStringLiteral("500,00"));
    EXPECT_TRUE(copies[0].text.contains(QStringLiteral("500,00")));
    EXPECT_EQ(copies[2].values.text(QStringLiteral("total")), QStringLiteral("200,00"));
}

TEST_P(OneOffWindowTest, ChangedFromTheProcessingList)
{
    db().insert(QStringLiteral("INSERT INTO TProcessamento (CodCondominio, TipoProc, Descricao, Data, Valor, Exercicio) "
                               "VALUES (?, 'E', ?, ?, ?, '2024')"),
                {kOneOffCond, QStringLiteral("Portão"), QDate(2024, 9, 8), eur("80")}, QStringLiteral("CodProcessamento"));
    lumiro::ui::WindowRegistry registry;
    registerWindows(registry);
    // Every right in the row is granted, so consulting and changing are both allowed.
    ProcessingListWindow list(session(), &registry, rights::RightsRow{true, true, true, true});
    list.show();
    list.procurar();
    ASSERT_EQ(list.grid()->rowCount(), 1);
    list.grid()->selectRow(0);

    // The list opens the one-off window for row 0 in consult mode and keeps a pointer to it.
    list.consultar(0);
    auto* consult = qobject_cast<OneOffWindow*>(list.oneOffWindow());
    ASSERT_TRUE(consult);
    EXPECT_EQ(consult->mode(), OneOffWindow::Mode::Consultar);
    EXPECT_EQ(child<QLineEdit>(consult, "txtDescricao")->text(), QStringLiteral("Portão"));
    consult->close();
    // Processing deferred deletes destroys the closed window, after which the list no longer holds
    // it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(list.oneOffWindow());

    list.alterar();
    auto* change = qobject_cast<OneOffWindow*>(list.oneOffWindow());
    ASSERT_TRUE(change);
    EXPECT_EQ(change->mode(), OneOffWindow::Mode::Alterar);
    child<QLineEdit>(change, "txtDescricao")->setText(QStringLiteral("Portão da garagem"));
    // Gravar raises no message box and closes the window.
    answering(0, [change] { cmd(change, "Processar")->trigger(); });
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(list.oneOffWindow());
    // The list searched again when the window went.
    EXPECT_EQ(list.grid()->text(0, ListaDescricao), QStringLiteral("Portão da garagem"));
}
