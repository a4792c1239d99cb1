// The printouts of an assembly laid out from their templates into PDF
// files, against their stored texts.
#include "correspondence/AssemblyReports.h"
#include "correspondence/Convocations.h"
#include "../AssemblyFixtures.h"
#include "core/ui/report/Relatorios.h"
#include "core/ui/report/ReportPresenter.h"
#include "support/ReportTest.h"
#include "support/Workers.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;

namespace {

// "C1" with its owners; an extraordinary assembly with its texts, F1 and F3
// present.
class AssemblyPdfTest : public test::EngineTest {
protected:
    void seed() override
    {
        // The licence name, the addresses and the assembly texts carry an ampersand, accented
        // letters and line breaks, so the stored texts record how the layout prints each of them.
        db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão & Condomínios, Lda")});
        test::seedAssemblyCondominium(db());
        test::addOwners(db());
        db().exec(QStringLiteral("UPDATE TCondominio SET Morada = ?"), {QStringLiteral("Rua do Sol, 1\n1000-001 Lisboa")});
        db().exec(QStringLiteral("UPDATE TPagador SET Morada = ?"), {QStringLiteral("Rua das Flores, 2\n1000-002 Lisboa")});
        assembly_ = test::addAssembly(db());
        db().exec(QStringLiteral("UPDATE TAssembleia SET Extraordinaria = ?, Morada = ?, Assunto = ?, TextoFinal = ?, "
                                 "Deliberacoes = ?, DataAlter = ?, HoraAlter = ?"),
                  {true, QStringLiteral("Sala do condomínio"), QStringLiteral("1. Contas de 2023\n2. Obras na cobertura"),
                   QStringLiteral("Contamos com a sua presença."), QStringLiteral("Aprovadas as contas."),
                   QDate(2024, 3, 1), QStringLiteral("19:00")});
        // Only F1 and F3 are marked present. The fraction keys are passed padded with two leading
        // spaces, as every other call in these tests passes them.
        for (const char* f : {"  F1", "  F3"})
            test::addPresence(db(), assembly_, QString::fromLatin1(f));
        // The reports go into this fixture's own registry_, which is the one pdf() builds from.
        correspondence::registerAssemblyReports(registry_);
    }
    // Report `number` built from `options`, laid out into a PDF, as text.
    template <typename Options>
    QString pdf(report::ReportNumber<Options> number, const Options& options)
    {
        // The print context is fixed: user 0, "Quelbar" and one moment. The report-program test
        // below writes that same moment over its real print stamp, so both tests can share one
        // stored text.
        const report::ReportContext context{0, QStringLiteral("Quelbar"), QDateTime(QDate(2026, 1, 10), QTime(10, 0))};
        const lumiro::ui::report::PresentedReport presented{number, QString(),
                                                            registry_.build(number, db(), options, context)};
        // The temporary directory and its PDF are removed when pdf() returns, so the pages are
        // read into text before that.
        const QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("assembleia.pdf"));
        lumiro::ui::report::reportPresenter().writePdf(session(), presented, file);
        // Pages are joined with a "<página>" marker line, so a text of n pages holds n−1 markers.
        // For example, three pages give two markers. The trailing newline ends the last page like
        // the others.
        return test::pdfPages(file).join(QStringLiteral("\n<página>\n")) + QLatin1Char('\n');
    }
    void expectGolden(const QString& text, const char* name)
    {
        // Both backends compare against the same stored file. The flag passed is true only when
        // the test runs on SQLite.
        test::expectGolden(text, QStringLiteral(LUMIRO_GOLDEN_DIR "/") + QString::fromLatin1(name),
                           GetParam() == db::Backend::Sqlite);
    }
    // Filled by seed() with the assembly reports and read by pdf().
    report::ReportRegistry registry_;
    // Key of the assembly that seed() adds. Every report is built for it.
    std::int64_t assembly_ = 0;
};

} // namespace

