/*
 * Tests the movements register and the movement record on the MovementsWindowFirm fixture, which
 * this file extends with a second account linked to C1. The tests cover listing, filtering,
 * entering and consulting a debit, the order in which the grid paint and the figures come after a
 * query, a movement generated from documents, deletion, and a transfer that writes both movements.
 * Message boxes are answered through answering or answerMessageBoxes, and their texts are
 * compared. Record windows are closed and the events settled before the register's record pointer
 * is checked.
 */
#include "banking/Ledger.h"
#include "banking/Transfer.h"
#include "banking/ui/MovementWindow.h"
#include "banking/ui/MovementsWindow.h"
#include "banking/ui/TransferWindow.h"
#include "core/Dates.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/WindowRegistry.h"
#include "support/Fixtures.h"
#include "support/WidgetTest.h"

#include "MovementsWindowFirm.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::banking;
using namespace lumiro::banking::ui;
using lumiro::test::answering;
using lumiro::test::euros;

namespace {

class MovementWindowsTest : public test::MovementsWindowFirm {
protected:
    void seed() override
    {
        MovementsWindowFirm::seed();
        contaB = test::addAccount(db(), QStringLiteral("Banco B"), QStringLiteral("222"));
        // Only B is linked to C1, since A has no link. Choosing C1 therefore leaves one bank in
        // cmbBanco, and picking C1 as the transfer destination picks B.
        test::linkAccount(db(), QStringLiteral("C1"), contaB);
    }
    QString label(const char* name) { return test::child<QLabel>(window_.get(), name)->text(); }
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 0; r < window_->grid()->rowCount(); ++r)
            out << window_->grid()->text(r, c);
        return out;
    }
    // Settling after close is what lets the register clear its record pointer. The ASSERT only
    // leaves this helper, not the test that called it.
    void closeRecord()
    {
        window_->record()->close();
        test::settle();
        ASSERT_FALSE(window_->record());
    }

    std::int64_t contaB = 0;
};

} // namespace

LUMIRO_BOTH_ENGINES(MovementWindowsTest);

