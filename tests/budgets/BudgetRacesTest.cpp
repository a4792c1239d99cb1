// Two workstations writing budgets and insurance at the same moment, on both
// engines, through the real writers: the second starts while the first's
// transaction is open (on the server both are open together; the embedded
// engine lets one writer in at a time). Every race ends with one side's own
// refusal or both writes done right: never an engine error (a deadlock, a
// lock timeout), and never a row naming one that is gone. Each race runs
// for several rounds, each on rows of its own.
#include "budgets/BudgetHeadings.h"
#include "budgets/InsuranceFixtures.h"
#include "budgets/Insurers.h"
#include "budgets/Policies.h"
#include "budgets/PolicyUpdates.h"
#include "condominiums/FractionRecord.h"
#include "entities/Headings.h"

#include "core/LookupRecord.h"
#include "core/TextIds.h"
#include "support/Fixtures.h"
#include "support/RaceTable.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

using namespace lumiro;
using namespace lumiro::budgets;
using namespace lumiro::test::budgets;

namespace {

using test::races::answerOf;
using test::races::guarded;
using test::races::kDone;
using test::races::kRounds;
using test::races::refused;

// The race of the table being run: each race's rounds work in
// condominiums of their own.
int raceNumber = 0;

// Each round's condominium, under construction (its fractions may go).
QString condominiumOf(int round)
{
    return QStringLiteral("%1%2").arg(QChar(u'A' + raceNumber)).arg(round);
}

// Exactly one of two writers done, the other refused with its own text:
// `oneRefusal` when `one` lost, `otherRefusal` when `other` did.
void oneOfTwo(const QString& one, const QString& other, const QString& oneRefusal, const QString& otherRefusal)
{
    EXPECT_TRUE((one == kDone && other == otherRefusal) || (one == oneRefusal && other == kDone))
        << one.toStdString() << " / " << other.toStdString();
}

// The rows a round starts from, the two writers, and what must hold after
// both answered.
struct Race {
    const char* what;
    std::function<void(db::Database&, int round)> given;
    std::function<QString(Session&, int round)> first;
    std::function<QString(Session&, int round)> second;
    std::function<void(db::Database&, int round, const QString& first, const QString& second)> holds;
    // Where the two meet on the server, when the race chooses it: the first
    // stops before a statement beginning `firstStopsBefore` until the second
    // is about to send one beginning with any of `secondReaches` (or has
    // ended). Empty: wherever the engine lets them.
    QString firstStopsBefore{};
    QStringList secondReaches{};
    // Rounds alternate which writer starts first (with no chosen meeting);
    // the answers are still given as (first, second) of the table.
    bool eitherWay = false;
};

class BudgetRacesTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::clerkWithRights(db(), session(),
                              {QStringLiteral("Orcamento"), QStringLiteral("Rubrica"), QStringLiteral("Seguro"),
                               QStringLiteral("Companhia"), QStringLiteral("SegFraccoes"), QStringLiteral("Fraccao")});
    }

    void run(const std::vector<Race>& races)
    {
        const bool server = GetParam() == db::Backend::Postgres;
        auto a = test::workstation(folder(), session().userCode);
        auto b = test::workstation(folder(), session().userCode);
        raceNumber = 0;
        for (const Race& race : races) {
            for (int round = 0; round < kRounds; ++round)
                test::addCondominium(db(), condominiumOf(round), QStringLiteral("Edifício ") + condominiumOf(round),
                                     QStringLiteral("1"));
            for (int round = 0; round < kRounds; ++round) {
                SCOPED_TRACE(testing::Message() << race.what << ", round " << round);
                if (race.given)
                    race.given(db(), round);
                std::mutex m;
                std::condition_variable cv;
                bool met = false;
                const auto meet = [&] {
                    std::lock_guard lock(m);
                    met = true;
                    cv.notify_all();
                };
                const bool tableFirst = !race.eitherWay || round % 2 == 0;
                if (server && !race.firstStopsBefore.isEmpty()) {
                    b.db->listen([&](const QString& sql) {
                        for (const QString& reached : race.secondReaches)
                            if (sql.startsWith(reached))
                                meet();
                    });
                    a.db->listen([&](const QString& sql) {
                        if (!sql.startsWith(race.firstStopsBefore))
                            return;
                        std::unique_lock lock(m);
                        cv.wait(lock, [&] { return met; });
                    });
                }
                const auto one = [&](Session& s) { return guarded([&] { return race.first(s, round); }); };
                const auto other = [&](Session& s) {
                    struct Ended {
                        std::function<void()> f;
                        ~Ended() { f(); }
                    } atEnd{meet};
                    return guarded([&] { return race.second(s, round); });
                };
                const auto [first, second] = race.eitherWay ? test::raceEitherWay(tableFirst, a, b, one, other)
                                                            : test::race(a, b, one, other);
                a.db->listen({});
                b.db->listen({});
                race.holds(db(), round, first, second);
            }
            ++raceNumber;
        }
    }
};

} // namespace

