/*
 * Checks how splitBody cuts a report body's HTML into pieces, keeping flowing HTML separate from
 * top-level tables. Each table piece keeps its opening tag, its heading and its rows as separate
 * units. The tests also check when a table's columns count as fixed, and how unitRuns groups units
 * into runs bounded both by a unit count and by a character total.
 */
#include "core/report/BodyParts.h"

#include <gtest/gtest.h>

using namespace lumiro::report;

namespace {

// Returns the table's opening tag, or an empty string when the index is past the end or the piece
// is not a table. A wrong piece then fails the comparison instead of reading out of range.
QString tableOf(const std::vector<BodyPart>& pieces, std::size_t i)
{
    return i < pieces.size() && pieces[i].kind == BodyPart::Kind::Table ? pieces[i].table.openTag : QString();
}

} // namespace

TEST(BodyParts, TopLevelTablesAreCutIntoHeadingAndRowUnits)
{
    // The input mixes escaped "&lt;table&gt;" text, a quoted ">" inside an attribute, a row span,
    // a nested table, a row without its </tr>, a table inside a div and a table without a heading.
    const QString html = QStringLiteral(
        "<!-- a comment --> \n<p class=\"x\">Antes &lt;table&gt;</p>\n"
        "<table width=\"100%\" cellpadding=\"2\"><thead><tr><th width=\"40%\">A</th><th width='60%'>B</th></tr></thead>\n"
        "<tr><td><a name=\"lumiro-linha-1\"></a>1</td><td title=\"a > b\">um</td></tr>\n"
        "<tbody><tr><td rowspan=\"2\">2</td><td>dois</td></tr><tr><td>três</td></tr>\n"
        "<tr><td>4</td><td><table><tr><td>dentro</td></tr></table></td></tr>\n"
        "<tr><td>5<td>sem fim de linha\n"
        "</tbody></table>\n  \n"
        "<div><table><tr><td>numa caixa</td></tr></table></div>\n"
        "<table><tr><td>sem título</td></tr></table>");
    const std::vector<BodyPart> pieces = splitBody(html);
    // Four pieces: the leading paragraph, the first table, the div with its table, and the last
    // table. The blank text between them makes no piece.
    ASSERT_EQ(pieces.size(), 4u);

    EXPECT_EQ(pieces[0].kind, BodyPart::Kind::Flow);
    EXPECT_TRUE(pieces[0].html.contains(QStringLiteral("Antes &lt;table&gt;</p>")));

    const BodyTable& t = pieces[1].table;
    EXPECT_EQ(tableOf(pieces, 1), QStringLiteral("<table width=\"100%\" cellpadding=\"2\">"));
    EXPECT_EQ(t.heading, QStringLiteral("<thead><tr><th width=\"40%\">A</th><th width='60%'>B</th></tr></thead>"));
    // Every heading cell has a width, so the columns are fixed.
    EXPECT_TRUE(t.fixedColumns);
    ASSERT_EQ(t.units.size(), 4u) << t.units.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(t.units[0], QStringLiteral("<tr><td><a name=\"lumiro-linha-1\"></a>1</td><td title=\"a > b\">um</td></tr>"));
    // A rowspan of 2 makes the spanned row and the one after it a single unit.
    EXPECT_TRUE(t.units[1].startsWith(QStringLiteral("<tr><td rowspan=\"2\">2"))) << "a row span keeps its rows together";
    EXPECT_TRUE(t.units[1].endsWith(QStringLiteral("<td>três</td></tr>")));
    EXPECT_TRUE(t.units[2].contains(QStringLiteral("<table><tr><td>dentro</td></tr></table></td></tr>"))) << "a nested table stays in its row";
    EXPECT_TRUE(t.units[3].startsWith(QStringLiteral("<tr><td>5<td>sem fim de linha"))) << "an omitted </tr>";
    // The tbody tags do not end up inside any row unit.
    EXPECT_FALSE(t.units[3].contains(QStringLiteral("tbody")));

    // A table inside another element flows with it; blanks between are left out.
    EXPECT_EQ(pieces[2].kind, BodyPart::Kind::Flow);
    EXPECT_TRUE(pieces[2].html.contains(QStringLiteral("numa caixa")));
    EXPECT_TRUE(pieces[3].table.heading.isEmpty());
    EXPECT_FALSE(pieces[3].table.fixedColumns);
    EXPECT_EQ(pieces[3].table.units, QStringList{QStringLiteral("<tr><td>sem título</td></tr>")});
}

TEST(BodyParts, ColumnsAreFixedOnlyWhenEveryHeadingCellHasAWidth)
{
    struct Case {
        const char* heading;
        bool fixed;
    } cases[] = {
        {"<thead><tr><th width=\"50%\">A</th><th width=\"50%\">B</th></tr></thead>", true},
        {"<thead><tr><th width=\"50%\" colspan=\"2\">A</th></tr></thead>", true},
        {"<thead><tr><th width=\"50%\">A</th><th>B</th></tr></thead>", false},
        {"<thead><tr><th>A</th></tr></thead>", false},
        {"", false},
    };
    // Each heading is wrapped in a one-row table. Only a heading where every th carries a width
    // gives fixed columns, even when one th spans two columns.
    for (const Case& c : cases) {
        const auto pieces = splitBody(QStringLiteral("<table>") + QString::fromUtf8(c.heading)
                                      + QStringLiteral("<tr><td>1</td><td>2</td></tr></table>"));
        ASSERT_EQ(pieces.size(), 1u) << c.heading;
        EXPECT_EQ(pieces[0].table.fixedColumns, c.fixed) << c.heading;
    }
    // A body without tables, and one without anything.
    EXPECT_EQ(splitBody(QStringLiteral("<h1>Só texto</h1><p>e mais</p>")).size(), 1u);
    // Blanks and a comment alone give no pieces at all.
    EXPECT_TRUE(splitBody(QStringLiteral(" \n<!-- nada -->\n")).empty());
}

TEST(BodyParts, RunsHoldAFewDozenUnitsOrAFewThousandCharacters)
{
    QStringList units;
    for (int i = 0; i < 70; ++i)
        units << QStringLiteral("<tr><td>%1</td></tr>").arg(i);
    // 70 short units with at most 32 per run start runs at 0, 32 and 64.
    EXPECT_EQ(unitRuns(units, 32, 100000), (std::vector<int>{0, 32, 64}));
    // Unit 40, with 5000 characters, is over the 4000 limit. The run from 32 ends before it, unit
    // 40 stands alone, and 41 starts the last run of 29 units.
    units[40] = QString(5000, QLatin1Char('x'));
    EXPECT_EQ(unitRuns(units, 32, 4000), (std::vector<int>{0, 32, 40, 41}));
    // No units give no runs.
    EXPECT_TRUE(unitRuns({}, 32, 4000).empty());
}
