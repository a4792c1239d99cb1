// The expense record's split over zones as a user drives it: the options,
// the budget and billing bases with the heading's figures, the grid's double
// click, menu and typed shares, the check before a save with its three
// answers, and the income-tax box of revenue headings.
#include "expenses/ui/ExpenseRecordWindow.h"
#include "expenses/ui/ExpenseWindows.h"
#include "expenses/ui/ZonePanel.h"

#include "../ExpenseFixtures.h"

#include "core/TextIds.h"
#include "core/db/RowWrite.h"
#include "core/ui/DataGrid.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/WindowRegistry.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumiro;
using lumiro::test::child;
using namespace lumiro::expenses;
using lumiro::expenses::ui::Despesa;
using lumiro::expenses::ui::ExpenseRecordWindow;

namespace {

// Parses decimal text into Money and dereferences the result, so the text must parse.
Money eur(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// Fixture: condominium C5 for 2024 with zones A, B and C (per-mille 500, 250, 250; fractions 4, 2,
// 1), headings Água and Seguro with only Seguro flagged for IRS, a budget for Água on A and B, and
// processings of types O, E and S, where only E has billed notices.
class ZonePanelTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::noConfirmations(db());
        test::addCondominium(db(), {.codigo = QStringLiteral("C5"), .nome = QStringLiteral("Sol"), .exercicio = 2024});
        zonaA_ = zona("A", "500", 4);
        zonaB_ = zona("B", "250", 2);
        zonaC_ = zona("C", "250", 1);
        fornecedor_ = test::addThirdParty(db(), QStringLiteral("Águas do Vale"));
        agua_ = test::addHeading(db(), QStringLiteral("Água"));
        seguro_ = test::addHeading(db(), QStringLiteral("Seguro"));
        db().exec(QStringLiteral("UPDATE TRubrica SET IRS = ? WHERE CodRubrica = ?"), {true, seguro_});
        const std::int64_t orcamento = test::addBudget(db(), QStringLiteral("C5"), {.periodo = QStringLiteral("2024")});
        // Água is budgeted 500 on A and 250 on B, 750 in all, which the budget label shows; C has
        // no budget line.
        for (const auto& [zona, valor] : {std::pair{zonaA_, "500"}, std::pair{zonaB_, "250"}})
            db::insertRow(db(), QStringLiteral("TOrcRubrica"),
                          {{QStringLiteral("CodOrcamento"), orcamento}, {QStringLiteral("CodZona"), zona},
                           {QStringLiteral("CodRubrica"), agua_}, {QStringLiteral("Valor"), eur(valor)},
                           {QStringLiteral("Obs"), QStringLiteral("Contrato")}});
        processamento("Orçamento 2024", "O");
        // Only this processing bills: A gets 100 + 20 = 120 and B gets 40, a 3:1 ratio that splits
        // 20 into 15 and 5; C is billed nothing.
        const std::int64_t obras = processamento("Obras d'Água", "E");
        // Seguro 2024 bills nothing, so the billing basis has nothing to split by.
        processamento("Seguro 2024", "S");
        for (const auto& [zona, valor] : {std::pair{zonaA_, "100"}, std::pair{zonaA_, "20"}, std::pair{zonaB_, "40"}})
            test::addNotice(db(), QStringLiteral("C5"), {.zona = zona, .codProc = obras, .valor = eur(valor)});
        // Spent on the heading in the exercise: 300,00 less a revenue of 50,00.
        test::ExpenseRow{QStringLiteral("C5"), false, 1, fornecedor_, agua_, QDate(2024, 2, 1), eur("300")}.insert(db());
        // The revenue flag is true, so this is taken off the spent figure: 300 − 50 = 250.
        test::ExpenseRow{QStringLiteral("C5"), true, 1, fornecedor_, agua_, QDate(2024, 3, 1), eur("50")}.insert(db());
    }
    void TearDown() override { test::prompter().reset(); }

