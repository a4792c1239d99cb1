#include "core/Dates.h"
#include "core/ListBlocks.h"
#include "core/ListColumns.h"
#include "core/TextIds.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using lists::Cell;

namespace {

// A notice list: number (newest first), date, fraction, value and debit
// (both totalled), a mark column; filtered by the fraction.
const lists::Columns& noticeTable()
{
    static const lists::Columns table{
        .from = QStringLiteral("TAviso"),
        .key = {QStringLiteral("CodAviso")},
        .columns = {{.select = QStringLiteral("CodAviso"), .cell = Cell::Integer},
                    {.caption = txt::Aviso, .width = 50, .select = QStringLiteral("NAviso"), .cell = Cell::Integer,
                     .order = {QStringLiteral("NAviso")}, .descending = true},
                    {.caption = txt::Data, .width = 70, .select = QStringLiteral("DtEmissao"), .cell = Cell::Date,
                     .order = {QStringLiteral("DtEmissao")}},
                    {.caption = txt::Fraccao, .width = 40, .select = QStringLiteral("CodFraccao"),
                     .order = {QStringLiteral("CodFraccao"), QStringLiteral("NAviso")}},
                    {.caption = txt::Valor, .width = 70, .select = QStringLiteral("Valor"), .cell = Cell::Amount,
                     .total = true},
                    {.caption = txt::Imprimir, .width = 20, .cell = Cell::Mark},
                    {.caption = txt::EmDebito, .width = 70, .select = QStringLiteral("Debito"),
                     .cell = Cell::TypedAmount, .total = true}},
        .fields = {{txt::Fraccao, QStringLiteral("CodFraccao"), {}}},
        .sortColumn = 1,
    };
    return table;
}

// The notices with their payer's name, shown through two lookups ("h"
// joins through "g", the same payer, as a second table would) and ordered
// by the first.
const lists::Columns& payerTable()
{
    static const lists::Columns t{
        .from = QStringLiteral("TAviso"),
        .lookups = {{QStringLiteral("LEFT JOIN TPagador g ON g.CodPagador = TAviso.CodPagador"), QStringLiteral("g")},
                    {QStringLiteral("LEFT JOIN TPagador h ON h.CodPagador = g.CodPagador"), QStringLiteral("h")}},
        .key = {QStringLiteral("TAviso.CodAviso")},
        .columns = {{.select = QStringLiteral("TAviso.CodAviso"), .cell = Cell::Integer},
                    {.caption = txt::Aviso, .width = 50, .select = QStringLiteral("TAviso.NAviso"),
                     .cell = Cell::Integer, .order = {QStringLiteral("TAviso.NAviso")}},
                    {.caption = txt::Nome, .width = 90, .select = QStringLiteral("h.Nome"),
                     .order = {QStringLiteral("g.Nome")}, .descending = true},
                    {.caption = txt::Valor, .width = 70, .select = QStringLiteral("TAviso.Valor"),
                     .cell = Cell::Amount, .total = true}},
        .fields = {{txt::Fraccao, QStringLiteral("TAviso.CodFraccao"), {}},
                   {txt::Nome, QStringLiteral("g.Nome"), {}},
                   {txt::Nome, QStringLiteral("h.Nome"), {}}},
    };
    return t;
}

class ListColumnsTest : public test::EngineTest {
protected:
    void seed() override
    {
        struct Row {
            int number;
            const char* fraction;
            qint64 valueCents;
            qint64 debitCents;
        };
        const Row rows[] = {{3, "A", 1050, 0}, {1, "B", 200, 200}, {2, "A", 1999, 1999}, {5, "C", 1, 1}, {4, "A", 7, 0}};
        for (const Row& r : rows)
            db().exec(QStringLiteral("INSERT INTO TAviso (NAviso, CodFraccao, DtEmissao, Valor, Debito) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {r.number, QString::fromLatin1(r.fraction), QDate(2024, 3, r.number),
                       Money::fromCents(r.valueCents), Money::fromCents(r.debitCents)});
    }
    // Notice 1 has no payer, notice 5 one that is gone.
    void addPayers()
    {
        const std::int64_t rita = test::addPayer(db(), QStringLiteral("Rita"));
        const std::int64_t hugo = test::addPayer(db(), QStringLiteral("Hugo"));
        for (const auto& [number, payer] :
             {std::pair{2, rita}, std::pair{3, hugo}, std::pair{4, rita}, std::pair{5, hugo + 100}})
            db().exec(QStringLiteral("UPDATE TAviso SET CodPagador = ? WHERE NAviso = ?"), {payer, number});
    }
};
LUMIRO_BOTH_ENGINES(ListColumnsTest);

} // namespace

