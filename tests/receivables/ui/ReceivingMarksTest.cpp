// The receiving window's lists driven offscreen: marking notices and
// credits, the totals and the amount paid, the irregularities window and
// "Ver avisos", and the penalty question with the penalty table.
#include "ReceivingWindowFixture.h"

#include "processing/ui/PenaltyTableWindow.h"
#include "receivables/ui/IrregularitiesWindow.h"

#include <QPlainTextEdit>
#include <QTest>

using namespace lumiro;
using lumiro::receivables::ui::ReceivingGrids;
using lumiro::receivables::ui::ReceivingWindow;
using lumiro::test::eur;
using lumiro::test::typeAndEnter;

namespace {

class ReceivingMarksTest : public test::receiving::ReceivingWindowTest {
protected:
    // Rita's notices on A/1, oldest due first: 40,00, 12,50 and one owing
    // -10,00 (a charge given back); her credit in A.
    void ritasNotices(const char* credito)
    {
        notice(QStringLiteral("A"), QStringLiteral("   1"), rita, "40,00", QDate(2024, 1, 5));
        notice(QStringLiteral("A"), QStringLiteral("   1"), rita, "12,50", QDate(2024, 2, 5));
        notice(QStringLiteral("A"), QStringLiteral("   1"), rita, "-10,00", QDate(2024, 3, 5));
        credit(QStringLiteral("A"), rita, credito);
    }
    std::int64_t credit(const QString& cond, std::int64_t pagador, const char* valor)
    {
        return test::RowBuilder(QStringLiteral("TCredito"))
            .set(QStringLiteral("CodCondominio"), cond)
            .set(QStringLiteral("CodPagador"), pagador)
            .set(QStringLiteral("Valor"), eur(valor))
            .set(QStringLiteral("Credito"), eur(valor))
            .insert(db(), QStringLiteral("CodCredito"));
    }
    // Per fraction, A/1 with Rita chosen.
    ReceivingWindow* ritaOnA1()
    {
        ReceivingWindow* w = open("RecebimentosFraccao");
        if (!w)
            return nullptr;
        chooseFraction(w, QStringLiteral("A"), QStringLiteral("1"));
        pick(box(w, "cmbEntidade"), 0);
        return w;
    }
    static void goTo(lumiro::ui::DataGrid* grid, int row, int column)
    {
        QApplication::setActiveWindow(grid->window());
        grid->setFocus();
        grid->setCurrentIndex(grid->gridModel()->index(row, column));
    }
    static void doubleClick(lumiro::ui::DataGrid* grid, int row)
    {
        const QRect cell = grid->visualRect(grid->gridModel()->index(row, 1));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    static void setSwitch(db::Database& db, const char* column, bool on)
    {
        SetupRow::write(db, {{QString::fromLatin1(column), on}});
    }
};

// The warnings `act` shows, each answered.
QStringList warnings(const std::function<void()>& act)
{
    QStringList seen;
    test::answerMessageBoxes(&seen, QStringList(4, QString()));
    act();
    test::prompter().disarm();
    return seen;
}

} // namespace

TEST_P(ReceivingMarksTest, AmountsAreTypedAndReadWhenTheirCellIsLeft)
{
    ritasNotices("18,00");
    ReceivingWindow* w = ritaOnA1();
    ASSERT_TRUE(w);
    lumiro::ui::DataGrid* avisos = w->grids()->avisos();
    lumiro::ui::DataGrid* creditos = w->grids()->creditos();
    ASSERT_EQ(avisos->rowCount(), 3);
    ASSERT_EQ(creditos->rowCount(), 1);
    const int liquidar = ReceivingGrids::AvisoLiquidar;
    const int usar = ReceivingGrids::CreditoUsar;

    // "." types the comma; an 11th character is ignored.
    goTo(avisos, 0, liquidar);
    QTest::keyClicks(avisos, QStringLiteral("7.25"));
    EXPECT_EQ(avisos->text(0, liquidar), QStringLiteral("7,25"));
    avisos->gridModel()->setText(0, liquidar, QString());
    QTest::keyClicks(avisos, QStringLiteral("12345678901"));
    EXPECT_EQ(avisos->text(0, liquidar), QStringLiteral("1234567890"));
    QTest::keyClick(avisos, Qt::Key_Backspace);
    EXPECT_EQ(avisos->text(0, liquidar), QStringLiteral("123456789"));
    avisos->gridModel()->setText(0, liquidar, QString());

    // Above the debit: refused and emptied when the cell is left, unless
    // negative receipts are allowed.
    QTest::keyClicks(avisos, QStringLiteral("45,00"));
    EXPECT_EQ(warnings([&] { QTest::keyClick(avisos, Qt::Key_Return); }),
              QStringList{QStringLiteral("Valor inválido: excede o valor do aviso a pagar!")});
    EXPECT_TRUE(avisos->text(0, liquidar).isEmpty());
    EXPECT_EQ(avisos->currentIndex().row(), 1);
    setSwitch(db(), "PermiteRecibosNegativos", true);
    goTo(avisos, 0, liquidar);
    QTest::keyClicks(avisos, QStringLiteral("45,00"));
    EXPECT_TRUE(warnings([&] { QTest::keyClick(avisos, Qt::Key_Return); }).isEmpty());
    EXPECT_EQ(w->grids()->marcasAvisos()[0], eur("45"));
    avisos->gridModel()->setText(0, liquidar, QString());
    setSwitch(db(), "PermiteRecibosNegativos", false);

    // A lone comma is no amount.
    goTo(avisos, 1, liquidar);
    QTest::keyClicks(avisos, QStringLiteral(","));
    EXPECT_EQ(warnings([&] { QTest::keyClick(avisos, Qt::Key_Return); }), QStringList{QStringLiteral("Valor inválido!")});
    EXPECT_TRUE(avisos->text(1, liquidar).isEmpty());

    // On a notice owing -10,00 an amount typed counts with its sign (Enter
    // on the last row reads the cell).
    goTo(avisos, 2, liquidar);
    QTest::keyClicks(avisos, QStringLiteral("5"));
    EXPECT_TRUE(warnings([&] { QTest::keyClick(avisos, Qt::Key_Return); }).isEmpty());
    EXPECT_EQ(w->grids()->marcasAvisos()[2], eur("-5"));
    EXPECT_EQ(line(w, "txtValorPagar")->text(), QStringLiteral("-5,00"));

    // A credit's cell has no length of its own; more than the credit is
    // refused.
    goTo(creditos, 0, usar);
    QTest::keyClicks(creditos, QStringLiteral("123456789012"));
    EXPECT_EQ(creditos->text(0, usar), QStringLiteral("123456789012"));
    creditos->gridModel()->setText(0, usar, QString());
    QTest::keyClicks(creditos, QStringLiteral("20"));
    EXPECT_EQ(warnings([&] { QTest::keyClick(creditos, Qt::Key_Return); }),
              QStringList{QStringLiteral("Valor errado: valor a creditar superior ao valor do crédito!")});
    EXPECT_TRUE(creditos->text(0, usar).isEmpty());
}

TEST_P(ReceivingMarksTest, TotalsFollowTheMarksAndProposeTheAmountPaid)
{
    ritasNotices("10,00");
    ReceivingWindow* w = ritaOnA1();
    ASSERT_TRUE(w);
    lumiro::ui::DataGrid* avisos = w->grids()->avisos();
    EXPECT_EQ(line(w, "txtValorAtraso")->text(), QStringLiteral("42,50"));
    EXPECT_EQ(line(w, "txtCredito")->text(), QStringLiteral("10,00"));
    // Nothing marked yet: totals of nothing, with their cents.
    EXPECT_EQ(line(w, "txtValorPagar")->text(), QStringLiteral("0,00"));
    EXPECT_EQ(line(w, "txtTotal")->text(), QStringLiteral("0,00"));

    // A double click marks the whole open amount; a second one clears it.
    doubleClick(avisos, 0);
    doubleClick(avisos, 1);
    doubleClick(w->grids()->creditos(), 0);
    EXPECT_EQ(avisos->text(0, ReceivingGrids::AvisoLiquidar), QStringLiteral("40,00"));
    EXPECT_EQ(line(w, "txtValorPagar")->text(), QStringLiteral("52,50"));
    EXPECT_EQ(line(w, "txtvalorCreditar")->text(), QStringLiteral("10,00"));
    EXPECT_EQ(line(w, "txtTotal")->text(), QStringLiteral("42,50"));
    EXPECT_EQ(line(w, "mkbValorPagar")->text(), QStringLiteral("42,50"));

    // An amount typed is replaced by the total at the next mark.
    typeAndEnter(line(w, "mkbValorPagar"), QStringLiteral("60"));
    EXPECT_EQ(line(w, "mkbValorPagar")->text(), QStringLiteral("60"));
    doubleClick(avisos, 1);
    EXPECT_TRUE(avisos->text(1, ReceivingGrids::AvisoLiquidar).isEmpty());
    EXPECT_EQ(line(w, "txtTotal")->text(), QStringLiteral("30,00"));
    EXPECT_EQ(line(w, "mkbValorPagar")->text(), QStringLiteral("30,00"));
    // An amount paid that is no amount.
    EXPECT_EQ(test::answering(1, [&] { typeAndEnter(line(w, "mkbValorPagar"), QStringLiteral("1,2,3")); }),
              QStringList{QStringLiteral("Valor inválido!")});
    EXPECT_TRUE(line(w, "mkbValorPagar")->text().isEmpty());
}

// "Total a liquidar" and the grids' totals are the marks' sums, shown and
// never typed: a click on one leaves the focus in the box that had it, so
// that what is typed next goes there. The amount paid takes what is typed
// and keeps it when it is left (a surplus becomes the credit note).
TEST_P(ReceivingMarksTest, TheTotalsAreShownOnlyAndTheAmountPaidTakesWhatIsTyped)
{
    ritasNotices("10,00");
    ReceivingWindow* w = ritaOnA1();
    ASSERT_TRUE(w);
    doubleClick(w->grids()->avisos(), 0);
    QLineEdit* pago = line(w, "mkbValorPagar");
    EXPECT_EQ(pago->text(), QStringLiteral("40,00"));
    ASSERT_TRUE(test::activate(w));
    pago->setFocus();
    pago->selectAll();
    for (const char* name : {"txtValorAtraso", "txtValorPagar", "txtCredito", "txtvalorCreditar", "txtTotal"}) {
        QTest::mouseClick(line(w, name), Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), pago) << name;
    }
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("77"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(line(w, "txtTotal")->text(), QStringLiteral("40,00"));
    EXPECT_EQ(pago->text(), QStringLiteral("77"));
}

TEST_P(ReceivingMarksTest, PerPayerWithoutACondominiumNoSurplusCanBePaid)
{
    test::addCondominium(db(), QStringLiteral("G"), QStringLiteral("Golfinhos"));
    fraction(QStringLiteral("G"), QStringLiteral("   9"), QStringLiteral("Loja"), rita);
    notice(QStringLiteral("A"), QStringLiteral("   1"), rita, "40,00", QDate(2024, 3, 1));
    notice(QStringLiteral("G"), QStringLiteral("   9"), rita, "12,50", QDate(2024, 1, 1));
    credit(QStringLiteral("A"), rita, "10,00");
    ReceivingWindow* w = open("RecebimentoCondomino");
    ASSERT_TRUE(w);
    typeAndEnter(box(w, "cmbOpcao1"), QStringLiteral("Rita Faria-Lopes"));
    test::settle();
    // Both condominiums by due date, no credit until one is chosen.
    lumiro::ui::DataGrid* avisos = w->grids()->avisos();
    ASSERT_EQ(avisos->rowCount(), 2);
    EXPECT_EQ(avisos->text(0, ReceivingGrids::AvisoCondominio), QStringLiteral("G"));
    EXPECT_EQ(w->grids()->creditos()->rowCount(), 0);
    doubleClick(avisos, 0);
    doubleClick(avisos, 1);
    EXPECT_EQ(line(w, "mkbValorPagar")->text(), QStringLiteral("52,50"));
    EXPECT_EQ(test::answering(1, [&] { typeAndEnter(line(w, "mkbValorPagar"), QStringLiteral("60")); }),
              QStringList{QStringLiteral("Não pode criar créditos sem seleccionar um condomínio!")});
    EXPECT_EQ(line(w, "mkbValorPagar")->text(), QStringLiteral("52,50"));

    // Choosing A narrows the notices and offers Rita's credit there.
    typeAndEnter(box(w, "cmbOpcao2"), QStringLiteral("A"));
    test::settle();
    ASSERT_EQ(avisos->rowCount(), 1);
    EXPECT_EQ(avisos->text(0, ReceivingGrids::AvisoCondominio), QStringLiteral("A"));
    EXPECT_EQ(w->grids()->creditos()->rowCount(), 1);
}

TEST_P(ReceivingMarksTest, IrregularitiesAndTheLitigationMessage)
{
    const std::int64_t estado = test::RowBuilder(QStringLiteral("TEstadoContenc"))
                                    .set(QStringLiteral("Nome"), QStringLiteral("Tribunal"))
                                    .insert(db(), QStringLiteral("CodEstadoContenc"));
    test::addCondominium(db(), QStringLiteral("C7"), QStringLiteral("Castelo"));
    test::addFraction(db(), QStringLiteral("C7"), {.codigo = QStringLiteral("   1"),
                                                   .nome = QStringLiteral("Loja"),
                                                   .proprietario = rita,
                                                   .pagaSegColect = true,
                                                   .dtInicioContenc = QDate(2024, 5, 3),
                                                   .codEstadoContenc = estado,
                                                   .nActas = 2});
    for (const char* s : {"AlertaContencioso", "AlertaActas", "AlertaSeguro"})
        setSwitch(db(), s, false);

    // Every switch off: no window.
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    chooseFraction(w, QStringLiteral("C7"), QStringLiteral("1"));
    EXPECT_FALSE(registry_.openInstance(QStringLiteral("frmRecibContenc")));

    for (const char* s : {"AlertaContencioso", "AlertaActas", "AlertaSeguro"})
        setSwitch(db(), s, true);
    const QStringList seen = test::answering(1, [&] { test::cmd(w, "VerAvisos")->trigger(); });
    auto* irregular = qobject_cast<receivables::ui::IrregularitiesWindow*>(
        registry_.openInstance(QStringLiteral("frmRecibContenc")));
    ASSERT_TRUE(irregular);
    // The collective insurance covers the fraction: no insurance section.
    EXPECT_EQ(irregular->text(), QStringLiteral("Contencioso:\n---------------\nCond.\tFracção\tData \tEstado\n"
                                                "  C7\t1\t03-05-2024\tTribunal\n\n\n"
                                                "Actas p/ assinar:\n-----------------------\nCond.\tFracção\tActas\n"
                                                "  C7\t1\t2\n\n\n"));
    ASSERT_EQ(seen.size(), 1);
    for (const char* l : {" Nº de actas por assinar: 2", " Data de contencioso: 03-05-2024",
                          " Estado do Contencioso: Tribunal"})
        EXPECT_TRUE(seen[0].split(QLatin1Char('\n')).contains(QString::fromUtf8(l))) << l << " in " << seen[0].toStdString();
}

TEST_P(ReceivingMarksTest, DuePenaltiesAreOfferedAndTheTableBlocksTheWindowWhileOpen)
{
    db().exec(QStringLiteral("UPDATE TCondominio SET NDiasAtraso = 15, txJuroMora = ? WHERE CodCondominio = 'A'"),
              {eur("7")});
    const std::int64_t run = test::RowBuilder(QStringLiteral("TProcessamento"))
                                 .set(QStringLiteral("CodCondominio"), QStringLiteral("A"))
                                 .set(QStringLiteral("TipoProc"), QStringLiteral("O"))
                                 .set(QStringLiteral("Descricao"), QStringLiteral("Orçamento"))
                                 .insert(db(), QStringLiteral("CodProcessamento"));
    const QDate today = QDate::currentDate();
    test::addNotice(db(), QStringLiteral("A"), {.dtEmissao = today.addDays(-20),
                                                .fraccao = QStringLiteral("   1"),
                                                .pagador = rita,
                                                .codProc = run,
                                                .dtVencimento = today.addDays(-20),
                                                .valor = eur("200"),
                                                .debito = eur("200")});
    const QString question = QStringLiteral("Existem penalizações a atribuir. Pretende visualizá-las?");

    // Without the settings' switch nothing is asked.
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    EXPECT_TRUE(warnings([&] { chooseFraction(w, QStringLiteral("A"), QStringLiteral("1")); }).isEmpty());

    setSwitch(db(), "PenRecAut", true);
    // No: the window stays usable and the next listing asks again.
    QStringList seen;
    test::answerMessageBoxes(&seen, {QStringLiteral("Não")});
    w->verSeleccao();
    test::prompter().disarm();
    EXPECT_EQ(seen, QStringList{question});
    EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(registry_.openInstance(QStringLiteral("frmPenalizQuadro")));

    // Yes: the table of the fraction opens and the window waits for it.
    seen.clear();
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim")});
    w->verSeleccao();
    test::prompter().disarm();
    EXPECT_EQ(seen, QStringList{question});
    auto* table = qobject_cast<processing::ui::PenaltyTableWindow*>(registry_.openInstance(QStringLiteral("frmPenalizQuadro")));
    ASSERT_TRUE(table);
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(table->context().origem, processing::PenaltyOrigin::Fraccao);
    EXPECT_EQ(table->context().condominios, QStringList{QStringLiteral("A")});
    EXPECT_EQ(table->context().fraccao, QStringLiteral("   1"));
    EXPECT_GE(table->grid()->rowCount(), 1);
    // While the table is open a listing asks nothing.
    EXPECT_TRUE(warnings([&] { w->verSeleccao(); }).isEmpty());
    table->close();
    test::settle();
    EXPECT_TRUE(w->isEnabled());

    // Its notices created, the table lists the window's notices again.
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Processamento"), 1, 1, 1, 1);
    test::answerMessageBoxes(nullptr, {QStringLiteral("Sim")});
    w->verSeleccao();
    test::prompter().disarm();
    table = qobject_cast<processing::ui::PenaltyTableWindow*>(registry_.openInstance(QStringLiteral("frmPenalizQuadro")));
    ASSERT_TRUE(table);
    const int listed = w->grids()->avisos()->rowCount();
    seen.clear();
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim"), QString()});
    table->criarAvisos();
    test::prompter().disarm();
    test::settle();
    EXPECT_EQ(seen.size(), 2) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(w->isEnabled());
    // The default interest of Rita's notice joins the list.
    EXPECT_EQ(w->grids()->avisos()->rowCount(), listed + 1);
}

LUMIRO_BOTH_ENGINES(ReceivingMarksTest);
