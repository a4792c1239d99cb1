/*
 * Checks that rendered report templates lay out, print and export correctly, judged by the PDF
 * they produce: each test builds values (through a Tabulation, a GenericTable or Values directly),
 * renders a ReportTemplate loaded by number or built from text, wraps the result in a PagedReport,
 * then writes a PDF or prints to a PDF printer. The local pdfPages helper reads that PDF back as
 * text, one string per page, so tests can compare headers, footers, rows and totals page by page.
 * Other checks use the report's own plain text, CSV, search, page images, and the page sizes and
 * word boxes the test support reads from the PDF.
 */
#include "core/report/CatalogoRelatorios.h"
#include "core/report/ReportError.h"
#include "core/report/ReportTemplate.h"
#include "core/report/StandardValues.h"
#include "core/ui/report/PagedReport.h"
#include "core/ui/report/Relatorios.h"
#include "support/ReportTest.h"
#include "support/TestFiles.h"
#include "support/WidgetTest.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace lumiro;
using namespace lumiro::report;
using lumiro::ui::report::PagedReport;

namespace {

// pdftotext of a PDF, page by page, each line with its blanks collapsed.
QStringList pdfPages(const QString& pdf)
{
    // -layout keeps a table row's cells on one line, which is why a heading reads "Número Texto";
    // "-" sends the text to standard output, read below as UTF-8 to match -enc.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                          QStringLiteral("-")});
    // A run that fails or takes more than 30 seconds gives an empty list, so the callers'
    // page-count assertions fail instead of indexing missing pages.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext ends every page with a form feed, so splitting leaves an empty piece after the
    // last one: "a\fb\f" gives "a", "b", "", and the empty tail is dropped.
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString& page : pages) {
        QStringList lines;
        for (const QString& line : page.split(QLatin1Char('\n'))) {
            // simplified turns the layout's runs of spaces into single blanks and trims the line;
            // blank lines are dropped, so each page is exactly its non-empty lines joined by
            // newlines, as the tests compare them.
            const QString s = line.simplified();
            if (!s.isEmpty())
                lines << s;
        }
        page = lines.join(QLatin1Char('\n'));
    }
    return pages;
}

} // namespace

TEST(ReportLayout, PageTotalsFollowTheRowsOfEachPage)
{
    // A listing of 120 amounts of 1,00 .. 120,00 with page totals carried
    // from page to page.
    const QString text = QStringLiteral(
        "<!--lumiro:header-->{{^primeiraPagina}}Transporte {{valor_transporte}}{{/primeiraPagina}}"
        "<!--lumiro:body--><table width=\"100%\"><thead><tr><th>N</th><th>Valor</th></tr></thead>"
        "{{#linhas}}<tr><td>{{{marca}}}{{n}}</td><td align=\"right\">{{valor}}</td></tr>{{/linhas}}</table>"
        "<!--lumiro:footer-->Total da página {{valor_pagina}} Acumulado {{valor_acumulado}} Página {{pagina}} de {{paginas}}");
    // The amount column is named here, and each add passes that row's amount in the same order.
    // The amounts 1..120 sum to 120 × 121 / 2 = 7260, checked at the end.
    Tabulation t({QStringLiteral("valor")});
    for (int i = 1; i <= 120; ++i) {
        Values row;
        row.set(QStringLiteral("n"), i);
        t.add(row, {Money::fromUnits(i)});
    }
    Values v;
    t.writeTo(v);
    const ReportTemplate tmpl = ReportTemplate::fromText(QStringLiteral("totais"), text, QString());
    // The render is given the per-page totals of the valor column, which fill the footer's page
    // and running totals and the next page's carried amount.
    PagedReport report(tmpl.render(v, t.pageTotals({QStringLiteral("valor")}), 0));
    ASSERT_GE(report.pageCount(), 2);
    // rowPages holds the page index of every row, so its size must equal the 120 rows added.
    ASSERT_EQ(report.rowPages().size(), 120u);

    const QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("totais.pdf"));
    report.writePdf(pdf);
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(int(pages.size()), report.pageCount());
    Money carried;
    // For each page, the expected page total is the sum of the rows that rowPages puts there;
    // carried is the sum of all earlier pages, which the header prints only after the first page
    // because of the inverted primeiraPagina section.
    for (int p = 0; p < report.pageCount(); ++p) {
        Money onPage;
        for (std::size_t r = 0; r < 120; ++r)
            if (report.rowPages()[r] == p)
                onPage += Money::fromUnits(std::int64_t(r + 1));
        EXPECT_GT(onPage, Money()) << "page " << p << " has rows";
        if (p > 0) {
            EXPECT_TRUE(pages[p].startsWith(QStringLiteral("Transporte ") + carried.format())) << pages[p].left(60).toStdString();
        }
        // Adding this page before checking the footer makes carried the running total up to and
        // including this page, which the footer shows as Acumulado.
        carried += onPage;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Total da página %1 Acumulado %2").arg(onPage.format(), carried.format())))
            << p;
    }
    // The running total over all pages must equal 7260, so every row was counted on some page.
    EXPECT_EQ(carried, Money::fromUnits(7260));
}

