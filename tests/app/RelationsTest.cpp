// Every declared relation walked through the writer that stores it: a row
// never names one that no longer exists, whether the named row went before
// the write, while it was written (another workstation, at the same moment)
// or after it; the deletion of a named row is refused or clears the name by
// the relation's rule. A declared relation without a writer to drive it, or
// a value kept unique without one, fails; a relation only imported data
// holds (no writer of the program stores it) is walked for its deletion.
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

const RelationCase* caseOf(const Relation& r)
{
    for (const RelationCase& c : relationCases())
        if (c.table.compare(r.table, Qt::CaseInsensitive) == 0 && c.column.compare(r.column, Qt::CaseInsensitive) == 0
            && c.writer == r.writer && (c.names.isEmpty() || c.names.compare(r.names.table, Qt::CaseInsensitive) == 0))
            return &c;
    return nullptr;
}

// The rows of the relation's kind whose column holds something other than
// its none (`params` gets the values the condition takes).
QString namingRows(const Relation& r, bool textKey, db::Params& params)
{
    QString where = QStringLiteral("t.%1 IS NOT NULL AND ").arg(r.column)
                    + (textKey ? QStringLiteral("TRIM(t.%1) <> ''") : QStringLiteral("t.%1 <> 0")).arg(r.column);
    if (!r.none.isNull()) {
        where += (textKey ? QStringLiteral(" AND TRIM(t.%1) <> ?") : QStringLiteral(" AND t.%1 <> ?")).arg(r.column);
        params.push_back(r.none);
    }
    if (!r.kindColumn.isEmpty()) {
        const QString is = QStringLiteral("UPPER(TRIM(t.%1)) = '%2'").arg(r.kindColumn, r.kindValue);
        where += r.kindIs ? QStringLiteral(" AND ") + is
                          : QStringLiteral(" AND (t.%1 IS NULL OR NOT (%2))").arg(r.kindColumn, is);
    }
    return QStringLiteral("FROM %1 t WHERE %2").arg(r.table, where);
}

// The rows of the relation that name a row no longer stored.
std::int64_t namingAMissingRow(db::Database& db, const Relation& r, bool textKey)
{
    const QString compared = textKey ? QStringLiteral("TRIM(t.%1)").arg(r.column) : QStringLiteral("t.%1").arg(r.column);
    db::Params params;
    const QString rows = namingRows(r, textKey, params);
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) %1 AND NOT EXISTS (SELECT 1 FROM %2 n WHERE n.%3 = %4)")
                    .arg(rows, r.names.table, r.names.keyColumn, compared),
                params)
        .toInt();
}

// The rows of the relation that name `key`.
std::int64_t naming(db::Database& db, const Relation& r, const db::Value& key)
{
    const bool text = key.isText();
    const QString compared = text ? QStringLiteral("TRIM(t.%1)").arg(r.column) : QStringLiteral("t.%1").arg(r.column);
    db::Params params;
    const QString rows = namingRows(r, text, params);
    params.push_back(text ? db::Value(key.toText().trimmed()) : key);
    return db.scalar(QStringLiteral("SELECT COUNT(*) %1 AND %2 = ?").arg(rows, compared), params).toInt();
}

bool stored(db::Database& db, const Relation& r, const db::Value& key)
{
    return db.queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(r.names.keyColumn, r.names.table), {key})
        .has_value();
}

