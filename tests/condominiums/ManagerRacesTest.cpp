// A condominium saved naming its manager while another workstation deletes
// that user, on both engines, through the real writers: the deletion waits
// for the save and then leaves the condominium without a manager, or came
// first and the condominium is stored without one ("0", as a name no user
// has); never an engine error, and never a condominium naming a user who is
// gone.
#include "CondominiumFixtures.h"
#include "condominiums/CondominiumRecord.h"
#include "core/TextIds.h"
#include "shell/Users.h"
#include "support/Fixtures.h"
#include "support/RaceTable.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::condominiums;
namespace races = lumiro::test::races;

namespace {

const QString kUser = QStringLiteral("7");

QString codeOf(int round)
{
    return QStringLiteral("M%1").arg(round);
}
QString managerOf(int round)
{
    return QString::number(30 + round);
}

class ManagerRacesTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::noConfirmations(db());
        test::setRights(db(), kUser, QStringLiteral("Condominio"), 1, 1, 1, 1);
    }
};

} // namespace

TEST_P(ManagerRacesTest, TheManagersDeletionMeetsTheCondominiumNamingIt)
{
    races::run(folder(), db(), kUser,
        {{"a condominium naming a manager deleted meanwhile",
          [](db::Database& db, int round) {
              test::addUser(db, managerOf(round), QStringLiteral("Gestor %1").arg(round), 3);
              test::addCondominium(db, codeOf(round), QStringLiteral("Edifício %1").arg(round), QStringLiteral("1"));
          },
          [](Session& s, int round) {
              CondominiumForm f = CondominiumRecord::show(s.db(), *CondominiumRecord::read(s.db(), codeOf(round)), {});
              f.gestor = QStringLiteral("Gestor %1").arg(round);
              return races::answerOf(CondominiumRecord::save(s, records::Mode::Alter, f));
          },
          [](Session& s, int round) { return races::answerOf(shell::UserRecord::remove(s, managerOf(round))); },
          [](db::Database& db, int round, const QString& saved, const QString& deletion) {
              // Whichever went first, the manager goes and the condominium is
              // left without one ("0").
              EXPECT_EQ(saved, races::kDone);
              EXPECT_EQ(deletion, races::kDone);
              const QString stored = db.scalar(QStringLiteral("SELECT CodGestor FROM TCondominio WHERE CodCondominio = ?"),
                                               {codeOf(round)})
                                         .toText();
              EXPECT_EQ(stored, QStringLiteral("0"));
          }}});
}

LUMIRO_BOTH_ENGINES(ManagerRacesTest);