TEST(ReportLayout, LandscapeTemplatesGiveLandscapePagesAndTablesExportAsText)
{
    // The problem documents (102): a table under a heading per condominium.
    Tabulation rows;
    struct Row {
        const char* tipo;
        int numero;
        QString fornecedor, rubrica, condominio, nome;
    };
    for (const Row& r : {Row{"D", 3, QStringLiteral("Luz; SA"), QStringLiteral("Electricidade \"verde\""),
                             QStringLiteral("0001"), QStringLiteral("Álamos")},
                         Row{"R", 1, QStringLiteral("Banco"), QStringLiteral("Juros"), QStringLiteral("0002"),
                             QStringLiteral("Zimbro")}}) {
        Values row;
        row.set(QStringLiteral("Tipo"), QString::fromLatin1(r.tipo));
        row.set(QStringLiteral("Numero"), r.numero);
        row.set(QStringLiteral("Fornecedor"), r.fornecedor);
        row.set(QStringLiteral("Rubrica"), r.rubrica);
        Values header;
        header.set(QStringLiteral("CodCondominio"), r.condominio);
        header.set(QStringLiteral("NomeCondominio"), r.nome);
        // Rows are grouped by condominium code, each group carrying its code and name as header
        // values, which the CSV writes as a heading line.
        rows.add(row, {}, r.condominio, header);
    }
    Values values;
    rows.writeTo(values);
    const ReportTemplate problems = ReportTemplate::load(102, QString());
    PagedReport report(problems.render(values, 0));
    // Template 102 gives portrait pages, narrower than they are tall; the generic template below
    // gives landscape ones.
    EXPECT_LT(report.pageSize().width(), report.pageSize().height());
    EXPECT_TRUE(report.isTable());
    const QByteArray bytes = report.csv();
    // The CSV starts with the three-byte UTF-8 byte-order mark, which mid(3) strips below before
    // the text is decoded.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "byte-order mark, for spreadsheets";
    const QString csv = QString::fromUtf8(bytes.mid(3));
    EXPECT_TRUE(csv.startsWith(QStringLiteral("Tipo;Lançamento;Fornecedor;Descrição\r\n"))) << csv.toStdString();
    // Fields holding the separator or a quote are quoted and their quotes doubled: Luz; SA becomes
    // "Luz; SA", and Electricidade "verde" becomes "Electricidade ""verde""".
    EXPECT_TRUE(csv.contains(QStringLiteral("D;3;\"Luz; SA\";\"Electricidade \"\"verde\"\"\"\r\n"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("Condomínio 0002 - Zimbro\r\n"))) << csv.toStdString();
    EXPECT_TRUE(report.plainText().contains(QStringLiteral("R\t1\tBanco\tJuros\n")));

    const ReportTemplate generic = ReportTemplate::load(91, QString());
    EXPECT_TRUE(generic.generic());
    GenericTable table;
    table.addColumn(QStringLiteral("Recibo"));
    table.addColumn(QStringLiteral("Valor"), true);
    table.addRow({QStringLiteral("7 d'Ouro <b>"), QStringLiteral("12,50")});
    Values v;
    table.writeTo(v);
    PagedReport landscape(generic.render(v, 0));
    EXPECT_GT(landscape.pageSize().width(), landscape.pageSize().height());
    EXPECT_EQ(landscape.pageLayout().orientation(), QPageLayout::Landscape);
    // The cell text with an apostrophe and "<b>" comes back literally, so cell values are shown as
    // written and not read as markup.
    EXPECT_TRUE(landscape.plainText().contains(QStringLiteral("7 d'Ouro <b>\t12,50"))) << landscape.plainText().toStdString();
}

TEST(ReportLayout, SearchFindsEachPlaceWithItsPage)
{
    Values v;
    GenericTable table;
    table.addColumn(QStringLiteral("Linha"));
    for (int i = 1; i <= 200; ++i)
        table.addRow({i % 50 == 0 ? QStringLiteral("Alvo %1").arg(i) : QStringLiteral("linha %1").arg(i)});
    table.writeTo(v);
    PagedReport report(ReportTemplate::load(91, QString()).render(v, 0));
    ASSERT_GE(report.pageCount(), 3);

    std::vector<int> pages;
    ui::report::TextMatch m;
    // A default TextMatch starts the search from the top, and passing the last match continues
    // after it; the lower-case "alvo" finds "Alvo", so the search ignores case.
    while ((m = report.find(QStringLiteral("alvo"), m)).valid()) {
        pages.push_back(m.page);
        // Stops the loop if find keeps returning a valid match, which would otherwise never end.
        ASSERT_LE(pages.size(), 4u);
    }
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_TRUE(std::is_sorted(pages.begin(), pages.end()));
    // Row 200 is the last row, so its match must lie on the last page.
    EXPECT_EQ(pages.back(), report.pageCount() - 1);
    EXPECT_FALSE(report.find(QStringLiteral("inexistente")).valid());
}

TEST(ReportLayout, PrintsToAPrinterInItsPageRange)
{
    Values v;
    GenericTable table;
    table.addColumn(QStringLiteral("Linha"));
    for (int i = 1; i <= 200; ++i)
        table.addRow({QStringLiteral("linha %1").arg(i)});
    table.writeTo(v);
    PagedReport report(ReportTemplate::load(91, QString()).render(v, 0));
    ASSERT_GE(report.pageCount(), 3);

    const QTemporaryDir out;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out.filePath(QStringLiteral("impresso.pdf")));
    // QPrinter counts pages from 1, so the range 2..3 prints two pages.
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    report.print(printer);
    const QStringList pages = pdfPages(printer.outputFileName());
    ASSERT_EQ(pages.size(), 2);
    // The first printed page keeps its footer "Página 2 de N" with N the whole report's page
    // count, so page numbers follow the report, not the printed range.
    EXPECT_TRUE(pages[0].endsWith(QStringLiteral("Página 2 de %1").arg(report.pageCount())));
}