    // Adds a zone to C5 with the given per-mille and number of fractions, and returns its code.
    std::int64_t zona(const char* nome, const char* permilagem, int fraccoes)
    {
        return test::addZone(db(), QStringLiteral("C5"),
                             {.nome = QString::fromUtf8(nome), .permilagem = eur(permilagem), .nFraccoes = fraccoes});
    }
    // Inserts a processing of C5 for exercise 2024 with the given type letter, and returns its
    // code.
    std::int64_t processamento(const char* descricao, const char* tipo)
    {
        return test::RowBuilder(QStringLiteral("TProcessamento"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C5"))
            .set(QStringLiteral("Exercicio"), QStringLiteral("2024"))
            .set(QStringLiteral("TipoProc"), QString::fromLatin1(tipo))
            .set(QStringLiteral("Descricao"), QString::fromUtf8(descricao))
            .insert(db(), QStringLiteral("CodProcessamento"));
    }

    // Opens a record window in insert mode for C5 and the supplier, as a revenue when receita is
    // true.
    std::unique_ptr<ExpenseRecordWindow> open(bool receita)
    {
        auto w = std::make_unique<ExpenseRecordWindow>(session(), &registry_, QStringLiteral("inserir"),
                                                       Despesa{receita, 0, QStringLiteral("C5"), QStringLiteral("Águas do Vale")});
        test::activate(w.get());
        return w;
    }
    // Types `text` into a box and leaves it, as a user does; the messages
    // shown on the way.
    QStringList type(QWidget* w, const char* box, const QString& text)
    {
        QStringList seen;
        // The answers are armed before the focus moves, because leaving the box is what runs its
        // checks.
        test::answerMessageBoxes(&seen, {QString(), QString()});
        QWidget* b = child<QWidget>(w, box);
        b->setFocus();
        // A combo gets the text in its edit field, so the window still has to match it to an item;
        // any other box is taken to be a QLineEdit.
        if (auto* combo = qobject_cast<QComboBox*>(b))
            combo->setEditText(text);
        else
            static_cast<QLineEdit*>(b)->setText(text);
        // Moving the focus to the description box is the leave that starts the box's handling.
        child<QWidget>(w, "txtDescricao")->setFocus();
        test::settle();
        // Answers still armed are dropped so a later prompt cannot take them.
        test::prompter().disarm();
        return seen;
    }
    // One entry per zone row: the mark in column 4 and the share in column 5, joined by a space;
    // an unmarked zone with no share reads as a single space.
    static QStringList partes(QWidget* w)
    {
        auto* grid = child<lumiro::ui::DataGrid>(w, "Quadro");
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->text(r, 4) + QLatin1Char(' ') + grid->text(r, 5);
        return out;
    }
    static void click(QWidget* w, const char* option)
    {
        // click runs the button's own handling, so the window reacts as it would to a user.
        child<QAbstractButton>(w, option)->click();
    }

    std::int64_t zonaA_ = 0, zonaB_ = 0, zonaC_ = 0, fornecedor_ = 0, agua_ = 0, seguro_ = 0;
    lumiro::ui::WindowRegistry registry_;
};
LUMIRO_BOTH_ENGINES(ZonePanelTest);

} // namespace

TEST_P(ZonePanelTest, AnExpenseSplitByItsBudgetThenByPerMilleAndCheckedBeforeTheSave)
{
    auto w = open(false);
    // The budgeted-headings filter is hidden until a budget processing is chosen.
    EXPECT_FALSE(child<QCheckBox>(w.get(), "chkOrcamentadas")->isVisibleTo(w.get()));
    // A budget processing shows the heading's budget and offers only the
    // budgeted headings.
    EXPECT_TRUE(type(w.get(), "cmbProcessamento", QStringLiteral("Orçamento 2024")).isEmpty());
    auto* orcamentadas = child<QCheckBox>(w.get(), "chkOrcamentadas");
    EXPECT_TRUE(orcamentadas->isVisibleTo(w.get()));
    EXPECT_TRUE(orcamentadas->isChecked());
    // Only Água has budget lines, so the filtered list holds one heading.
    EXPECT_EQ(child<QComboBox>(w.get(), "cmbRubrica")->count(), 1);
    EXPECT_TRUE(type(w.get(), "cmbRubrica", QStringLiteral("Água")).isEmpty());
    // Budgeted 500 + 250 = 750; spent 300 − 50 = 250.
    EXPECT_EQ(child<QLabel>(w.get(), "LbOrcamentado")->text(), QStringLiteral("750,00"));
    EXPECT_EQ(child<QLabel>(w.get(), "LbDispendido")->text(), QStringLiteral("250,00"));
    auto* notas = child<QPushButton>(w.get(), "BtnDescricao");
    EXPECT_TRUE(notas->isVisibleTo(w.get()));
    QString shown;
    // Captures the next message box's text; the button shows the budget line's note.
    test::answerNextMessageBox(&shown);
    notas->click();
    EXPECT_EQ(shown, QStringLiteral("Contrato"));

    // By the budget: only the two budgeted zones, in proportion to it.
    EXPECT_TRUE(child<QRadioButton>(w.get(), "OptPropOrcFact")->isChecked());
    EXPECT_TRUE(type(w.get(), "mkbValor", QStringLiteral("90")).isEmpty());
    // 90 split by the budget ratio 500:250 gives 60 and 30; C has no budget and stays unmarked.
    EXPECT_EQ(partes(w.get()), (QStringList{"X 60,00", "X 30,00", " "}));
    EXPECT_TRUE(w->verificaReparticao());

    // Every heading again: no budget to split by, every zone by per-mille.
    orcamentadas->click();
    // The budget option is disabled and per-mille is chosen in its place: 90 over 500, 250, 250.
    EXPECT_FALSE(child<QRadioButton>(w.get(), "OptPropOrcFact")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(w.get(), "OptPropor")->isChecked());
    EXPECT_EQ(partes(w.get()), (QStringList{"X 45,00", "X 22,50", "X 22,50"}));
    EXPECT_EQ(child<QComboBox>(w.get(), "cmbRubrica")->count(), 2);
    EXPECT_EQ(child<QLabel>(w.get(), "LbOrcamentado")->text(), QStringLiteral("0,00"));

    // Cents do not add up: the check asks how to settle them.
    EXPECT_TRUE(type(w.get(), "mkbValor", QStringLiteral("0,10")).isEmpty());
    // 0,10 by per-mille gives 0,05, 0,025 and 0,025, each rounded to the cent, so the shares total
    // 0,11.
    EXPECT_EQ(partes(w.get()), (QStringList{"X 0,05", "X 0,03", "X 0,03"}));
    QStringList seen;
    bool disabled = false;
    // The callback runs while the message is up and records that the window is disabled at that
    // moment; ActZonas is the answer chosen.
    test::answerMessageBoxes(&seen, {texto(txt::ActZonas)}, [&] { disabled = !w->isEnabled(); });
    EXPECT_TRUE(w->verificaReparticao());
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(w->isEnabled());
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("(0,11)"))) << seen[0].toStdString();
    // With ActZonas the extra cent comes off the first zone: 0,04 + 0,03 + 0,03 = 0,10.
    EXPECT_EQ(partes(w.get()), (QStringList{"X 0,04", "X 0,03", "X 0,03"}));

    // Choosing per-mille again recomputes the shares, which brings back the 0,11 total.
    click(w.get(), "OptPropor");
    test::answerMessageBoxes(nullptr, {texto(txt::ActTotal)});
    EXPECT_TRUE(w->verificaReparticao());
    // Answering ActTotal raises the value to the shares' total instead.
    EXPECT_EQ(child<QLineEdit>(w.get(), "mkbValor")->text(), QStringLiteral("0,11"));

    EXPECT_TRUE(type(w.get(), "mkbValor", QStringLiteral("0,10")).isEmpty());
    seen.clear();
    // Cancelar answers the question, and an empty answer takes the message that follows.
    test::answerMessageBoxes(&seen, {texto(txt::Cancelar), QString()});
    EXPECT_FALSE(w->verificaReparticao());
    // Refusing makes the check return false, reports the document as not posted and keeps the
    // value.
    EXPECT_EQ(seen.value(1), texto(txt::DocumentoNaoLancado));
    EXPECT_EQ(child<QLineEdit>(w.get(), "mkbValor")->text(), QStringLiteral("0,10"));
}

