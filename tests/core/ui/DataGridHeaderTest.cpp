// A grid's header of several rows: equal neighbouring texts merge across
// columns and down rows; the columns keep their widths.
#include "core/ui/DataGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>

#include <gtest/gtest.h>

using lumiro::ui::DataGrid;
using lumiro::ui::HeaderSpan;
using lumiro::ui::mergeEqualNeighbours;

namespace {

QStringList split(const char* texts)
{
    return QString::fromUtf8(texts).split(QLatin1Char('|'));
}

} // namespace

TEST(DataGridHeaderTest, EqualNeighboursMergeAcrossAndDown)
{
    const std::vector<QStringList> rows{split("Zona|%|Orçamento|Orçamento|Orçamento|Orçamento|Fundo|Fundo|Fundo"),
                                        split("Zona|%|Prop.|Meses|Meses|Meses|Valor|Meses|Meses"),
                                        split("Zona|%|Prop.|J|F| J|Valor|J|F")};
    const std::vector<HeaderSpan> spans = mergeEqualNeighbours(rows);
    const std::vector<HeaderSpan> expected{
        {0, 0, 3, 1, QStringLiteral("Zona")},    {0, 1, 3, 1, QStringLiteral("%")},
        {0, 2, 1, 4, QStringLiteral("Orçamento")}, {0, 6, 1, 3, QStringLiteral("Fundo")},
        {1, 2, 2, 1, QStringLiteral("Prop.")},   {1, 3, 1, 3, QStringLiteral("Meses")},
        {1, 6, 2, 1, QStringLiteral("Valor")},   {1, 7, 1, 2, QStringLiteral("Meses")},
        {2, 3, 1, 1, QStringLiteral("J")},       {2, 4, 1, 1, QStringLiteral("F")},
        {2, 5, 1, 1, QStringLiteral(" J")},      {2, 7, 1, 1, QStringLiteral("J")},
        {2, 8, 1, 1, QStringLiteral("F")},
    };
    ASSERT_EQ(spans.size(), expected.size());
    for (std::size_t i = 0; i < spans.size(); ++i)
        EXPECT_EQ(spans[i], expected[i]) << i << " " << spans[i].text.toStdString();

    // A cell joins the one above only over the same columns.
    const std::vector<HeaderSpan> uneven = mergeEqualNeighbours({split("A|A|B"), split("A|C|B")});
    EXPECT_EQ(uneven.size(), 4u);
    EXPECT_EQ(uneven[1], (HeaderSpan{0, 2, 2, 1, QStringLiteral("B")}));
}

TEST(DataGridHeaderTest, TheColumnsKeepTheirWidthsUnderARowsHeader)
{
    DataGrid grid({{QString(), 0}, {QStringLiteral("a"), 60}, {QStringLiteral("b"), 40}, {QStringLiteral("c"), 40}});
    const int single = grid.horizontalHeader()->sizeHint().height();
    grid.setHeaderRows({split("|X|X|Y"), split("|X|m|n")});
    EXPECT_EQ(grid.headerRows().size(), 2u);
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_EQ(grid.columnWidth(1), 60);
    EXPECT_EQ(grid.columnWidth(2), 40);
    // One letter's column is as narrow as asked.
    grid.setColumnWidth(3, 12);
    EXPECT_EQ(grid.columnWidth(3), 12);
    EXPECT_GT(grid.horizontalHeader()->sizeHint().height(), single);
    EXPECT_FALSE(grid.horizontalHeader()->sectionsClickable());
}

// A header never cuts its texts: a column is at least as wide as its own
// caption (in bold, as when it is the sort column), and the columns under a
// merged cell together as wide as the cell's text; wider columns stay.
TEST(DataGridHeaderTest, HeaderTextsAreShownWhole)
{
    QFont bold = DataGrid({{QStringLiteral("x"), 10}}).horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    const QString longCaption = QStringLiteral("Data movimento");
    const QString spanish = QStringLiteral("Fracción");

    DataGrid plain({{QString(), 0}, {longCaption, 30}, {spanish, 20}, {QStringLiteral("Dia"), 300}});
    EXPECT_TRUE(plain.isColumnHidden(0));
    EXPECT_GT(plain.columnWidth(1), fm.horizontalAdvance(longCaption));
    EXPECT_GT(plain.columnWidth(2), fm.horizontalAdvance(spanish));
    EXPECT_EQ(plain.columnWidth(3), 300);

    const QString group = QStringLiteral("Valores actuais muito compridos");
    DataGrid rows({{QString(), 0}, {QString(), 20}, {QString(), 20}, {QString(), 20}});
    rows.setHeaderRows({{QString(), QStringLiteral("%"), group, group}, split("|%|Capital obr.|Prémio")});
    EXPECT_TRUE(rows.isColumnHidden(0));
    EXPECT_GT(rows.columnWidth(2), fm.horizontalAdvance(QStringLiteral("Capital obr.")));
    EXPECT_GT(rows.columnWidth(3), fm.horizontalAdvance(QStringLiteral("Prémio")));
    EXPECT_GT(rows.columnWidth(2) + rows.columnWidth(3), fm.horizontalAdvance(group));
    EXPECT_GE(rows.columnWidth(1), 20);
}

// A date a grid shows is never cut ("01-01-…"): its column widens to the
// date, alone or with its time, as rows come in; other texts keep their
// column's width.
TEST(DataGridTest, ADateShownIsNeverCut)
{
    DataGrid grid({{QString(), 0}, {QStringLiteral("Data"), 20}, {QStringLiteral("Hora"), 20},
                   {QStringLiteral("Nº"), 20}, {QStringLiteral("Obs"), 20}});
    const auto fits = [&](int column, const QString& text) {
        const int margins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
        return grid.columnWidth(column) >= grid.fontMetrics().horizontalAdvance(text) + margins;
    };
    const int number = grid.columnWidth(3);
    grid.setRows({{QStringLiteral("1"), QStringLiteral("28-02-2024"), QString(), QStringLiteral("123456789012"), QString()}});
    EXPECT_TRUE(fits(1, QStringLiteral("28-02-2024")));
    EXPECT_EQ(grid.columnWidth(3), number) << "a number is no date";

    grid.setRows({});
    EXPECT_TRUE(fits(1, QStringLiteral("28-02-2024"))) << "a column never narrows again";
    grid.setRows({{QStringLiteral("2"), QString(), QStringLiteral("31-12-2099 18:30"), QStringLiteral("31-12"), QString()}});
    EXPECT_TRUE(fits(2, QStringLiteral("31-12-2099 18:30")));
    EXPECT_EQ(grid.columnWidth(3), number);
}