TEST(ReportLayout, LongTablesKeepEachRowWholeUnderItsHeadingOnEveryPage)
{
    // 400 rows, every seventh of three lines: the table is laid out in runs
    // of rows, and the pages are filled from them.
    const QString text = QStringLiteral(
        "<!--lumiro:body--><p>Introdução</p>"
        "<table width=\"100%\" cellpadding=\"2\"><thead><tr><th width=\"20%\">Número</th><th width=\"80%\">Texto</th></tr></thead>"
        "{{#linhas}}<tr><td>{{n}}</td><td>{{#longa}}linha A {{n}}<br/>linha B {{n}}<br/>{{/longa}}termo {{n}}</td></tr>{{/linhas}}"
        "</table><p>Depois da tabela</p>"
        "<!--lumiro:footer-->Página {{pagina}} de {{paginas}}");
    Values v;
    for (int i = 1; i <= 400; ++i)
        v.append(QStringLiteral("linhas")).set(QStringLiteral("n"), i).set(QStringLiteral("longa"), i % 7 == 0);
    PagedReport report(ReportTemplate::fromText(QStringLiteral("longa"), text, QString()).render(v, 0));
    ASSERT_GE(report.pageCount(), 5);

    const QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("longa.pdf"));
    report.writePdf(pdf);
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(int(pages.size()), report.pageCount());
    std::map<int, int> pageOfRow;
    for (int p = 0; p < int(pages.size()); ++p) {
        const QStringList lines = pages[p].split(QLatin1Char('\n'));
        // On the first page the heading follows the "Introdução" line; on every later page the
        // heading is repeated as the first line.
        EXPECT_EQ(lines.value(p == 0 ? 1 : 0), QStringLiteral("Número Texto")) << "page " << p + 1;
        EXPECT_EQ(lines.last(), QStringLiteral("Página %1 de %2").arg(p + 1).arg(pages.size()));
        // Captures a row's number from the line where its first cell is drawn: "n linha A n" for a
        // three-line row, "n termo n" for the others. emplace fails on a row number already seen,
        // so no row may appear on two pages.
        static const QRegularExpression row(QStringLiteral("^(\\d+) (linha A|termo) \\d+$"));
        for (const QString& line : lines) {
            const auto m = row.match(line);
            if (m.hasMatch()) {
                EXPECT_TRUE(pageOfRow.emplace(m.captured(1).toInt(), p).second) << "row " << m.captured(1).toStdString() << " twice";
            }
        }
        // A three-line row whose first line is on this page must also have its second and last
        // lines right after it, so no row is split between pages.
        for (int n = 7; n <= 400; n += 7) {
            if (pages[p].contains(QStringLiteral("linha A %1\n").arg(n))) {
                EXPECT_TRUE(pages[p].contains(QStringLiteral("linha B %1\ntermo %1").arg(n))) << "row " << n << " cut";
            }
        }
    }
    EXPECT_EQ(pageOfRow.size(), 400u);
    // The map is ordered by row number, so this checks that row 1 lies on the first page.
    EXPECT_EQ(pageOfRow.begin()->second, 0);
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Depois da tabela")));

    // The heading counts once in the text, the search and the CSV.
    EXPECT_EQ(report.plainText().count(QStringLiteral("Número\tTexto")), 1);
    const ui::report::TextMatch heading = report.find(QStringLiteral("número"));
    ASSERT_TRUE(heading.valid());
    EXPECT_EQ(heading.page, 0);
    EXPECT_FALSE(report.find(QStringLiteral("número"), heading).valid());
    const ui::report::TextMatch last = report.find(QStringLiteral("termo 400"));
    ASSERT_TRUE(last.valid());
    EXPECT_EQ(last.page, pageOfRow[400]);
    // The found text is marked where it is drawn.
    const QImage marked = report.pageImage(last.page, 1.0, &last);
    // A pixel row 4 units below the top of the match, on the page drawn at scale 1.0, must contain
    // the highlight colour (255, 230, 0) somewhere across its width.
    const int markRow = int(last.top + 4);
    bool yellow = false;
    for (int x = 0; x < marked.width() && !yellow; ++x)
        yellow = marked.pixelColor(x, markRow) == QColor(255, 230, 0);
    EXPECT_TRUE(yellow) << "row " << markRow << " of page " << last.page;
    const QStringList csv = QString::fromUtf8(report.csv().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // 401 lines: the heading once and the 400 rows, after skipping the byte-order mark.
    ASSERT_EQ(csv.size(), 401);
    EXPECT_EQ(csv[0], QStringLiteral("Número;Texto"));
    EXPECT_EQ(csv[400], QStringLiteral("400;termo 400"));
}

