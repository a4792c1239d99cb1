#pragma once

// The movements window as its tests open it: a clerk with the movements'
// rights, condominium C1 and the account "Banco A"; the window shown, then
// an account chosen and its figures waited for.
#include "banking/Transfer.h"
#include "banking/ui/MovementsWindow.h"
#include "core/Rights.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/WidgetTest.h"

#include "../BankingFixtures.h"

#include <QComboBox>
#include <QVariant>

#include <cstdint>
#include <memory>

namespace lumiro::test {

class MovementsWindowFirm : public EngineTest {
protected:
    void seed() override
    {
        clerkWithRights(db(), session(), {banking::Transfer::rightsKey()});
        addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Sol"));
        contaA = addAccount(db(), QStringLiteral("Banco A"), QStringLiteral("111"));
    }
    void TearDown() override { window_.reset(); }

    banking::ui::MovementsWindow* open()
    {
        window_ = std::make_unique<banking::ui::MovementsWindow>(
            session(), rights::readRow(db(), QStringLiteral("1"), banking::Transfer::rightsKey()));
        window_->show();
        return window_.get();
    }
    // The account chosen and its figures shown (`wait`), or still to come.
    void chooseAccount(std::int64_t conta, bool wait = true)
    {
        auto* banco = child<QComboBox>(window_.get(), "cmbBanco");
        banco->setCurrentIndex(banco->findData(QVariant::fromValue(conta)));
        if (wait)
            runUntil(window_.get(), &banking::ui::MovementsWindow::figuresShown, [this] { window_->consulta(); });
        else
            window_->consulta();
    }

    std::int64_t contaA = 0;
    std::unique_ptr<banking::ui::MovementsWindow> window_;
};

} // namespace lumiro::test
