// A grid's header of several rows: equal neighbouring texts merge across
// columns and down rows; the columns keep their widths.
#include "core/ui/DataGrid.h"

#include <QHeaderView>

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
