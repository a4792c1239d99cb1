#pragma once

#include "processing/ProcessingDeletion.h"

#include "core/ui/WorkWindow.h"

#include <QDate>
#include <QPointer>

#include <optional>

namespace lumiro::processing::ui {

class FrmElimProcLote;

// frmElimProces, "Eliminar processamento periódico": deletes the periodic
// processing of a month for one active condominium ("Processamento
// individual") or for the condominiums marked in the batch grid
// ("Processamento em lote"); the rules are ProcessingDeletion's. A batch
// shows the outcome of each condominium in frmElimProcLote. Opened from the
// menu it proposes the month after today's; opened for a row of the
// processing list it starts on that row's condominium, month and year.
class DeletionWindow : public lumiro::ui::WorkWindow {
    Q_OBJECT
public:
    // What the processing list hands over: the condominium as "code - name",
    // the month (1..12) and the year.
    struct Preset {
        QString condominio;
        int mes = 0;
        int ano = 0;
    };

    // `today` decides the month proposed (the current date when invalid).
    explicit DeletionWindow(Session& session, QWidget* parent = nullptr, const QDate& today = QDate(),
                            const std::optional<Preset>& preset = std::nullopt);

    // btnEliminar: the checks, the questions and the deletion.
    void eliminar();
    // The batch window, null until a batch deletion first shows it.
    FrmElimProcLote* resultados() const;

private:
    void mostraMesAno();
    DeletionRequest request() const;

    lumiro::ui::CondominiumScope* scope_ = nullptr;
    lumiro::ui::MonthYearBoxes* mes_ = nullptr;
    QLabel* painel_ = nullptr;
    QPointer<FrmElimProcLote> elimProcLote_;
};

} // namespace lumiro::processing::ui
