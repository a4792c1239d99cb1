/*
 * Tests how lists::ListQuery builds list filters and runs them against a seeded condominium table
 * on each database engine. The same file also checks record browsing, the rules of each record
 * mode and how amounts are typed. The fixture seeds four rows whose names hold a percent sign, an
 * underscore and an accented letter. codes() runs a query's SQL for the connection's dialect with
 * its bound params and collects the first column. byName() builds a single Nome filter ordered by
 * code, so each expected list has a fixed order.
 */
#include "core/ListQuery.h"
#include "core/Records.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;

namespace {

class ListQueryTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        // Each seeded name carries something a LIKE pattern could misread: B2 a literal "%", C3 a
        // literal "_", D4 an accented letter, A1 none. The Parte and Comeca cases below rely on
        // exactly these four rows.
        for (const auto& [code, name] : std::vector<std::pair<QString, QString>>{
                 {"A1", "Sol Nascente"}, {"B2", "Lua 100% cheia"}, {"C3", "Mar_Azul"}, {"D4", "Maré Alta"}})
            add(code, name);
    }

    void add(const QString& code, const QString& name)
    {
        test::addCondominium(db(), code, name);
    }
    // Names with a backslash and a character outside the Basic Multilingual
    // Plane (two UTF-16 units, one character).
    void addAwkwardNames()
    {
        add(QStringLiteral("E5"), QStringLiteral("Barra\\Torre"));
        add(QStringLiteral("F6"), QStringLiteral("Sol \U0001F600 Mar"));
        // G7 puts two ASCII letters where F6 has its single emoji. So "Sol _ Mar" versus "Sol __
        // Mar" shows whether "_" counts characters or UTF-16 units.
        add(QStringLiteral("G7"), QStringLiteral("Sol xy Mar"));
    }

    QStringList codes(const lists::ListQuery& q) { return codes(db(), q); }
    // Static so the same collection runs over a second connection opened inside a test. Rows
    // arrive in the query's own ORDER BY.
    static QStringList codes(db::Database& db, const lists::ListQuery& q)
    {
        QStringList out;
        db.forEach(q.sql(db.dialect()), q.params(), [&out](const db::Row& r) {
            out << r.at(0).toText();
            return true;
        });
        return out;
    }
};

// Filter field shown with the txt::Nome caption over column Nome.
const lists::FilterField kNome{txt::Nome, QStringLiteral("Nome"), QString()};

lists::ListQuery byName(lists::Condition c, const QString& value)
{
    // Ordering by code keeps every expected list below in a fixed order.
    lists::ListQuery q(QStringLiteral("CodCondominio"), QStringLiteral("TCondominio"));
    q.filter(kNome, c, value).orderBy(QStringLiteral("CodCondominio"));
    return q;
}

} // namespace

