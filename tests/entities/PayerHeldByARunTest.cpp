// A run holds the payers of its documents for their key until it ends
// (a payer's deletion waits for it). The payer's record saved meanwhile on
// another workstation changes no key: it holds its own row for a change
// only, and is done at once instead of waiting for the whole run.
#include "core/HeldRows.h"
#include "entities/Payers.h"
#include "support/Fixtures.h"
#include "support/RaceTable.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include <gtest/gtest.h>

#include <functional>

using namespace lumiro;
using entities::PayerForm;
using entities::PayerRecord;
using test::races::answerOf;
using test::races::guarded;
using test::races::kDone;

namespace {

class PayerHeldByARunTest : public test::EngineTest {};

TEST_P(PayerHeldByARunTest, ThePayersRecordIsSavedWhileARunHoldsHim)
{
    // The embedded engine lets one writer in at a time: a save there waits
    // for any open write, whatever it holds.
    if (GetParam() == db::Backend::Sqlite)
        GTEST_SKIP() << "one writer at a time on the embedded engine";
    const struct {
        const char* what;
        std::function<void(PayerForm&, int round)> change;
        const char* column;
        std::function<QString(int round)> stored;
    } saves[] = {
        {"a new address", [](PayerForm& f, int round) { f.morada = QStringLiteral("Rua Nova, %1").arg(round); },
         "Morada", [](int round) { return QStringLiteral("Rua Nova, %1").arg(round); }},
        {"a new name", [](PayerForm& f, int round) { f.nome = QStringLiteral("Ana Lima %1").arg(round); }, "Nome",
         [](int round) { return QStringLiteral("Ana Lima %1").arg(round); }},
    };
    auto run = test::workstation(folder(), QStringLiteral("1"));
    auto record = test::workstation(folder(), QStringLiteral("1"));
    int round = 0;
    for (const auto& save : saves) {
        SCOPED_TRACE(save.what);
        ++round;
        const std::int64_t payer = test::addPayer(db(), QStringLiteral("Ana %1").arg(round));
        PayerForm f = PayerRecord::show(db(), *PayerRecord::read(db(), payer));
        save.change(f, round);
        db::Database& held = run.session->db();
        db::Transaction runs(held);
        ASSERT_TRUE(records::holdNamed(held, records::NamedTable::payer(), db::Value(payer), records::NamedHold::Key));
        EXPECT_EQ(guarded([&] { return answerOf(PayerRecord::save(*record.session, records::Mode::Alter, f)); }),
                  kDone);
        runs.commit();
        EXPECT_EQ(PayerRecord::read(db(), payer)->text(QString::fromLatin1(save.column)), save.stored(round));
    }
}

LUMIRO_BOTH_ENGINES(PayerHeldByARunTest);

} // namespace