TEST(ListColumns, EachCellShowsItsValueItsWay)
{
    lists::Columns table;
    struct Case {
        Cell cell;
        db::Value value;
        const char* shown;
    };
    const Case cases[] = {
        {Cell::Text, db::Value(QStringLiteral(" a ")), " a "},
        {Cell::Trimmed, db::Value(QStringLiteral(" a ")), "a"},
        {Cell::OneLine, db::Value(QStringLiteral("rua\r\nporta\n2")), "rua porta 2"},
        {Cell::Integer, db::Value(42), "42"},
        {Cell::Integer, db::Value(), ""},
        {Cell::Date, db::Value(QDate(2024, 2, 29)), "29-02-2024"},
        {Cell::Date, db::Value(), ""},
        {Cell::Amount, db::Value(Money::fromRaw(123450)), "12,35"},     // half away from zero
        {Cell::Amount, db::Value(Money::fromRaw(-5000)), "-0,50"},
        {Cell::Amount, db::Value(Money::fromRaw(12345678900)), "1234567,89"}, // no grouping
        {Cell::Amount, db::Value(), ""},
        {Cell::TypedAmount, db::Value(Money::fromRaw(123450)), "12,34"}, // half to even
        {Cell::TypedAmount, db::Value(Money::fromRaw(125000)), "12,5"},
        {Cell::TypedAmount, db::Value(Money::fromUnits(100)), "100"},
        {Cell::Mark, db::Value(QStringLiteral("X")), ""},
    };
    for (const Case& c : cases) {
        table.columns = {{.cell = c.cell}};
        EXPECT_EQ(table.text(0, c.value), QString::fromUtf8(c.shown)) << "cell " << int(c.cell);
    }
    table.columns = {{.cell = Cell::Integer, .text = [](const db::Value& v) { return v.toText() + QStringLiteral("!"); }}};
    EXPECT_EQ(table.text(0, db::Value(7)), QStringLiteral("7!")) << "the list's own wording comes first";
}

TEST(ListColumns, EveryOrderEndsWithTheKeyOnce)
{
    const lists::Columns& t = noticeTable();
    struct Case {
        int column;
        QStringList columns;
        bool descending;
    };
    const Case cases[] = {
        {1, {QStringLiteral("NAviso"), QStringLiteral("CodAviso")}, true},
        {3, {QStringLiteral("CodFraccao"), QStringLiteral("NAviso"), QStringLiteral("CodAviso")}, false},
        {4, {QStringLiteral("NAviso"), QStringLiteral("CodAviso")}, true}, // no order of its own: the opening one
        {5, {QStringLiteral("NAviso"), QStringLiteral("CodAviso")}, true},
    };
    for (const Case& c : cases) {
        const lists::SortOrder o = t.order(c.column);
        EXPECT_EQ(o.columns, c.columns) << "column " << c.column;
        EXPECT_EQ(o.descending, c.descending) << "column " << c.column;
        EXPECT_EQ(o.keyColumns, 1);
    }
    // A key of two expressions that an order names already.
    lists::Columns users;
    users.key = {QStringLiteral("LENGTH(CodUtilizador)"), QStringLiteral("CodUtilizador")};
    users.columns = {{}, {.order = users.key}, {.order = {QStringLiteral("Nome")}}};
    EXPECT_EQ(users.order(1).columns, users.key);
    EXPECT_EQ(users.order(2).columns, QStringList({QStringLiteral("Nome")}) + users.key);
    EXPECT_EQ(users.order(2).keyColumns, 2);
}

TEST_P(ListColumnsTest, RowsKeysAndTotalsOfTheSameFilter)
{
    const lists::Columns& t = noticeTable();
    const lists::ListQuery all = t.query();
    const lists::ListQuery fractionA = t.query(lists::Filter{0, lists::Condition::Equal, QStringLiteral("a")});

    EXPECT_EQ(t.keys(db(), all, 1), (QStringList{"4", "5", "1", "3", "2"})) << "newest number first";
    EXPECT_EQ(t.keys(db(), fractionA, 3), (QStringList{"3", "1", "5"})) << "by fraction, then number";
    const std::vector<QStringList> rows = t.rows(db(), fractionA, 2);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (QStringList{"3", "2", "02-03-2024", "A", "19,99", "", "19,99"}));
    EXPECT_EQ(rows[2], (QStringList{"5", "4", "04-03-2024", "A", "0,07", "", "0"}));

    EXPECT_EQ(t.totals(db(), all), (std::vector<Money>{Money::fromCents(3257), Money::fromCents(2200)}));
    EXPECT_EQ(t.totals(db(), fractionA), (std::vector<Money>{Money::fromCents(3056), Money::fromCents(1999)}));
    const lists::ListQuery none = t.query(lists::Filter{0, lists::Condition::Equal, QStringLiteral("Z")});
    EXPECT_EQ(t.totals(db(), none), (std::vector<Money>{Money(), Money()})) << "no rows: nothing to add";
    EXPECT_TRUE(t.keys(db(), none, 1).isEmpty());
}

