// The payment run window as the main window's commands open it: a supplier
// paid partly by transfer from the real window, the remainder found open in
// the list; the amounts typed and copied; the letter offered only after a
// committed run; the revenue mode.
#include "expenses/ExpenseRecords.h"
#include "expenses/PaymentLetter.h"
#include "expenses/ui/ExpenseWindows.h"
#include "expenses/ui/PaymentRunWindow.h"

#include "../ExpenseFixtures.h"
#include "../../banking/BankingFixtures.h"

#include "banking/FormaPagamento.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/DataGrid.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/WindowRegistry.h"
#include "support/KeyDriving.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace lumiro;
using lumiro::test::child;
using namespace lumiro::expenses;
using lumiro::expenses::ui::PaymentRunWindow;

namespace {

// Fixture: condominium A1 with the supplier's two expenses (21 for 11,00 and 22 for 4,00) and one
// revenue (3 for 9,00), a bank account BEX linked to A1, and a registry that records each letter
// request instead of showing a window.
class PaymentRunWindowTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addUser(db(), QStringLiteral("U1"), QStringLiteral("Ana"), 3, QStringLiteral("x"));
        session().userCode = QStringLiteral("U1");
        test::setRights(db(), QStringLiteral("U1"), kRightsKey, 1, 1, 1, 1);
        test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Sol"));
        // Each document's single line goes on zonas_[0], Norte.
        for (const char* nome : {"Norte", "Sul"})
            zonas_.push_back(test::addZone(db(), QStringLiteral("A1"), QString::fromLatin1(nome)));
        fornecedor_ = test::addThirdParty(db(), QStringLiteral("Limpezas Sol"));
        // A second supplier, so the supplier combo has to pick out the right one from several.
        test::addThirdParty(db(), QStringLiteral("Obras Lda"));
        const std::int64_t rubrica = test::addHeading(db(), QStringLiteral("Limpeza"));
        conta_ = test::addAccount(db(), QStringLiteral("BEX"), QStringLiteral("0012345"));
        test::linkAccount(db(), QStringLiteral("A1"), conta_, true);
        SetupRow::write(db(), {{QStringLiteral("DT"), true}, {QStringLiteral("RT"), true},
                               {QStringLiteral("ContabilisticoBancario"), true}});
        // Each tuple holds a number, a value and a revenue flag; all three are dated 1 March 2024
        // and land in documentos_ in the order 21, 22, 3.
        for (const auto& [numero, valor, receita] :
             std::vector<std::tuple<int, const char*, bool>>{{21, "11", false}, {22, "4", false}, {3, "9", true}}) {
            const std::int64_t cod = test::ExpenseRow{QStringLiteral("A1"), receita, numero, fornecedor_, rubrica,
                                                      QDate(2024, 3, 1), test::euros(valor)}
                                         .insert(db());
            // One line per document on Norte carrying the whole value, so the document and its
            // split agree.
            db().exec(QStringLiteral("INSERT INTO TLinhasDespesa (CodDespesa, CodZona, Valor) VALUES (?, ?, ?)"),
                      {cod, zonas_[0], test::euros(valor)});
            // The counter is set to the number just inserted, so a remainder split off by a
            // partial payment is numbered one past it: 23 in the first test.
            db().exec(QStringLiteral("UPDATE TContador SET %1 = ? WHERE CodCondominio = 'A1'")
                          .arg(receita ? QStringLiteral("NReceita") : QStringLiteral("NDespesa")),
                      {numero});
            documentos_.push_back(cod);
        }
        // The letter and cheque window: records what it is handed.
        registry_.add(expenses::ui::windows::ImpCartas, [this](const lumiro::ui::WindowRequest& r) -> QWidget* {
            // Each request's arguments are kept in order, so a test can check how many letters
            // were asked for and what each carried; an empty cartas_ means none was requested.
            cartas_.push_back(r.argumentsAs<PedidoCarta>());
            auto* w = new QWidget;
            w->setAttribute(Qt::WA_DeleteOnClose);
            // The close is queued, so it runs after this lambda has returned the widget;
            // WA_DeleteOnClose then deletes it, and nothing stays open between steps.
            QMetaObject::invokeMethod(w, &QWidget::close, Qt::QueuedConnection);
            return w;
        });
    }
    // Clears the scripted message-box answers so none left over from one test answers a prompt in
    // the next.
    void TearDown() override { test::prompter().reset(); }

    // Builds the window in expense mode by default, or revenue mode with true, with every right
    // granted and the fixture's registry, so letter requests reach cartas_.
    std::unique_ptr<PaymentRunWindow> open(bool receita = false)
    {
        auto w = std::make_unique<PaymentRunWindow>(session(), &registry_, receita,
                                                    rights::RightsRow{true, true, true, true});
        test::activate(w.get());
        return w;
    }
    // A combo's item chosen as a click does.
    static void choose(QComboBox* box, int index)
    {
        box->setCurrentIndex(index);
        // Qt emits activated only for user choices, not for setCurrentIndex, so the signal is
        // emitted by hand to run the window's handler.
        emit box->activated(index);
        test::settle();
    }
    static void chooseThirdParty(QWidget* w, const QString& name)
    {
        auto* box = child<lumiro::ui::NamedCombo>(w, "cmbFornecedor");
        // findText gives -1 for an unknown name, which would leave no supplier chosen.
        choose(box, box->findText(name));
    }
    // Keys typed into the amount cell of a row, then the cell left for
    // another row; the messages shown on the way.
    static QStringList typeAmount(PaymentRunWindow* w, int row, const QString& keys, int leaveTo)
    {
        lumiro::ui::DataGrid* grid = w->grid();
        grid->setFocus();
        // The cursor is put on the row's A liquidar cell first, so the typed keys go into that
        // cell.
        grid->setCurrentIndex(grid->gridModel()->index(row, PaymentRunWindow::Liquidar));
        QTest::keyClicks(grid, keys);
        QStringList seen;
        // Two empty answers are armed before the cell is left, because leaving it is what runs the
        // amount check; the texts of any messages go into seen.
        test::answerMessageBoxes(&seen, {QString(), QString()});
        // Moving to the Condominio column of leaveTo leaves the amount cell even when leaveTo
        // equals row.
        grid->setCurrentIndex(grid->gridModel()->index(leaveTo, PaymentRunWindow::Condominio));
        // Answers not used are dropped so they cannot answer a later prompt.
        test::prompter().disarm();
        return seen;
    }
    db::Row documento(std::int64_t cod)
    {
        // Dereferenced without a check: cod must name an existing TDespesa row.
        return *db().queryOne(QStringLiteral("SELECT * FROM TDespesa WHERE CodDespesa = ?"), {cod});
    }

    std::vector<std::int64_t> zonas_;
    // Document codes in insertion order: expense 21, expense 22, revenue 3.
    std::vector<std::int64_t> documentos_;
    std::int64_t fornecedor_ = 0;
    std::int64_t conta_ = 0;
    std::vector<PedidoCarta> cartas_;
    lumiro::ui::WindowRegistry registry_;
};
LUMIRO_BOTH_ENGINES(PaymentRunWindowTest);

} // namespace

