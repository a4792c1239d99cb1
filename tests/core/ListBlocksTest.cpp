/*
 * Checks that BlockReader hands out a list in blocks whose rows, joined, match one sorted read on
 * both engines. The fixture seeds 530 notices and keeps a copy of each in notices_. Each test
 * sorts that copy with std::stable_sort to get the expected key order and compares it with the
 * keys read block by block. The seeded dates and fractions tie often and some are missing, so ties
 * and missing values land on block edges.
 */
#include "core/ListBlocks.h"
#include "core/TextCompare.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace lumiro;
using lists::BlockReader;
using lists::SortOrder;

namespace {

// 530 notices: dates over a few months (every 37th without one), fractions
// whose codes differ only in capitals and accents, two condominiums.
class ListBlocksTest : public test::EngineTest {
protected:
    // A copy of one inserted row; key is the CodAviso the database returned, and an empty date or
    // fraction stands for a missing value.
    struct Notice {
        std::int64_t key = 0;
        QDate date;
        QString fraction;
    };

    void SetUp() override
    {
        EngineTest::SetUp();
        // When the base setup skipped the test there is nothing to seed.
        if (IsSkipped())
            return;
        static const QStringList fractions = {QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("Á"),
                                              QStringLiteral("b"), QStringLiteral("B")};
        db::Transaction tx(db());
        for (int i = 0; i < 530; ++i) {
            Notice n;
            // About every 37th row has no date: i = 5, 42, …, 523, so 15 rows, leaving 515 dated.
            // The others fall within 97 days of 1 January; for example i = 1 gives 7919 % 97 = 62,
            // which is 3 March 2024.
            n.date = i % 37 == 5 ? QDate() : QDate(2024, 1, 1).addDays((i * 7919) % 97);
            // The five codes cycle by i % 5, so rows 0, 1 and 2 get "a", "A" and "Á", which
            // compare equal as text.
            n.fraction = fractions[i % fractions.size()];
            n.key = db().insert(QStringLiteral("INSERT INTO TAviso (NAviso, CodCondominio, DtEmissao, CodFraccao) "
                                               "VALUES (?, ?, ?, ?)"),
                                {i + 1, i % 2 ? QStringLiteral("0001") : QStringLiteral("0002"), n.date, n.fraction},
                                QStringLiteral("CodAviso"));
            notices_.push_back(n);
        }
        tx.commit();
    }

    static lists::ListQuery query()
    {
        return lists::ListQuery(QStringLiteral("CodAviso, DtEmissao, CodFraccao"), QStringLiteral("TAviso"));
    }

    // Every row the reader gives, block by block.
    std::vector<std::int64_t> readAll(BlockReader& reader, std::vector<int>* blockSizes = nullptr)
    {
        std::vector<std::int64_t> keys;
        // Reads until next() returns an empty block.
        for (std::vector<db::Row> block = reader.next(); !block.empty(); block = reader.next()) {
            if (blockSizes)
                blockSizes->push_back(int(block.size()));
            for (const db::Row& r : block)
                keys.push_back(r.integer(u"CodAviso"));
            // Caps the loop at 20 blocks, so a reader that never ends fails the test instead of
            // hanging it.
            EXPECT_LE(reader.blocksRead(), 20) << "the reading must end";
            if (reader.blocksRead() > 20)
                break;
        }
        return keys;
    }

    // Kept in insertion order; tests sort copies of it, and one test changes it so it still
    // matches the table.
    std::vector<Notice> notices_;
};
LUMIRO_BOTH_ENGINES(ListBlocksTest);

} // namespace

TEST_P(ListBlocksTest, EachBlockStartsAfterTheLastRowAndRowsWithoutAPlaceComeLast)
{
    BlockReader reader(db(), query(), SortOrder{{QStringLiteral("DtEmissao"), QStringLiteral("CodAviso")}, true}, 100);
    const std::vector<db::Row> first = reader.next();
    EXPECT_EQ(first.size(), 100u);
    EXPECT_EQ(reader.blocksRead(), 1);
    // 530 rows in blocks of 100 leave more to read after the first block.
    EXPECT_FALSE(reader.atEnd());

    std::vector<int> sizes{int(first.size())};
    std::vector<std::int64_t> keys;
    for (const db::Row& r : first)
        keys.push_back(r.integer(u"CodAviso"));
    for (std::int64_t k : readAll(reader, &sizes))
        keys.push_back(k);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_TRUE(reader.next().empty());

    // Newest first, then the notices without a date, all in key order
    // backwards.
    std::vector<Notice> expected = notices_;
    // Dated rows come before undated ones even though the order is descending, so a missing value
    // is not flipped to the front.
    std::stable_sort(expected.begin(), expected.end(), [](const Notice& a, const Notice& b) {
        if (a.date.isValid() != b.date.isValid())
            return a.date.isValid();
        if (a.date != b.date)
            return a.date > b.date;
        return a.key > b.key;
    });
    std::vector<std::int64_t> expectedKeys;
    for (const Notice& n : expected)
        expectedKeys.push_back(n.key);
    EXPECT_EQ(keys, expectedKeys);
    // 515 dated notices in blocks of 100; those without a date fill up the
    // last block.
    EXPECT_EQ(sizes, (std::vector<int>{100, 100, 100, 100, 100, 30}));
}