TEST(ReportLayout, ARowTallerThanAPageIsCutWhereThePagesEnd)
{
    QString lines;
    // 150 lines in one cell make a single row taller than a page, which cannot be kept whole and
    // must be split.
    for (int i = 1; i <= 150; ++i)
        lines += QStringLiteral("linha %1<br/>").arg(i);
    const QString text = QStringLiteral("<!--lumiro:body--><table width=\"100%\"><thead><tr><th width=\"100%\">Título</th></tr></thead>"
                                        "<tr><td>%1</td></tr><tr><td>seguinte</td></tr></table>")
                             .arg(lines);
    PagedReport report(ReportTemplate::fromText(QStringLiteral("alta"), text, QString()).render(Values(), 0));
    ASSERT_GE(report.pageCount(), 2);
    const QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("alta.pdf"));
    report.writePdf(pdf);
    const QString all = pdfPages(pdf).join(QLatin1Char('\n'));
    for (int i = 1; i <= 150; ++i)
        EXPECT_TRUE(all.contains(QStringLiteral("linha %1\n").arg(i))) << i;
    // The second row still follows the split row, last in the document.
    EXPECT_TRUE(all.endsWith(QStringLiteral("seguinte")));
}

TEST(ReportLayout, PageValuesOutsideTheTextAreStillFilledInPageByPage)
{
    // A page value in an attribute cannot take the page's text in place: the
    // footer is filled in page by page.
    Values v;
    GenericTable table;
    table.addColumn(QStringLiteral("Linha"));
    for (int i = 1; i <= 200; ++i)
        table.addRow({QStringLiteral("linha %1").arg(i)});
    table.writeTo(v);
    const QString text = QStringLiteral("<!--lumiro:header-->Cabeçalho geral<!--lumiro:body--><table width=\"100%\">"
                                        "<thead><tr><th width=\"100%\">Linha</th></tr></thead>"
                                        "{{#linhas}}<tr>{{#celulas}}<td>{{valor}}</td>{{/celulas}}</tr>{{/linhas}}</table>"
                                        "<!--lumiro:footer--><a name=\"p{{pagina}}\">Folha {{pagina}}/{{paginas}}</a>");
    PagedReport report(ReportTemplate::fromText(QStringLiteral("folhas"), text, QString()).render(v, 0));
    ASSERT_GE(report.pageCount(), 3);
    const QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("folhas.pdf"));
    report.writePdf(pdf);
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(int(pages.size()), report.pageCount());
    for (int p = 0; p < int(pages.size()); ++p) {
        // Every page starts with the header and ends with its own "Folha n/total", counting from
        // 1.
        EXPECT_TRUE(pages[p].startsWith(QStringLiteral("Cabeçalho geral"))) << p;
        EXPECT_TRUE(pages[p].endsWith(QStringLiteral("Folha %1/%2").arg(p + 1).arg(pages.size()))) << pages[p].right(40).toStdString();
    }
}