TEST_P(AssemblyPdfTest, TheSheetAndTheProxyFormsMatchTheStoredTexts)
{
    // Both reports are built for condominium "C1" and the seeded assembly.
    const report::AssemblyReportOptions options{QStringLiteral("C1"), assembly_};
    expectGolden(pdf(report::kAssemblySheetReport, options), "assembly-sheet.txt");
    const QString proxies = pdf(report::kProxyFormsReport, options);
    // One form per owner, each on a page of its own.
    EXPECT_EQ(proxies.count(QStringLiteral("<página>")), 2) << proxies.toStdString();
    expectGolden(proxies, "assembly-proxies.txt");
}

TEST_P(AssemblyPdfTest, TheAttendanceAndAbsenceMapsMatchTheStoredTexts)
{
    expectGolden(pdf(correspondence::kAttendanceMapReport,
                     correspondence::AttendanceMapOptions{QStringLiteral("C1"), assembly_, false,
                                                          QStringLiteral("Presenças na Assembleia de 01-03-2024")}),
                 "attendance-map-by-name.txt");
    expectGolden(pdf(correspondence::kAttendanceTotalsReport,
                     correspondence::AttendanceTotalsOptions{QStringLiteral("C1"), assembly_}),
                 "attendance-totals.txt");
    expectGolden(pdf(correspondence::kAbsenceMapReport,
                     correspondence::AbsenceMapOptions{QStringLiteral("C1"), assembly_, QStringList{"  F2", "  F4"}}),
                 "absence-map.txt");
}

TEST_P(AssemblyPdfTest, TheConvocationsMatchTheStoredText)
{
    const QString text = pdf(correspondence::kConvocationReport,
                             correspondence::ConvocationOptions{QStringLiteral("C1"), assembly_, QStringLiteral("Lisboa"),
                                                                QDate(2024, 2, 15), 0, std::nullopt});
    // One letter per owner: Zélia, Ana (two fractions) and Bruno.
    EXPECT_EQ(text.count(QStringLiteral("<página>")), 2) << text.toStdString();
    expectGolden(text, "convocations.txt");
}

// The report program writes the sheet and the proxy forms of the assembly
// from the database alone, as the window prints them (the sheet's print
// date aside).
TEST_P(AssemblyPdfTest, TheReportProgramWritesTheSheetAndTheProxyForms)
{
    // The worker program gets an environment built from the install, the output directory and
    // 10000.
    const QTemporaryDir out;
    const QProcessEnvironment env = test::workerEnvironment(session().install, out.path(), 10000);
    // Runs the report program for one report number, waiting without a timeout. It passes the
    // output file and the condominium and assembly as name=value arguments. Standard error is
    // shown when the exit code is not 0.
    const auto written = [&](int number) {
        const QString file = out.filePath(QStringLiteral("r%1.pdf").arg(number));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(LUMIRO_REPORT_CLI), {QString::number(number), file, QStringLiteral("condominio=C1"),
                                                    QStringLiteral("assembleia=%1").arg(assembly_)});
        EXPECT_TRUE(p.waitForFinished(-1));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        QString text = test::pdfPages(file).join(QStringLiteral("\n<página>\n")) + QLatin1Char('\n');
        // The page header's print date, on the first line.
        static const QRegularExpression stamp(QStringLiteral("^.*(\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d)\n"));
        // The stamp is overwritten with the same moment that pdf() passes in its report context,
        // so the program's output can match the window's stored text.
        if (const QRegularExpressionMatch m = stamp.match(text); m.hasMatch())
            text.replace(m.capturedStart(1), m.capturedLength(1), QStringLiteral("10-01-2026 10:00"));
        return text;
    };
    // Report 7 is the assembly sheet and 87 the proxy forms, the same numbers the window tests see
    // in their previews.
    test::expectGolden(written(7), QStringLiteral(LUMIRO_GOLDEN_DIR "/assembly-sheet.txt"), false);
    test::expectGolden(written(87), QStringLiteral(LUMIRO_GOLDEN_DIR "/assembly-proxies.txt"), false);
}

// Instantiates every parameterised test here once for each database backend that GetParam()
// reports.
LUMIRO_BOTH_ENGINES(AssemblyPdfTest);
