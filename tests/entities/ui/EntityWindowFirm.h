#pragma once

// The entity windows as their tests open them: the clerk "1" with every
// right on the keys a suite names, the subsystem's windows registered with a
// test mailer, and each window kept open, shown and active until the test
// closes it.
#include "core/Rights.h"
#include "core/ui/ListWindow.h"
#include "core/ui/WindowRegistry.h"
#include "entities/ui/EntityWindows.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/TestMailer.h"
#include "support/WidgetTest.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <any>
#include <memory>
#include <optional>
#include <vector>

namespace lumiro::test {

class EntityWindowFirm : public EngineTest {
protected:
    void seed() override
    {
        clerkWithRights(db(), session(), rightsKeys());
        entities::ui::registerWindows(registry_, &mailer_);
    }
    void TearDown() override { windows_.clear(); }

    // The keys the clerk holds every right on.
    virtual QStringList rightsKeys() const = 0;

    // Keeps `w` open until the test ends or closes the windows, shown and
    // active.
    template <typename W>
    W* keep(W* w)
    {
        windows_.emplace_back(w);
        EXPECT_TRUE(activate(w));
        return w;
    }
    // A list built by the registry as the menu opens it, in `mode` with
    // `arguments`, with the rights row `row` (none: the clerk's stored
    // rights).
    template <typename W = lumiro::ui::ListWindow>
    W* openList(const QString& name, const QString& mode, std::any arguments, std::optional<rights::RightsRow> row)
    {
        auto* w = qobject_cast<W*>(registry_.create(name, {&session(), nullptr, mode, arguments, row}));
        EXPECT_TRUE(w) << name.toStdString();
        return w ? keep(w) : nullptr;
    }
    // ... with the suite's rights row for lists, `listRights_`.
    template <typename W = lumiro::ui::ListWindow>
    W* openList(const QString& name, const QString& mode = {}, std::any arguments = {})
    {
        return openList<W>(name, mode, std::move(arguments), listRights_);
    }

    std::optional<rights::RightsRow> listRights_;
    TestMailer mailer_;
    lumiro::ui::WindowRegistry registry_;
    std::vector<std::unique_ptr<QWidget>> windows_;
};

} // namespace lumiro::test