TEST_P(PaymentRunWindowTest, ASupplierPaidPartlyByTransferLeavesTheRemainderOpenInTheList)
{
    auto w = open();
    auto* pagamento = child<QGroupBox>(w.get(), "FraPagamento");
    // The payment frame stays disabled until a supplier is chosen and its documents are listed.
    EXPECT_FALSE(pagamento->isEnabled());
    chooseThirdParty(w.get(), QStringLiteral("Limpezas Sol"));
    // Only the two expenses are listed; in expense mode the same supplier's revenue is left out.
    ASSERT_EQ(w->grid()->rowCount(), 2);
    EXPECT_TRUE(pagamento->isEnabled());
    EXPECT_EQ(w->grid()->text(0, PaymentRunWindow::Valor), QStringLiteral("11,00"));
    // The arrears figure sums the listed values: 11,00 + 4,00 = 15,00.
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtValorAtraso")->text(), QStringLiteral("15,00"));

    // A part of the first typed ("." as ","), the second copied whole.
    EXPECT_TRUE(typeAmount(w.get(), 0, QStringLiteral("1.5"), 1).isEmpty());
    // Activating a row copies its whole value into its A liquidar cell.
    emit w->grid()->rowActivated(1);
    EXPECT_EQ(w->grid()->text(0, PaymentRunWindow::Liquidar), QStringLiteral("1,5"));
    EXPECT_EQ(w->grid()->text(1, PaymentRunWindow::Liquidar), QStringLiteral("4,00"));
    // Total to pay: 1,5 + 4,00 = 5,50; the typed cell keeps its text as typed, with one decimal.
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtValorPagar")->text(), QStringLiteral("5,50"));

    child<lumiro::ui::MaskedBox>(w.get(), "mkbDtPAg")->setMaskedText(QStringLiteral("20-03-2024"));
    auto* forma = child<QComboBox>(w.get(), "cmbFormaPag");
    choose(forma, banking::forma::Transferencia);
    // A form that posts by itself: the condominium-less list, no principal.
    auto* banco = child<QComboBox>(w.get(), "cmbBanco");
    EXPECT_TRUE(banco->isEnabled());
    // The account is found by its code, which the combo stores as item data.
    banco->setCurrentIndex(banco->findData(QVariant::fromValue<qlonglong>(conta_)));
    child<QLineEdit>(w.get(), "txtNCheque")->setText(QStringLiteral("TR-5"));
    auto* carta = child<QCheckBox>(w.get(), "ChkImpCarta");
    EXPECT_TRUE(carta->isVisibleTo(w.get()));
    // With a transfer the letter can be requested, but the cheque box stays hidden.
    EXPECT_FALSE(child<QCheckBox>(w.get(), "ChkImpCheque")->isVisibleTo(w.get()));
    carta->setChecked(true);

    // answering returns the messages shown during the save; a committed run shows none.
    const QStringList seen = test::answering(0, [&] { w->command(PaymentRunWindow::Gravar)->trigger(); });
    EXPECT_TRUE(seen.isEmpty());
    const db::Row a = documento(documentos_[0]);
    // The partly paid document keeps only the paid part, 1,5, and takes the payment date.
    EXPECT_EQ(a.money(u"Valor"), test::euros("1,5"));
    EXPECT_EQ(a.date(u"DtPag"), QDate(2024, 3, 20));
    EXPECT_EQ(documento(documentos_[1]).text(u"FormPagam"), QStringLiteral("T"));
    // One bank movement for the whole run, negative for a payment: -(1,5 + 4) = -5,5.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Valor FROM contas.TMovimentos")).toMoney(), test::euros("-5,5"));

    // The letter was offered with the run's payment.
    ASSERT_EQ(cartas_.size(), 1u);
    // The request carries the run's total of 5,5, the bank code BEX, both documents in grid order
    // and the single condominium A1.
    EXPECT_TRUE(cartas_[0].lote);
    EXPECT_EQ(cartas_[0].valor, test::euros("5,5"));
    EXPECT_EQ(cartas_[0].banco, QStringLiteral("BEX"));
    EXPECT_EQ(cartas_[0].documentos, (std::vector<std::int64_t>{documentos_[0], documentos_[1]}));
    EXPECT_EQ(cartas_[0].condominios, QStringList{QStringLiteral("A1")});
    EXPECT_TRUE(cartas_[0].carta);
    EXPECT_FALSE(cartas_[0].cheque);

    // The remainder is open in the list; the payment frame waits for a new choice.
    ASSERT_EQ(w->grid()->rowCount(), 1);
    // The unpaid 9,50 (11,00 − 1,5) of document 21 comes back as a new document numbered 23, the
    // counter's next number.
    EXPECT_EQ(w->grid()->text(0, PaymentRunWindow::Numero), QStringLiteral("23"));
    EXPECT_EQ(w->grid()->text(0, PaymentRunWindow::Valor), QStringLiteral("9,50"));
    // After the save the frame is disabled again and the payment form is cleared, so the next run
    // starts from a fresh supplier choice.
    EXPECT_FALSE(pagamento->isEnabled());
    EXPECT_EQ(forma->currentIndex(), -1);
}

