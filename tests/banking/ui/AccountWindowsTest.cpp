/*
 * Widget tests for the bank account list window and the record window it opens, run on both
 * engines. seed gives the clerk rights on the accounts key and adds condominium C1. openList
 * builds the list from user "1"'s rights row and, when a condominium code is passed, opens it as a
 * link picker. record() fetches the record window the list currently holds, and banks() reads the
 * bank column of the grid. answering runs an action and returns the message texts shown during it.
 */
#include "banking/CondominiumAccounts.h"
#include "banking/ui/AccountListWindow.h"
#include "banking/ui/AccountWindow.h"
#include "support/Fixtures.h"
#include "support/WidgetTest.h"

#include "../BankingFixtures.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::banking;
using namespace lumiro::banking::ui;
using lumiro::test::answering;
using lumiro::test::cmd;

namespace {

class AccountWindowsTest : public test::EngineTest {
protected:
    void seed() override
    {
        // The accounts rights row created here is what openList reads back for user "1".
        test::clerkWithRights(db(), session(), {Accounts::rightsKey()});
        test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Sol"));
    }
    // An empty condominium gives the plain list; a code such as "C1" makes the list link accounts
    // to that condominium.
    AccountListWindow* openList(const QString& condominio = {})
    {
        list_ = std::make_unique<AccountListWindow>(session(), rights::readRow(db(), QStringLiteral("1"),
                                                                               Accounts::rightsKey()),
                                                    condominio);
        list_->show();
        return list_.get();
    }
    // The cast assumes the list only holds AccountWindow records, and the result is null when no
    // record is open.
    AccountWindow* record() { return static_cast<AccountWindow*>(list_->record()); }
    void closeRecord()
    {
        // settle lets the deferred close finish before the check that the list has released its
        // record.
        record()->close();
        test::settle();
        ASSERT_FALSE(list_->record());
    }
    // Column 1 of each grid row holds the bank name.
    QStringList banks()
    {
        QStringList out;
        for (int r = 0; r < list_->grid()->rowCount(); ++r)
            out << list_->grid()->text(r, 1);
        return out;
    }
    // The list is destroyed after each test so it does not outlive the database of that test.
    void TearDown() override { list_.reset(); }
    std::unique_ptr<AccountListWindow> list_;
};

} // namespace

LUMIRO_BOTH_ENGINES(AccountWindowsTest);

