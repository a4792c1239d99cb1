#pragma once

#include "processing/PeriodicChoices.h"
#include "processing/PeriodicRun.h"

#include "core/Session.h"

#include <QDate>
#include <QPointer>
#include <QWidget>


class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QStatusBar;

namespace lumiro::ui {
class DataGrid;
class MarkColumn;
class MaskedBox;
} // namespace lumiro::ui

namespace lumiro::processing::ui {

class FrmElimProcLote;
class FrmProcLote;

// frmProcessamento, "Processamento periódico": the month's charges of one
// active condominium ("Individual") or of the condominiums marked in the
// batch grid ("Lote"). The toolbar's "Confirmar" runs the periodic run with
// what the window holds (the run makes the checks, asks, bills and tells
// the outcome); "Limpar" resets the inputs. A batch run shows an
// application-modal progress bar, one step per condominium, whose cancel
// rolls the whole run back; an individual run covers the window while it
// works. At the end the window shows frmProcLote (batch), the condominiums
// not processed (frmElimProcLote), prints the notices when asked and tells
// the outcome, in the run's order. Enter moves on as Tab (Ctrl+Enter breaks
// a line of the message).
class PeriodicWindow : public QWidget {
    Q_OBJECT
public:
    // `today` decides the month proposed (the current date when invalid).
    explicit PeriodicWindow(Session& session, QWidget* parent = nullptr, const QDate& today = QDate());
    ~PeriodicWindow() override;

    // Button 1: the checks and the run.
    void confirmar();
    // Button 2: clears the inputs after the settings' cancel question.
    void limpar();

    // The result windows, null until a run first shows them.
    FrmProcLote* resultadosLote() const;
    FrmElimProcLote* recusados() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void limparProcessamento();
    void mostraModo(bool individual);
    void preencheLote();
    void mostraMesProcessamento();
    void preencheDescricoes();
    bool validaCondominio();
    void condominioEscolhido(int index);
    void anoDeixado();
    RunRequest request() const;
    bool progress(int done, int total);
    void conclude(const RunRequest& request, const RunResult& result);
    void imprimir(const RunRequest& request);
    QString chosenCode() const;

    Session& session_;
    QDate today_;

    QAction* confirmarCmd_ = nullptr;
    QAction* limparCmd_ = nullptr;
    QRadioButton* individual_ = nullptr;
    QRadioButton* lote_ = nullptr;
    QLabel* lblCondominio_ = nullptr;
    QComboBox* condominio_ = nullptr;
    QWidget* loteBox_ = nullptr;
    lumiro::ui::DataGrid* quadro_ = nullptr;
    lumiro::ui::MarkColumn* marks_ = nullptr;
    QComboBox* mes_ = nullptr;
    lumiro::ui::MaskedBox* ano_ = nullptr;
    QGroupBox* descricoes_ = nullptr;
    QLabel* lbDescricao_[3] = {};
    QLineEdit* txDescricao_[3] = {};
    QCheckBox* imprimir_ = nullptr;
    QLabel* lblMensagem_ = nullptr;
    QPlainTextEdit* mensagem_ = nullptr;
    QStatusBar* barra_ = nullptr;
    QLabel* painelMes_ = nullptr;

    QPointer<FrmProcLote> procLote_;
    QPointer<FrmElimProcLote> elimProcLote_;

    // While the run works: the cover of an individual run, the progress bar
    // of a batch.
    struct RunCover;
    RunCover* cover_ = nullptr;
    bool checking_ = false;
};

} // namespace lumiro::processing::ui
