// The printouts of an assembly laid out from their templates into PDF
// files, against their stored texts.
#include "correspondence/AssemblyReports.h"
#include "correspondence/Convocations.h"
#include "../AssemblyFixtures.h"
#include "core/ui/report/Relatorios.h"
#include "core/ui/report/ReportPresenter.h"
#include "support/ReportTest.h"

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
        for (const char* f : {"  F1", "  F3"})
            test::addPresence(db(), assembly_, QString::fromLatin1(f));
        correspondence::registerAssemblyReports(registry_);
    }
    // Report `number` built from `options`, laid out into a PDF, as text.
    template <typename Options>
    QString pdf(report::ReportNumber<Options> number, const Options& options)
    {
        const report::ReportContext context{0, QStringLiteral("Quelbar"), QDateTime(QDate(2026, 1, 10), QTime(10, 0))};
        const lumiro::ui::report::PresentedReport presented{number, QString(),
                                                            registry_.build(number, db(), options, context)};
        const QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("assembleia.pdf"));
        lumiro::ui::report::reportPresenter().writePdf(session(), presented, file);
        return test::pdfPages(file).join(QStringLiteral("\n<página>\n")) + QLatin1Char('\n');
    }
    void expectGolden(const QString& text, const char* name)
    {
        test::expectGolden(text, QStringLiteral(LUMIRO_GOLDEN_DIR "/") + QString::fromLatin1(name),
                           GetParam() == db::Backend::Sqlite);
    }
    report::ReportRegistry registry_;
    std::int64_t assembly_ = 0;
};

} // namespace

TEST_P(AssemblyPdfTest, TheSheetAndTheProxyFormsMatchTheStoredTexts)
{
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

LUMIRO_BOTH_ENGINES(AssemblyPdfTest);