TEST_P(AccountWindowsTest, AccountsAreInsertedOnceAndKeptWhileInUse)
{
    AccountListWindow* list = openList();
    cmd(list, "Inserir")->trigger();
    AccountWindow* w = record();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Inserir conta"));
    // Delete is disabled in an insertion window.
    EXPECT_FALSE(w->command(lumiro::ui::RecordWindow::Delete)->isEnabled());

    // Missing fields, then an account saved; the record stays for the next.
    QStringList seen = answering(1, [&] { w->save(); });
    // Saving with bank, number and type empty gives one message naming all three.
    EXPECT_EQ(seen, QStringList{texto(txt::BancoNumeroETipoDeConta)});
    test::child<QLineEdit>(w, "txtBanco")->setText(QStringLiteral("Banco X"));
    test::child<QLineEdit>(w, "mkbConta")->setText(QStringLiteral("123"));
    auto* tipo = test::child<QComboBox>(w, "cmbTipoConta");
    tipo->setEditText(QStringLiteral("conta à ordem"));
    // After a successful save the grid shows the new account and the form is cleared for the next
    // insertion, with the window left open.
    w->save();
    EXPECT_EQ(banks(), QStringList{QStringLiteral("Banco X")});
    EXPECT_TRUE(test::child<QLineEdit>(w, "txtBanco")->text().isEmpty());

    // The same bank and number in capitals is refused.
    test::child<QLineEdit>(w, "txtBanco")->setText(QStringLiteral("BANCO X"));
    // The duplicate check ignores case in the bank name: "BANCO X" with the same number as "Banco
    // X" is refused.
    test::child<QLineEdit>(w, "mkbConta")->setText(QStringLiteral("123"));
    tipo->setEditText(QStringLiteral("Conta à ordem"));
    seen = answering(1, [&] { w->save(); });
    // The refusal message is the only one shown, so nothing was written.
    EXPECT_EQ(seen, QStringList{texto(txt::BancoENDeContaJa)});
    closeRecord();

    // Consulting: no deletion from there.
    list->grid()->selectRow(0);
    // Activating a row opens the account for consulting, with inputs disabled and Delete
    // unavailable.
    emit list->grid()->rowActivated(0);
    w = record();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Consultar conta"));
    EXPECT_FALSE(w->command(lumiro::ui::RecordWindow::Delete)->isEnabled());
    EXPECT_FALSE(test::child<QLineEdit>(w, "txtBanco")->isEnabled());
    closeRecord();

    // A linked account, then one with movements, is not deleted.
    const std::int64_t key = list->grid()->keyAt(0).toLongLong();
    test::linkAccount(db(), QStringLiteral("C1"), key);
    cmd(list, "Eliminar")->trigger();
    w = record();
    ASSERT_TRUE(w);
    seen = answering(1, [&] { w->remove(); });
    EXPECT_EQ(seen, QStringList{records::deletionRefusalText(txt::ExistemCondominiosComEstaContaAssociada, 0)});
    // The link is removed so that the next refusal comes from the movement alone.
    db().exec(QStringLiteral("DELETE FROM TContaCondom"));
    test::addMovement(db(), key, {2024, 1, 1}, test::euros("5"));
    seen = answering(1, [&] { w->remove(); });
    EXPECT_EQ(seen, QStringList{records::deletionRefusalText(txt::ExistemMovimentosBancariosNestaConta, 0)});
    db().exec(QStringLiteral("DELETE FROM contas.TMovimentos"));
    // Without the delete right nothing is deleted.
    test::setRights(db(), QStringLiteral("1"), Accounts::rightsKey(), 1, 1, 1, 0);
    seen = answering(1, [&] { w->remove(); });
    EXPECT_EQ(seen, QStringList{texto(txt::OUtilizadorNaoTemPermissaoPara_11555)});
    test::setRights(db(), QStringLiteral("1"), Accounts::rightsKey(), 1, 1, 1, 1);
    // A permitted removal closes the record window and empties the grid.
    w->remove();
    test::settle();
    ASSERT_FALSE(list->record());
    EXPECT_TRUE(banks().isEmpty());
}

// Opened for a condominium, the list is a link picker: only Inserir stays enabled, and both
// accounts are listed.
TEST_P(AccountWindowsTest, TheLinkPickerLinksADoubleClickedAccount)
{
    test::addAccount(db(), QStringLiteral("Banco A"), QStringLiteral("1"));
    test::addAccount(db(), QStringLiteral("Banco d'Água"), QStringLiteral("2"));
    AccountListWindow* list = openList(QStringLiteral("C1"));
    EXPECT_TRUE(list->linkPicker());
    EXPECT_TRUE(cmd(list, "Inserir")->isEnabled());
    EXPECT_FALSE(cmd(list, "Alterar")->isEnabled());
    EXPECT_FALSE(cmd(list, "Eliminar")->isEnabled());
    EXPECT_EQ(banks(), (QStringList{QStringLiteral("Banco A"), QStringLiteral("Banco d'Água")}));

    // A typed filter with an apostrophe.
    test::child<QComboBox>(list, "cmbCampo")->setCurrentIndex(0);
    test::child<QComboBox>(list, "cmbCondicao")->setCurrentIndex(0);
    test::child<QLineEdit>(list, "txtValor")->setText(QStringLiteral("d'água"));
    list->search();
    ASSERT_EQ(banks(), QStringList{QStringLiteral("Banco d'Água")});

    // Activating a row in the picker links the account instead of opening a record, and a second
    // activation reports that the link already exists.
    QStringList seen = answering(1, [&] { emit list->grid()->rowActivated(0); });
    EXPECT_EQ(seen, QStringList{texto(txt::ContaInseridaNoCondominio)});
    seen = answering(1, [&] { emit list->grid()->rowActivated(0); });
    EXPECT_EQ(seen, QStringList{texto(txt::ContaJaExistenteNoCondominio)});
    // Only one link is stored, and it is marked principal.
    const auto links = CondominiumAccounts::linked(db(), QStringLiteral("C1"));
    ASSERT_EQ(links.size(), 1u);
    EXPECT_TRUE(links[0].principal);
    EXPECT_FALSE(list->record()); // no record opened
}
