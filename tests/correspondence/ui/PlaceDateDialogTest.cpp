// The place-and-date dialog offscreen: what it proposes, "Sair", a blank
// place, an impossible date keeping the focus, and an apostrophe typed.
#include "correspondence/ui/PlaceDateDialog.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/MaskedBox.h"
#include "support/TestDatabase.h"
#include "support/WidgetTest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumiro;
using lumiro::correspondence::PlaceAndDate;
using lumiro::correspondence::ui::PlaceDateDialog;

namespace {

// The date handed to ask as today; the date box shows it as "10-01-2026", and a date left
// untouched comes back equal to it.
const QDate kToday(2026, 1, 10);

class PlaceDateDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The place the dialog proposes comes from this row: with "Imprime" true the box shows
        // "Braga", and once the first test rewrites "Imprime" as false the box is empty.
        SetupRow::write(db(), {{QStringLiteral("Imprime"), true}, {QStringLiteral("Local"), QStringLiteral("Braga")}});
    }
    Session& session() { return test_.session(); }
    db::Database& db() { return test_.db(); }
    // Opens the dialog, lets `act` drive it, and returns its answer.
    std::optional<PlaceAndDate> run(const std::function<void(PlaceDateDialog*)>& act)
    {
        // If act leaves the dialog open, it is rejected so that the modal call inside ask can end;
        // a rejected or "Sair"-closed dialog answers std::nullopt.
        test::whenModal<PlaceDateDialog>([act](PlaceDateDialog* d) {
            act(d);
            if (d->isVisible())
                d->reject();
        });
        return PlaceDateDialog::ask(session(), nullptr, kToday);
    }
    test::TestSession test_;
};

} // namespace

TEST_F(PlaceDateDialogTest, ItProposesTheSettingsPlaceAndTodayAndSairAnswersNothing)
{
    QString place, date;
    const auto answered = run([&](PlaceDateDialog* d) {
        place = d->placeBox()->text();
        date = d->dateBox()->text();
        QTest::mouseClick(d->exitButton(), Qt::LeftButton);
    });
    EXPECT_EQ(place, QStringLiteral("Braga"));
    EXPECT_EQ(date, QStringLiteral("10-01-2026"));
    EXPECT_EQ(answered, std::nullopt);

    // Only "Imprime" is rewritten, and the place proposed is then empty.
    SetupRow::write(db(), {{QStringLiteral("Imprime"), false}});
    run([&](PlaceDateDialog* d) { place = d->placeBox()->text(); });
    EXPECT_EQ(place, QString());
}

TEST_F(PlaceDateDialogTest, ABlankPlaceIsRefusedAndAnApostropheArrivesAsAnAcuteAccent)
{
    QStringList told;
    // Each message the dialog tells the user is appended to told, so the test can check which
    // refusals were shown and how many.
    test::prompter().arm({QString(), [&](const QString& t) { told << t; }, {}});
    const auto answered = run([&](PlaceDateDialog* d) {
        // A place of only spaces counts as blank: the click on print is refused with one message
        // and the dialog stays open.
        d->placeBox()->setText(QStringLiteral("   "));
        QTest::mouseClick(d->printButton(), Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        d->placeBox()->clear();
        // The text is typed key by key rather than set, so the apostrophe goes through the box's
        // key handling, which turns it into an acute accent in the answer.
        QTest::keyClicks(d->placeBox(), QStringLiteral("Vila d'Este"));
        QTest::mouseClick(d->printButton(), Qt::LeftButton);
    });
    EXPECT_EQ(told, QStringList{texto(txt::PorFavorPreenchaOLocal)});
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(answered->local, QString::fromUtf8("Vila d´Este"));
    EXPECT_EQ(answered->data, kToday);
}

TEST_F(PlaceDateDialogTest, AnImpossibleDateKeepsTheFocusInItsBox)
{
    QStringList told;
    test::prompter().arm({QString(), [&](const QString& t) { told << t; }, {}});
    bool focusKept = false;
    const auto answered = run([&](PlaceDateDialog* d) {
        ASSERT_TRUE(test::activate(d));
        d->dateBox()->setFocus();
        // 2025 is not a leap year, so the 30th of February cannot exist; moving the focus to the
        // place box makes the dialog check the date, and settle lets the resulting events run
        // before the focus is read.
        d->dateBox()->setMaskedText(QStringLiteral("30-02-2025"));
        d->placeBox()->setFocus();
        test::settle();
        focusKept = d->dateBox()->hasFocus();
    });
    EXPECT_EQ(told, QStringList{texto(txt::DataInvalida)});
    EXPECT_TRUE(focusKept);
    EXPECT_EQ(answered, std::nullopt);
}
