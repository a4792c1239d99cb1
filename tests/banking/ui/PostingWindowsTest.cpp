/*
 * Exercises the posting window, which lists a date range's receipts and expenses, marks rows for
 * posting, totals them in labels and, through a modal PostingDialog, writes bank movements for the
 * marked rows. The fixture seeds one clerk with both the Postings and Reconciliation rights,
 * condominium C1 with one linked account, a payer and a supplier. open() builds the window for
 * March 2024 with every payment form selected, and column() and label() read back what it shows.
 * The last test takes the posted movements on to the reconciliation window.
 */
#include "banking/Postings.h"
#include "banking/Reconciliation.h"
#include "banking/ui/PostingWindow.h"
#include "banking/ui/ReconciliationWindow.h"
#include "core/Dates.h"
#include "core/ui/DataGrid.h"
#include "core/ui/MarkColumn.h"
#include "core/ui/MaskedBox.h"
#include "support/Fixtures.h"
#include "support/WidgetTest.h"

#include "../BankingFixtures.h"
#include "../DocumentFixtures.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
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

// A Monday inside the March 2024 range that open() types; the weekly test adds 0 to 4 days to it,
// giving 4 to 8 March.
const QDate kSegunda(2024, 3, 4);

class PostingWindowsTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::clerkWithRights(db(), session(), {Postings::rightsKey(), Reconciliation::rightsKey()});
        test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Sol"));
        conta = test::addAccount(db(), QStringLiteral("Banco A"), QStringLiteral("111"));
        test::linkAccount(db(), QStringLiteral("C1"), conta, true);
        pagador = test::addPayer(db(), QStringLiteral("Ana Silva"));
        fornecedor = test::addSupplier(db(), QStringLiteral("Águas SA"));
    }
    // Reads user "1"'s rights under the given key, so a setRights call made before this one
    // narrows them; the window is kept in window_ for column(), label() and TearDown.
    PostingWindow* open(const QString& key = Postings::rightsKey())
    {
        window_ = std::make_unique<PostingWindow>(session(), rights::readRow(db(), QStringLiteral("1"), key));
        window_->show();
        test::child<lumiro::ui::MaskedBox>(window_.get(), "DtDesde")->setMaskedText(QStringLiteral("01-03-2024"));
        test::child<lumiro::ui::MaskedBox>(window_.get(), "DtAte")->setMaskedText(QStringLiteral("31-03-2024"));
        // Every form in both lists.
        for (const char* name : {"LstFormaRecebimentos", "LstFormaPagamentos"})
            test::child<QListWidget>(window_.get(), name)->selectAll();
        return window_.get();
    }
    // Collects one column of every row, top to bottom, so a whole column is compared at once; a
    // grid with no rows gives an empty list.
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 0; r < window_->grid()->rowCount(); ++r)
            out << window_->grid()->text(r, c);
        return out;
    }
    QString label(const char* name) { return test::child<QLabel>(window_.get(), name)->text(); }
    // Destroys the window after each test; if open() was never called, reset on the empty pointer
    // does nothing.
    void TearDown() override { window_.reset(); }

    std::int64_t conta = 0;
    std::int64_t pagador = 0;
    std::int64_t fornecedor = 0;
    std::unique_ptr<PostingWindow> window_;
};

} // namespace

LUMIRO_BOTH_ENGINES(PostingWindowsTest);