// A cell of several values reads them all, and every column after it (the
// mark column between them too) still reads its own value.
TEST_P(ListColumnsTest, ACellOfSeveralValuesLeavesTheNextColumnsTheirOwn)
{
    const lists::Columns t{
        .from = QStringLiteral("TAviso"),
        .key = {QStringLiteral("CodAviso")},
        .columns = {{.select = QStringLiteral("CodAviso"), .cell = Cell::Integer},
                    {.select = QStringLiteral("CodFraccao"), .alsoReads = {QStringLiteral("NAviso"), QStringLiteral("DtEmissao")},
                     .textOf = [](const std::vector<db::Value>& v) {
                         return v.at(0).toText() + QLatin1Char('/') + v.at(1).toText() + QLatin1Char(' ')
                                + dates::format(v.at(2).toDate());
                     }},
                    {.cell = Cell::Mark},
                    // Not worded by the list: its own value, the others read and passed over.
                    {.select = QStringLiteral("NAviso"), .cell = Cell::Integer, .alsoReads = {QStringLiteral("CodFraccao")}},
                    {.select = QStringLiteral("Valor"), .cell = Cell::Amount, .order = {QStringLiteral("Valor")}}},
    };
    const std::vector<QStringList> rows = t.rows(db(), t.query(), 4);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (QStringList{"4", "C/5 05-03-2024", "", "5", "0,01"}));
    EXPECT_EQ(rows[4], (QStringList{"3", "A/2 02-03-2024", "", "2", "19,99"}));
}

// The totals read the rows of the filter without the joins that only show a
// payer's name: a lookup stays only when the filter, a total or another
// lookup kept names it, and the rows summed are those the list shows, a
// notice whose payer is gone or missing included.
TEST_P(ListColumnsTest, TotalsLeaveOutTheLookupsTheirRowsDoNotNeed)
{
    addPayers();
    const lists::Columns& t = payerTable();
    struct Case {
        const char* what;
        lists::Filter filter;
        const char* condition; // a fixed condition too, when not null
        QStringList joined;
        qint64 cents;
    };
    using lists::Condition;
    const Case cases[] = {
        {"every row", {}, nullptr, {}, 3257},
        {"a column of the notice", {0, Condition::Equal, QStringLiteral("A")}, nullptr, {}, 3056},
        {"a payer's column that is not a lookup's", {}, "TAviso.CodPagador IS NOT NULL", {}, 3057},
        {"the first lookup's name", {1, Condition::Parte, QStringLiteral("rit")}, nullptr, {"g"}, 2006},
        {"the second's, joined through the first", {2, Condition::Equal, QStringLiteral("hugo")}, nullptr, {"g", "h"}, 1050},
    };
    for (const Case& c : cases) {
        lists::ListQuery q = t.query(c.filter);
        if (c.condition)
            q.where(QString::fromLatin1(c.condition), {});
        Money listed;
        for (const QStringList& row : t.rows(db(), q, 1))
            listed += *Money::parse(row[3]);
        EXPECT_EQ(listed, Money::fromCents(c.cents)) << c.what << ": the rows the list shows";
        EXPECT_EQ(t.totals(db(), q), std::vector<Money>{Money::fromCents(c.cents)}) << c.what;

        const QString sql = q.narrowed(QStringLiteral("SUM(TAviso.Valor)")).sql(db().dialect());
        for (const char* name : {"g", "h"})
            EXPECT_EQ(sql.contains(QStringLiteral("JOIN TPagador %1 ").arg(QLatin1String(name))),
                      c.joined.contains(QLatin1String(name)))
                << c.what << ", lookup " << name << ": " << sql.toStdString();
    }
}

// A list ordered by a lookup's column, read block by block, orders its rows
// without the lookups that only show, then reads each block's rows with
// them: the same rows, in the same order, as the list read whole (notices
// without a payer last); and so does an order of the notice's own columns.
TEST_P(ListColumnsTest, BlocksReadWithoutTheLookupsAreTheWholeListsRows)
{
    addPayers();
    const lists::Columns& t = payerTable();
    for (const int column : {1, 2})
        for (const lists::Filter& filter : {lists::Filter{}, lists::Filter{0, lists::Condition::Equal, QStringLiteral("A")}}) {
            const lists::ListQuery q = t.query(filter);
            const std::vector<QStringList> whole = t.rows(db(), q, column);
            lists::BlockReader reader(db(), q, t.order(column, q), 2);
            std::vector<QStringList> blocks;
            for (std::vector<db::Row> block = reader.next(); !block.empty() && reader.blocksRead() < 10; block = reader.next())
                for (const db::Row& r : block)
                    blocks.push_back(t.texts(r));
            EXPECT_EQ(blocks, whole) << "column " << column << (filter.field ? ", fraction A" : "");
            EXPECT_EQ(whole.size(), filter.field ? 3u : 5u);
        }
    // By name descending: Rita, Hugo, then the notices without a name, each
    // part's ties by key descending.
    const std::vector<QStringList> byName = t.rows(db(), t.query(), 2);
    QStringList names;
    for (const QStringList& row : byName)
        names << row[1] + QLatin1Char(':') + row[2];
    EXPECT_EQ(names, (QStringList{"4:Rita", "2:Rita", "3:Hugo", "5:", "1:"}));
}
