#include "core/ListQuery.h"
#include "core/Records.h"
#include "core/TextIds.h"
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
        for (const auto& [code, name] : std::vector<std::pair<QString, QString>>{
                 {"A1", "Sol Nascente"}, {"B2", "Lua 100% cheia"}, {"C3", "Mar_Azul"}, {"D4", "Maré Alta"}})
            db().exec(QStringLiteral("INSERT INTO TCondominio (CodCondominio, Nome, Estado) VALUES (?, ?, '2')"),
                      {code, name});
    }

    QStringList codes(const lists::ListQuery& q)
    {
        QStringList out;
        db().forEach(q.sql(db().dialect()), q.params(), [&out](const db::Row& r) {
            out << r.at(0).toText();
            return true;
        });
        return out;
    }
};

const lists::FilterField kNome{txt::Nome, QStringLiteral("Nome"), QString()};

lists::ListQuery byName(lists::Condition c, const QString& value)
{
    lists::ListQuery q(QStringLiteral("CodCondominio"), QStringLiteral("TCondominio"));
    q.filter(kNome, c, value).orderBy(QStringLiteral("CodCondominio"));
    return q;
}

} // namespace

TEST_P(ListQueryTest, ParteFindsTheValueAnywhereWithWildcardsTakenLiterally)
{
    EXPECT_EQ(codes(byName(lists::Condition::Parte, QStringLiteral("nascente"))), QStringList{"A1"});
    EXPECT_EQ(codes(byName(lists::Condition::Parte, QStringLiteral("%"))), QStringList{"B2"});
    EXPECT_EQ(codes(byName(lists::Condition::Parte, QStringLiteral("_"))), QStringList{"C3"});
    EXPECT_EQ(codes(byName(lists::Condition::Parte, QStringLiteral("MARÉ"))), QStringList{"D4"});
    EXPECT_EQ(codes(byName(lists::Condition::Parte, QString())).size(), 4);
    // An apostrophe is a value like any other.
    EXPECT_TRUE(codes(byName(lists::Condition::Parte, QStringLiteral("o'"))).isEmpty());
}

TEST_P(ListQueryTest, ComparisonsAndCodeSets)
{
    EXPECT_EQ(codes(byName(lists::Condition::Equal, QStringLiteral("sol nascente"))), QStringList{"A1"});
    EXPECT_EQ(codes(byName(lists::Condition::Greater, QStringLiteral("Mar"))), (QStringList{"A1", "C3", "D4"}));
    EXPECT_EQ(codes(byName(lists::Condition::NotEqual, QStringLiteral("Sol Nascente"))), (QStringList{"B2", "C3", "D4"}));
    db().exec(QStringLiteral("UPDATE TCondominio SET Estado = '3' WHERE CodCondominio = 'B2'"));
    lists::ListQuery q(QStringLiteral("CodCondominio"), QStringLiteral("TCondominio"));
    q.anyOf(QStringLiteral("Estado"), {QStringLiteral("3"), QStringLiteral("1")}).orderBy(QStringLiteral("CodCondominio"));
    EXPECT_EQ(codes(q), QStringList{"B2"});
}

LUMIRO_BOTH_ENGINES(ListQueryTest);

TEST(RecordBrowser, MovesOverTheListAndWarnsAtItsEnds)
{
    records::Browser b;
    EXPECT_EQ(b.first().warningText, txt::TabelaVazia);
    b.setKeys({"A", "B", "C"});
    ASSERT_TRUE(b.moveTo("B"));
    EXPECT_EQ(b.next().key, "C");
    const auto past = b.next();
    EXPECT_EQ(past.key, "C");
    EXPECT_EQ(past.warningText, txt::UltimoRegisto);
    EXPECT_EQ(b.first().key, "A");
    const auto before = b.previous();
    EXPECT_EQ(before.key, "A");
    EXPECT_EQ(before.warningText, txt::PrimeiroRegisto);
    EXPECT_EQ(b.last().key, "C");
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
    for (auto m : {records::Mode::Insert, records::Mode::Alter, records::Mode::Delete, records::Mode::Consult})
        EXPECT_EQ(records::modeFromName(records::modeName(m)), m);
}