TEST_P(ZonePanelTest, AnotherProcessingSplitsByWhatItBilled)
{
    auto w = open(false);
    // Typed in lower case, the name is still matched, and the combo shows the stored spelling.
    EXPECT_TRUE(type(w.get(), "cmbProcessamento", QStringLiteral("obras d'água")).isEmpty());
    EXPECT_EQ(child<QComboBox>(w.get(), "cmbProcessamento")->currentText(), QStringLiteral("Obras d'Água"));
    EXPECT_FALSE(child<QCheckBox>(w.get(), "chkOrcamentadas")->isVisibleTo(w.get()));
    // For a processing that is not a budget, the first option is relabelled to the billing basis.
    EXPECT_EQ(child<QRadioButton>(w.get(), "OptPropOrcFact")->text(), texto(txt::ProporcAFacturacao));
    EXPECT_TRUE(type(w.get(), "cmbRubrica", QStringLiteral("Água")).isEmpty());
    EXPECT_TRUE(type(w.get(), "mkbValor", QStringLiteral("20")).isEmpty());
    // 20 over the billed 120 and 40 gives 15 and 5; C, billed nothing, stays unmarked.
    EXPECT_EQ(partes(w.get()), (QStringList{"X 15,00", "X 5,00", " "}));

    // A processing that billed nothing: per-mille over every zone.
    EXPECT_TRUE(type(w.get(), "cmbProcessamento", QStringLiteral("Seguro 2024")).isEmpty());
    // With nothing billed the billing option is disabled and per-mille takes over: 20 over 500,
    // 250, 250.
    EXPECT_FALSE(child<QRadioButton>(w.get(), "OptPropOrcFact")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(w.get(), "OptPropor")->isChecked());
    EXPECT_EQ(partes(w.get()), (QStringList{"X 10,00", "X 5,00", "X 5,00"}));
}

