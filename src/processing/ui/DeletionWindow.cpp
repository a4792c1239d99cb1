/*
 * Builds the deletion window from WorkWindow parts (a choice of one condominium or a batch grid,
 * month and year boxes, and a status label) and runs the deletion through ProcessingDeletion.
 * eliminar() gathers the form into a DeletionRequest and lets ProcessingDeletion put its questions
 * through the window's dialogs while progress is shown. It then applies the result in a fixed
 * order: the condominium box, the batch window, the messages, any failure, and the focus.
 */
#include "DeletionWindow.h"

#include "processing/ui/BatchResultWindows.h"

#include "core/TextIds.h"
#include "core/ui/DataGrid.h"
#include "core/ui/MaskedBox.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace lumiro::processing::ui {

using lumiro::ui::WorkProgress;

DeletionWindow::DeletionWindow(Session& session, QWidget* parent, const QDate& today, const std::optional<Preset>& preset)
    : WorkWindow(session,
                 {.objectName = QStringLiteral("frmElimProces"),
                  .captionText = txt::EliminarProcessamentoPeriodico,
                  .commands = {{txt::Eliminar, QStringLiteral("btnEliminar")}},
                  .shape = Shape::Buttons,
                  .exitButton = true},
                 parent)
{
    // The widths are twips converted to pixels: 600 twips give 40.
    scope_ = addScope({.individualText = txt::ProcessamentoIndividual,
                       .batchText = txt::ProcessamentoEmLote,
                       .codeWidth = 600 / 15,
                       .nameWidth = 3300 / 15,
                       .markWidth = 930 / 15});
    mes_ = addMonthYear(txt::MesEAno, QStringLiteral("lblMesAno"));
    painel_ = statusPanel(QStringLiteral("painelMes"));

    onCommand(0, [this] { eliminar(); });
    // Enter in the year goes to the condominium, or to the batch grid.
    onEnter(mes_->yearBox(), [this] {
        (scope_->individual() ? static_cast<QWidget*>(scope_->box()->combo()) : scope_->grid())->setFocus();
    });
    connect(mes_, &lumiro::ui::MonthYearBoxes::changed, this, &DeletionWindow::mostraMesAno);
    // A preset's condominium, month and year replace the proposal made from today.
    if (preset) {
        scope_->box()->choose(preset->condominio);
        mes_->set(preset->mes, preset->ano);
    } else {
        mes_->propose(today);
    }
    // This fills the label even when neither set() nor propose() emitted changed.
    mostraMesAno();
}

void DeletionWindow::mostraMesAno()
{
    painel_->setText(deletionMonthStatus(mes_->monthName(), mes_->ano(), session_.languageOffset));
}

DeletionRequest DeletionWindow::request() const
{
    DeletionRequest r;
    r.mode = scope_->individual() ? RunMode::Individual : RunMode::Batch;
    r.condominio = scope_->box()->text();
    r.lote = scope_->batch();
    r.mes = mes_->mes();
    r.ano = mes_->ano();
    return r;
}

void DeletionWindow::eliminar()
{
    // When perform() gives no result, nothing on the form changes.
    const auto result = perform<DeletionResult>(WorkProgress::Kind::Notice, [this](WorkProgress& progress) {
        auto ask = [this](const DeletionQuestion& q) {
            // Confirm questions go to ask() with true as its second argument; every other kind
            // gets an OK/Cancel box.
            return q.kind == DeletionQuestion::Kind::Confirm ? this->ask(q.text, true) : askOkCancel(q.text);
        };
        return ProcessingDeletion(session_).eliminarProcessamento(request(), ask, [&progress] { progress.working(); });
    });
    if (!result)
        return;
    // A returned condominium rewrites the box: with its accepted item, or with empty text when it
    // was not accepted.
    if (result->condominio)
        scope_->box()->setText(result->condominio->accepted() ? result->condominio->item() : QString());
    if (result->showBatch) {
        std::vector<FrmElimProcLote::Row> rows;
        for (const RefusedRow& row : result->lote)
            rows.push_back({row.codigo, row.estado});
        // The batch window is kept in elimProcLote_, a QPointer, which becomes null once the
        // window is destroyed.
        FrmElimProcLote* w = resultWindow(elimProcLote_, [this] { return new FrmElimProcLote(session_, this); });
        w->setRows(rows);
        w->show();
        w->raise();
    }
    for (const DeletionMessage& m : result->messages)
        tell(m.text, m.kind);
    // The failure is rethrown inside run(), so it is reported after the messages have been shown.
    if (result->failure)
        run(setup_.location, [&] { std::rethrow_exception(result->failure); });
    switch (result->focus) {
    case DeletionFocus::Condominio: scope_->box()->combo()->setFocus(); break;
    case DeletionFocus::Mes: mes_->monthBox()->setFocus(); break;
    case DeletionFocus::None: break;
    }
}

FrmElimProcLote* DeletionWindow::resultados() const
{
    return elimProcLote_;
}

} // namespace lumiro::processing::ui
