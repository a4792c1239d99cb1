// Report 30, the condominium list, through the report engine: its text
// against the stored one, an installation's own layout, and the list
// window's printing.
#include "condominiums/CondominiumListReport.h"
#include "condominiums/ui/CondominiumListWindow.h"
#include "core/SetupRow.h"
#include "core/report/CatalogoRelatorios.h"
#include "core/report/ReportError.h"
#include "core/report/WorkTables.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/PreparaRelatorio.h"
#include "core/ui/report/Relatorios.h"
#include "core/ui/report/ReportViewer.h"
#include "support/Fixtures.h"
#include "support/ReportTest.h"
#include "support/WidgetTest.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::report;
using lumiro::condominiums::kCondominiumListReport;
using lumiro::ui::report::PreparaRelatorio;
using lumiro::ui::report::PresentedReport;
using lumiro::ui::report::WaitTiming;

namespace {

// The fixed print time passed in the report context. It appears on each page's first line, after
// the licence name, in day-month-year form.
const QDateTime kPrintedAt(QDate(2024, 3, 5), QTime(9, 30));

// 300 condominiums with names that need escaping and accents.
void addFixture(db::Database& db)
{
    // The licence name carries an ampersand, a comma and accents, and it heads every page of the
    // rendered list.
    db.exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão & Condomínios, Lda")});
    // One transaction wraps all 300 inserts and is committed once, after the loop.
    db::Transaction tx(db);
    for (int i = 1; i <= 300; ++i) {
        // For i = 7 this stores code "0007", name "Edifício <7> Sá & Irmãos", state "2", 3 zones
        // and 9 fractions. The <, > and & in every name must come through the HTML layout escaped
        // to read back literally.
        test::addCondominium(db,
                             {.codigo = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                              .nome = QStringLiteral("Edifício <%1> Sá & Irmãos").arg(i),
                              .estado = QString::number(i % 3 + 1),
                              .nZonas = i % 5 + 1,
                              .nFraccoes = i % 40 + 2,
                              .permilagem = Money::fromCents(100000 - i)});
    }
    tx.commit();
}

// Every condominium in the list, as the registry builds it.
PresentedReport condominiumList(db::Database& db)
{
    // A registry of its own, holding only what condominiums::registerReports adds, builds report
    // 30 with default list options and the fixed print time.
    ReportRegistry registry;
    condominiums::registerReports(registry);
    return {kCondominiumListReport, QString(),
            registry.build(kCondominiumListReport, db, condominiums::CondominiumListOptions(),
                           ReportContext{0, QString(), kPrintedAt})};
}

QString goldenPath(const QString& name)
{
    // LUMIRO_GOLDEN_DIR is a string literal joined to "/" at compile time, so the name is appended
    // to the folder of stored texts.
    return QStringLiteral(LUMIRO_GOLDEN_DIR "/") + name;
}

bool workTablesFree(const InstallSettings& settings)
{
    // Returns true only when a fresh WorkTables can open. After a failed report, this shows that
    // nothing from it still holds the tables.
    WorkTables probe(settings);
    return probe.open() == WorkTables::OpenResult::Opened;
}

const WaitTiming kFast{20, 300};

void writeFile(const QString& path, const QString& text)
{
    // Creates the parent folders first, so the custom layout folder need not already exist. On
    // failure, ASSERT_TRUE only returns from this void helper, so the calling test carries on.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

// Rendering uses the engine fixture, which is parameterised by db::Backend (read through GetParam
// below). The other tests use a plain TestSession.
class CondominiumListRendering : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(CondominiumListRendering);

// A shown window that asks for reports.
class CondominiumReportsTest : public ::testing::Test {
protected:
    // Registers the condominium reports into this fixture's registry and points the session at it.
    // It then shows a 300 by 200 caller widget and requires it to be exposed, so that message
    // boxes and previews raised for it have a visible parent.
    void SetUp() override
    {
        condominiums::registerReports(reports_);
        session().reports = &reports_;
        caller_.resize(300, 200);
        caller_.show();
        ASSERT_TRUE(test::exposed(&caller_));
    }
    Session& session() { return test_.session(); }
    test::TestSession test_;
    ReportRegistry reports_;
    QWidget caller_;
};

} // namespace

TEST_P(CondominiumListRendering, CondominiumListOf300RowsMatchesTheStoredText)
{
    addFixture(db());
    // With the ordering setting "C" and codes padded to four digits, the rows below are expected
    // from 0001 to 0300.
    SetupRow::write(db(), {{QStringLiteral("Ordenacao"), QStringLiteral("C")}});
    const QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("condominios.pdf"));
    // Writes a real PDF through the program's presenter. test::pdfPages then splits its extracted
    // text into one string per page.
    ui::report::reportPresenter().writePdf(session(), condominiumList(db()), pdf);