TEST(ReportLayout, APageBreakOnAParagraphStartsTheNextPageWithThatParagraphAlone)
{
    // Breaks before and after paragraphs, after paragraphs of one and of
    // several lines: every page shows its own lines once, none of the page
    // before.
    const QString text = QStringLiteral(
        "<!--lumiro:body--><p>Primeira linha</p><p>Segunda linha<br/>ainda a segunda</p>"
        "<p style=\"page-break-before: always\">Terceira linha</p><p>Quarta linha</p>"
        "<p style=\"page-break-after: always\">Quinta linha<br/>ainda a quinta</p>"
        "<p>Sexta linha</p><h3 style=\"page-break-before: always\">Título</h3><p>Sétima linha</p>");
    PagedReport report(ReportTemplate::fromText(QStringLiteral("quebras"), text, QString()).render(Values(), 0));
    // Three breaks give four pages: before Terceira linha, after the paragraph Quinta linha, and
    // before the heading Título.
    ASSERT_EQ(report.pageCount(), 4);
    const QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("quebras.pdf"));
    report.writePdf(pdf);
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 4);
    // Whole-page comparisons show that no line of an earlier page is repeated on the next one.
    EXPECT_EQ(pages[0], QStringLiteral("Primeira linha\nSegunda linha\nainda a segunda"));
    EXPECT_EQ(pages[1], QStringLiteral("Terceira linha\nQuarta linha\nQuinta linha\nainda a quinta"));
    EXPECT_EQ(pages[2], QStringLiteral("Sexta linha"));
    EXPECT_EQ(pages[3], QStringLiteral("Título\nSétima linha"));
}

