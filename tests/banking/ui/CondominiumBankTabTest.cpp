/*
 * Tests the bank tab of the condominium record window: linking accounts through the account list
 * used as a link picker, moving the principal mark, sorting by balance, altering and unlinking
 * through the account window, and listing the direct-debit authorisations of the condominium
 * shown. The fixture seeds a clerk with rights, two condominiums and a registry holding the
 * banking windows, and gives that registry to the record it opens. Each window that a tab command
 * opens is caught by a whenModal callback set up before the command, and the callback closes it.
 * Message-box texts are gathered into string lists and compared in the order shown.
 */
#include "banking/CondominiumAccounts.h"
#include "banking/ui/AccountListWindow.h"
#include "banking/ui/AccountWindow.h"
#include "banking/ui/AuthorisationCreationWindow.h"
#include "banking/ui/BankingWindows.h"
#include "condominiums/ui/CondominiumWindow.h"
#include "core/ui/WindowRegistry.h"
#include "support/Fixtures.h"
#include "support/WidgetTest.h"

#include "../BankingFixtures.h"
#include "../DocumentFixtures.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::banking;
using lumiro::condominiums::ui::BankTab;
using lumiro::condominiums::ui::CondominiumWindow;
using lumiro::test::answering;
using lumiro::test::euros;

namespace {

class CondominiumBankTabTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::clerkWithRights(db(), session(), {"Condominio", "Zona", "Fraccao", "Conta"});
        test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Sol"), QStringLiteral("1"));
        test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Lua"), QStringLiteral("1"));
        // The record gets this registry in openRecord, and the tab's Associar, Alterar and
        // Desassociar commands open the banking windows from it.
        banking::ui::registerWindows(registry_);
    }
    CondominiumWindow* openRecord(const QString& code = QStringLiteral("C1"))
    {
        // The record browses the list C1, C2 in Alter mode, starting at `code`, so browseNext in
        // the second test moves from C1 to C2.
        record_ = std::make_unique<CondominiumWindow>(session(), &registry_, records::Mode::Alter,
                                                      QStringList{QStringLiteral("C1"), QStringLiteral("C2")}, code);
        record_->show();
        return record_.get();
    }
    BankTab* tab() { return record_->bankTab(); }
    lumiro::ui::DataGrid* grid() { return record_->controls().bancos; }
    // Gathers the texts of column `c` from the first row to the last, so each comparison also
    // checks the row order.
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 0; r < grid()->rowCount(); ++r)
            out << grid()->text(r, c);
        return out;
    }
    // The record window is destroyed at the end of each test, not left until the fixture is
    // destroyed.
    void TearDown() override { record_.reset(); }

    lumiro::ui::WindowRegistry registry_;
    std::unique_ptr<CondominiumWindow> record_;
};

} // namespace

LUMIRO_BOTH_ENGINES(CondominiumBankTabTest);