    const QStringList pages = test::pdfPages(pdf);
    ASSERT_FALSE(pages.isEmpty()) << "pdftotext gave nothing";
    const int n = int(pages.size());
    // Every row once, in code order, and every page with its header,
    // column headings and page number.
    QStringList codes;
    for (int p = 0; p < n; ++p) {
        const QStringList lines = pages[p].split(QLatin1Char('\n'));
        // Each page must have at least the header line, the title, the column headings and the
        // page number line.
        ASSERT_GE(lines.size(), 4) << p;
        EXPECT_EQ(lines[0], QStringLiteral("Gestão & Condomínios, Lda 05-03-2024 09:30")) << p;
        EXPECT_EQ(lines[1], QStringLiteral("Condomínios")) << p;
        EXPECT_EQ(lines[2], QStringLiteral("Código Nome Zonas Fracções Permil. Exerc. Estado")) << p;
        // With n pages, page index p must read "Página p+1 de n" on its last line.
        EXPECT_EQ(lines.last(), QStringLiteral("Página %1 de %2").arg(p + 1).arg(n)) << p;
        // Declared static, so the pattern is compiled once. It anchors on a four-digit code
        // followed by the name read back literally, so a row whose &, < or > came out altered is
        // not counted.
        static const QRegularExpression row(QStringLiteral("^(\\d{4}) Edifício <\\d+> Sá & Irmãos "));
        for (const QString& line : lines) {
            const auto m = row.match(line);
            if (m.hasMatch())
                codes << m.captured(1);
        }
    }
    // Exactly 300 matches in ascending order show that each row appears once, none is lost at a
    // page break, and the pages follow code order.
    ASSERT_EQ(codes.size(), 300);
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(codes[i], QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')));
    // The total line carries the row count, the zone sum and the fraction sum. Zones are 60 cycles
    // of 1+2+3+4+5, which gives 900. Fractions are 7 cycles of 2..41 (860 each, 6020 in all) plus
    // 3..22 for codes 281 to 300 (250), which gives 6270.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Total: 300 900 6270"))) << pages.last().toStdString();

    // The whole text against the stored one.
    test::expectGolden(pages.join(QStringLiteral("\n<página>\n")) + QLatin1Char('\n'),
                       goldenPath(QStringLiteral("condominium-list-300.txt")), GetParam() == db::Backend::Sqlite);
}

TEST_F(CondominiumReportsTest, CustomisedTemplateIsUsedAndAFaultyOneLeavesNothingBehind)
{
    // The custom layout goes into the installation's custom folder as C_rCondP.html. The PDF goes
    // into the data folder, where the test later counts files named lista.pdf*.
    const QString customFile = QDir(CatalogoRelatorios::customFolder(session().install)).filePath(QStringLiteral("C_rCondP.html"));
    const QString pdf = QDir(session().install.dataFolder).filePath(QStringLiteral("lista.pdf"));
    // The list is built once, before any layout file is written, so each writePdf below differs
    // only in the layout file it finds.
    const PresentedReport list = condominiumList(session().db());
    ui::report::ReportPresenter& presenter = ui::report::reportPresenter();

    // The installation's own layout is used while present.
    writeFile(customFile, QStringLiteral("<p>Lista da casa: {{contagem}} condomínios</p>"));
    presenter.writePdf(session(), list, pdf);
    // This fixture adds no condominiums, so {{contagem}} renders as 0.
    EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("Lista da casa: 0 condomínios")));

    // A damaged one: the earlier file stays as it was, nothing is held.
    writeFile(customFile, QStringLiteral("{{#linhas}}<p>{{Nome}}</p>"));
    // The PDF bytes are read now so that the failed write below can be compared against them.
    const QByteArray before = [&] { QFile f(pdf); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    {
        // The preparation opens the work tables, which temporariaAberta confirms, and
        // terminaRelatorio ends it before the failing write. The block's end destroys it before
        // the checks that follow.
        PreparaRelatorio prep(session(), &caller_, kFast);
        ASSERT_TRUE(prep.temporariaAberta());
        prep.terminaRelatorio();
        // The section opened by {{#linhas}} is never closed, so the write throws ReportError.
        EXPECT_THROW(presenter.writePdf(session(), list, pdf), ReportError);
        QString seen;
        // The next message box is answered and its text kept. showReport must then return false,
        // its message must name the layout C_rCond, and no preview may have been opened.
        test::answerNextMessageBox(&seen);
        EXPECT_FALSE(ui::report::showReport(&caller_, session(), kCondominiumListReport, {}));
        EXPECT_TRUE(seen.contains(QStringLiteral("C_rCond"))) << seen.toStdString();
        EXPECT_TRUE(test::presenter().previews().empty());
    }
    const QByteArray after = [&] { QFile f(pdf); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    EXPECT_EQ(after, before);
    // Exactly one file matches, so the failed write left no temporary or partial copy next to the
    // earlier PDF.
    EXPECT_EQ(QDir(session().install.dataFolder).entryList({QStringLiteral("lista.pdf*")}, QDir::Files).size(), 1)
        << "no half-written file";
    EXPECT_TRUE(caller_.isEnabled());
    // The caller is not left disabled, and no work table is still held after the failure.
    EXPECT_TRUE(workTablesFree(session().install));

    // Without it, the program's own layout again.
    ASSERT_TRUE(QFile::remove(customFile));
    // With the custom file removed, the standard layout returns: it has page numbering and none of
    // the custom text.
    presenter.writePdf(session(), list, pdf);
    const QString standard = test::pdfText(pdf);
    EXPECT_FALSE(standard.contains(QStringLiteral("Lista da casa")));
    EXPECT_TRUE(standard.contains(QStringLiteral("Página 1 de 1")));
}

// "Imprimir" of the condominium list previews the states the list shows,
// in the user's language: the captions come from the text table.
TEST_F(CondominiumReportsTest, TheListWindowPrintsTheStatesItShowsInTheUsersLanguage)
{
    test::addCondominium(session().db(), QStringLiteral("0001"), QStringLiteral("Álamos"));
    // Zimbro is given state "3", which the list as opened does not show, so it must stay out of
    // the printout.
    test::addCondominium(session().db(), QStringLiteral("0002"), QStringLiteral("Zimbro"), QStringLiteral("3"));
    session().userName = QStringLiteral("Ana");
    lumiro::ui::WindowRegistry windows;
    QStringList texts;
    // The loop runs once with offset 0 (Portuguese) and once with kSpanishOffset. The presenter is
    // cleared on each pass, so previews()[0] always belongs to the current run.
    for (const int language : {0, kSpanishOffset}) {
        SCOPED_TRACE(language);
        test::presenter().reset();
        session().languageOffset = language;
        // A list window with all four rights. Its "Imprimir" command hands report 30 to the test
        // presenter as one preview.
        condominiums::ui::CondominiumListWindow list(session(), &windows, rights::RightsRow{true, true, true, true});
        list.show();
        test::cmd(&list, "Imprimir")->trigger();
        ASSERT_EQ(test::presenter().previews().size(), 1u);
        const test::TestPresenter::Report& shown = test::presenter().previews()[0];
        EXPECT_EQ(shown.number, 30);
        EXPECT_EQ(shown.caption, texto(txt::Condominios_10449, language));
        EXPECT_EQ(shown.values.text(QStringLiteral("utilizador")), QStringLiteral("Ana"));
        // The preview text is tab-separated, with the heading row first and then one row per
        // condominium shown.
        EXPECT_TRUE(shown.text.contains(QStringLiteral("0001\tÁlamos"))) << shown.text.toStdString();
        EXPECT_FALSE(shown.text.contains(QStringLiteral("Zimbro"))) << "only the states the list shows";
        EXPECT_TRUE(shown.text.startsWith(texto(txt::Codigo_10403, language) + QLatin1Char('\t')
                                          + texto(txt::Nome, language) + QLatin1Char('\t')))
            << shown.text.toStdString();
        texts << shown.text;
    }
    ASSERT_EQ(texts.size(), 2);
    // The heading rows of the two runs differ only where the text table's Spanish captions replace
    // the Portuguese ones.
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Código\tNome\tZonas\tFracções\tPermil.\tExerc.\tEstado\n")));
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Código\tNombre\tZonas\tFracciones\tPermil.\tEjerc.\tEstado\n")))
        << texts[1].toStdString();
}

namespace {

// The program's own presenter, whose preview, instead of waiting for the
// user, prints at once on the printer chosen, as its print button does.
class PrintingPreview : public ui::report::QtReportPresenter {
public:
    // Filled in by run, so the test can check the title and the page footer the real viewer
    // showed.
    QString caption;
    QString pageText;

protected:
    // Prepares the viewer as usual, records its title and page text, then prints straight away
    // instead of waiting in the preview.
    void run(ui::report::ReportViewer& viewer, const QString& shownCaption, QWidget* caller) override
    {
        viewer.prepare(shownCaption, caller);
        caption = viewer.windowTitle();
        pageText = viewer.pageText();
        viewer.printDirect();
    }
};

} // namespace

// From the list window through the real preview to the printer chosen in
// "Ficheiros > Impressora", here a PDF file.
TEST_F(CondominiumReportsTest, ThePreviewPrintsTheListOnTheChosenPrinter)
{
    test::addCondominium(session().db(), QStringLiteral("0001"), QStringLiteral("Álamos"));
    const QTemporaryDir dir;
    // The chosen printer is a PDF file in a temporary folder, which is read back after printing.
    session().printer.outputFile = dir.filePath(QStringLiteral("lista.pdf"));
    PrintingPreview preview;
    // The real presenter subclass is handed to test::UsingPresenter for the scope of this test.
    test::UsingPresenter real(preview);
    lumiro::ui::WindowRegistry windows;
    condominiums::ui::CondominiumListWindow list(session(), &windows, rights::RightsRow{true, true, true, true});
    list.show();
    test::cmd(&list, "Imprimir")->trigger();
    // The viewer's title is the report caption, and a list of one condominium fits on a single
    // page.
    EXPECT_EQ(preview.caption, QStringLiteral("Condomínios"));
    EXPECT_EQ(preview.pageText, QStringLiteral("Página 1 de 1"));
    const QString text = test::pdfText(session().printer.outputFile);
    EXPECT_TRUE(text.contains(QStringLiteral("Código Nome Zonas Fracções Permil. Exerc. Estado"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("0001 Álamos"))) << text.toStdString();
}
