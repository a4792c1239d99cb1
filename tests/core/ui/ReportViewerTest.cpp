/*
 * Tests of the report viewer window, driven through child widgets found by their object names.
 * Each test builds a report with one section per page, hands it to a viewer, and calls prepare
 * with a title (and, for sizing, a main window) before showing it. Navigation, zoom and search are
 * checked through the "Página N de M" status label, and sizing, export, printing and keyboard
 * shortcuts through the widgets and files they produce. Exported and printed PDFs are checked by
 * counting their pages with pdftotext.
 */
#include "core/report/ReportTemplate.h"
#include "core/report/StandardValues.h"
#include "core/ui/report/ReportViewer.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPrinter>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::report;
using lumiro::ui::report::PagedReport;
using lumiro::ui::report::ReportViewer;

namespace {

// A report of `pages` pages, one section a page; the word "alvo" is on
// pages 2 and 4 only.
std::unique_ptr<PagedReport> sectionedReport(int pages)
{
    // The header, body and footer parts are marked by HTML comments. Every section except the one
    // with primeira set gets page-break-before, so N sections give N pages. Each section's table
    // has a heading row and one data row holding n.
    const QString text = QStringLiteral(
        "<!--lumiro:header-->{{> _cabecalho}}"
        "<!--lumiro:body-->{{#seccoes}}<p{{^primeira}} style=\"page-break-before: always\"{{/primeira}}>Secção {{n}}{{#alvo}} com o alvo{{/alvo}}</p>"
        "<table><thead><tr><th>Código</th><th>Valor</th></tr></thead><tr><td>{{n}}</td><td>1,00</td></tr></table>{{/seccoes}}"
        "<!--lumiro:footer-->{{> _rodape}}");
    Values v;
    v.set(QStringLiteral("titulo"), QStringLiteral("Teste"));
    for (int i = 1; i <= pages; ++i) {
        Values& s = v.append(QStringLiteral("seccoes"));
        // For pages=5, only section 1 has primeira and only sections 2 and 4 have alvo, so the
        // search matches exactly pages 2 and 4. For pages=1 it matches nothing.
        s.set(QStringLiteral("n"), i).set(QStringLiteral("primeira"), i == 1).set(QStringLiteral("alvo"), i == 2 || i == 4);
    }
    // The rendered pages are moved into a unique_ptr, which the viewer's constructor takes.
    return std::make_unique<PagedReport>(ReportTemplate::fromText(QStringLiteral("seccoes"), text, QString()).render(v, 0));
}

QString statusText(const ReportViewer& viewer)
{
    const auto* label = viewer.findChild<QLabel*>(QStringLiteral("PaginaTexto"));
    // A missing label yields an empty string, so the status checks fail instead of dereferencing
    // null.
    return label ? label->text() : QString();
}

void trigger(ReportViewer& viewer, const char* name)
{
    auto* action = viewer.findChild<QAction*>(QString::fromLatin1(name));
    // A fatal assertion here returns only from this helper, not from the test. The action's name
    // is streamed into the failure message.
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
}

int pdfPageCount(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    // pdftotext ends each page with a form feed, so counting '\f' counts pages. If the tool is
    // missing or runs past 30 s, the output is empty and the count is 0.
    return int(QString::fromUtf8(p.readAllStandardOutput()).count(QLatin1Char('\f')));
}

} // namespace

