// A receipt saved from the receiving window as the menu opens it, in each
// mode: the payer asked for per fraction, the tax-number question per payer,
// the account that serves only some of the condominiums marked.
#include "ReceivingWindowFixture.h"

#include "receivables/ReceiptSave.h"
#include "receivables/ui/PayerRequestDialog.h"
#include "support/TwoWorkstations.h"

#include <QTest>

using namespace lumiro;
using lumiro::receivables::ui::PayerRequestDialog;
using lumiro::receivables::ui::ReceivingGrids;
using lumiro::receivables::ui::ReceivingWindow;
using lumiro::test::eur;
using lumiro::test::typeAndEnter;

namespace {

class ReceivingSaveWindowTest : public test::receiving::ReceivingWindowTest {
protected:
    void seed() override
    {
        ReceivingWindowTest::seed();
        for (const char* c : {"A", "G"})
            test::budget2024(db(), QString::fromLatin1(c));
        test::addCondominium(db(), QStringLiteral("G"), QStringLiteral("Golfinhos"));
        fraction(QStringLiteral("G"), QStringLiteral("   9"), QStringLiteral("Loja"), rita);
        a40 = notice(QStringLiteral("A"), QStringLiteral("   1"), rita, "40,00", QDate(2024, 1, 5));
        g12 = notice(QStringLiteral("G"), QStringLiteral("   9"), rita, "12,50", QDate(2024, 1, 6));
    }
    static void doubleClick(lumiro::ui::DataGrid* grid, int row)
    {
        const QRect cell = grid->visualRect(grid->gridModel()->index(row, 1));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    Money debit(std::int64_t aviso)
    {
        return db().scalar(QStringLiteral("SELECT Debito FROM TAviso WHERE CodAviso = ?"), {aviso}).toMoney();
    }
    int receipts() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM TRecibo")).toInt(); }
    std::int64_t a40 = 0;
    std::int64_t g12 = 0;
};

} // namespace

TEST_P(ReceivingSaveWindowTest, PerFractionWithoutAPayerTheReceiptAsksForOne)
{
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    chooseFraction(w, QStringLiteral("A"), QStringLiteral("1"));
    typeAndEnter(test::child<lumiro::ui::MaskedBox>(w, "mkbData"), QStringLiteral("10062024"));
    lumiro::ui::DataGrid* avisos = w->grids()->avisos();
    ASSERT_EQ(avisos->text(0, ReceivingGrids::AvisoChave), QString::number(a40));
    doubleClick(avisos, 0);
    EXPECT_EQ(line(w, "mkbValorPagar")->text(), QStringLiteral("40,00"));

    // "Sair" saves nothing.
    test::whenModal<PayerRequestDialog>([](PayerRequestDialog* d) { d->reject(); });
    test::cmd(w, "Gravar")->trigger();
    EXPECT_EQ(receipts(), 0);

    QStringList seen;
    QStringList offered;
    test::whenModal<PayerRequestDialog>([&](PayerRequestDialog* d) {
        offered = test::receiving::items(d->list());
        // Confirmed blank: a warning, the dialog stays.
        test::answerMessageBoxes(&seen, {QString()});
        test::child<QPushButton>(d, "btnConfirmar")->click();
        test::prompter().disarm();
        d->list()->setCurrentIndex(0);
        test::child<QPushButton>(d, "btnConfirmar")->click();
    });
    test::cmd(w, "Gravar")->trigger();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Rita Faria-Lopes - Proprietário"), QStringLiteral("Hugo Sá - Inquilino"),
                                    QStringLiteral("Rui Antigo - Antigo")}));
    EXPECT_EQ(seen, QStringList{QStringLiteral("Seleccionar condómino!")});
    ASSERT_EQ(receipts(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CodPagador FROM TRecibo")).toInt(), rita);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Valor FROM TRecibo")).toMoney(), eur("40"));
    EXPECT_EQ(debit(a40), Money());
    // Listed again for the next receipt: only Rita's notices now, none open.
    EXPECT_EQ(w->escolha().pagador->codPagador, rita);
    EXPECT_EQ(avisos->rowCount(), 0);
    EXPECT_EQ(box(w, "cmbFormaPag")->currentText(), QStringLiteral("Cheque"));
}