TEST_P(PaymentRunWindowTest, AmountsAreCheckedWhenLeftAndARefusedRunOffersNoLetter)
{
    auto w = open();
    chooseThirdParty(w.get(), QStringLiteral("Limpezas Sol"));
    ASSERT_EQ(w->grid()->rowCount(), 2);
    // The eleventh character is ignored; beyond the value is refused when left.
    EXPECT_EQ(typeAmount(w.get(), 0, QStringLiteral("123456789012"), 1),
              QStringList{texto(txt::ValorInvalidoExcedeOValorDa_12181)});
    // A refused amount leaves the cell empty.
    EXPECT_EQ(w->grid()->text(0, PaymentRunWindow::Liquidar), QString());
    // Two decimal commas fail the number check itself and give a different message from an amount
    // that is too large.
    EXPECT_EQ(typeAmount(w.get(), 0, QStringLiteral("1,,"), 1), QStringList{texto(txt::ValorInvalido)});

    // Sorting by "A liquidar" keeps the amounts and orders the rows by
    // them; by another title lists again without them.
    emit w->grid()->rowActivated(0);
    // Ordered by amount: document 22, with an empty cell, comes first, and 21 with its copied
    // 11,00 comes second.
    emit w->grid()->sortRequested(PaymentRunWindow::Liquidar);
    EXPECT_EQ(w->grid()->text(0, PaymentRunWindow::Numero), QStringLiteral("22"));
    EXPECT_EQ(w->grid()->text(1, PaymentRunWindow::Liquidar), QStringLiteral("11,00"));
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtValorPagar")->text(), QStringLiteral("11,00"));
    // Sorting by number lists the rows again, so the copied amount is gone and the total drops
    // back to 0,00.
    emit w->grid()->sortRequested(PaymentRunWindow::Numero);
    EXPECT_EQ(w->grid()->text(0, PaymentRunWindow::Numero), QStringLiteral("21"));
    EXPECT_EQ(w->grid()->text(0, PaymentRunWindow::Liquidar), QString());
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtValorPagar")->text(), QStringLiteral("0,00"));

    // A check refuses: its message, nothing written, no letter.
    emit w->grid()->rowActivated(0);
    child<lumiro::ui::MaskedBox>(w.get(), "mkbDtPAg")->setMaskedText(QStringLiteral("20-03-2024"));
    // No payment form has been chosen, so the save stops at this check before anything is written.
    QStringList seen = test::answering(1, [&] { w->command(PaymentRunWindow::Gravar)->trigger(); });
    EXPECT_EQ(seen, QStringList{texto(txt::InsiraAFormaDePagamento)});

    // A failure while writing: its message, nothing kept, no letter.
    choose(child<QComboBox>(w.get(), "cmbFormaPag"), banking::forma::Numerario);
    child<QCheckBox>(w.get(), "ChkImpCarta")->setChecked(true);
    // Every update of TDespesa is made to fail so the save's write fails; failing is stopped right
    // after the save so the checks below can read the table.
    test::failOn(db(), QStringLiteral("BEFORE UPDATE"), QStringLiteral("TDespesa"));
    seen = test::answering(1, [&] { w->command(PaymentRunWindow::Gravar)->trigger(); });
    test::stopFailing(db(), QStringLiteral("TDespesa"));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(texto(txt::OcorreuUmErroAoEfectuarO_11577))) << seen[0].toStdString();
    // Although the letter box was ticked, the failed save requests no letter and the document
    // keeps no payment date.
    EXPECT_TRUE(cartas_.empty());
    EXPECT_TRUE(documento(documentos_[0]).isNull(u"DtPag"));
    // Both rows are still listed because nothing was settled.
    EXPECT_EQ(w->grid()->rowCount(), 2);
}