TEST_P(BudgetRacesTest, EveryRaceEndsWithARefusalOrBothWritesDoneRight)
{
    struct {
        std::int64_t policy = 0, update = 0, insurer = 0, budget = 0, heading = 0;
    } rows;
    const auto policyForm = [&](int round) {
        PolicyForm f;
        f.companhia = QStringLiteral("Companhia %1").arg(round);
        f.nApolice = QStringLiteral("AP-%1").arg(round);
        f.dtInicio = QStringLiteral("01-01-2024");
        f.dtFim = QStringLiteral("31-12-2024");
        f.meses.set(0, true);
        return f;
    };
    const auto headingForm = [&](int round) {
        HeadingForm f;
        f.codRubrica = rows.heading;
        f.nome = QStringLiteral("Rubrica %1").arg(round);
        f.valor = QStringLiteral("100");
        f.cells = QStringList{QStringLiteral("100")};
        return f;
    };

    // A round's condominium with two insured fractions, a policy and its
    // active update, a share row of the update for each fraction.
    const auto insuredCondominium = [&](db::Database& db, int round) {
        const QString c = condominiumOf(round);
        const std::int64_t zone = addZone(db, c, {.nome = QStringLiteral("Z"), .permilagem = eur("1000")});
        for (const char* f : {"   1", "   2"})
            addInsuredFraction(db, c, {.codigo = QString::fromLatin1(f), .permilagem = eur("500"), .quotaSeg = eur("50")},
                               zone);
        rows.policy = addPolicy(db, {.condominio = c, .companhia = addInsurer(db, QStringLiteral("Seguros %1").arg(round))});
        rows.update = addUpdate(db, rows.policy, "01-01-2024", "31-12-2024", "100", true);
        for (const char* f : {"   1", "   2"})
            test::RowBuilder(QStringLiteral("TOrcSegFrac"))
                .set(QStringLiteral("CodCondominio"), c)
                .set(QStringLiteral("CodActSeguro"), rows.update)
                .set(QStringLiteral("CodFraccao"), QString::fromLatin1(f))
                .set(QStringLiteral("CodZona"), zone)
                .set(QStringLiteral("CodSeguro"), rows.policy)
                .set(QStringLiteral("Capital"), eur("500"))
                .set(QStringLiteral("Premio"), eur("50"))
                .insert(db);
    };

    run({
        // The update's deletion takes its share rows, then the fractions'
        // values; the fraction's deletion holds the fraction, then takes its
        // share rows. They meet where each holds what the other wants next.
        {"a policy update deleted while a fraction is deleted", insuredCondominium,
         [](Session& s, int round) {
             return answerOf(condominiums::FractionDeletion::remove(s, condominiumOf(round), QStringLiteral("1")));
         },
         [&](Session& s, int) {
             return answerOf(
                 PolicyUpdates::remove(s, UpdateContext::ofPolicy(s.db(), rows.policy, true), rows.update, true));
         },
         [&](db::Database& db, int round, const QString& first, const QString& second) {
             EXPECT_EQ(first, kDone);
             EXPECT_EQ(second, kDone);
             EXPECT_EQ(test::countOf(db, QStringLiteral("SELECT count(*) FROM TOrcSegFrac WHERE CodCondominio = ?"),
                             {condominiumOf(round)}),
                       0);
             // The fraction left lost its values with the update.
             EXPECT_EQ(test::countOf(db, QStringLiteral("SELECT count(*) FROM TFraccao WHERE CodCondominio = ? AND QuotaSeg <> 0"),
                             {condominiumOf(round)}),
                       0);
         },
         QStringLiteral("DELETE FROM TOrcSegFrac"),
         {QStringLiteral("UPDATE TFraccao"), QStringLiteral("SELECT CodCondominio FROM TCondominio")}},

        // The update's save with its split takes its share rows, then the
        // fractions' values: the same meeting as its deletion's.
        {"a policy update saved with its split while a fraction is deleted", insuredCondominium,
         [](Session& s, int round) {
             return answerOf(condominiums::FractionDeletion::remove(s, condominiumOf(round), QStringLiteral("1")));
         },
         [&](Session& s, int round) {
             InsuranceSplit split = InsuranceSplit::of(s.db(), condominiumOf(round));
             split.compute(eur("1000"), eur("120"), false);
             const UpdateForm f{QStringLiteral("1000"), QString(), QStringLiteral("120"), QStringLiteral("01-01-2024"),
                                QStringLiteral("31-12-2024"), QStringLiteral("__-__-____")};
             return answerOf(
                 PolicyUpdates::save(s, UpdateContext::ofPolicy(s.db(), rows.policy, true), rows.update, f, &split));
         },
         [&](db::Database& db, int round, const QString& first, const QString& second) {
             EXPECT_EQ(first, kDone);
             EXPECT_EQ(second, kDone);
             // The fraction left has its share of the update, the one
             // deleted none.
             EXPECT_EQ(test::countOf(db, QStringLiteral("SELECT count(*) FROM TOrcSegFrac WHERE CodCondominio = ?"),
                                     {condominiumOf(round)}),
                       1);
             EXPECT_EQ(test::countOf(db, QStringLiteral("SELECT count(*) FROM TOrcSegFrac s WHERE CodCondominio = ? "
                                                        "AND NOT EXISTS (SELECT 1 FROM TFraccao f WHERE "
                                                        "f.CodFraccao = s.CodFraccao AND f.CodCondominio = ?)"),
                                     {condominiumOf(round), condominiumOf(round)}),
                       0);
         },
         QStringLiteral("DELETE FROM TOrcSegFrac"),
         {QStringLiteral("UPDATE TFraccao"), QStringLiteral("SELECT CodCondominio FROM TCondominio")}},

        // The fraction's deletion holds the condominium, the fraction, then
        // takes the fraction's shares; the heading's save reads the zone's
        // fractions and writes a share for each.
        {"a budgeted heading saved while a fraction of its zone is deleted",
         [&](db::Database& db, int round) {
             const QString c = condominiumOf(round);
             const std::int64_t zone = addZone(db, c, {.nome = QStringLiteral("Z"), .permilagem = eur("1000")});
             for (const char* f : {"   1", "   2"})
                 addBudgetFraction(db, c, {QString::fromLatin1(f), zone, eur("500")});
             rows.budget = addBudget(db, c, 2024);
             rows.heading = addHeading(db, QStringLiteral("Limpeza %1").arg(round));
         },
         [](Session& s, int round) {
             return answerOf(condominiums::FractionDeletion::remove(s, condominiumOf(round), QStringLiteral("1")));
         },
         [&](Session& s, int round) {
             HeadingForm f = headingForm(round);
             f.nome = QStringLiteral("Limpeza %1").arg(round);
             return answerOf(gravarRubrica(s, rows.budget, condominiumOf(round), f, splitZones(s.db(), condominiumOf(round)),
                                           false));
         },
         [&](db::Database& db, int round, const QString& first, const QString& second) {
             EXPECT_EQ(first, kDone);
             EXPECT_EQ(second, kDone);
             // The share of the fraction left, none of the one deleted.
             EXPECT_EQ(test::countOf(db, QStringLiteral("SELECT count(*) FROM TOrcFraccao WHERE CodOrcamento = ?"),
                                     {rows.budget}),
                       1);
             EXPECT_EQ(test::countOf(db, QStringLiteral("SELECT count(*) FROM TOrcFraccao s WHERE CodOrcamento = ? AND NOT EXISTS "
                                                        "(SELECT 1 FROM TFraccao f WHERE f.CodFraccao = s.CodFraccao "
                                                        "AND f.CodCondominio = ?)"),
                                     {rows.budget, condominiumOf(round)}),
                       0);
         },
         QStringLiteral("DELETE FROM TFraccao"),
         {QStringLiteral("INSERT INTO TOrcFraccao"), QStringLiteral("SELECT CodCondominio FROM TCondominio")}},

        {"a policy saved while its insurer is deleted",
         [&](db::Database& db, int round) { rows.insurer = addInsurer(db, QStringLiteral("Companhia %1").arg(round)); },
         [&](Session& s, int round) {
             return answerOf(Policies::save(s, records::Mode::Insert, 0, policyForm(round), condominiumOf(round)));
         },
         [&](Session& s, int) { return answerOf(records::LookupRecord::remove(s, companhias(), rows.insurer)); },
         [&](db::Database& db, int, const QString& first, const QString& second) {
             oneOfTwo(first, second, refused(txt::RegistoInexistente), refused(txt::ExistemSegurosAssociadosAEstaCompanhia));
             EXPECT_EQ(test::countOf(db, QStringLiteral("SELECT count(*) FROM TSeguro WHERE CodCompanhia NOT IN "
                                                "(SELECT CodCompanhia FROM TCompanhia)")),
                       0);
         },
         {},
         {},
         true},

        {"a budgeted heading saved while the heading is deleted",
         [&](db::Database& db, int round) {
             const QString c = condominiumOf(round);
             const std::int64_t zone = addZone(db, c, {.nome = QStringLiteral("Z"), .permilagem = eur("1000")});
             addBudgetFraction(db, c, {QStringLiteral("   1"), zone, eur("1000")});
             rows.budget = addBudget(db, c, 2024);
             rows.heading = addHeading(db, QStringLiteral("Rubrica %1").arg(round));
         },
         [&](Session& s, int round) {
             return answerOf(gravarRubrica(s, rows.budget, condominiumOf(round), headingForm(round),
                                           splitZones(s.db(), condominiumOf(round)), false));
         },
         [&](Session& s, int) { return answerOf(records::LookupRecord::remove(s, entities::rubricas(), rows.heading)); },
         [&](db::Database& db, int, const QString& first, const QString& second) {
             oneOfTwo(first, second, refused(txt::RubricaInexistente),
                      refused(txt::ExistemOrcamentosComEstaRubricaAssociada));
             for (const char* table : {"TOrcRubrica", "TOrcFraccao"})
                 EXPECT_EQ(test::countOf(db, QStringLiteral("SELECT count(*) FROM %1 WHERE CodOrcamento = ? AND CodRubrica NOT IN "
                                                    "(SELECT CodRubrica FROM TRubrica)")
                                         .arg(QLatin1String(table)),
                                 {rows.budget}),
                           0)
                     << table;
         },
         {},
         {},
         true},
    });
}

LUMIRO_BOTH_ENGINES(BudgetRacesTest);
