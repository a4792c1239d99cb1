// Two workstations writing the company's one row at the same moment, on
// both engines, through the real writers: two first starts naming the
// company, and two saves of its data on a database that has no row, make
// one row between them; never an engine error.
#include "core/TextIds.h"
#include "shell/CompanyData.h"
#include "support/Fixtures.h"
#include "support/RaceTable.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::shell;
using namespace lumiro::test::races;

namespace {

const QString kUser = QStringLiteral("7");

class ShellRacesTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::noConfirmations(db());
        test::setRights(db(), kUser, QStringLiteral("Licenca"), 1, 1, 1, 1);
    }
};

QString named(Session& s, const QString& name)
{
    const QString refusal = CompanyData::setName(s.db(), name, 0);
    return refusal.isEmpty() ? kDone : refusal;
}

QString saved(Session& s, const QString& nif)
{
    CompanyValues v;
    v.nif = nif;
    v.nome = QStringLiteral("Firma");
    return answerOf(CompanyData::save(s, v));
}

// The row the two writers left: one, whoever wrote first.
void oneRow(db::Database& db, const QString& one, const QString& other)
{
    EXPECT_EQ(one, kDone);
    EXPECT_EQ(other, kDone);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TLicenca")).toInt(), 1);
}

} // namespace

TEST_P(ShellRacesTest, TheCompanysRowIsMadeOnceByTwoWorkstations)
{
    const auto noRow = [](db::Database& db, int) { db.exec(QStringLiteral("DELETE FROM TLicenca")); };
    run(folder(), db(), kUser,
        {{"two first starts naming the company", noRow,
          [](Session& s, int round) { return named(s, QStringLiteral("Firma A %1").arg(round)); },
          [](Session& s, int round) { return named(s, QStringLiteral("Firma B %1").arg(round)); },
          [](db::Database& db, int round, const QString& one, const QString& other) {
              oneRow(db, one, other);
              // The first name stays.
              const QString name = db.scalar(QStringLiteral("SELECT Nome FROM TLicenca")).toText();
              EXPECT_TRUE(name == QStringLiteral("Firma A %1").arg(round) || name == QStringLiteral("Firma B %1").arg(round))
                  << name.toStdString();
          }},
         {"two saves of the company's data", noRow,
          [](Session& s, int) { return saved(s, QStringLiteral("1111111111")); },
          [](Session& s, int) { return saved(s, QStringLiteral("2222222222")); },
          [](db::Database& db, int, const QString& one, const QString& other) { oneRow(db, one, other); }}});
}

LUMIRO_BOTH_ENGINES(ShellRacesTest);
