#pragma once

#include "processing/PeriodicRun.h"

#include "core/ui/WorkWindow.h"

#include <QDate>
#include <QPointer>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace lumiro::processing::ui {

class FrmElimProcLote;
class FrmProcLote;

// frmProcessamento, "Processamento periódico": the month's charges of one
// active condominium ("Individual") or of the condominiums marked in the
// batch grid ("Lote"). "Confirmar" runs the periodic run (PeriodicRun) with
// what the window holds; the run makes the checks, asks, bills and tells the
// outcome. A batch run shows the frame's progress bar, whose cancel rolls the
// whole run back; an individual run is covered by the notice. At the end
// the window shows frmProcLote (batch), the condominiums not processed
// (frmElimProcLote), prints the notices when asked and tells the outcome, in
// the run's order. "Limpar" resets the inputs.
class PeriodicWindow : public lumiro::ui::WorkWindow {
    Q_OBJECT
public:
    // `today` decides the month proposed (the current date when invalid).
    explicit PeriodicWindow(Session& session, QWidget* parent = nullptr, const QDate& today = QDate());

    void confirmar();
    void limpar();

    // The result windows, null until a run first shows them.
    FrmProcLote* resultadosLote() const;
    FrmElimProcLote* recusados() const;

private:
    void limparProcessamento();
    void mostraModo(bool individual);
    void mostraMesProcessamento();
    void preencheDescricoes();
    RunRequest request() const;
    void conclude(const RunRequest& request, const RunResult& result);
    void imprimir(const RunRequest& request);

    QDate today_;
    lumiro::ui::CondominiumScope* scope_ = nullptr;
    lumiro::ui::MonthYearBoxes* mes_ = nullptr;
    QGroupBox* descricoes_ = nullptr;
    QLabel* lbDescricao_[3] = {};
    QLineEdit* txDescricao_[3] = {};
    QCheckBox* imprimir_ = nullptr;
    QLabel* lblMensagem_ = nullptr;
    QPlainTextEdit* mensagem_ = nullptr;
    QLabel* painelMes_ = nullptr;
    QPointer<FrmProcLote> procLote_;
    QPointer<FrmElimProcLote> elimProcLote_;
};

} // namespace lumiro::processing::ui