TEST_P(CondominiumBankTabTest, AccountsAreLinkedAlteredAndUnlinkedFromTheTab)
{
    const std::int64_t a = test::addAccount(db(), QStringLiteral("Banco A"), QStringLiteral("111"));
    const std::int64_t b = test::addAccount(db(), QStringLiteral("Banco B"), QStringLiteral("222"));
    // Only account B gets a movement, so the balances listed later are 0,00 for A and 0,50 for B.
    test::addMovement(db(), b, {2024, 1, 1}, euros("0,5"));
    openRecord();
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_FALSE(record_->controls().manutContas->isHidden());
    // Without links there is nothing to make principal.
    QStringList seen = answering(1, [&] { tab()->principal(); });
    EXPECT_EQ(seen, QStringList{texto(txt::SeleccioneUmaConta)});

    // "Associar": the account list as link picker; a double click links.
    test::whenModal<banking::ui::AccountListWindow>([&](banking::ui::AccountListWindow* list) {
        EXPECT_TRUE(list->linkPicker());
        EXPECT_FALSE(test::cmd(list, "Alterar")->isEnabled());
        // Each activated row links one account and shows one message box, whose text goes to a new
        // entry of `seen`, so linking both rows gives two entries.
        for (int row : {0, 1}) {
            test::answerNextMessageBox(&seen.emplace_back());
            emit list->grid()->rowActivated(row);
        }
        list->close();
    });
    // Cleared here because the callback fills `seen` while the trigger below runs.
    seen.clear();
    tab()->command(BankTab::Associar)->trigger();
    EXPECT_EQ(seen, (QStringList{texto(txt::ContaInseridaNoCondominio), texto(txt::ContaInseridaNoCondominio)}));
    ASSERT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("Banco A"), QStringLiteral("Banco B")}));
    EXPECT_EQ(column(5), (QStringList{QStringLiteral("0,00"), QStringLiteral("0,50")}));
    // The first linked account takes the principal mark; the second only shows something in column
    // 7.
    EXPECT_EQ(column(6), (QStringList{QStringLiteral("X"), QString()}));
    EXPECT_FALSE(grid()->text(1, 7).isEmpty());

    // "Principal" on the second clears the first.
    grid()->selectRow(1);
    tab()->principal();
    EXPECT_EQ(column(6), (QStringList{QString(), QStringLiteral("X")}));
    // Moving the mark keeps the same row selected.
    EXPECT_EQ(grid()->currentRow(), 1);

    // The balance sorts as an amount.
    test::addMovement(db(), a, {2024, 1, 1}, euros("100"));
    grid()->setSortColumn(5);
    tab()->showAccounts();
    // Account A now has 100,00 and B 0,50, so sorting on column 5 puts B first. Row 0 below is
    // therefore Banco B.
    EXPECT_EQ(column(5), (QStringList{QStringLiteral("0,50"), QStringLiteral("100,00")}));

    // "Alterar" opens the account of the row; "Desassociar" unlinks it and
    // the one link left becomes the principal account.
    grid()->selectRow(0);
    test::whenModal<banking::ui::AccountWindow>([](banking::ui::AccountWindow* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Alterar conta"));
        EXPECT_EQ(test::child<QLineEdit>(w, "txtBanco")->text(), QStringLiteral("Banco B"));
        w->close();
    });
    tab()->command(BankTab::Alterar)->trigger();
    grid()->selectRow(0);
    test::whenModal<banking::ui::AccountWindow>([](banking::ui::AccountWindow* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Desassociar conta"));
        EXPECT_EQ(w->command(lumiro::ui::RecordWindow::Delete)->text().trimmed(), texto(txt::Desassociar_12363));
        EXPECT_TRUE(w->unlinks());
        // The account is unlinked but not deleted: both accounts are still counted in the table
        // below.
        w->remove();
    });
    tab()->command(BankTab::Desassociar)->trigger();
    EXPECT_EQ(column(1), QStringList{QStringLiteral("Banco A")});
    EXPECT_EQ(column(6), QStringList{QStringLiteral("X")});
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT count(*) FROM contas.TConta")), 2);

    // A double click consults; "Desassociar" is off there.
    test::whenModal<banking::ui::AccountWindow>([](banking::ui::AccountWindow* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Consultar conta"));
        EXPECT_FALSE(w->command(lumiro::ui::RecordWindow::Delete)->isEnabled());
        w->close();
    });
    // A double click opens the record in consultation, where Delete is disabled.
    emit grid()->rowActivated(0);
}

TEST_P(CondominiumBankTabTest, TheAuthorisationsAreThoseOfTheCondominiumShown)
{
    const std::int64_t ana = test::addPayer(db(), QStringLiteral("Ana"), QStringLiteral("000700000000000000001"),
                                            QStringLiteral("3"));
    // Ana owns fraction "   A" of C1 and no fraction of C2, which is why C2 lists no authorisation
    // later.
    test::addFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("   A"), .proprietario = ana});
    openRecord();
    auto* adcs = record_->controls().adcs;
    ASSERT_EQ(adcs->topLevelItemCount(), 1);
    EXPECT_EQ(adcs->topLevelItem(0)->text(0), QStringLiteral("Ana"));
    EXPECT_EQ(adcs->topLevelItem(0)->text(3), texto(txt::NaoCriada));
    // A payer with no authorisation yet shows the not-created text, with a tooltip that explains
    // it.
    EXPECT_EQ(adcs->topLevelItem(0)->toolTip(3), texto(txt::AADCParaEsteCondominoAinda));
    // "Gerar ADCs dos condóminos" opens the creation window; the list shows
    // the authorisation written there.
    ASSERT_TRUE(record_->controls().gerarADCs->isEnabled());
    record_->controls().idCredor->setText(QStringLiteral("123456"));
    test::whenModal<banking::ui::AuthorisationCreationWindow>([](banking::ui::AuthorisationCreationWindow* w) {
        EXPECT_EQ(w->rows().size(), 1u);
        // Saving the authorisations shows one message, which is answered. The owner's status then
        // reads EmEspera.
        answering(1, [&] { w->gravaAutorizacoes(); });
        w->close();
    });
    record_->controls().gerarADCs->click();
    ASSERT_EQ(adcs->topLevelItemCount(), 1);
    EXPECT_EQ(adcs->topLevelItem(0)->text(3), texto(txt::EmEspera));

    // The next condominium, without owners paying by direct debit: empty.
    record_->browseNext();
    EXPECT_EQ(adcs->topLevelItemCount(), 0);
}
