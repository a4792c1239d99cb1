#pragma once

#include "processing/OneOffSimulation.h"
#include "processing/PeriodicSimulation.h"
#include "processing/SimulationReports.h"

#include "core/ui/WorkWindow.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace lumiro::ui {
class DataGrid;
class MaskedBox;
} // namespace lumiro::ui

namespace lumiro::processing::ui {

class BaseOptions;

// A simulation's work-table rows written (the work-table protocol, the
// window covered meanwhile) and read back, for its report; nullopt when the
// work tables could not be had (the reason was shown).
std::optional<SimulationRows> writeSimulationWork(lumiro::ui::WorkWindow* window, Session& session,
                                                  const SimulationWork& work);

// frmSimulacaoProc, "Simulação de processamento periódico": a condominium,
// an exercise and three numbers of instalments; "Confirmar" shows each
// fraction's yearly budget, reserve-fund and insurance amounts and what one
// instalment of each would be (PeriodicSimulation), "Limpar" starts again,
// "Imprimir" prints report 99 through the work tables. Nothing else is
// written. The budget window opens it with its condominium and exercise,
// which fill the two boxes as given.
class PeriodicSimulationWindow : public lumiro::ui::WorkWindow {
    Q_OBJECT
public:
    enum Command { Confirmar = 0, Limpar = 1, Imprimir = 2 };

    PeriodicSimulationWindow(Session& session, QWidget* parent = nullptr, const QString& condominio = QString(),
                             const QString& periodo = QString());

    void confirmar();
    void limpar();
    void imprimir();

    using WorkWindow::command;
    lumiro::ui::DataGrid* grid() const { return grid_; }

private:
    void limparSimulacao();
    void setInputsEnabled(bool on);

    lumiro::ui::CondominiumBox* condominio_ = nullptr;
    lumiro::ui::MaskedBox* periodo_ = nullptr;
    lumiro::ui::MaskedBox* prestacoes_[3] = {};
    QCheckBox* total_ = nullptr;
    lumiro::ui::DataGrid* grid_ = nullptr;
    PeriodicSimulation simulation_;
};

// frmSimulacaoProcExtra, "Simulação de processamento pontual": up to three
// totals spread over the fractions of a condominium or of one of its zones
// by per-mille, equal shares or an auxiliary key (OneOffSimulation); a
// double click marks or unmarks a fraction, a share of the first total may
// be typed in the grid. "Limpar" starts again, "Imprimir" prints report 98
// through the work tables with the titles typed. Nothing else is written.
class OneOffSimulationWindow : public lumiro::ui::WorkWindow {
    Q_OBJECT
public:
    enum Command { Limpar = 0, Imprimir = 1 };

    explicit OneOffSimulationWindow(Session& session, QWidget* parent = nullptr);

    void limpar();
    void imprimir();

    using WorkWindow::command;
    lumiro::ui::DataGrid* grid() const { return grid_; }
    const OneOffSimulation& simulation() const { return simulation_; }

private:
    void limparSimulacao();
    void mostraFraccoes();
    void repartir();
    void showRows();
    void zonaEscolhida();
    bool totalDeixado(QLineEdit* box);
    QString codigoCondominio() const;
    std::array<QString, 3> totals() const;

    lumiro::ui::CondominiumBox* condominio_ = nullptr;
    QComboBox* zona_ = nullptr;
    BaseOptions* bases_ = nullptr;
    QLineEdit* totais_[3] = {};
    QLineEdit* titulos_[3] = {};
    QLineEdit* titulo_ = nullptr;
    QCheckBox* zonas_ = nullptr;
    lumiro::ui::DataGrid* grid_ = nullptr;
    OneOffSimulation simulation_;
};

} // namespace lumiro::processing::ui
