// The place-and-date dialog's rules: what it proposes, the answer or the
// refusal of "Imprimir", and the line the letters print.
#include "correspondence/PlaceAndDate.h"
#include "core/TextIds.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::correspondence;

namespace {

// These cases run once per database engine through EngineTest; the tests further down use plain
// TEST and need no database.
class PlaceAndDateDbTest : public test::EngineTest {};

} // namespace

TEST_P(PlaceAndDateDbTest, ThePlaceIsProposedOnlyWhenTheSettingsPrintIt)
{
    const QDate today(2026, 1, 10);
    // With printing on, the stored place is proposed together with the given date, 10-01-2026.
    SetupRow::write(db(), {{QStringLiteral("Imprime"), true}, {QStringLiteral("Local"), QStringLiteral("Braga")}});
    EXPECT_EQ(proposedPlaceAndDate(SetupRow::read(db()), today), (PlaceAndDate{QStringLiteral("Braga"), today}));
    // With printing off, the place is empty while the date is still proposed.
    SetupRow::write(db(), {{QStringLiteral("Imprime"), false}});
    EXPECT_EQ(proposedPlaceAndDate(SetupRow::read(db()), today), (PlaceAndDate{QString(), today}));
    // A null place in the settings proposes an empty place rather than failing.
    SetupRow::write(db(), {{QStringLiteral("Imprime"), true}, {QStringLiteral("Local"), db::Value()}});
    EXPECT_EQ(proposedPlaceAndDate(SetupRow::read(db()), today).local, QString());
}

LUMIRO_BOTH_ENGINES(PlaceAndDateDbTest);

TEST(PlaceAndDate, PrintingNeedsAPlaceAndARealDate)
{
    struct Case {
        QString place;
        QString date;
        int refusal;
        PlaceDateField field;
        PlaceAndDate answered;
    };
    // The second case shows the place trimmed, its apostrophe turned into an acute accent, and
    // 29-02-2024 accepted as a leap day. The fourth shows the place checked before the date: an
    // empty place with an impossible date refuses on the place.
    const Case cases[] = {
        {"Braga", "10-01-2026", 0, PlaceDateField::None, {"Braga", QDate(2026, 1, 10)}},
        {"  Vila d'Este ", "29-02-2024", 0, PlaceDateField::None, {QString::fromUtf8("Vila d´Este"), QDate(2024, 2, 29)}},
        {"   ", "10-01-2026", txt::PorFavorPreenchaOLocal, PlaceDateField::Local, {}},
        {"", "30-02-2025", txt::PorFavorPreenchaOLocal, PlaceDateField::Local, {}},
        {"Braga", "30-02-2025", txt::DataInvalida, PlaceDateField::Data, {}},
        {"Braga", "__-__-____", txt::DataInvalida, PlaceDateField::Data, {}},
        {"Braga", "1_-01-2026", txt::DataInvalida, PlaceDateField::Data, {}},
    };
    // A zero refusal means the answer must be a PlaceAndDate equal to the expected one; otherwise
    // it must be a Refusal with that text that focuses the field to correct.
    for (const Case& c : cases) {
        const auto got = answer(c.place, c.date);
        if (c.refusal == 0) {
            ASSERT_TRUE(std::holds_alternative<PlaceAndDate>(got)) << c.place.toStdString();
            EXPECT_EQ(std::get<PlaceAndDate>(got), c.answered);
        } else {
            ASSERT_TRUE(std::holds_alternative<records::Refusal>(got)) << c.date.toStdString();
            const records::Refusal& r = std::get<records::Refusal>(got);
            EXPECT_EQ(r.textId, c.refusal);
            EXPECT_TRUE(r.focuses(c.field));
        }
    }
    // The missing place is an information, the date a warning.
    EXPECT_EQ(std::get<records::Refusal>(answer(" ", "10-01-2026")).kind, MessageKind::Information);
    EXPECT_EQ(std::get<records::Refusal>(answer("Braga", "31-02-2026")).kind, MessageKind::Warning);
    // On its own, checkDate returns DataInvalida for a date that does not exist and nothing for a
    // real one.
    EXPECT_EQ(checkDate(QStringLiteral("31-02-2026")).textId, txt::DataInvalida);
    EXPECT_FALSE(checkDate(QStringLiteral("28-02-2026")));
    EXPECT_EQ(typedPlace(QStringLiteral("d'Ouro d'Este")), QString::fromUtf8("d´Ouro d´Este"));
}

TEST(PlaceAndDate, TheLetterLineJoinsPlaceAndDateOrIsEmptyWithoutAnswer)
{
    EXPECT_EQ(placeDateLine(PlaceAndDate{QStringLiteral("Braga"), QDate(2026, 1, 10)}), QStringLiteral("Braga, 10-01-2026"));
    // No answer gives an empty line, not a lone comma.
    EXPECT_EQ(placeDateLine(std::nullopt), QString());
}
