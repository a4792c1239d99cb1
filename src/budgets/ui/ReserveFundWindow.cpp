/*
 * Loads, edits and saves a budget's reserve fund on top of ZoneSplitWindow. The constructor fills
 * the key, the automatic flag, the zone cells and the total from mostrarFR, and form() reads them
 * back in the same shape. gravar checks the total and the cells, asks for confirmation when the
 * setup requires it, and writes through gravarFR. Each step runs inside runAction under one of two
 * error-reporter locations.
 */
#include "ReserveFundWindow.h"

#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"

#include <QLineEdit>

namespace lumiro::budgets::ui {

namespace {

// The error reporter's locations: the save, the total's check.
const QString kSaveLocation = QStringLiteral("1412");
const QString kTotalLocation = QStringLiteral("1408");

} // namespace

ReserveFundWindow::ReserveFundWindow(Session& session, BudgetContext* context, QWidget* parent)
    : ZoneSplitWindow(session, context, QStringLiteral("frmValorFR"), txt::FundoDeReserva, txt::Valor,
                      txt::AtribuicaoAsZonas, parent)
{
    lumiro::ui::runAction(this, session_, kSaveLocation, [&] {
        // With no saved form nothing is set, and the boxes keep the frame's defaults.
        const std::optional<ReserveForm> shown = mostrarFR(session_.db(), context_->budget().codOrcamento, zones_);
        if (!shown)
            return;
        setKey(shown->key);
        setAutomatic(shown->automatic);
        setCells(shown->cells);
        valueBox()->setText(shown->total);
    });
}

ReserveForm ReserveFundWindow::form() const
{
    return {valueBox()->text(), key(), automatic(), cells()};
}

Reading<Money> ReserveFundWindow::readValue(const QString& text) const
{
    return readReserveTotal(text);
}

void ReserveFundWindow::valueLeft(bool enter)
{
    lumiro::ui::runAction(this, session_, kTotalLocation, [&] {
        // An empty box passes this check, because the branch below turns it into 0 when the box is
        // left. Unreadable text is refused, emptied and focused again.
        if (!readReserveTotal(valueBox()->text())) {
            lumiro::ui::mostraMensagem(this, session_, txt::ValorInvalido, MessageKind::Error);
            valueBox()->clear();
            refocus(valueBox());
            return;
        }
        // Leaving only checks; Enter chooses every zone and splits.
        if (enter)
            seleccionarTodasZonas();
        else if (valueBox()->text().trimmed().isEmpty())
            valueBox()->setText(QStringLiteral("0"));
    });
}

void ReserveFundWindow::clearMore()
{
    refocus(valueBox());
}

void ReserveFundWindow::gravar()
{
    lumiro::ui::runAction(this, session_, kSaveLocation, [&] {
        // An untouched total is saved as 0, so only text that is not a number is refused.
        if (valueBox()->text().trimmed().isEmpty())
            valueBox()->setText(QStringLiteral("0"));
        // A total or any zone cell that cannot be read stops the save; a non-negative `unreadable`
        // from cellsTotal marks such a cell.
        if (!readReserveTotal(valueBox()->text()) || cellsTotal(cells()).unreadable >= 0) {
            lumiro::ui::mostraMensagem(this, session_, txt::ValorInvalido, MessageKind::Error);
            return;
        }
        if (!verificarParticao(false)) {
            warn(txt::FundoDeReservaNaoLancado);
            return;
        }
        const SetupRow setup = SetupRow::read(session_.db());
        // This question is asked only when the setup asks to confirm inserts or alterations;
        // declining keeps the window open and saves nothing.
        if ((setup.confIns() || setup.confAlt())
            && !lumiro::ui::pergunta(this, session_.text(txt::ConfirmaDados), session_.languageOffset))
            return;
        const records::Result result =
            gravarFR(session_, context_->budget().codOrcamento, context_->budget().codCondominio, form(), zones_);
        if (!result.isDone()) {
            // An invalid-value refusal from the save is shown as an error, like the window's own
            // check; any other refusal text is a warning.
            if (result.refusal.textId == txt::ValorInvalido)
                lumiro::ui::mostraMensagem(this, session_, txt::ValorInvalido, MessageKind::Error);
            else
                warn(result.refusal.textId);
            return;
        }
        info(txt::FundoDeReservaLancado);
        accept();
    });
}

// Both accepting and cancelling pass through done, so the budget window refreshes in either case.
void ReserveFundWindow::done(int result)
{
    // The budget window shows the zones' reserve fund again.
    emit context_->showRequested();
    ZoneSplitWindow::done(result);
}

} // namespace lumiro::budgets::ui