TEST_P(MovementWindowsTest, MovementsAreListedEnteredAndFiltered)
{
    test::addMovement(db(), contaA, {2024, 3, 5}, euros("12,70"), QStringLiteral("MR"), {2024, 3, 6},
                      QStringLiteral("Conferido"));
    // A holds 12,70 dated 5 March with a second date (the reconciled one) and 13,00 dated 7 March.
    // The total is 12,70 + 13,00 = 25,70 and the reconciled total is 12,70. The later movement is
    // listed first.
    test::addMovement(db(), contaA, {2024, 3, 7}, euros("13"), QStringLiteral("MR"), {}, QStringLiteral("Treze"));
    MovementsWindow* w = open();
    // Without an account nothing is asked for.
    QStringList seen = answering(1, [&] { w->ver(); });
    EXPECT_EQ(seen, QStringList{texto(txt::InsiraAContaBancariaQueDeseja)});
    seen = answering(1, [&] { w->inserir(); });
    EXPECT_EQ(seen, QStringList{texto(txt::PorFavorSeleccioneUmaContaBancaria)});

    // The condominium narrows the accounts.
    auto* condominio = test::child<QComboBox>(w, "CmbCondominio");
    condominio->setCurrentIndex(condominio->findData(QStringLiteral("C1")));
    // activated is emitted by hand because setCurrentIndex only emits currentIndexChanged, and the
    // window reacts to activated.
    emit condominio->activated(condominio->currentIndex());
    EXPECT_EQ(test::child<QComboBox>(w, "cmbBanco")->count(), 1);
    condominio->setCurrentIndex(0);
    emit condominio->activated(0);
    chooseAccount(contaA);
    EXPECT_EQ(column(4), (QStringList{QStringLiteral("Treze"), QStringLiteral("Conferido")}));
    EXPECT_EQ(label("lblSaldoContabilistico"), QStringLiteral("25,70"));
    EXPECT_EQ(label("lbltotalConferido"), QStringLiteral("12,70"));
    // The caption is built for today's date with 0, the same way the window builds it.
    EXPECT_EQ(label("lblEm"), Movements::saldoEmCaption(QDate::currentDate(), 0));
    EXPECT_EQ(label("lblTotal"), QStringLiteral("25,70"));

    // "=" 12,70 selects 12,70, not 13,00.
    test::child<QComboBox>(w, "cmbCampo")->setCurrentIndex(int(MovementFilterField::Valor));
    test::child<QComboBox>(w, "cmbCondicao")->setCurrentIndex(int(lists::Condition::Equal));
    test::child<QLineEdit>(w, "txtValor")->setText(QStringLiteral("12,70"));
    w->ver();
    // The filter compares amounts, so "12,70" matches only the 12,70 movement and not the 13,00
    // one.
    EXPECT_EQ(column(4), QStringList{QStringLiteral("Conferido")});
    test::child<QPushButton>(w, "cmdCancelarProcura")->click();
    EXPECT_EQ(column(4).size(), 2);

    // A debit typed 12.5 is stored as -12,50 and shown 12,5 "Débito".
    w->inserir();
    MovementWindow* r = w->record();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->windowTitle(), QStringLiteral("Inserir movimento"));
    EXPECT_FALSE(r->command(lumiro::ui::RecordWindow::Delete)->isEnabled());
    test::child<lumiro::ui::MaskedBox>(r, "DtMov")->setMaskedText(QStringLiteral("05-03-2024"));
    // A dot typed as the decimal sign is shown as a comma: 12.5 becomes 12,5.
    test::typeAndEnter(test::child<QLineEdit>(r, "Valor"), QStringLiteral("12.5"));
    EXPECT_EQ(test::child<QLineEdit>(r, "Valor")->text(), QStringLiteral("12,5"));
    test::child<QRadioButton>(r, "Optdebito")->setChecked(true);
    test::child<QLineEdit>(r, "txtDescricao")->setText(QStringLiteral("Comissão"));
    // After saving an insert the record stays open, so the amount box can still be used below.
    seen = answering(1, [&] { r->save(); });
    EXPECT_EQ(seen, QStringList{texto(txt::DadosGravados)});
    // Two commas are no amount (a pasted text: typing stops at the second).
    auto* valor = test::child<QLineEdit>(r, "Valor");
    valor->setFocus();
    // setText bypasses the typing filter, which is the only way to put two commas in the box.
    // Enter on that text is then refused with one message.
    valor->setText(QStringLiteral("1,2,3"));
    seen = answering(1, [&] { QTest::keyClick(valor, Qt::Key_Return); });
    EXPECT_EQ(seen, QStringList{texto(txt::ValorInvalido)});
    closeRecord();
    ASSERT_EQ(column(4).size(), 3);
    const int row = column(4).indexOf(QStringLiteral("Comissão"));
    ASSERT_GE(row, 0);
    // The debit is stored with a minus sign and is not reconciled, so column 6 is empty.
    EXPECT_EQ(w->grid()->text(row, 5), QStringLiteral("-12,50"));
    EXPECT_EQ(w->grid()->text(row, 6), QString());
    w->grid()->selectRow(row);
    w->consultar(row);
    r = w->record();
    ASSERT_TRUE(r);
    // In consultation the amount is shown without its sign, and the debit option says which way it
    // goes.
    EXPECT_EQ(test::child<QLineEdit>(r, "Valor")->text(), QStringLiteral("12,5"));
    EXPECT_TRUE(test::child<QRadioButton>(r, "Optdebito")->isChecked());
    for (const char* box : {"txtDescricao", "Valor"})
        EXPECT_FALSE(test::child<QWidget>(r, box)->isEnabled()) << box;
    EXPECT_FALSE(test::child<QWidget>(r, "Optdebito")->isEnabled());
    EXPECT_EQ(test::child<lumiro::ui::MaskedBox>(r, "DtMov")->maskedText(), QStringLiteral("05-03-2024"));
    // In consultation "Eliminar" follows the delete right.
    EXPECT_TRUE(r->command(lumiro::ui::RecordWindow::Delete)->isEnabled());
    closeRecord();
}

TEST_P(MovementWindowsTest, TheFiguresFollowTheFirstScreenOfTheLastQuery)
{
    test::addMovement(db(), contaA, {2024, 3, 5}, euros("12,70"), QStringLiteral("MR"), {2024, 3, 6});
    test::addMovement(db(), contaA, {2024, 3, 7}, euros("13"));
    MovementsWindow* w = open();
    test::settle();
    // What happens after the query, in order: the grid's paint, the figures.
    QStringList order;
    // Each paint of the grid's viewport and each figuresShown signal is recorded in arrival order.
    test::EventSpy paints(w->grid()->viewport(), QEvent::Paint, [&] { order << QStringLiteral("paint"); });
    QObject::connect(w, &MovementsWindow::figuresShown, w, [&] { order << QStringLiteral("figures"); });
    // Without waiting, the rows are already filled but the figure labels are still empty.
    chooseAccount(contaA, false);
    // The rows are there, the figures not yet.
    EXPECT_EQ(w->grid()->rowCount(), 2);
    EXPECT_EQ(label("lblSaldoContabilistico"), QString());
    EXPECT_EQ(label("lblTotal"), QString());
    test::runUntil(w, &MovementsWindow::figuresShown, [] {});
    ASSERT_FALSE(order.isEmpty());
    // The first screen is painted before the figures are worked out and shown.
    EXPECT_EQ(order.first(), QStringLiteral("paint"));
    EXPECT_EQ(order.last(), QStringLiteral("figures"));
    EXPECT_EQ(label("lblSaldoContabilistico"), QStringLiteral("25,70"));
    EXPECT_EQ(label("lbltotalConferido"), QStringLiteral("12,70"));
    EXPECT_EQ(label("lblTotal"), QStringLiteral("25,70"));

    // An account without movements chosen before the figures of the first
    // came: the first account's figures never show.
    chooseAccount(contaA, false);
    // B is chosen before A's figures arrive. The labels end at B's 0,00, so A's late figures are
    // never shown over B's.
    chooseAccount(contaB, false);
    test::settle();
    EXPECT_EQ(label("lblSaldoContabilistico"), QStringLiteral("0,00"));
    EXPECT_EQ(label("lblTotal"), QStringLiteral("0,00"));
}

