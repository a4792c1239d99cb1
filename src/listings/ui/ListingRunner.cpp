/*
 * Runs one listing from start to preview for a window: reads it under a progress bar, turns a
 * refusal into a warning plus a focus call, writes the report's rows to the work tables through
 * PreparaRelatorio, then builds the report with the standard values and hands it to the presenter.
 * Each way out maps to one RunEnd value. Any std::exception raised while reading or preparing goes
 * to trataErro and ends as Failed. The preview itself runs after the try block, once the presented
 * report is complete.
 */
#include "ListingRunner.h"

#include "core/ErrorReport.h"
#include "core/MessageKind.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"
#include "core/ui/WorkWindow.h"
#include "core/ui/report/PreparaRelatorio.h"
#include "core/ui/report/Relatorios.h"
#include "core/ui/report/ReportPresenter.h"
#include "core/report/StandardValues.h"

#include <QWidget>

#include <optional>

namespace lumiro::listings::ui {

RunEnd runListing(QWidget* caller, Session& session, const Listing& listing, const std::function<void(int field)>& focus)
{
    std::optional<lumiro::ui::report::PresentedReport> presented;
    try {
        std::optional<ListingOutcome> outcome;
        {
            // The progress bar lives in its own block, so it is destroyed before the refusal
            // message or the report preparation appears.
            lumiro::ui::WorkProgress progress(caller, session, lumiro::ui::WorkProgress::Kind::Bar);
            ListingContext context;
            context.languageOffset = session.languageOffset;
            // The listing reports progress through this callback and gets back whatever
            // progress.step returns.
            context.progress = [&progress](int done, int total) { return progress.step(done, total); };
            outcome = readListing(session.db(), context, listing);
        }
        // outcome is always set here, because a throwing readListing leaves through the catch
        // instead.
        if (const auto* refusal = std::get_if<Refusal>(&*outcome)) {
            lumiro::ui::mostraMensagem(caller, session.text(refusal->textId), MessageKind::Warning, session.languageOffset);
            if (focus)
                focus(refusal->field);
            return RunEnd::Refused;
        }
        if (std::holds_alternative<Cancelled>(*outcome))
            return RunEnd::Cancelled;
        const ListingReport& report = std::get<ListingReport>(*outcome);
        lumiro::ui::report::PreparaRelatorio preparation(session, caller);
        // If preparation reports temporariaAberta as false, nothing is written and the run ends as
        // NotShown.
        if (!preparation.temporariaAberta())
            return RunEnd::NotShown;
        const RowsReadBack rows = writeWorkRows(preparation.tabelas(), report);
        preparation.terminaRelatorio();
        presented.emplace();
        presented->number = report.number;
        const lumiro::report::ReportContext context = lumiro::ui::report::reportContext(session);
        presented->built = builtReport(report, rows, context.languageOffset);
        lumiro::report::addStandardValues(session.db(), presented->built, context);
        presented->caption = presented->built.title;
    } catch (const std::exception& e) {
        // The error's number, turned into text, is the location passed to the error reporter.
        const PendingError error = pendingError(e);
        lumiro::ui::trataErro(caller, session, QString::number(error.number), error);
        return RunEnd::Failed;
    }
    if (!presented)
        return RunEnd::NotShown;
    // The result is Previewed only when the presenter's preview returns true, and NotShown
    // otherwise.
    return lumiro::ui::report::reportPresenter().preview(caller, session, *presented) ? RunEnd::Previewed
                                                                                       : RunEnd::NotShown;
}

} // namespace lumiro::listings::ui
