#pragma once

#include "core/report/CashDrawer.h"
#include "core/report/ReportError.h"
#include "core/report/ReportRegistry.h"
#include "core/ui/report/ReportPresenter.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace lumiro {
struct Session;
}

namespace lumiro::ui::report {

// Shows why a report could not be produced: text 11587 "Ocorreu um erro na
// aplicação." and the reason.
void mostraErroRelatorio(QWidget* parent, const lumiro::report::ReportError& error, int languageOffset = 0);

// The user of `session`, now, for building a report.
lumiro::report::ReportContext reportContext(const Session& session);
// The session's report registry (std::logic_error when it has none).
const lumiro::report::ReportRegistry& reportsOf(const Session& session);

// How a report is titled when a window shows it: `title` in place of the
// report's own title (the page header's "titulo" and the preview's
// caption), `caption` for the preview's caption alone. Empty: the report's.
struct ReportTitles {
    QString title;
    QString caption;
    static ReportTitles titled(const QString& title) { return {title, QString()}; }
    static ReportTitles captioned(const QString& caption) { return {QString(), caption}; }
};

// Builds a report through the session's registry, titled as `titles` say;
// `build` asks the registry for it. Options the report refuses
// (std::invalid_argument, its message for the user) are shown over `caller`
// as a warning and give nullopt; a database failure reaches the caller,
// whose action reports it with its location (ui::runAction).
std::optional<PresentedReport> buildPresented(
    QWidget* caller, Session& session, int number, const ReportTitles& titles,
    const std::function<lumiro::report::BuiltReport(const lumiro::report::ReportRegistry&,
                                                    const lumiro::report::ReportContext&)>& build);

// Report `number` built from `options` by its registered builder, the
// standard values of the page header added (nullopt after showing why the
// report refused them).
template <typename Options>
std::optional<PresentedReport> buildReport(QWidget* caller, Session& session,
                                           lumiro::report::ReportNumber<Options> number, const Options& options,
                                           const ReportTitles& titles = {})
{
    return buildPresented(caller, session, number, titles,
                          [&](const lumiro::report::ReportRegistry& registry, const lumiro::report::ReportContext& c) {
                              return registry.build(number, session.db(), options, c, titles.title);
                          });
}

// Shows report `number`, built from `options`, in the preview window over
// `caller` (through the presenter in use); returns when the preview closes.
// False when it could not be built or laid out (the reason was shown). A
// database failure reaches the caller, as for buildReport.
template <typename Options>
bool showReport(QWidget* caller, Session& session, lumiro::report::ReportNumber<Options> number,
                const Options& options, const ReportTitles& titles = {})
{
    const std::optional<PresentedReport> report = buildReport(caller, session, number, options, titles);
    return report && reportPresenter().preview(caller, session, *report);
}

// Prints copy `copy` of `report` in `printing`, named in the value
// "nomeVia" ("Original", "Duplicado", "Triplicado", "Quadruplicado"; empty
// from the fifth on). False once the reason was shown.
bool printCopy(ReportPrinting& printing, const PresentedReport& report, int copy, int languageOffset);

// Prints `copies` copies of `report` in `printing`, each with its name in
// the value "nomeVia" ("Original", "Duplicado", "Triplicado",
// "Quadruplicado"; empty from the fifth on). Stops at the first copy that
// fails (the reason was shown) and returns false; `afterCopy` is told each
// copy once it is printed.
bool printCopies(ReportPrinting& printing, const PresentedReport& report, int copies, int languageOffset,
                 const std::function<void(int copy)>& afterCopy = {});

// The cash drawer on this system's printers, sending through the spooler.
lumiro::report::CashDrawer gavetaDoSistema();

} // namespace lumiro::ui::report