TEST_P(MovementWindowsTest, AGeneratedMovementChangesOnlyItsDescriptionAndValueDate)
{
    const std::int64_t recibo = test::addReceipt(db(), QStringLiteral("C1"), {.numero = 42, .valor = euros("100")});
    ASSERT_TRUE(Ledger::geraMovimentoDocumentos(db(), 0, contaA, QStringLiteral("Recibos"), {2024, 3, 5},
                                                {{tipodoc::Recibo, euros("100"), recibo}})
                    .ok);
    MovementsWindow* w = open();
    chooseAccount(contaA);
    ASSERT_EQ(w->grid()->rowCount(), 1);
    EXPECT_EQ(w->grid()->text(0, 6), QStringLiteral("X"));
    w->alterar();
    MovementWindow* r = w->record();
    ASSERT_TRUE(r);
    // The date and the amount come from the documents, so only the description and the value date
    // can be changed.
    EXPECT_FALSE(test::child<QLineEdit>(r, "Valor")->isEnabled());
    EXPECT_FALSE(test::child<lumiro::ui::MaskedBox>(r, "DtMov")->isEnabled());
    EXPECT_TRUE(test::child<QLineEdit>(r, "txtDescricao")->isEnabled());
    EXPECT_TRUE(test::child<lumiro::ui::MaskedBox>(r, "DtValor")->isEnabled());
    ASSERT_EQ(r->documents()->rowCount(), 1);
    EXPECT_EQ(r->documents()->text(0, 1), QStringLiteral("Recibo"));
    EXPECT_EQ(r->documents()->text(0, 2), QStringLiteral("42"));
    EXPECT_EQ(r->documents()->text(0, 3), QStringLiteral("100,00"));
    test::child<QLineEdit>(r, "txtDescricao")->setText(QStringLiteral("Depósito"));
    test::child<lumiro::ui::MaskedBox>(r, "DtValor")->setMaskedText(QStringLiteral("06-03-2024"));
    answering(1, [&] { r->save(); });
    test::settle();
    // Unlike an inserted movement, saving an altered one closes the record.
    ASSERT_FALSE(w->record());
    EXPECT_EQ(w->grid()->text(0, 4), QStringLiteral("Depósito"));
    // Column 2 shows the changed value date, while the amount in column 5 stays 100,00.
    EXPECT_EQ(w->grid()->text(0, 2), QStringLiteral("06-03-2024"));
    EXPECT_EQ(w->grid()->text(0, 5), QStringLiteral("100,00"));

    // A reconciled movement asks first; "Não" leaves it.
    QStringList seen;
    test::answerMessageBoxes(&seen, {texto(txt::Nao)});
    w->eliminar();
    // A reconciled movement asks before it is deleted. "Não" deletes nothing and opens no record.
    EXPECT_EQ(seen, QStringList{texto(txt::MovimentoConferidoPretendeEliminar)});
    EXPECT_FALSE(w->record());

    // Every movement of the account, after the question.
    test::answerMessageBoxes(&seen, {texto(txt::Sim), QString()});
    w->eliminarTodos();
    // The first entry of `seen` is skipped; the question and the success message are compared
    // after it.
    EXPECT_EQ(seen.mid(1), (QStringList{texto(txt::SeleccionouEliminarTodosOsMovimentos) + QLatin1Char('\n') +
                                            texto(txt::DesejaContinuar_10707),
                                        texto(txt::EliminouOsMovimentosComSucesso)}));
    EXPECT_EQ(w->grid()->rowCount(), 0);
    // Deleting every movement also removes their document links.
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT count(*) FROM contas.TMovimentosDocumentos")), 0);
}

