/*
 * Tests, on both engines, the cleanup that strips every "_" from payers' NConta and NIB columns.
 * The first test runs it through the startup checks an opening registers, then directly. It checks
 * that underscores anywhere in a value are dropped, that NULLs and rows without "_" are left
 * alone, and that names with an apostrophe and accents are kept. The second test checks which rows
 * a call reads, using the count it returns. Rows changed since the last clean start are read, and
 * a database whose change marks were forgotten has every payer read again after reopening.
 */
#include "entities/PayerBankNumbers.h"
#include "support/TestDatabase.h"
#include "support/UnmarkedDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using entities::cleanPayerBankNumbers;

namespace {
// Converts a UTF-8 literal so that accented names such as "Sá" bind and compare as typed rather
// than through the local 8-bit encoding.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }
} // namespace

class PayerBankNumbersTest : public test::EngineTest {};
// Runs each test of this fixture once for each database engine, which GetParam() then names.
LUMIRO_BOTH_ENGINES(PayerBankNumbersTest);

// Only the rows holding a "_" are written; names are kept as typed.
TEST_P(PayerBankNumbersTest, PlaceholdersAreRemovedAndNamesStayAsTyped)
{
    EXPECT_EQ(cleanPayerBankNumbers(db()), 0) << "a new database has none";

    const QString name = s("D'Almeida Sá-Carneiro");
    // The name is bound as a parameter, so its apostrophe needs no quoting. Underscores sit
    // between, inside and after the digits, so "12_34_5__" must become "12345", not just lose a
    // trailing run.
    db().exec(s("INSERT INTO TPagador (Nome, NConta, NIB) VALUES (?, ?, ?)"),
              {name, "12_34_5__", "0035_0001_00012345678_90"});
    db().exec(s("INSERT INTO TPagador (Nome, NConta, NIB) VALUES (?, ?, ?)"), {"Ana Sousa", "987654", nullptr});
    // Rui has a NULL NConta, which must stay NULL (not become ""), and a NIB with one trailing
    // "_", which becomes "12".
    db().exec(s("INSERT INTO TPagador (Nome, NConta, NIB) VALUES (?, ?, ?)"), {"Rui Costa", nullptr, "12_"});

    // As an opening runs it.
    startup::StartupChecks checks;
    entities::addStartupChecks(checks);
    EXPECT_TRUE(checks.run(db()).empty());
    auto row = db().queryOne(s("SELECT NConta, NIB FROM TPagador WHERE Nome = ?"), {name});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(u"NConta"), QStringLiteral("12345"));
    EXPECT_EQ(row->text(u"NIB"), QStringLiteral("003500010001234567890"));
    row = db().queryOne(s("SELECT NConta, NIB FROM TPagador WHERE Nome = ?"), {"Rui Costa"});
    EXPECT_TRUE(row->isNull(u"NConta"));
    EXPECT_EQ(row->text(u"NIB"), QStringLiteral("12"));
    EXPECT_EQ(db().scalar(s("SELECT NConta FROM TPagador WHERE Nome = ?"), {"Ana Sousa"}).toText(), QStringLiteral("987654"));

    // Every placeholder is already gone, so a second call changes nothing and reports 0.
    EXPECT_EQ(cleanPayerBankNumbers(db()), 0);
    // The cleanup updates the row in place: the payer is not duplicated or re-inserted.
    EXPECT_EQ(db().scalar(s("SELECT COUNT(*) FROM TPagador WHERE Nome = ?"), {name}).toInt(), 1);
}

// Only the payers written since the last clean start are read: a later
// write, by any statement, is found; a database written before writes were
// marked has every payer read once.
TEST_P(PayerBankNumbersTest, PayersWrittenSinceTheLastCleanStartAreRead)
{
    db().exec(s("INSERT INTO TPagador (Nome, NConta) VALUES ('Ana Sousa', '123')"));
    EXPECT_EQ(cleanPayerBankNumbers(db()), 0);
    // A call that finds nothing to change leaves TVerificacao with no rows.
    EXPECT_EQ(db().scalar(s("SELECT COUNT(*) FROM TVerificacao")).toInt(), 0);

    // An UPDATE, not only an INSERT, marks the row, so this call reads it and returns 1.
    db().exec(s("UPDATE TPagador SET NConta = '1_2_3' WHERE Nome = 'Ana Sousa'"));
    EXPECT_EQ(cleanPayerBankNumbers(db()), 1);
    EXPECT_EQ(db().scalar(s("SELECT NConta FROM TPagador WHERE Nome = 'Ana Sousa'")).toText(), QStringLiteral("123"));

    // Clears the change marks for this engine, so the next write looks like one made before writes
    // were marked.
    test::forgetChangeMarks(db(), GetParam());
    db().exec(s("UPDATE TPagador SET NConta = '4_5_6' WHERE Nome = 'Ana Sousa'"));

    const auto reopened = folder().open();
    // The reopened database has no marks, so every payer is read once; Ana's "4_5_6" is the one
    // that changes.
    EXPECT_EQ(cleanPayerBankNumbers(*reopened), 1);
    EXPECT_EQ(reopened->scalar(s("SELECT NConta FROM TPagador WHERE Nome = 'Ana Sousa'")).toText(), QStringLiteral("456"));
}