TEST_P(PostingWindowsTest, TheDocumentsAreListedMarkedAndTotalled)
{
    test::addReceipt(db(), QStringLiteral("C1"), 1, kSegunda, pagador, euros("100"));
    test::addExpense(db(), QStringLiteral("C1"), 2, kSegunda, fornecedor, euros("120"), QStringLiteral("S"));
    PostingWindow* w = open();
    test::child<QPushButton>(w, "btnOperacao")->click();
    EXPECT_EQ(column(PostingWindow::ColTipo), (QStringList{QStringLiteral("R"), QStringLiteral("D")}));
    // Expenses show as negative, so the 120 expense reads -120,00.
    EXPECT_EQ(column(PostingWindow::ColValor), (QStringList{QStringLiteral("100,00"), QStringLiteral("-120,00")}));
    EXPECT_EQ(column(PostingWindow::ColForma), (QStringList{QStringLiteral("N"), QStringLiteral("DD")}));
    EXPECT_EQ(column(PostingWindow::ColLancar), (QStringList{QStringLiteral("X"), QStringLiteral("X")}));
    // The labels are unsigned; nothing is posted yet, so the not-posted expense total equals the
    // full 120,00 and the posted receipt total is 0,00.
    EXPECT_EQ(label("LBDesTot"), QStringLiteral("120,00"));
    EXPECT_EQ(label("LBDesNLan"), QStringLiteral("120,00"));
    EXPECT_EQ(label("LBRecTot"), QStringLiteral("100,00"));
    EXPECT_EQ(label("LBRecLan"), QStringLiteral("0,00"));

    // A double click unmarks; "Limpar Tudo" then leaves nothing to generate.
    emit w->grid()->rowActivated(0);
    EXPECT_EQ(column(PostingWindow::ColLancar), (QStringList{QString(), QStringLiteral("X")}));
    // With every mark cleared, btnMovimento has nothing to post and answers with one message
    // instead of opening the dialog.
    w->marks()->menu()->findChild<QAction*>(QStringLiteral("mnuLimparTudo"))->trigger();
    QStringList seen = answering(1, [&] { test::child<QPushButton>(w, "btnMovimento")->click(); });
    EXPECT_EQ(seen, QStringList{texto(txt::PorFavorSeleccioneOsMovimentosQue)});

    // The checks of the query.
    auto* recibos = test::child<QCheckBox>(w, "ChkRecibos");
    auto* creditos = test::child<QCheckBox>(w, "ChkCreditos");
    auto* receitas = test::child<QCheckBox>(w, "ChkReceitas");
    auto* despesas = test::child<QCheckBox>(w, "ChkDespesas");
    // With no kind checked the query is refused; a checked kind whose form list has nothing
    // selected gets its own message, for expenses and for receipts each.
    for (QCheckBox* c : {recibos, creditos, receitas, despesas})
        c->setChecked(false);
    seen = answering(1, [&] { test::child<QPushButton>(w, "btnOperacao")->click(); });
    EXPECT_EQ(seen, QStringList{texto(txt::PorFavorSeleccionePeloMenosUm)});
    despesas->setChecked(true);
    test::child<QListWidget>(w, "LstFormaPagamentos")->clearSelection();
    seen = answering(1, [&] { test::child<QPushButton>(w, "btnOperacao")->click(); });
    EXPECT_EQ(seen, QStringList{texto(txt::PorFavorSeleccionePeloMenosUma_11771)});
    despesas->setChecked(false);
    recibos->setChecked(true);
    test::child<QListWidget>(w, "LstFormaRecebimentos")->clearSelection();
    seen = answering(1, [&] { test::child<QPushButton>(w, "btnOperacao")->click(); });
    EXPECT_EQ(seen, QStringList{texto(txt::PorFavorSeleccionePeloMenosUma_11772)});

    // A typed condominium that is none of the list's.
    auto* condominio = test::child<QComboBox>(w, "CmbCondominio");
    // The condominium is checked when focus leaves the combo, so the focus move happens inside
    // answering in order to catch the message.
    seen = answering(1, [&] {
        test::typeAndEnter(condominio, QStringLiteral("zz"));
        test::child<QPushButton>(w, "btnOperacao")->setFocus();
    });
    EXPECT_EQ(seen, QStringList{texto(txt::CondominioInexistente_10446)});

    // One that is not active, by its code or by its list text.
    test::addCondominium(db(), QStringLiteral("C9"), QStringLiteral("Velho"), QStringLiteral("3"));
    // The bare code and the list's "code - name" text both resolve to C9.
    for (const QString& typed : {QStringLiteral("C9"), QStringLiteral("C9 - Velho")}) {
        seen = answering(1, [&] {
            test::typeAndEnter(condominio, typed);
            test::child<QPushButton>(w, "btnOperacao")->setFocus();
        });
        EXPECT_EQ(seen, QStringList{texto(txt::EsteCondominioNaoEstaActivo)}) << typed.toStdString();
    }
}

