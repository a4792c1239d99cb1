#pragma once

// The condominium record as its tests open it: the clerk "1" with every
// right on condominiums, zones and fractions, and one record window at a
// time, shown and active, that a test closes or the next record replaces.
#include "condominiums/ui/CondominiumWindow.h"
#include "core/ui/WindowRegistry.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/WidgetTest.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace lumiro::test {

class CondominiumWindowFirm : public EngineTest {
protected:
    void seed() override { clerkWithRights(db(), session(), {"Condominio", "Zona", "Fraccao"}); }
    void TearDown() override { record_.reset(); }

    // The record of condominium `code` in `mode` (none when inserting).
    condominiums::ui::CondominiumWindow* openRecord(records::Mode mode = records::Mode::Alter,
                                                    const QString& code = QStringLiteral("A1"))
    {
        const bool inserting = mode == records::Mode::Insert;
        record_ = std::make_unique<condominiums::ui::CondominiumWindow>(
            session(), &registry_, mode, inserting ? QStringList() : QStringList{code}, inserting ? QString() : code);
        EXPECT_TRUE(activate(record_.get()));
        return record_.get();
    }
    // Closes the record and what its closing set off.
    void closeRecord()
    {
        record_.reset();
        settle();
    }

    lumiro::ui::WindowRegistry registry_;
    std::unique_ptr<condominiums::ui::CondominiumWindow> record_;
};

} // namespace lumiro::test
