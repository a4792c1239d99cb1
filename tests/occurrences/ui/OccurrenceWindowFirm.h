#pragma once

// The occurrence windows as their tests open them: the clerk Rui (01) with
// the rights a suite names, the active condominium 0031 "Jardim do Mar"
// whose fraction A Marta Reis owns, the subsystem's windows registered, and
// each window kept open, shown and active until the test closes it.
#include "core/ui/WindowRegistry.h"
#include "occurrences/OccurrenceRecord.h"
#include "occurrences/ui/OccurrenceRecordWindows.h"
#include "occurrences/ui/OccurrenceWindows.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/WidgetTest.h"

#include <QDateTime>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

namespace lumiro::test {

class OccurrenceWindowFirm : public EngineTest {
protected:
    void seed() override
    {
        userAtWork(db(), session(), QStringLiteral("01"), QStringLiteral("Rui"), rightsKeys());
        addCondominium(db(), QStringLiteral("0031"), QStringLiteral("Jardim do Mar"));
        marta_ = addPayer(db(), QStringLiteral("Marta Reis"));
        addFraction(db(), QStringLiteral("0031"), {.codigo = QStringLiteral("A"), .proprietario = marta_});
        occurrences::ui::registerWindows(registry_);
    }
    void TearDown() override { windows_.clear(); }

    // The rights the clerk holds, every one of each.
    virtual QStringList rightsKeys() const { return {occurrences::OccurrenceRecord::rightsKey()}; }
    // The moment a record window takes as now.
    static QDateTime now() { return {QDate(2025, 6, 10), QTime(9, 15)}; }

    // Keeps `w` open until the test ends or closes the windows, shown and
    // active.
    template <typename W>
    W* keep(W* w)
    {
        windows_.emplace_back(w);
        EXPECT_TRUE(activate(w));
        return w;
    }
    // The occurrence record of `key` (none when inserting).
    occurrences::ui::OccurrenceWindow* record(records::Mode mode = records::Mode::Insert, const QString& key = QString())
    {
        return keep(new occurrences::ui::OccurrenceWindow(session(), &registry_, mode, {key}, key, now()));
    }
    // Closes every window kept.
    void closeWindows() { windows_.clear(); }

    lumiro::ui::WindowRegistry registry_;
    std::vector<std::unique_ptr<QWidget>> windows_;
    std::int64_t marta_ = 0;
};

} // namespace lumiro::test