TEST_P(ReceivingSaveWindowTest, PerPayerTheAccountServesOnlyTheCondominiumsLinkedToIt)
{
    const std::int64_t conta = account(QStringLiteral("Millennium"), QStringLiteral("111"));
    link(QStringLiteral("A"), conta, true);
    ReceivingWindow* w = open("RecebimentoCondomino");
    ASSERT_TRUE(w);
    typeAndEnter(box(w, "cmbOpcao1"), QStringLiteral("Rita Faria-Lopes"));
    test::settle();
    typeAndEnter(test::child<lumiro::ui::MaskedBox>(w, "mkbData"), QStringLiteral("10062024"));
    // A transfer posts by itself into the account chosen, linked to A only.
    pick(box(w, "cmbFormaPag"), banking::forma::Transferencia);
    QComboBox* contas = box(w, "cmbBanco");
    pick(contas, contas->findData(QVariant::fromValue<qlonglong>(conta)));
    lumiro::ui::DataGrid* avisos = w->grids()->avisos();
    ASSERT_EQ(avisos->rowCount(), 2);
    doubleClick(avisos, 0);
    doubleClick(avisos, 1);
    EXPECT_EQ(line(w, "mkbValorPagar")->text(), QStringLiteral("52,50"));

    // No tax number, then the account: No to the account saves nothing.
    QStringList seen;
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim"), QStringLiteral("Não")});
    test::cmd(w, "Gravar")->trigger();
    test::prompter().disarm();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], QStringLiteral("Este condómino não tem número de contribuinte. Deseja continuar?"));
    EXPECT_TRUE(seen[1].startsWith(QStringLiteral("A conta bancária selecionada não corresponde a todos os condominios "
                                                  "marcados nos recebimentos.\n")))
        << seen[1].toStdString();
    EXPECT_EQ(receipts(), 0);

    // Yes: G's notice is unmarked and A's paid, its movement in the account;
    // the amount paid stays as typed, so the 12,50 left over is offered as
    // a credit note, refused here.
    seen.clear();
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim"), QStringLiteral("Sim"), QStringLiteral("Não")});
    test::cmd(w, "Gravar")->trigger();
    test::prompter().disarm();
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[2], QStringLiteral("Criar nota de crédito?"));
    ASSERT_EQ(receipts(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CodCondominio FROM TRecibo")).toText().trimmed(), QStringLiteral("A"));
    EXPECT_EQ(debit(a40), Money());
    EXPECT_EQ(debit(g12), eur("12,50"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Valor FROM contas.TMovimentos WHERE nidConta = ?"), {conta}).toMoney(),
              eur("40"));
    // G's notice is still offered.
    ASSERT_EQ(avisos->rowCount(), 1);
    EXPECT_EQ(avisos->text(0, ReceivingGrids::AvisoChave), QString::number(g12));
}

// Two clerks pay the same notice: the one who saves second is told, with
// its accents, that the notice's debit cannot go below zero and that it was
// paid meanwhile at another workstation; nothing of the second is written.
TEST_P(ReceivingSaveWindowTest, TheClerkWhoSavesSecondIsToldTheNoticeWasPaidElsewhere)
{
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    chooseFraction(w, QStringLiteral("A"), QStringLiteral("1"));
    typeAndEnter(test::child<lumiro::ui::MaskedBox>(w, "mkbData"), QStringLiteral("10062024"));
    lumiro::ui::DataGrid* avisos = w->grids()->avisos();
    ASSERT_EQ(avisos->text(0, ReceivingGrids::AvisoChave), QString::number(a40));
    doubleClick(avisos, 0);

    // Meanwhile another program pays the notice whole.
    test::addUser(db(), QStringLiteral("U2"), QStringLiteral("Bea"), 3, QStringLiteral("x"));
    test::setRights(db(), QStringLiteral("U2"), QStringLiteral("Recebimentos"), 1, 1, 1, 1);
    test::Workstation other = test::workstation(folder(), QStringLiteral("U2"));
    receivables::PedidoRecibo p;
    p.condominio = QStringLiteral("A");
    p.fraccao = QStringLiteral("   1");
    p.codPagador = rita;
    p.nomePagador = QStringLiteral("Rita Faria-Lopes");
    p.data = QDate(2024, 6, 10);
    p.pagamento.forma = banking::forma::Cheque;
    p.avisos = {{a40, QStringLiteral("A"), eur("40")}};
    ASSERT_FALSE(receivables::ReceiptSave::grava(*other.session, p).recusa);
    ASSERT_EQ(receipts(), 1);

    test::whenModal<PayerRequestDialog>([](PayerRequestDialog* d) {
        d->list()->setCurrentIndex(0);
        test::child<QPushButton>(d, "btnConfirmar")->click();
    });
    const QStringList seen = test::answering(1, [&] { test::cmd(w, "Gravar")->trigger(); });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0], QString::fromUtf8("Erro Recebimentos, VB-3317\n"
                                         "O valor em débito do aviso não pode ser menor que zero.\n"
                                         "Entretanto, o aviso foi pago noutro posto de trabalho."));
    EXPECT_EQ(receipts(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TLinhasRecibo")).toInt(), 1);
    EXPECT_EQ(debit(a40), Money());
}

LUMIRO_BOTH_ENGINES(ReceivingSaveWindowTest);

TEST_P(ReceivingSaveWindowTest, PerPayerWithoutACondominiumASurplusIsRefusedAfterThePaymentForm)
{
    ReceivingWindow* w = open("RecebimentoCondomino");
    ASSERT_TRUE(w);
    typeAndEnter(box(w, "cmbOpcao1"), QStringLiteral("Rita Faria-Lopes"));
    test::settle();
    typeAndEnter(test::child<lumiro::ui::MaskedBox>(w, "mkbData"), QStringLiteral("10062024"));
    doubleClick(w->grids()->avisos(), 0);
    line(w, "mkbValorPagar")->setText(QStringLiteral("60"));
    box(w, "cmbFormaPag")->setCurrentIndex(-1);

    // The form is asked for first, the amount kept; then the surplus is
    // refused and the amount goes back to the total.
    QStringList seen;
    test::answerMessageBoxes(&seen, {QString()});
    test::cmd(w, "Gravar")->trigger();
    test::prompter().disarm();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Por favor escolha a forma de pagamento")});
    EXPECT_EQ(line(w, "mkbValorPagar")->text(), QStringLiteral("60"));
    pick(box(w, "cmbFormaPag"), banking::forma::Numerario);
    seen.clear();
    test::answerMessageBoxes(&seen, {QString()});
    test::cmd(w, "Gravar")->trigger();
    test::prompter().disarm();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Não pode criar créditos sem seleccionar um condomínio!")});
    EXPECT_EQ(line(w, "mkbValorPagar")->text(), QStringLiteral("40,00"));
    EXPECT_EQ(receipts(), 0);
}
