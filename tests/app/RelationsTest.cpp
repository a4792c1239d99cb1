// Every declared relation walked through each writer that stores it: a row
// never names one that no longer exists, whether the named row went before
// the write, while it was written (another workstation, at the same moment)
// or after it; the deletion of a named row is refused or clears the name by
// the relation's rule, and a write naming a gone row answers by its
// writer's. A code the user types is also written in another case, as data
// of older versions hold it: the same row on both engines. A declared
// writer without a case to drive it, or a case of a writer not declared,
// fails, for relations and values kept unique alike; a relation only
// imported data holds (no writer of the program stores it) is walked for
// its deletion.
#include "RelationCases.h"

#include "core/Relations.h"
#include "support/RaceTable.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace lumiro;
using records::Relation;
using test::races::kDone;

namespace lumiro::test::relations {

std::vector<KindCase>& kindCases()
{
    static std::vector<KindCase> all;
    return all;
}

std::vector<RelationCase>& relationCases()
{
    static std::vector<RelationCase> all;
    return all;
}

std::vector<UniqueCase>& uniqueCases()
{
    static std::vector<UniqueCase> all;
    return all;
}

Register::Register(std::vector<KindCase> kinds, std::vector<RelationCase> cases, std::vector<UniqueCase> uniques)
{
    for (auto& k : kinds)
        kindCases().push_back(std::move(k));
    for (auto& c : cases)
        relationCases().push_back(std::move(c));
    for (auto& u : uniques)
        uniqueCases().push_back(std::move(u));
}

} // namespace lumiro::test::relations

namespace {

using namespace lumiro::test::relations;

const KindCase* kindOf(const Relation& r)
{
    for (const KindCase& k : kindCases())
        if (k.table.compare(r.names.table, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

// The case of `r` by `writer` (empty: the stand-in of a relation only
// imported data holds).
const RelationCase* caseOf(const Relation& r, const QString& writer)
{
    for (const RelationCase& c : relationCases())
        if (c.table.compare(r.table, Qt::CaseInsensitive) == 0 && c.column.compare(r.column, Qt::CaseInsensitive) == 0
            && c.writer == writer && (c.names.isEmpty() || c.names.compare(r.names.table, Qt::CaseInsensitive) == 0))
            return &c;
    return nullptr;
}

const UniqueCase* caseOf(const records::UniqueValue& u, const QString& writer)
{
    for (const UniqueCase& c : uniqueCases())
        if (c.table == u.table && c.columns == u.columns.join(QLatin1Char(',')) && c.writer == writer)
            return &c;
    return nullptr;
}

// A naming column as the test compares it with a code: trimmed, under the
// engine's case-insensitive collation; a number as it is.
QString codeOf(db::Database& db, const QString& column, bool textKey)
{
    return textKey ? QStringLiteral("TRIM(%1) COLLATE %2").arg(column, db.dialect().collation()) : column;
}

// The rows of the relation's kind whose column holds something other than
// its none (`params` gets the values the condition takes).
QString namingRows(db::Database& db, const Relation& r, bool textKey, db::Params& params)
{
    const QString column = QStringLiteral("t.") + r.column;
    QString where = QStringLiteral("%1 IS NOT NULL AND ").arg(column)
                    + (textKey ? QStringLiteral("TRIM(%1) <> ''") : QStringLiteral("%1 <> 0")).arg(column);
    if (!r.none.isNull()) {
        where += QStringLiteral(" AND NOT (%1 = ?)").arg(codeOf(db, column, r.none.isText()));
        params.push_back(r.none);
    }
    if (!r.kindColumn.isEmpty()) {
        const QString is = QStringLiteral("UPPER(TRIM(t.%1)) = '%2'").arg(r.kindColumn, r.kindValue);
        where += r.kindIs ? QStringLiteral(" AND ") + is
                          : QStringLiteral(" AND (t.%1 IS NULL OR NOT (%2))").arg(r.kindColumn, is);
    }
    return QStringLiteral("FROM %1 t WHERE %2").arg(r.table, where);
}

// The rows of the relation that name a row no longer stored, codes
// compared as the program compares them.
std::int64_t namingAMissingRow(db::Database& db, const Relation& r, bool textKey)
{
    db::Params params;
    const QString rows = namingRows(db, r, textKey, params);
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) %1 AND NOT EXISTS (SELECT 1 FROM %2 n WHERE %3 = n.%4)")
                    .arg(rows, r.names.table, codeOf(db, QStringLiteral("t.") + r.column, textKey), r.names.keyColumn),
                params)
        .toInt();
}

// The rows of the relation that name `key`.
std::int64_t naming(db::Database& db, const Relation& r, const db::Value& key)
{
    const bool text = key.isText();
    db::Params params;
    const QString rows = namingRows(db, r, text, params);
    params.push_back(text ? db::Value(key.toText().trimmed()) : key);
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) %1 AND %2 = ?")
                    .arg(rows, codeOf(db, QStringLiteral("t.") + r.column, text)),
                params)
        .toInt();
}