TEST_P(PaymentRunWindowTest, ByKeysEnterMovesOnEverywhereAndARefusedDateIsEmptiedAndKeepsTheFocus)
{
    auto w = open();
    chooseThirdParty(w.get(), QStringLiteral("Limpezas Sol"));
    ASSERT_EQ(w->grid()->rowCount(), 2);
    // An amount typed into the grid, then Enter: the grid is left as by Tab.
    w->grid()->setCurrentIndex(w->grid()->gridModel()->index(0, PaymentRunWindow::Liquidar));
    // Enter commits the cell and moves the focus out of the grid (Quadro) without any message.
    EXPECT_TRUE(test::pressKeys(w->grid(), QStringLiteral("5\n")).isEmpty());
    EXPECT_EQ(w->grid()->text(0, PaymentRunWindow::Liquidar), QStringLiteral("5"));
    EXPECT_NE(test::focusedName(), QStringLiteral("Quadro"));

    auto* data = child<lumiro::ui::MaskedBox>(w.get(), "mkbDtPAg");
    // 31 February is refused on Tab: the box goes back to its empty mask and keeps the focus.
    EXPECT_EQ(test::pressKeys(data, QStringLiteral("3102\t")), QStringList{texto(txt::DataInvalida)});
    EXPECT_EQ(test::focusedName(), QStringLiteral("mkbDtPAg"));
    EXPECT_EQ(data->maskedText(), QStringLiteral("__-__-____"));
    // A good date: Enter goes on to the payment form; saving without one
    // says so and puts the focus there.
    EXPECT_TRUE(test::pressKeys(data, QStringLiteral("20032024\n")).isEmpty());
    EXPECT_NE(test::focusedName(), QStringLiteral("mkbDtPAg"));
    // Saving without a payment form shows the message and moves the focus to the form combo.
    EXPECT_EQ(test::answering(1, [&] { w->command(PaymentRunWindow::Gravar)->trigger(); }),
              QStringList{texto(txt::InsiraAFormaDePagamento)});
    EXPECT_EQ(test::focusedName(), QStringLiteral("cmbFormaPag"));
}