TEST(ReportViewer, NavigatesFiveAPagesWithItsButtonsAndThePageBox)
{
    ReportViewer viewer(sectionedReport(5));
    ASSERT_EQ(viewer.report().pageCount(), 5);
    viewer.prepare(QStringLiteral("Teste"), nullptr);
    viewer.show();
    ASSERT_TRUE(test::exposed(&viewer));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Teste"));
    EXPECT_EQ(statusText(viewer), QStringLiteral("Página 1 de 5"));
    EXPECT_TRUE(viewer.findChild<QToolBar*>(QStringLiteral("tbNavegacao"))->isVisible());

    trigger(viewer, "Proximo");
    EXPECT_EQ(statusText(viewer), QStringLiteral("Página 2 de 5"));
    trigger(viewer, "Ultimo");
    EXPECT_EQ(statusText(viewer), QStringLiteral("Página 5 de 5"));
    // Next on the last page stays on page 5; navigation clamps rather than wrapping.
    trigger(viewer, "Proximo");
    EXPECT_EQ(statusText(viewer), QStringLiteral("Página 5 de 5"));
    trigger(viewer, "Anterior");
    EXPECT_EQ(statusText(viewer), QStringLiteral("Página 4 de 5"));
    trigger(viewer, "Primeiro");
    EXPECT_EQ(statusText(viewer), QStringLiteral("Página 1 de 5"));
    // Previous on page 1 likewise stays put.
    trigger(viewer, "Anterior");
    EXPECT_EQ(statusText(viewer), QStringLiteral("Página 1 de 5"));

    auto* pageBox = viewer.findChild<QSpinBox*>(QStringLiteral("txtPagina"));
    ASSERT_NE(pageBox, nullptr);
    pageBox->setValue(3);
    EXPECT_EQ(statusText(viewer), QStringLiteral("Página 3 de 5"));
    // currentPage is zero-based, so page-box value 3 is index 2.
    EXPECT_EQ(viewer.currentPage(), 2);
    trigger(viewer, "Proximo");
    // The page box follows navigation done by the actions.
    EXPECT_EQ(pageBox->value(), 4);
}

TEST(ReportViewer, ZoomListFitsTheWidthTheWholePageOrAPercentage)
{
    ReportViewer viewer(sectionedReport(5));
    viewer.prepare(QStringLiteral("Zoom"), nullptr);
    viewer.resize(800, 600);
    viewer.show();
    ASSERT_TRUE(test::exposed(&viewer));
    auto* zoom = viewer.findChild<QComboBox*>(QStringLiteral("cbZoom"));
    ASSERT_NE(zoom, nullptr);
    QStringList items;
    for (int i = 0; i < zoom->count(); ++i)
        items << zoom->itemText(i);
    EXPECT_EQ(items, (QStringList{QStringLiteral("Largura da página"), QStringLiteral("Toda a página"), QStringLiteral("400 %"),
                                  QStringLiteral("300 %"), QStringLiteral("200 %"), QStringLiteral("150 %"), QStringLiteral("100 %"),
                                  QStringLiteral("75 %"), QStringLiteral("50 %"), QStringLiteral("25 %")}));
    // Fitting to the page width is the default entry.
    EXPECT_EQ(zoom->currentIndex(), 0);

    const auto* page = viewer.findChild<QLabel*>(QStringLiteral("Pagina"));
    const QWidget* area = page->parentWidget(); // the scroll area's viewport
    EXPECT_LE(page->width(), area->width());
    EXPECT_GT(page->width(), area->width() * 0.8);
    // With the width fitted, the page is taller than the viewport, so it must scroll vertically.
    EXPECT_GT(page->height(), area->height()) << "page width leaves the page taller than the window";

    viewer.setZoomIndex(1);
    EXPECT_LE(page->width(), area->width());
    // "Whole page" fits both dimensions inside the viewport.
    EXPECT_LE(page->height(), area->height());

    viewer.setZoomIndex(6); // 100 %
    const double hundred = viewer.zoomFactor();
    // 100 % is one point per point: logical DPI over 72. At 96 dpi that is 1.333…, so 200 % gives
    // 2.666… and 25 % gives 0.333….
    EXPECT_DOUBLE_EQ(hundred, viewer.logicalDpiX() / 72.0);
    viewer.setZoomIndex(4); // 200 %
    EXPECT_DOUBLE_EQ(viewer.zoomFactor(), 2 * hundred);
    viewer.setZoomIndex(9); // 25 %
    EXPECT_DOUBLE_EQ(viewer.zoomFactor(), hundred / 4);
}