TEST_P(ListBlocksTest, TextsEqualButForCapitalsAndAccentsKeepTheirKeyOrderAcrossBlocks)
{
    // "a" and "A" sort as one value: the key decides between them, also
    // where a block ends in the middle of them; the database's order is the
    // program's (text::compare).
    BlockReader reader(db(), query(), SortOrder{{QStringLiteral("CodFraccao"), QStringLiteral("CodAviso")}, false}, 7);
    const std::vector<std::int64_t> keys = [&] {
        std::vector<std::int64_t> all;
        for (std::vector<db::Row> block = reader.next(); !block.empty(); block = reader.next())
            for (const db::Row& r : block)
                all.push_back(r.integer(u"CodAviso"));
        return all;
    }();
    std::vector<Notice> expected = notices_;
    std::stable_sort(expected.begin(), expected.end(), [](const Notice& a, const Notice& b) {
        if (const int c = text::compare(a.fraction, b.fraction); c != 0)
            return c < 0;
        return a.key < b.key;
    });
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        ASSERT_EQ(keys[i], expected[i].key) << "row " << i;
    // Ceiling of 530 / 7 is 76 blocks, the last one holding 5 rows; the final empty next() adds no
    // block to the count.
    EXPECT_EQ(reader.blocksRead(), (530 + 6) / 7);
}

TEST_P(ListBlocksTest, FiltersHoldInEveryBlockAndAnOrderNeedsItsKey)
{
    lists::ListQuery q = query();
    // Only the odd rows are kept, 265 of them, so blocks of 40 end with 265 % 40 = 25 rows.
    q.anyOf(QStringLiteral("CodCondominio"), {QStringLiteral("0001")});
    BlockReader reader(db(), q, SortOrder{{QStringLiteral("CodAviso")}, false}, 40);
    std::vector<int> sizes;
    const std::vector<std::int64_t> keys = readAll(reader, &sizes);
    EXPECT_EQ(keys.size(), 265u);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(sizes.back(), 265 % 40);
    EXPECT_TRUE(reader.atEnd()) << "as soon as the last rows are read";

    // An order with no columns is refused at construction.
    EXPECT_THROW(BlockReader(db(), query(), SortOrder{}, 40), std::invalid_argument);
}

TEST_P(ListBlocksTest, AColumnWithoutAValueSortsAfterTheValuesPartByPartInBothDirections)
{
    // Fractions and dates both missing on some rows: the rows with both come
    // first, then those without a date, then those without a fraction, then
    // those with neither; each part in the order of what it has, ties by
    // key, in every block size, whichever the direction.
    db::Transaction tx(db());
    // Every 11th row (i = 0, 11, …, 528, so 49 rows) loses its fraction, and the copy is cleared
    // to match.
    for (std::size_t i = 0; i < notices_.size(); i += 11) {
        db().exec(QStringLiteral("UPDATE TAviso SET CodFraccao = NULL WHERE CodAviso = ?"), {notices_[i].key});
        notices_[i].fraction.clear();
    }
    tx.commit();
    for (const bool descending : {false, true})
        for (const int size : {1, 9, 64, 1000}) {
            BlockReader reader(db(), query(),
                               SortOrder{{QStringLiteral("CodFraccao"), QStringLiteral("DtEmissao"),
                                          QStringLiteral("CodAviso")},
                                         descending},
                               size);
            std::vector<std::int64_t> keys;
            // Stops on atEnd() rather than on an empty block, so atEnd() must turn true once the
            // last rows have been handed out.
            while (!reader.atEnd())
                for (const db::Row& r : reader.next())
                    keys.push_back(r.integer(u"CodAviso"));
            std::vector<Notice> expected = notices_;
            std::stable_sort(expected.begin(), expected.end(), [descending](const Notice& a, const Notice& b) {
                // Part 0 has both values, 1 lacks the date, 2 lacks the fraction, 3 lacks both;
                // for example i = 264 (264 % 11 = 0, 264 % 37 = 5) is in part 3. Parts stay in
                // ascending order whatever the direction.
                const auto part = [](const Notice& n) { return 2 * n.fraction.isEmpty() + !n.date.isValid(); };
                if (part(a) != part(b))
                    return part(a) < part(b);
                // Both rows are in the same part, so either both have a fraction or neither does;
                // the same holds for the date.
                int c = a.fraction.isEmpty() ? 0 : text::compare(a.fraction, b.fraction);
                if (c == 0 && a.date.isValid())
                    c = a.date < b.date ? -1 : a.date > b.date ? 1 : 0;
                if (c == 0)
                    c = a.key < b.key ? -1 : 1;
                // Descending reverses every comparison inside a part, including the key tie-break.
                return descending ? c > 0 : c < 0;
            });
            ASSERT_EQ(keys.size(), expected.size()) << "block size " << size;
            for (std::size_t i = 0; i < keys.size(); ++i)
                ASSERT_EQ(keys[i], expected[i].key) << "row " << i << ", block size " << size << ", descending "
                                                    << descending;
        }
}