TEST_P(PostingWindowsTest, MarkedDocumentsArePostedAsOneMovement)
{
    // Posted together, 100 + 50 - 30 gives the single movement of 120.
    test::addReceipt(db(), QStringLiteral("C1"), 1, kSegunda, pagador, euros("100"));
    test::addReceipt(db(), QStringLiteral("C1"), 2, kSegunda, pagador, euros("50"));
    test::addExpense(db(), QStringLiteral("C1"), 3, kSegunda, fornecedor, euros("30"));
    PostingWindow* w = open();
    test::child<QPushButton>(w, "btnOperacao")->click();
    ASSERT_EQ(w->grid()->rowCount(), 3);

    QStringList seen;
    // The handler runs when btnMovimento opens the dialog, inside the click below, so seen is
    // checked only after that click returns.
    test::whenModal<PostingDialog>([&](PostingDialog* d) {
        // Without a condominium in the window the marked rows' accounts are
        // offered, none chosen.
        auto* banco = test::child<QComboBox>(d, "cmbBanco");
        // C1 has one linked account, so the combo holds one entry with none selected.
        EXPECT_EQ(banco->count(), 1);
        EXPECT_EQ(banco->currentIndex(), -1);
        // The three clicks give, in order, the missing-account message, the missing-description
        // message and success once the description and date are filled in.
        seen += answering(1, [&] { test::child<QPushButton>(d, "btnMovimento")->click(); });
        banco->setCurrentIndex(0);
        EXPECT_FALSE(test::child<QLineEdit>(d, "TxDescricao")->isEnabled());
        // One movement: the description must be typed.
        test::child<QRadioButton>(d, "OptLancaTudo")->click();
        EXPECT_TRUE(test::child<QRadioButton>(d, "OptOutraDescricao")->isChecked());
        seen += answering(1, [&] { test::child<QPushButton>(d, "btnMovimento")->click(); });
        test::child<QLineEdit>(d, "TxDescricao")->setText(QStringLiteral("Depósito da semana"));
        test::child<lumiro::ui::MaskedBox>(d, "DtDesdeMovimento")->setMaskedText(QStringLiteral("08-03-2024"));
        seen += answering(1, [&] { test::child<QPushButton>(d, "btnMovimento")->click(); });
        // Rejecting a dialog that is still open ends the modal loop, so the outer click returns.
        if (d->isVisible())
            d->reject();
    });
    test::child<QPushButton>(w, "btnMovimento")->click();
    EXPECT_EQ(seen, (QStringList{texto(txt::PorFavorEscolhaAContaBancaria), texto(txt::PorFavorPreenchaADescricaoDo),
                                 texto(txt::InsercaoDeMovimentosEfectuadaComSucesso)}));
    const std::vector<db::Row> m =
        db().query(QStringLiteral("SELECT Valor, Descricao, DataMov FROM contas.TMovimentos ORDER BY nid"));
    // The movement takes its date from DtDesdeMovimento, and each of the three documents gets one
    // link row.
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].money(u"Valor"), euros("120"));
    EXPECT_EQ(m[0].date(u"DataMov"), QDate(2024, 3, 8));
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentosDocumentos")), 3);
    // The query ran again: every document is posted, none marked.
    EXPECT_EQ(column(PostingWindow::ColConta), QStringList(3, QStringLiteral("Banco A - 111")));
    EXPECT_EQ(column(PostingWindow::ColLancar), QStringList(3, QString()));
    // The posted receipts come to 100 + 50 = 150,00.
    EXPECT_EQ(label("LBRecLan"), QStringLiteral("150,00"));
    emit w->grid()->rowActivated(0);
    // A posted row cannot be marked again.
    EXPECT_EQ(w->grid()->text(0, PostingWindow::ColLancar), QString());
}

TEST_P(PostingWindowsTest, WithoutTheInsertRightNothingIsGenerated)
{
    // Only the first of the four flags is set, so the insert right is zero.
    test::setRights(db(), QStringLiteral("1"), Postings::rightsKey(), 1, 0, 0, 0);
    PostingWindow* w = open();
    EXPECT_FALSE(test::child<QPushButton>(w, "btnMovimento")->isEnabled());
}