TEST(ReportViewer, SearchMovesToEachMatchAndNeedsAText)
{
    ReportViewer viewer(sectionedReport(5));
    viewer.prepare(QStringLiteral("Pesquisa"), nullptr);
    viewer.show();
    ASSERT_TRUE(test::exposed(&viewer));
    QApplication::setActiveWindow(&viewer);
    auto* text = viewer.findChild<QLineEdit*>(QStringLiteral("txtPesquisa"));
    auto* search = viewer.findChild<QAction*>(QStringLiteral("Pesquisa"));
    ASSERT_TRUE(text && search);
    // Search stays disabled until the box holds non-blank text.
    EXPECT_FALSE(search->isEnabled());

    // Blank: the button stays disabled and Ctrl+Q does nothing.
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("   "));
    EXPECT_FALSE(search->isEnabled());
    QTest::keyClick(text, Qt::Key_Q, Qt::ControlModifier);
    test::settle();
    // Ctrl+Q on blank text leaves the viewer on the first page.
    EXPECT_EQ(viewer.currentPage(), 0);

    text->clear();
    // Surrounding spaces and upper case still find "alvo" on page 2.
    QTest::keyClicks(text, QStringLiteral(" ALVO "));
    EXPECT_TRUE(search->isEnabled());
    // Ctrl+Q presses the search button, which clicks a moment later.
    test::runUntil(search, &QAction::triggered, [&] { QTest::keyClick(text, Qt::Key_Q, Qt::ControlModifier); });
    // runUntil waits for the triggered signal, since the shortcut's click arrives a moment later.
    EXPECT_EQ(viewer.currentPage(), 1);
    EXPECT_EQ(statusText(viewer), QStringLiteral("Página 2 de 5"));
    EXPECT_TRUE(viewer.lastMatch().valid());

    trigger(viewer, "Pesquisa");
    EXPECT_EQ(statusText(viewer), QStringLiteral("Página 4 de 5"));
    trigger(viewer, "Pesquisa"); // past the last one: from the start again
    // After the last match, the next search starts again from the first.
    EXPECT_EQ(statusText(viewer), QStringLiteral("Página 2 de 5"));
}

TEST(ReportViewer, OnePageReportHasNoNavigation)
{
    ReportViewer viewer(sectionedReport(1));
    viewer.prepare(QStringLiteral("Uma"), nullptr);
    viewer.show();
    ASSERT_TRUE(test::exposed(&viewer));
    EXPECT_EQ(statusText(viewer), QStringLiteral("Página 1 de 1"));
    // With a single page the navigation toolbar is hidden, while the print toolbar stays.
    EXPECT_FALSE(viewer.findChild<QToolBar*>(QStringLiteral("tbNavegacao"))->isVisible());
    EXPECT_TRUE(viewer.findChild<QToolBar*>(QStringLiteral("tbImprimir"))->isVisible());
}

TEST(ReportViewer, SizedByTheMainWindowButNeverNarrowerThanItsMinimum)
{
    QMainWindow main;
    main.resize(1000, 800);
    main.show();
    ASSERT_TRUE(test::exposed(&main));
    ReportViewer wide(sectionedReport(1), 0, &main);
    wide.prepare(QStringLiteral("Largo"), &main);
    // 90 % of the main window's 1000x800.
    EXPECT_EQ(wide.size(), QSize(900, 720));

    main.resize(500, 400);
    ReportViewer narrow(sectionedReport(1), 0, &main);
    narrow.prepare(QStringLiteral("Estreito"), &main);
    // Never narrower than 620 pixels, nor than its own toolbars need.
    EXPECT_EQ(narrow.width(), std::max(620, narrow.minimumSizeHint().width()));
    // The width is capped by the minimum rule, which stays below 700 here.
    EXPECT_LT(narrow.width(), 700);
    // The height still follows the main window: 90 % of 400.
    EXPECT_EQ(narrow.height(), 360);
}