TEST_P(ZonePanelTest, ZonesAreChosenOnTheGridAndSharesTypedByHand)
{
    auto w = open(false);
    type(w.get(), "cmbProcessamento", QStringLiteral("Seguro 2024"));
    type(w.get(), "cmbRubrica", QStringLiteral("Água"));
    click(w.get(), "OptPropor");
    type(w.get(), "mkbValor", QStringLiteral("20"));
    auto* grid = child<lumiro::ui::DataGrid>(w.get(), "Quadro");
    // A zone dropped: the others share the value again.
    emit grid->doubleClicked(grid->model()->index(2, 4));
    EXPECT_EQ(partes(w.get()), (QStringList{"X 13,33", "X 6,67", " 0,00"}));
    emit grid->doubleClicked(grid->model()->index(2, 4));
    EXPECT_EQ(partes(w.get()), (QStringList{"X 10,00", "X 5,00", "X 5,00"}));
    // By fractions: 4, 2 and 1.
    click(w.get(), "OptEquit");
    // 20 × 4/7 = 11,43, 20 × 2/7 = 5,71, 20 × 1/7 = 2,86, which total 20,00.
    EXPECT_EQ(partes(w.get()), (QStringList{"X 11,43", "X 5,71", "X 2,86"}));

    // The grid's menu marks or clears every zone, the shares kept.
    w->zonas()->limparTudo()->trigger();
    EXPECT_EQ(partes(w.get()), (QStringList{" 11,43", " 5,71", " 2,86"}));
    w->zonas()->seleccionarTudo()->trigger();
    EXPECT_EQ(partes(w.get()), (QStringList{"X 11,43", "X 5,71", "X 2,86"}));

    // "Manual": typed shares, a minus only at the start; Enter to the next row.
    click(w.get(), "OptMan");
    // Switching to manual keeps the shares computed last.
    EXPECT_EQ(partes(w.get()), (QStringList{"X 11,43", "X 5,71", "X 2,86"}));
    emit grid->doubleClicked(grid->model()->index(1, 4));
    emit grid->doubleClicked(grid->model()->index(1, 4));
    // In manual mode, unmarking a zone zeroes its share, and marking it again does not restore it.
    EXPECT_EQ(grid->text(1, 5), QStringLiteral("0,00"));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 5));
    // Four backspaces erase the four characters of 0,00.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(grid, Qt::Key_Backspace);
    QTest::keyClicks(grid, QStringLiteral("-3.7-"));
    // The second minus is ignored because it is not at the start, and "." is taken as ",".
    EXPECT_EQ(grid->text(1, 5), QStringLiteral("-3,7"));
    QTest::keyClick(grid, Qt::Key_Return);
    // Enter moves the cursor to the next row.
    EXPECT_EQ(grid->currentIndex().row(), 2);
    // Leaving the value box keeps the typed shares.
    type(w.get(), "mkbValor", QStringLiteral("30"));
    // A new value does not recompute shares typed by hand.
    EXPECT_EQ(grid->text(1, 5), QStringLiteral("-3,7"));
}