QString what(const Relation& r)
{
    return r.table + QLatin1Char('.') + r.column + QStringLiteral(" -> ") + r.names.table;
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

// Each declared relation with its writer and its kind, in the order
// declared (those without are the first test's faults); with `written`, only
// those a writer of the program stores (not only imported data).
void forEachRelation(const std::function<void(const Relation&, const RelationCase&, const KindCase&)>& f,
                     bool written = true)
{
    for (const Relation& r : records::relations()) {
        const RelationCase* c = caseOf(r);
        const KindCase* k = kindOf(r);
        if (!c || !k || (written && r.writer.isEmpty()))
            continue;
        SCOPED_TRACE(what(r).toStdString());
        f(r, *c, *k);
    }
}

// The rows round `n` of a relation starts from: the write's own, then the
// named row; its key.
db::Value roundOf(Session& s, const RelationCase& c, const KindCase& k, int n)
{
    if (c.given)
        c.given(s, n);
    return k.make(s, n);
}

class RelationsTest : public test::EngineTest {};

// Each relation has a writer to drive it and a kind to make and delete; a
// case left for a relation no longer declared is a fault of the table too.
TEST_P(RelationsTest, EveryRelationAndUniqueValueHasItsWriter)
{
    for (const Relation& r : records::relations()) {
        EXPECT_NE(caseOf(r), nullptr) << what(r).toStdString() << " by " << r.writer.toStdString();
        EXPECT_NE(kindOf(r), nullptr) << what(r).toStdString();
    }
    for (const RelationCase& c : relationCases()) {
        bool declared = false;
        for (const Relation& r : records::relations())
            declared = declared || caseOf(r) == &c;
        EXPECT_TRUE(declared) << c.table.toStdString() << "." << c.column.toStdString();
    }
    for (const records::UniqueValue& u : records::uniqueValues()) {
        bool found = false;
        for (const UniqueCase& c : uniqueCases())
            found = found || (c.table == u.table && c.columns == u.columns.join(QLatin1Char(',')) && c.writer == u.writer);
        EXPECT_TRUE(found) << u.table.toStdString() << " " << u.columns.join(QLatin1Char(',')).toStdString();
    }
}

// The named row deleted before the write: refused with the kind's "does
// not exist" text, or the name stored as none.
TEST_P(RelationsTest, AWriteNamingARowDeletedBefore)
{
    int n = 0;
    forEachRelation([&](const Relation& r, const RelationCase& c, const KindCase& k) {
        const db::Value named = roundOf(session(), c, k, ++n);
        ASSERT_EQ(k.remove(session(), named), kDone);
        const QString answer = test::races::guarded([&] { return c.write(session(), n, named); });
        if (r.whenGone == Relation::WhenGone::Refused)
            EXPECT_TRUE(answer == test::races::missing(r.missingText) || answer == test::races::refused(r.missingText))
                << answer.toStdString();
        else
            EXPECT_EQ(answer, kDone);
        EXPECT_EQ(namingAMissingRow(db(), r, named.isText()), 0);
    });
}

// The named row deleted while a row names it: the deletion refused with a
// reason of its kind, both kept; or the name cleared.
TEST_P(RelationsTest, TheDeletionOfANamedRow)
{
    int n = 100;
    forEachRelation([&](const Relation& r, const RelationCase& c, const KindCase& k) {
        const db::Value named = roundOf(session(), c, k, ++n);
        ASSERT_EQ(test::races::guarded([&] { return c.write(session(), n, named); }), kDone);
        ASSERT_GT(naming(db(), r, named), 0);
        const QString answer = test::races::guarded([&] { return k.remove(session(), named); });
        if (r.onDeletion == Relation::OnDeletion::Refused) {
            EXPECT_TRUE(refusalsOf(r).contains(answer)) << answer.toStdString();
            EXPECT_TRUE(stored(db(), r, named));
            EXPECT_GT(naming(db(), r, named), 0);
        } else {
            EXPECT_EQ(answer, kDone);
            EXPECT_EQ(naming(db(), r, named), 0);
        }
        EXPECT_EQ(namingAMissingRow(db(), r, named.isText()), 0);
    }, false);
}

// The write and the deletion at the same moment, on two workstations, each
// going first in turn: never a row naming a missing one, never an engine
// error.
TEST_P(RelationsTest, AWriteAndTheDeletionAtOnce)
{
    auto a = test::workstation(folder(), session().userCode);
    auto b = test::workstation(folder(), session().userCode);
    int n = 200;
    forEachRelation([&](const Relation& r, const RelationCase& c, const KindCase& k) {
        for (int round = 0; round < test::races::kRounds; ++round) {
            SCOPED_TRACE(testing::Message() << "round " << round);
            const db::Value named = roundOf(session(), c, k, ++n);
            const auto [written, removed] = test::raceEitherWay(
                round % 2 == 0, a, b,
                [&](Session& s) { return test::races::guarded([&] { return c.write(s, n, named); }); },
                [&](Session& s) { return test::races::guarded([&] { return k.remove(s, named); }); });
            EXPECT_FALSE(written.startsWith(QStringLiteral("error"))) << written.toStdString();
            EXPECT_FALSE(removed.startsWith(QStringLiteral("error"))) << removed.toStdString();
            EXPECT_EQ(namingAMissingRow(db(), r, named.isText()), 0) << written.toStdString() << " / "
                                                                     << removed.toStdString();
        }
    });
}

// Two workstations storing one value that the program keeps unique: stored
// once, the other refused with its own text.
TEST_P(RelationsTest, AUniqueValueStoredAtOnce)
{
    auto a = test::workstation(folder(), session().userCode);
    auto b = test::workstation(folder(), session().userCode);
    int n = 400;
    for (const records::UniqueValue& u : records::uniqueValues()) {
        const UniqueCase* c = nullptr;
        for (const UniqueCase& uc : uniqueCases())
            if (uc.table == u.table && uc.columns == u.columns.join(QLatin1Char(',')) && uc.writer == u.writer)
                c = &uc;
        if (!c)
            continue;
        for (int round = 0; round < test::races::kRounds; ++round) {
            SCOPED_TRACE(testing::Message() << u.table.toStdString() << " " << c->columns.toStdString() << ", round "
                                            << round);
            ++n;
            if (c->given)
                c->given(session(), n);
            const auto [one, other] = test::raceEitherWay(
                round % 2 == 0, a, b,
                [&](Session& s) { return test::races::guarded([&] { return c->write(s, n, false); }); },
                [&](Session& s) { return test::races::guarded([&] { return c->write(s, n, true); }); });
            test::races::oneOfTwo(one, other, test::races::refused(u.text), test::races::refused(u.text));
            EXPECT_EQ(c->stored(db(), n), 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, RelationsTest, testing::Values(db::Backend::Sqlite, db::Backend::Postgres),
                         test::backendName);

} // namespace
