/*
 * Checks chooserRows, which lists the payers whose names contain the typed text. Each row holds
 * the key twice and then the name. Payers are added through the fixture helper, whose returned
 * number is the key. The test then reads all rows, the rows for a padded lower-case fragment, and
 * rows for fragments holding "%" and "_", which must match only as the characters themselves.
 */
#include "core/Chooser.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;

namespace {
class ChooserTest : public test::EngineTest {};
} // namespace

TEST_P(ChooserTest, RowsByAPartOfTheNameWithTheirKeys)
{
    // Adds a payer and returns its key as text, the form in which the rows hold it.
    const auto add = [this](const char* name) {
        return QString::number(test::addPayer(db(), QString::fromUtf8(name)));
    };
    const QString rui1 = add("Rui Sá");
    const QString ana = add("Ana 100% Lima");
    const QString rui2 = add("Rui Sá");
    add("Bruno_Reis");

    const auto source = lists::ChooserSource::pagadores();
    // An empty text lists every payer: four rows.
    const auto all = lists::chooserRows(db(), source, QString());
    ASSERT_EQ(all.size(), 4u);
    // A row holds the key, the key again, and the name.
    EXPECT_EQ(all[0], (QStringList{ana, ana, QStringLiteral("Ana 100% Lima")}));
    // Two rows of one name, told apart by their keys, in key order.
    const auto rui = lists::chooserRows(db(), source, QStringLiteral(" rui "));
    ASSERT_EQ(rui.size(), 2u);
    EXPECT_EQ(rui[0].value(0), rui1);
    EXPECT_EQ(rui[1].value(1), rui2);
    // The typed text is taken literally: "%" and "_" are no wildcards.
    EXPECT_EQ(lists::chooserRows(db(), source, QStringLiteral("0%")).size(), 1u);
    // "Bruno_Reis" holds the literal "o_R", so exactly one row matches.
    EXPECT_EQ(lists::chooserRows(db(), source, QStringLiteral("o_R")).size(), 1u);
    // No name holds the literal "a_L", so no row matches.
    EXPECT_EQ(lists::chooserRows(db(), source, QStringLiteral("a_L")).size(), 0u);
}

LUMIRO_BOTH_ENGINES(ChooserTest);