TEST(ReportViewer, ExportsAndPrintsEveryPage)
{
    const QTemporaryDir out;
    // Printed on the printer the user chose: here a PDF file.
    ReportViewer viewer(sectionedReport(5), 0, nullptr, PrinterChoice{QString(), out.filePath(QStringLiteral("impresso.pdf"))});
    viewer.prepare(QStringLiteral("Exportar"), nullptr);

    viewer.exportTo(out.filePath(QStringLiteral("r.pdf")), QStringLiteral("pdf"));
    EXPECT_EQ(pdfPageCount(out.filePath(QStringLiteral("r.pdf"))), 5);
    viewer.exportTo(out.filePath(QStringLiteral("r.csv")), QStringLiteral("csv"));
    QFile csv(out.filePath(QStringLiteral("r.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The first three bytes are skipped before decoding, so the check starts at the heading.
    const QString csvText = QString::fromUtf8(csv.readAll().mid(3));
    // Semicolon-separated, CRLF-ended rows: one row per section's data row across all pages.
    EXPECT_TRUE(csvText.startsWith(QStringLiteral("Código;Valor\r\n1;1,00\r\n2;1,00\r\n"))) << csvText.toStdString();
    // Five tables share one heading, which the CSV writes once.
    EXPECT_EQ(csvText.count(QStringLiteral("Código")), 1) << "the heading once";
    viewer.exportTo(out.filePath(QStringLiteral("r.txt")), QStringLiteral("txt"));
    QFile txt(out.filePath(QStringLiteral("r.txt")));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    // The text export keeps each paragraph, then the table with tab-separated cells and LF line
    // ends.
    EXPECT_TRUE(QString::fromUtf8(txt.readAll()).contains(QStringLiteral("Secção 2 com o alvo\nCódigo\tValor\n2\t1,00\n")));

    viewer.printDirect();
    // printDirect writes to the output file given in PrinterChoice, counted the same way as the
    // export.
    EXPECT_EQ(pdfPageCount(out.filePath(QStringLiteral("impresso.pdf"))), 5);

    // The copies a window asked for reach the printer the print commands use.
    EXPECT_EQ(viewer.printer().copyCount(), 1);
    viewer.setCopies(2);
    EXPECT_EQ(viewer.printer().copyCount(), 2);
}

TEST(ReportViewer, KeysExportAndCloseAndACancelledExportIsReported)
{
    ReportViewer viewer(sectionedReport(2));
    viewer.prepare(QStringLiteral("Teclas"), nullptr);
    viewer.show();
    ASSERT_TRUE(test::exposed(&viewer));
    QApplication::setActiveWindow(&viewer);

    // Ctrl+X opens the export dialog, also from the search box; cancelling
    // it is reported as a cancelled print.
    bool dialogSeen = false;
    // Each file dialog is rejected as soon as it becomes modal, standing for a cancel by the user.
    test::whenModal<QFileDialog>([&dialogSeen](QFileDialog* d) {
        dialogSeen = true;
        d->reject();
    });
    QString warning;
    // The next message box is answered, and its text is stored in warning.
    test::answerNextMessageBox(&warning);
    auto* text = viewer.findChild<QLineEdit*>(QStringLiteral("txtPesquisa"));
    text->setFocus();
    test::runUntil(viewer.findChild<QToolButton*>(QStringLiteral("Exportar")), &QToolButton::clicked,
                   [&] { QTest::keyClick(text, Qt::Key_X, Qt::ControlModifier); });
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(warning, QString::fromUtf8("Impressão cancelada pelo utilizador."));

    // The viewer is made active again after the dialog and the message box took activation.
    QApplication::setActiveWindow(&viewer);
    // Ctrl+S closes the viewer, so it is no longer visible.
    QTest::keyClick(&viewer, Qt::Key_S, Qt::ControlModifier);
    test::settle();
    EXPECT_FALSE(viewer.isVisible());
}