TEST_P(PaymentRunWindowTest, RevenuesAreReceivedWithoutLetterOrCheque)
{
    // Revenue mode changes the window title, the label of the view command and the frame title,
    // and hides Frame1.
    auto w = open(true);
    EXPECT_EQ(w->windowTitle(), texto(txt::RecebimentosDeReceitasExtraordinarias));
    EXPECT_EQ(w->command(PaymentRunWindow::VerDespesa)->text().trimmed(), texto(txt::VerReceita));
    EXPECT_FALSE(child<QGroupBox>(w.get(), "Frame1")->isVisibleTo(w.get()));
    EXPECT_EQ(child<QGroupBox>(w.get(), "FraPagamento")->title(), texto(txt::Recebimento));
    chooseThirdParty(w.get(), QStringLiteral("Limpezas Sol"));
    // In this mode only the supplier's revenue 3 is listed.
    ASSERT_EQ(w->grid()->rowCount(), 1);
    EXPECT_EQ(w->grid()->text(0, PaymentRunWindow::Numero), QStringLiteral("3"));
    child<lumiro::ui::MaskedBox>(w.get(), "mkbDtPAg")->setMaskedText(QStringLiteral("20-03-2024"));
    choose(child<QComboBox>(w.get(), "cmbFormaPag"), banking::forma::Transferencia);
    // The principal account of no condominium: one must be chosen.
    QStringList seen = test::answering(1, [&] { w->command(PaymentRunWindow::Gravar)->trigger(); });
    EXPECT_EQ(seen, QStringList{texto(txt::SeleccioneUmaReceitaParaRecebimento)});
    // 10 exceeds the revenue's 9,00 and is refused with the revenue form of the message.
    EXPECT_EQ(typeAmount(w.get(), 0, QStringLiteral("10"), 0), QStringList{texto(txt::ValorInvalidoExcedeOValorDa_12182)});
    // 3 is within the value, so there is no message and the amount is kept.
    typeAmount(w.get(), 0, QStringLiteral("3"), 0);
    auto* banco = child<QComboBox>(w.get(), "cmbBanco");
    banco->setCurrentIndex(banco->findData(QVariant::fromValue<qlonglong>(conta_)));
    seen = test::answering(0, [&] { w->command(PaymentRunWindow::Gravar)->trigger(); });
    // A receipt is posted as document type RE with a positive movement of 3.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TipoDoc FROM contas.TMovimentosDocumentos")).toText(), QStringLiteral("RE"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Valor FROM contas.TMovimentos")).toMoney(), test::euros("3"));
    EXPECT_TRUE(cartas_.empty());
    ASSERT_EQ(w->grid()->rowCount(), 1);
    // The revenue stays listed with what was not received: 9,00 − 3 = 6,00.
    EXPECT_EQ(w->grid()->text(0, PaymentRunWindow::Valor), QStringLiteral("6,00"));
}