TEST(ReportLayout, AFormsFieldsLandAtTheirPlacesOnItsOwnPaper)
{
    // A form of 176 x 80 mm: an amount at the right of its box, words that
    // go on from the first line to the second, and a name far wider than
    // its box.
    QTemporaryDir custom;
    // The fields file sets the paper size in millimetres and places each field by x, y, width and
    // height; the test expects the words that do not fit the extenso field to continue in the
    // "more" box.
    test::writeTextFile(QDir(custom.path()).filePath(QStringLiteral("C_rFormaP.campos")),
                        QStringLiteral("paper width=176 height=80\n"
                                       "field x=128 y=9 width=42 height=6 align=right text=\"{{valor}}\"\n"
                                       "field x=34 y=21 width=60 height=6 text=\"{{extenso}}\"\n"
                                       "more x=8 y=28 width=162 height=6\n"
                                       "field x=24 y=40 width=30 height=6 text=\"{{nome}}\"\n"));
    Values v;
    v.set(QStringLiteral("valor"), QStringLiteral("00000080,00"));
    v.set(QStringLiteral("extenso"), QStringLiteral("MIL DUZENTOS E TRINTA E QUATRO EUROS E CINQUENTA E SEIS CÊNTIMOS"));
    v.set(QStringLiteral("nome"), QStringLiteral("Companhia Geral de Limpezas e Manutenção de Edifícios"));
    PagedReport report(ReportTemplate::fromText(QStringLiteral("forma"), QStringLiteral("<!--lumiro:page fields=C_rForma-->"),
                                                custom.path())
                           .render(v, 0));
    ASSERT_EQ(report.pageCount(), 1);
    // The amount is in the plain text exactly once.
    EXPECT_EQ(report.plainText().count(QStringLiteral("00000080,00")), 1);

    const QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("forma.pdf"));
    report.writePdf(pdf);
    // The only page must have the form's own paper size, 176 × 80 mm, converted to points.
    const std::vector<QSizeF> sizes = test::pdfPageSizes(pdf);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].width(), mmToPoints(176), 0.5);
    EXPECT_NEAR(sizes[0].height(), mmToPoints(80), 0.5);

    // One millimetre in points, used as the tolerance for every position below.
    const double mm = mmToPoints(1);
    const auto box = [](double x, double y, double w, double h) {
        return QRectF(mmToPoints(x), mmToPoints(y), mmToPoints(w), mmToPoints(h));
    };
    const std::vector<test::PdfWord> words = test::pdfWords(pdf);
    // The box each word lies in (within 1 mm), in the order drawn.
    const std::vector<QRectF> boxes{box(128, 9, 42, 6), box(34, 21, 60, 6), box(8, 28, 162, 6), box(24, 40, 30, 6)};
    std::vector<std::vector<test::PdfWord>> inBox(boxes.size());
    for (const test::PdfWord& w : words) {
        bool placed = false;
        for (std::size_t b = 0; b < boxes.size() && !placed; ++b)
            if (boxes[b].adjusted(-mm, -mm, mm, mm).contains(w.box)) {
                inBox[b].push_back(w);
                placed = true;
            }
        EXPECT_TRUE(placed) << w.text.toStdString() << " lies outside every field";
    }
    const auto joined = [](const std::vector<test::PdfWord>& ws) {
        QStringList t;
        for (const test::PdfWord& w : ws)
            t << w.text;
        return t.join(QLatin1Char(' '));
    };
    ASSERT_EQ(inBox[0].size(), 1u);
    // The amount is aligned right, so its right edge must lie within 1 mm of its box's right edge.
    EXPECT_NEAR(inBox[0][0].box.right(), boxes[0].right(), mm);
    // The words fill the first line from its start and go on at the start
    // of the second.
    ASSERT_FALSE(inBox[1].empty());
    ASSERT_FALSE(inBox[2].empty());
    EXPECT_NEAR(inBox[1].front().box.left(), boxes[1].left(), mm);
    EXPECT_NEAR(inBox[2].front().box.left(), boxes[2].left(), mm);
    // The words of the field and of its continuation box, joined in order, must give back the
    // whole amount in words.
    EXPECT_EQ(joined(inBox[1]) + QLatin1Char(' ') + joined(inBox[2]), v.text(QStringLiteral("extenso")));
    // The name is drawn whole inside its narrow box.
    EXPECT_EQ(joined(inBox[3]), v.text(QStringLiteral("nome")));
}