TEST_P(ListQueryTest, ParteFindsTheValueAnywhereWithWildcardsTakenLiterally)
{
    addAwkwardNames();
    struct Case {
        QString typed;
        QStringList expected;
    };
    // The typed text is matched literally. "%" finds only B2 and "_" only C3. "a\t" is the "a\T"
    // inside "Barra\Torre", matched case-insensitively. "\%" finds nothing because no name has a
    // backslash followed by a percent sign. "MARÉ" shows that case folding reaches accented
    // letters, and "sol " matches A1, F6 and G7 but not B2.
    const Case cases[] = {
        {QStringLiteral("nascente"), {"A1"}},
        {QStringLiteral("%"), {"B2"}},
        {QStringLiteral("_"), {"C3"}},
        {QStringLiteral("\\"), {"E5"}},
        {QStringLiteral("a\\t"), {"E5"}},
        {QStringLiteral("\\%"), {}},
        {QStringLiteral("MARÉ"), {"D4"}},
        {QStringLiteral("\U0001F600"), {"F6"}},
        {QStringLiteral("sol \U0001F600 m"), {"F6"}},
        {QStringLiteral("sol "), {"A1", "F6", "G7"}},
        // An apostrophe is a value like any other.
        {QStringLiteral("o'"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codes(byName(lists::Condition::Parte, c.typed)), c.expected) << c.typed.toStdString();
    // An empty value adds no restriction: all seven rows come back, the four seeded plus the three
    // awkward ones.
    EXPECT_EQ(codes(byName(lists::Condition::Parte, QString())).size(), 7);
}

TEST_P(ListQueryTest, PatternsMatchWholeCharactersOnBothEngines)
{
    // The dialect's LIKE: "_" is one character, also outside the Basic
    // Multilingual Plane, "%" any run, a backslash makes the next one literal.
    addAwkwardNames();
    struct Case {
        QString pattern;
        QStringList expected;
    };
    const Case cases[] = {
        {QStringLiteral("Sol _ Mar"), {"F6"}},
        {QStringLiteral("Sol __ Mar"), {"G7"}},
        {QStringLiteral("sol % mar"), {"F6", "G7"}},
        {QStringLiteral("Mar\\_%"), {"C3"}},
        {QStringLiteral("Lua 100\\% cheia"), {"B2"}},
        {QStringLiteral("Barra\\\\Torre"), {"E5"}},
        {QStringLiteral("%\U0001F600%"), {"F6"}},
    };
    // One placeholder, bound to each pattern in turn, against whatever connection is passed. This
    // lets the same checks run on a second session.
    auto check = [&cases](db::Database& db) {
        const QString sql = QStringLiteral("SELECT CodCondominio FROM TCondominio WHERE ") + db.dialect().like(QStringLiteral("Nome"))
                          + QStringLiteral(" ORDER BY CodCondominio");
        for (const Case& c : cases) {
            QStringList out;
            for (const db::Row& r : db.query(sql, {c.pattern}))
                out << r.at(0).toText();
            EXPECT_EQ(out, c.expected) << c.pattern.toStdString();
        }
    };
    check(db());
    // ALTER DATABASE ... SET applies to sessions opened afterwards, so a fresh connection from
    // folder().open() is needed to see the changed setting.
    if (GetParam() == db::Backend::Postgres) {
        // A server whose default reads "\" in quoted text as an escape.
        db().exec(QStringLiteral("ALTER DATABASE %1 SET standard_conforming_strings = off").arg(folder().settings().server.database));
        auto other = folder().open();
        check(*other);
        EXPECT_EQ(codes(*other, byName(lists::Condition::Parte, QStringLiteral("\\"))), QStringList{"E5"});
    }
    // Worked case: each backslash, "%" and "_" gets a backslash in front, and the whole is wrapped
    // in "%". So a\b%c_d becomes %a\\b\%c\_d%.
    EXPECT_EQ(lists::containsPattern(QStringLiteral("a\\b%c_d")), QStringLiteral("%a\\\\b\\%c\\_d%"));
}

TEST_P(ListQueryTest, ComparisonsAndCodeSets)
{
    // Equal ignores case. Greater than "Mar" keeps "Sol Nascente", "Mar_Azul" (longer than the
    // prefix it shares) and "Maré Alta", and drops "Lua 100% cheia".
    EXPECT_EQ(codes(byName(lists::Condition::Equal, QStringLiteral("sol nascente"))), QStringList{"A1"});
    EXPECT_EQ(codes(byName(lists::Condition::Greater, QStringLiteral("Mar"))), (QStringList{"A1", "C3", "D4"}));
    EXPECT_EQ(codes(byName(lists::Condition::NotEqual, QStringLiteral("Sol Nascente"))), (QStringList{"B2", "C3", "D4"}));
    // Only B2 matches {3, 1} after this update, so none of the seeded rows carries Estado 1 or 3.
    db().exec(QStringLiteral("UPDATE TCondominio SET Estado = '3' WHERE CodCondominio = 'B2'"));
    lists::ListQuery q(QStringLiteral("CodCondominio"), QStringLiteral("TCondominio"));
    q.anyOf(QStringLiteral("Estado"), {QStringLiteral("3"), QStringLiteral("1")}).orderBy(QStringLiteral("CodCondominio"));
    EXPECT_EQ(codes(q), QStringList{"B2"});
}

TEST_P(ListQueryTest, ComecaAndAFieldOverSeveralColumns)
{
    // The prefix ignores case and takes "_" literally. "mar_" therefore misses "Maré Alta", and
    // "azul" misses "Mar_Azul" because it is not at the start.
    EXPECT_EQ(codes(byName(lists::Condition::Comeca, QStringLiteral("MA"))), (QStringList{"C3", "D4"}));
    EXPECT_EQ(codes(byName(lists::Condition::Comeca, QStringLiteral("mar_"))), QStringList{"C3"});
    EXPECT_EQ(codes(byName(lists::Condition::Comeca, QStringLiteral("azul"))), QStringList{});
    // The default caption list has seven entries. With the flag, Comeca's caption comes last, and
    // conditionAt(7) maps to Comeca.
    EXPECT_EQ(lists::conditionCaptions(0).size(), 7);
    EXPECT_EQ(lists::conditionCaptions(0, true).last(), texto(txt::Comeca));
    EXPECT_EQ(lists::conditionAt(7), lists::Condition::Comeca);

    // The code or the name: any column that matches keeps the row, every
    // column bound to the same value.
    const lists::FilterField either{txt::Nome, QStringLiteral("Nome"), {}, {QStringLiteral("CodCondominio")}};
    const auto by = [&](lists::Condition c, const QString& value) {
        lists::ListQuery q(QStringLiteral("CodCondominio"), QStringLiteral("TCondominio"));
        q.filter(either, c, value).anyOf(QStringLiteral("Estado"), {QStringLiteral("2")});
        q.orderBy(QStringLiteral("CodCondominio"));
        return codes(q);
    };
    // "1" is found in codes A1 and the name "Lua 100% cheia". "c3" equals code C3 once case is
    // ignored. "d" starts only code D4. The anyOf on Estado 2 keeps all four seeded rows here.
    EXPECT_EQ(by(lists::Condition::Parte, QStringLiteral("1")), (QStringList{"A1", "B2"}));
    EXPECT_EQ(by(lists::Condition::Equal, QStringLiteral("c3")), QStringList{"C3"});
    EXPECT_EQ(by(lists::Condition::Comeca, QStringLiteral("d")), QStringList{"D4"});
}

TEST_P(ListQueryTest, ANameOrNumberHeldByAnotherRow)
{
    // Reports whether a row other than the one keyed by own already has this Nome. An empty own
    // stands for a row not saved yet.
    const auto held = [&](const QString& value, const db::Value& own) {
        return records::heldByAnother(db(), QStringLiteral("TCondominio"), QStringLiteral("CodCondominio"),
                                      QStringLiteral("Nome"), value, own);
    };
    // Leading and trailing blanks and letter case are ignored, so this finds A1's name from row
    // B2.
    EXPECT_TRUE(held(QStringLiteral("  SOL nascente "), QStringLiteral("B2")));
    EXPECT_TRUE(held(QStringLiteral("maré alta"), QString()));  // a new row
    EXPECT_FALSE(held(QStringLiteral("Sol Nascente"), QStringLiteral("A1"))); // its own name
    // A value that is only blanks never counts as held.
    EXPECT_FALSE(held(QStringLiteral("   "), QString()));
    EXPECT_FALSE(held(QStringLiteral("d'Á"), QString()));
}

LUMIRO_BOTH_ENGINES(ListQueryTest);

TEST(RecordBrowser, MovesOverTheListAndWarnsAtItsEnds)
{
    records::Browser b;
    // On an empty list, first() carries the empty-table warning.
    EXPECT_EQ(b.first().warningText, txt::TabelaVazia);
    b.setKeys({"A", "B", "C"});
    ASSERT_TRUE(b.moveTo("B"));
    EXPECT_EQ(b.next().key, "C");
    // Moving past either end stays on the end key and returns a warning, not a key change.
    const auto past = b.next();
    EXPECT_EQ(past.key, "C");
    EXPECT_EQ(past.warningText, txt::UltimoRegisto_12136);
    EXPECT_EQ(b.first().key, "A");
    const auto before = b.previous();
    EXPECT_EQ(before.key, "A");
    EXPECT_EQ(before.warningText, txt::PrimeiroRegisto);
    EXPECT_EQ(b.last().key, "C");
    // A key not in the list is refused.
    EXPECT_FALSE(b.moveTo("Z"));
}

TEST(RecordModes, WhatEachModeAllows)
{
    EXPECT_TRUE(records::rulesOf(records::Mode::Insert).keyEditable);
    EXPECT_FALSE(records::rulesOf(records::Mode::Insert).browse);
    EXPECT_TRUE(records::rulesOf(records::Mode::Alter).save);
    EXPECT_FALSE(records::rulesOf(records::Mode::Alter).keyEditable);
    EXPECT_TRUE(records::rulesOf(records::Mode::Delete).remove);
    EXPECT_FALSE(records::rulesOf(records::Mode::Delete).save);
    EXPECT_FALSE(records::rulesOf(records::Mode::Consult).editable);
    // Each of the four modes must survive a round trip through its name.
    for (auto m : {records::Mode::Insert, records::Mode::Alter, records::Mode::Delete, records::Mode::Consult})
        EXPECT_EQ(records::modeFromName(records::modeName(m)), m);
}

TEST_P(ListQueryTest, AnAmountAsTypedIsTheSameTextInTheDatabase)
{
    // Raw values with four implied decimals: zero, negatives, whole and fractional amounts, and
    // one near the top of the range.
    const qint64 raws[] = {0, 1, 5000, -5000, 125000, 127000, 1000000, 1125000, -300000, 12345678, -1, 10000,
                           9999999990000};
    for (const qint64 raw : raws)
        db().exec(QStringLiteral("INSERT INTO TAviso (NAviso, Valor) VALUES (?, ?)"), {raw, Money::fromRaw(raw)});
    std::vector<std::pair<QString, QString>> seen;
    // typedAmount is an SQL expression. For each row, its text must equal the text Money::asTyped
    // gives for the same stored value.
    db().forEach(QStringLiteral("SELECT Valor, ") + lists::typedAmount(QStringLiteral("Valor")) + QStringLiteral(" AS t FROM TAviso"),
                 {}, [&seen](const db::Row& r) {
                     seen.emplace_back(r.money(u"Valor").asTyped(), r.text(u"t"));
                     return true;
                 });
    ASSERT_EQ(seen.size(), std::size(raws));
    for (const auto& [typed, inDatabase] : seen)
        EXPECT_EQ(inDatabase, typed);
}