// A new user's week: the receipts of the week are posted as one deposit,
// then the deposit is found on the bank statement and reconciled.
TEST_P(PostingWindowsTest, AWeeksReceiptsArePostedAndReconciled)
{
    // Receipt n (1 to 5) is dated 3 + n March and worth 10 × n, so the five total 150; its last
    // argument runs from "90" to "94".
    for (int day = 0; day < 5; ++day)
        test::addReceipt(db(), QStringLiteral("C1"), day + 1, kSegunda.addDays(day), pagador, euros("10") * (day + 1),
                         QStringLiteral("C"), QStringLiteral("9%1").arg(day));
    PostingWindow* w = open();
    test::child<QCheckBox>(w, "ChkDespesas")->setChecked(false);
    // Choosing a condominium here locks it in the dialog.
    test::child<QComboBox>(w, "CmbCondominio")->setCurrentIndex(1);
    test::child<QPushButton>(w, "btnOperacao")->click();
    ASSERT_EQ(w->grid()->rowCount(), 5);
    EXPECT_EQ(test::child<QLabel>(w, "LBRecNLan")->text(), QStringLiteral("150,00"));
    test::whenModal<PostingDialog>([&](PostingDialog* d) {
        // The condominium came from the window and cannot change here.
        EXPECT_FALSE(test::child<QComboBox>(d, "CmbCondominio")->isEnabled());
        // This option gives one movement per receipt; the texts from answering are not checked,
        // only what is posted.
        test::child<QRadioButton>(d, "OptGeraDataMovimento")->click();
        answering(1, [&] { test::child<QPushButton>(d, "btnMovimento")->click(); });
        if (d->isVisible())
            d->reject();
    });
    test::child<QPushButton>(w, "btnMovimento")->click();
    EXPECT_EQ(test::child<QLabel>(w, "LBRecLan")->text(), QStringLiteral("150,00"));
    EXPECT_EQ(test::child<QLabel>(w, "LBRecNLan")->text(), QStringLiteral("0,00"));
    const std::vector<db::Row> m =
        db().query(QStringLiteral("SELECT Descricao, DataMov FROM contas.TMovimentos ORDER BY DataMov"));
    ASSERT_EQ(m.size(), 5u);
    // Ordered by date, the first movement is receipt 1 of 4 March, carrying its "C" and "90"
    // arguments and the payer's name.
    EXPECT_EQ(m[0].text(u"Descricao"), QStringLiteral("C 90 - -R 1 - Ana Silva"));
    EXPECT_EQ(m[4].date(u"DataMov"), QDate(2024, 3, 8));
    // The posting window is destroyed before the reconciliation window opens.
    window_.reset();

    // The statement of March shows the five movements on the 11th.
    ReconciliationWindow r(session(), rights::readRow(db(), QStringLiteral("1"), Reconciliation::rightsKey()));
    r.show();
    auto* contaBox = test::child<QComboBox>(&r, "cmbConta");
    // The account is picked by the id kept in seed, and its five unreconciled movements fill the
    // grid.
    contaBox->setCurrentIndex(contaBox->findData(QVariant::fromValue(conta)));
    ASSERT_EQ(r.grid()->rowCount(), 5);
    // Index 2 is March, with January at index 0.
    test::child<QComboBox>(&r, "cmbMes")->setCurrentIndex(2);
    test::child<lumiro::ui::MaskedBox>(&r, "mkbAno")->setMaskedText(QStringLiteral("2024"));
    r.grid()->setFocus();
    // Each "11" and Return sets day 11 on the current row and moves down one, filling all five
    // rows.
    for (int row = 0; row < 5; ++row) {
        QTest::keyClicks(r.grid(), QStringLiteral("11"));
        QTest::keyClick(r.grid(), Qt::Key_Return);
    }
    const QStringList seen = answering(1, [&] { test::child<QPushButton>(&r, "btnConferir")->click(); });
    EXPECT_EQ(seen, QStringList{texto(txt::DadosConferidos)});
    // Reconciled movements leave the grid, and all five get a DataValor of 11 March.
    EXPECT_EQ(r.grid()->rowCount(), 0);
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos WHERE DataValor = ?"),
                            {QDate(2024, 3, 11)}),
              5);
}