TEST_P(MovementWindowsTest, ATransferWritesBothMovementsAndRefreshesTheMovements)
{
    lumiro::ui::WindowRegistry registry;
    registry.add(QStringLiteral("frmMovimentos"), [this](const lumiro::ui::WindowRequest&) -> QWidget* {
        // The registry builds the movements window under this name. The transfer window is given
        // the same registry, which lets it reach the open window.
        return new MovementsWindow(session(), rights::readRow(db(), QStringLiteral("1"), Transfer::rightsKey()));
    });
    lumiro::ui::WindowRequest request;
    request.session = &session();
    auto* movements = qobject_cast<MovementsWindow*>(registry.openModeless(QStringLiteral("frmMovimentos"), request));
    ASSERT_TRUE(movements);
    auto* banco = test::child<QComboBox>(movements, "cmbBanco");
    banco->setCurrentIndex(banco->findData(QVariant::fromValue(contaB)));
    // B has no movements yet, so any row that appears later comes from the transfer.
    movements->consulta();

    TransferWindow t(session(), &registry);
    t.show();
    QStringList seen = answering(1, [&] { t.transferir(); });
    // With no accounts chosen, the transfer stops at the first check.
    EXPECT_EQ(seen, QStringList{texto(txt::PorFavorInsiraAContaDe_11747)});
    auto* origem = test::child<QComboBox>(&t, "cmbBancoOrigem");
    auto* destino = test::child<QComboBox>(&t, "cmbBancoDestino");
    origem->setCurrentIndex(origem->findData(QVariant::fromValue(contaA)));
    destino->setCurrentIndex(destino->findData(QVariant::fromValue(contaA)));
    EXPECT_EQ(test::child<lumiro::ui::MaskedBox>(&t, "DtMov")->maskedText(), dates::format(QDate::currentDate()));
    seen = answering(1, [&] { t.transferir(); });
    // With both accounts set and the amount at zero, the next check refuses the amount.
    EXPECT_EQ(seen, QStringList{texto(txt::PorFavorInsiraUmValorMaior)});
    test::child<QLineEdit>(&t, "Valor")->setText(QStringLiteral("100,00"));
    // The same account on both sides is asked about; "Não" writes nothing.
    test::answerMessageBoxes(&seen, {texto(txt::Nao)});
    t.transferir();
    // The same account on both sides asks a question, and "Não" writes nothing.
    EXPECT_EQ(seen.last(), Transfer::sameAccountQuestion(0));

    // The destination chosen through its condominium: its first account.
    auto* condominio = test::child<QComboBox>(&t, "CmbCondominioDestino");
    condominio->setCurrentIndex(condominio->findData(QStringLiteral("C1")));
    emit condominio->activated(condominio->currentIndex());
    // Choosing the condominium C1 picks its first linked account, B.
    EXPECT_EQ(destino->currentData().toLongLong(), contaB);
    test::child<QLineEdit>(&t, "txtDescricao")->setText(QStringLiteral("Reforço"));
    seen = answering(1, [&] { t.transferir(); });
    EXPECT_EQ(seen, QStringList{texto(txt::TransferenciaInseridaComSucesso)});
    EXPECT_EQ(test::child<QLineEdit>(&t, "Valor")->text(), QStringLiteral("0,00"));
    // After a successful transfer the amount resets to 0,00 and the origin is cleared.
    EXPECT_EQ(origem->currentIndex(), -1);

    // Backspace clears a side's condominium: every account is offered again.
    condominio->setCurrentIndex(condominio->findData(QStringLiteral("C1")));
    emit condominio->activated(condominio->currentIndex());
    // While C1 is chosen, the destination offers only C1's accounts, so A is missing.
    EXPECT_EQ(destino->findData(QVariant::fromValue(contaA)), -1);
    QTest::keyClick(condominio, Qt::Key_Backspace);
    EXPECT_EQ(condominio->currentIndex(), -1);
    // Backspace clears the condominium, which brings every account back with none chosen.
    EXPECT_NE(destino->findData(QVariant::fromValue(contaA)), -1);
    EXPECT_EQ(destino->currentIndex(), -1);
    t.accept();
    // The open movements window shows the incoming movement.
    ASSERT_EQ(movements->grid()->rowCount(), 1);
    EXPECT_EQ(movements->grid()->text(0, 5), QStringLiteral("100,00"));
    EXPECT_EQ(movements->grid()->text(0, 6), QString());
    // The incoming 100,00 shows on B unreconciled, and A's balance drops to -100,00 because A had
    // no earlier movements.
    EXPECT_EQ(Ledger::saldoConta(db(), contaA), euros("-100"));
    movements->close();
}
