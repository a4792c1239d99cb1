#pragma once

// The printouts of the correspondence tests laid out into PDF files and read
// back as text: each page's lines, the pages parted by "<página>", printed
// by "Quelbar" on 10-01-2026 at 10:00.
#include "core/Session.h"
#include "core/report/ReportRegistry.h"
#include "core/ui/report/ReportPresenter.h"
#include "support/ReportTest.h"

#include <QDateTime>
#include <QTemporaryDir>

namespace lumiro::test {

inline QString pagesText(const QString& pdf)
{
    return pdfPages(pdf).join(QStringLiteral("\n<página>\n")) + QLatin1Char('\n');
}

template <typename Options>
QString reportPdfText(Session& session, report::ReportRegistry& registry, report::ReportNumber<Options> number,
                      const Options& options)
{
    const report::ReportContext context{0, QStringLiteral("Quelbar"), QDateTime(QDate(2026, 1, 10), QTime(10, 0))};
    const lumiro::ui::report::PresentedReport presented{number, QString(),
                                                        registry.build(number, session.db(), options, context)};
    const QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("relatorio.pdf"));
    lumiro::ui::report::reportPresenter().writePdf(session, presented, file);
    return pagesText(file);
}

} // namespace lumiro::test
