#pragma once

#include "processing/ProcessingDeletion.h"

#include "core/Session.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace lumiro::ui {
class DataGrid;
class MarkColumn;
class MaskedBox;
} // namespace lumiro::ui

namespace lumiro::processing::ui {

class FrmElimProcLote;

// frmElimProces, "Eliminar processamento periódico": deletes the periodic
// processing of a month for one active condominium ("Processamento
// individual") or for the condominiums marked in the batch grid
// ("Processamento em lote"); the rules are ProcessingDeletion's. A batch
// shows the outcome of each condominium in frmElimProcLote. Opened from the
// menu it proposes the month after today's; opened for a row of the
// processing list it starts on that row's condominium, month and year.
// Enter moves on as Tab.
class DeletionWindow : public QWidget {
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mostraModo(bool individual);
    void preencheLote();
    void mostraMesAno();
    bool validaCondominio();
    void anoDeixado();
    DeletionRequest request() const;

    Session& session_;
    QRadioButton* individual_ = nullptr;
    QRadioButton* lote_ = nullptr;
    QLabel* lblCondominio_ = nullptr;
    QComboBox* condominio_ = nullptr;
    lumiro::ui::DataGrid* quadro_ = nullptr;
    lumiro::ui::MarkColumn* marks_ = nullptr;
    QComboBox* mes_ = nullptr;
    lumiro::ui::MaskedBox* ano_ = nullptr;
    QPushButton* eliminar_ = nullptr;
    QStatusBar* barra_ = nullptr;
    QLabel* painel_ = nullptr;
    QPointer<FrmElimProcLote> elimProcLote_;
    bool checking_ = false;
    bool working_ = false;
};

} // namespace lumiro::processing::ui
