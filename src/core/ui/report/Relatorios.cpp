/*
 * Glue between the session and the report code: it shows report errors, gives the user and the
 * current time for building, and fetches the registry. It builds a report, turning refused options
 * into a warning, and prints numbered copies, each named in the value "nomeVia". It also gives the
 * cash drawer on the system's printers.
 */
#include "Relatorios.h"

#include "core/Session.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/report/StandardValues.h"
#include "core/ui/MessageBox.h"

#include <QDateTime>
#include <QPrinterInfo>

#include <stdexcept>

namespace lumiro::ui::report {

using namespace lumiro::report;

void mostraErroRelatorio(QWidget* parent, const ReportError& error, int languageOffset)
{
    mostraMensagem(
        parent, texto(txt::OcorreuUmErroNaAplicacao_11587, languageOffset) + QStringLiteral("\n\n") + error.message(),
        MessageKind::Error, languageOffset);
}

lumiro::report::ReportContext reportContext(const Session& session)
{
    return {session.languageOffset, session.userName, QDateTime::currentDateTime()};
}

const ReportRegistry& reportsOf(const Session& session)
{
    // A missing registry is a programming error, not a message for the user.
    if (!session.reports)
        throw std::logic_error("a report asked for without a report registry");
    return *session.reports;
}

std::optional<PresentedReport> buildPresented(
    QWidget* caller, Session& session, int number, const ReportTitles& titles,
    const std::function<BuiltReport(const ReportRegistry&, const lumiro::report::ReportContext&)>& build)
{
    const ReportRegistry& reports = reportsOf(session);
    PresentedReport presented;
    presented.number = number;
    try {
        // Only refused options are caught here; any other exception reaches the caller.
        presented.built = build(reports, reportContext(session));
    } catch (const std::invalid_argument& e) {
        mostraMensagem(caller, QString::fromStdString(e.what()), MessageKind::Warning, session.languageOffset);
        return std::nullopt;
    }
    // A non-empty caption wins over the built report's title.
    presented.caption = titles.caption.isEmpty() ? presented.built.title : titles.caption;
    return presented;
}

bool printCopy(ReportPrinting& printing, const PresentedReport& report, int copy, int languageOffset)
{
    // Works on a copy, so the caller's report keeps its values and each copy gets its own name.
    PresentedReport named = report;
    named.built.values.set(QStringLiteral("nomeVia"), nomeVia(copy, languageOffset));
    return printing.print(named);
}

bool printCopies(ReportPrinting& printing, const PresentedReport& report, int copies, int languageOffset,
                 const std::function<void(int copy)>& afterCopy)
{
    // With three copies and a failure on the second, afterCopy is told only copy 1 and false is
    // returned; zero or fewer copies prints nothing and gives true.
    for (int copy = 1; copy <= copies; ++copy) {
        if (!printCopy(printing, report, copy, languageOffset))
            return false;
        if (afterCopy)
            afterCopy(copy);
    }
    return true;
}

CashDrawer gavetaDoSistema()
{
    return CashDrawer([] { return QPrinterInfo::availablePrinterNames(); }, CashDrawer::spoolerSender());
}

} // namespace lumiro::ui::report