bool stored(db::Database& db, const Relation& r, const db::Value& key)
{
    return db.queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(r.names.keyColumn, r.names.table), {key})
        .has_value();
}

QString what(const Relation& r, const QString& writer)
{
    return r.table + QLatin1Char('.') + r.column + QStringLiteral(" -> ") + r.names.table + QStringLiteral(" by ")
           + (writer.isEmpty() ? QStringLiteral("(imported data)") : writer);
}

// The reasons a deletion of the relation's kind may give.
std::set<QString> refusalsOf(const Relation& r)
{
    std::set<QString> out;
    for (const Relation* other : records::relationsNaming(r.names.table))
        if (other->onDeletion == Relation::OnDeletion::Refused)
            out.insert(test::races::refused(other->reasonText));
    return out;
}

// A typed code in another case than the row's own ("eq-1" for "EQ-1").
db::Value inOtherCase(const db::Value& key)
{
    const QString code = key.toText();
    return db::Value(code.toLower() != code ? code.toLower() : code.toUpper());
}

// The rows naming `key` made to name it in another case, as data of older
// versions hold it where a writer stores the code as the named row has it.
void restateInOtherCase(db::Database& db, const Relation& r, const db::Value& key)
{
    db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE UPPER(TRIM(%2)) = ?").arg(r.table, r.column),
            {inOtherCase(key), key.toText().trimmed().toUpper()});
}

// One walk of a relation: the writer's rule, its case, the named kind, and
// how the write types the named row's key.
struct Walk {
    const Relation& relation;
    const Relation::Writer& rule;
    const RelationCase& write;
    const KindCase& kind;
    bool otherCase;

    db::Value typed(const db::Value& key) const { return otherCase ? inOtherCase(key) : key; }
};

// Each declared relation with each of its writers, its case and its kind,
// in the order declared (those without are the first test's faults), a
// typed code once more in another case; with `written` false, also the
// relations only imported data holds, by the stand-in of their case.
void forEachRelation(const std::function<void(const Walk&)>& f, bool written = true)
{
    static const Relation::Writer imported{};
    for (const Relation& r : records::relations()) {
        const KindCase* k = kindOf(r);
        if (!k)
            continue;
        std::vector<const Relation::Writer*> writers;
        for (const Relation::Writer& w : r.writers)
            writers.push_back(&w);
        if (writers.empty() && !written)
            writers.push_back(&imported);
        for (const Relation::Writer* w : writers) {
            const RelationCase* c = caseOf(r, w->name);
            if (!c)
                continue;
            for (const bool otherCase : {false, true}) {
                if (otherCase && !k->typedCode)
                    continue;
                SCOPED_TRACE(what(r, w->name).toStdString() + (otherCase ? ", typed in another case" : ""));
                f({r, *w, *c, *k, otherCase});
            }
        }
    }
}

// The rows round `n` of a walk starts from: the write's own, then the
// named row; its key.
db::Value roundOf(Session& s, const Walk& w, int n)
{
    if (w.write.given)
        w.write.given(s, n);
    return w.kind.make(s, n);
}

class RelationsTest : public test::EngineTest {};

// Each writer of a relation has a case to drive it and each relation a kind
// to make and delete; a case left for a writer no longer declared is a
// fault of the table too. The same for the values kept unique.
TEST_P(RelationsTest, EveryWriterOfARelationAndUniqueValueHasItsCase)
{
    for (const Relation& r : records::relations()) {
        EXPECT_NE(kindOf(r), nullptr) << what(r, {}).toStdString();
        if (r.writers.empty()) {
            EXPECT_NE(caseOf(r, {}), nullptr) << what(r, {}).toStdString();
        }
        for (const Relation::Writer& w : r.writers)
            EXPECT_NE(caseOf(r, w.name), nullptr) << what(r, w.name).toStdString();
    }
    for (const RelationCase& c : relationCases()) {
        bool declared = false;
        for (const Relation& r : records::relations()) {
            declared = declared || (r.writers.empty() && caseOf(r, {}) == &c);
            for (const Relation::Writer& w : r.writers)
                declared = declared || caseOf(r, w.name) == &c;
        }
        EXPECT_TRUE(declared) << c.table.toStdString() << "." << c.column.toStdString() << " by "
                              << c.writer.toStdString();
    }
    for (const records::UniqueValue& u : records::uniqueValues())
        for (const QString& writer : u.writers)
            EXPECT_NE(caseOf(u, writer), nullptr) << u.table.toStdString() << " "
                                                  << u.columns.join(QLatin1Char(',')).toStdString() << " by "
                                                  << writer.toStdString();
    for (const UniqueCase& c : uniqueCases()) {
        bool declared = false;
        for (const records::UniqueValue& u : records::uniqueValues())
            declared = declared || (u.writers.contains(c.writer) && caseOf(u, c.writer) == &c);
        EXPECT_TRUE(declared) << c.table.toStdString() << " " << c.columns.toStdString() << " by "
                              << c.writer.toStdString();
    }
}