TEST_P(ZonePanelTest, ARevenueHeadingSubjectToIncomeTaxTicksItsBox)
{
    auto r = open(true);
    type(r.get(), "cmbProcessamento", QStringLiteral("Seguro 2024"));
    auto* irs = child<QCheckBox>(r.get(), "ChkIRS");
    type(r.get(), "cmbRubrica", QStringLiteral("Seguro"));
    // A revenue record on a heading flagged for IRS shows the box ticked.
    EXPECT_TRUE(irs->isVisibleTo(r.get()));
    EXPECT_TRUE(irs->isChecked());
    type(r.get(), "cmbRubrica", QStringLiteral("Água"));
    // Água is not flagged, so the box is hidden again.
    EXPECT_FALSE(irs->isVisibleTo(r.get()));

    auto d = open(false);
    type(d.get(), "cmbProcessamento", QStringLiteral("Seguro 2024"));
    type(d.get(), "cmbRubrica", QStringLiteral("Seguro"));
    // In an expense record the box stays hidden even for the flagged heading.
    EXPECT_FALSE(child<QCheckBox>(d.get(), "ChkIRS")->isVisibleTo(d.get()));
}

TEST_P(ZonePanelTest, ClearingEmptiesTheDocumentForTheNext)
{
    auto w = open(false);
    type(w.get(), "cmbProcessamento", QStringLiteral("Seguro 2024"));
    type(w.get(), "cmbRubrica", QStringLiteral("Água"));
    type(w.get(), "mkbValor", QStringLiteral("20"));
    type(w.get(), "txtDescricao", QStringLiteral("Contador"));
    // Seguro 2024 billed nothing, so the first option is disabled before the clearing.
    ASSERT_FALSE(child<QRadioButton>(w.get(), "OptPropOrcFact")->isEnabled());
    w->limpa();
    // Each box's name is streamed into the failure output.
    for (const char* box : {"cmbCondominio", "cmbFornecedor", "cmbProcessamento", "cmbRubrica"})
        EXPECT_EQ(child<QComboBox>(w.get(), box)->currentText(), QString()) << box;
    for (const char* box : {"txtDescricao", "mkbValor", "txtNCheque"})
        EXPECT_EQ(child<QLineEdit>(w.get(), box)->text(), QString()) << box;
    auto* primeira = child<QRadioButton>(w.get(), "OptPropOrcFact");
    // isEnabledTo judges the option relative to the frame, so the frame's own state does not
    // count.
    EXPECT_TRUE(primeira->isEnabledTo(child<QGroupBox>(w.get(), "FrameReparticao")));
    EXPECT_TRUE(primeira->isChecked());
    // Its label goes back to the budget basis.
    EXPECT_EQ(primeira->text(), texto(txt::ProporcOrcamento));
    // Every zone is unmarked and has no share.
    EXPECT_EQ(partes(w.get()), (QStringList{" ", " ", " "}));
    EXPECT_FALSE(child<QGroupBox>(w.get(), "FrameDocForn")->isEnabled());
}
