/*
 * Runs the printing of collection letters per fraction from start to finish. It checks the request
 * first and asks for a place and date only when the settings print them. Then it stores the chosen
 * text, and inside a report preparation it builds, filters and stages the letter lines. The report
 * is shown only after the preparation block has closed. Every early return shows nothing, and a
 * return before rememberLastUsed also leaves the stored text unchanged.
 */
#include "CollectionLetterPrinting.h"

#include "correspondence/CollectionLetterReport.h"
#include "correspondence/LetterTexts.h"
#include "correspondence/PlaceAndDate.h"
#include "correspondence/ui/PlaceDateDialog.h"

#include "core/CondominiumChoice.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/FrmInforma.h"
#include "core/ui/MessageBox.h"
#include "core/ui/report/PreparaRelatorio.h"
#include "core/ui/report/Relatorios.h"

#include <memory>

namespace lumiro::correspondence::ui {

void printCollectionLetters(QWidget* window, Session& session, const Criteria& criteria,
                            std::vector<MarkedFraction> marked, const QDate& today)
{
    const auto warn = [&](int textId) {
        lumiro::ui::mostraMensagem(window, session.text(textId), MessageKind::Warning, session.languageOffset);
    };
    const LetterRequest request = LetterRequest::of(criteria, std::move(marked));
    // letterRefusal gives the id of the warning text, or zero when the request can be printed.
    if (const int refusal = letterRefusal(request)) {
        warn(refusal);
        return;
    }
    std::optional<PlaceAndDate> placeDate;
    if (SetupRow::read(session.db()).imprime()) {
        // Closing the dialog gives no value, so nothing is printed and the text is not remembered.
        placeDate = PlaceDateDialog::ask(session, window, today);
        if (!placeDate)
            return;
    }
    // The settings row remembers the text printed last; the letters take
    // theirs as a value.
    LetterTexts::rememberLastUsed(session.db(), request.texto);

    CollectionLetterOptions options;
    {
        lumiro::ui::report::PreparaRelatorio preparation(session, window);
        if (!preparation.temporariaAberta())
            return;
        std::vector<LetterLine> lines = letterLines(session.db(), request, session.languageOffset);
        keepOwedLetters(lines, request.agrupar);
        if (lines.empty()) {
            // With no lines left, the preparation is ended before the warning is shown. Otherwise
            // the staged lines are written with actualizaBDTemporaria instead.
            preparation.terminaRelatorio();
            warn(txt::NaoHaCartasAImprimir);
            return;
        }
        const CondominiumAcceptance condominium = acceptCondominium(session.db(), request.codCondominio);
        stageLetterLines(preparation.tabelas(), request.codCondominio, condominium.nome, lines);
        preparation.actualizaBDTemporaria();
        options.codCondominio = request.codCondominio;
        options.texto = request.texto;
        options.agrupar = request.agrupar;
        // When the settings do not print a place, placeDate is empty and placeDateLine receives it
        // that way.
        options.localData = placeDateLine(placeDate);
        options.linhas = std::move(lines);
    }
    lumiro::ui::report::showReport(window, session, kCollectionLetterReport, options);
}

} // namespace lumiro::correspondence::ui