// The named row deleted before the write: refused with the writer's "does
// not exist" text, or the name stored as none.
TEST_P(RelationsTest, AWriteNamingARowDeletedBefore)
{
    int n = 0;
    forEachRelation([&](const Walk& w) {
        const db::Value named = roundOf(session(), w, ++n);
        ASSERT_EQ(w.kind.remove(session(), named), kDone);
        const QString answer = test::races::guarded([&] { return w.write.write(session(), n, w.typed(named)); });
        if (w.rule.whenGone == Relation::WhenGone::Refused)
            EXPECT_TRUE(answer == test::races::missing(w.rule.missingText)
                        || answer == test::races::refused(w.rule.missingText))
                << answer.toStdString();
        else
            EXPECT_EQ(answer, kDone);
        EXPECT_EQ(namingAMissingRow(db(), w.relation, named.isText()), 0);
    });
}

// The named row deleted while a row names it: the deletion refused with a
// reason of its kind, both kept; or the name cleared.
TEST_P(RelationsTest, TheDeletionOfANamedRow)
{
    int n = 100;
    forEachRelation(
        [&](const Walk& w) {
            const Relation& r = w.relation;
            const db::Value named = roundOf(session(), w, ++n);
            ASSERT_EQ(test::races::guarded([&] { return w.write.write(session(), n, w.typed(named)); }), kDone);
            if (w.otherCase)
                restateInOtherCase(db(), r, named);
            ASSERT_GT(naming(db(), r, named), 0);
            const QString answer = test::races::guarded([&] { return w.kind.remove(session(), named); });
            if (r.onDeletion == Relation::OnDeletion::Refused) {
                EXPECT_TRUE(refusalsOf(r).contains(answer)) << answer.toStdString();
                EXPECT_TRUE(stored(db(), r, named));
                EXPECT_GT(naming(db(), r, named), 0);
            } else {
                EXPECT_EQ(answer, kDone);
                EXPECT_EQ(naming(db(), r, named), 0);
            }
            EXPECT_EQ(namingAMissingRow(db(), r, named.isText()), 0);
        },
        false);
}

// The write and the deletion at the same moment, on two workstations, each
// going first in turn: never a row naming a missing one, never an engine
// error.
TEST_P(RelationsTest, AWriteAndTheDeletionAtOnce)
{
    auto a = test::workstation(folder(), session().userCode);
    auto b = test::workstation(folder(), session().userCode);
    int n = 200;
    forEachRelation([&](const Walk& w) {
        for (int round = 0; round < test::races::kRounds; ++round) {
            SCOPED_TRACE(testing::Message() << "round " << round);
            const db::Value named = roundOf(session(), w, ++n);
            const auto [written, removed] = test::raceEitherWay(
                round % 2 == 0, a, b,
                [&](Session& s) { return test::races::guarded([&] { return w.write.write(s, n, w.typed(named)); }); },
                [&](Session& s) { return test::races::guarded([&] { return w.kind.remove(s, named); }); });
            EXPECT_FALSE(written.startsWith(QStringLiteral("error"))) << written.toStdString();
            EXPECT_FALSE(removed.startsWith(QStringLiteral("error"))) << removed.toStdString();
            EXPECT_EQ(namingAMissingRow(db(), w.relation, named.isText()), 0) << written.toStdString() << " / "
                                                                              << removed.toStdString();
        }
    });
}

// Two workstations storing one value that the program keeps unique, by
// each of its writers: stored once, the other refused with its own text.
TEST_P(RelationsTest, AUniqueValueStoredAtOnce)
{
    auto a = test::workstation(folder(), session().userCode);
    auto b = test::workstation(folder(), session().userCode);
    int n = 400;
    for (const records::UniqueValue& u : records::uniqueValues())
        for (const QString& writer : u.writers) {
            const UniqueCase* c = caseOf(u, writer);
            if (!c)
                continue;
            for (int round = 0; round < test::races::kRounds; ++round) {
                SCOPED_TRACE(testing::Message() << u.table.toStdString() << " " << c->columns.toStdString() << " by "
                                                << writer.toStdString() << ", round " << round);
                ++n;
                if (c->given)
                    c->given(session(), n);
                const auto [one, other] = test::raceEitherWay(
                    round % 2 == 0, a, b,
                    [&](Session& s) { return test::races::guarded([&] { return c->write(s, n, false); }); },
                    [&](Session& s) { return test::races::guarded([&] { return c->write(s, n, true); }); });
                test::races::oneOfTwo(one, other, test::races::refused(u.textOf(writer)),
                                      test::races::refused(u.textOf(writer)));
                EXPECT_EQ(c->stored(db(), n), 1);
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Engines, RelationsTest, testing::Values(db::Backend::Sqlite, db::Backend::Postgres),
                         test::backendName);

} // namespace
