#pragma once

#include "processing/OneOffSimulation.h"
#include "processing/PeriodicSimulation.h"

#include "core/Session.h"

#include <QString>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace lumiro::ui {
class DataGrid;
class MaskedBox;
} // namespace lumiro::ui

namespace lumiro::processing::ui {

// frmSimulacaoProc, "Simulação de processamento periódico": a condominium,
// an exercise and three numbers of instalments; "Confirmar" shows each
// fraction's yearly budget, reserve-fund and insurance amounts and what one
// instalment of each would be (PeriodicSimulation), "Limpar" starts again,
// "Imprimir" prints report 99 through the work tables. Nothing else is
// written. The budget window opens it with the request arguments
// "condominio" (its combo's text) and "periodo" (its exercise box's text),
// which fill the two boxes as given.
class PeriodicSimulationWindow : public QWidget {
    Q_OBJECT
public:
    enum Command { Confirmar = 0, Limpar = 1, Imprimir = 2 };

    PeriodicSimulationWindow(Session& session, QWidget* parent = nullptr, const QString& condominio = QString(),
                             const QString& periodo = QString());

    void confirmar();
    void limpar();
    void imprimir();

    QAction* command(Command c) const { return commands_[c]; }
    lumiro::ui::DataGrid* grid() const { return grid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void limparSimulacao();
    void condominioEscolhido();
    void mostraTotalPrestacao();
    void setInputsEnabled(bool on);

    Session& session_;
    QAction* commands_[3] = {};
    QComboBox* condominio_ = nullptr;
    lumiro::ui::MaskedBox* periodo_ = nullptr;
    lumiro::ui::MaskedBox* prestacoes_[3] = {};
    QCheckBox* total_ = nullptr;
    lumiro::ui::DataGrid* grid_ = nullptr;
    PeriodicSimulation simulation_;
    bool checking_ = false;
};

// frmSimulacaoProcExtra, "Simulação de processamento pontual": up to three
// totals spread over the fractions of a condominium or of one of its zones
// by per-mille, equal shares or an auxiliary key (OneOffSimulation); a
// double click marks or unmarks a fraction, a share of the first total may
// be typed in the grid. "Limpar" starts again, "Imprimir" prints report 98
// through the work tables with the titles typed. Nothing else is written.
class OneOffSimulationWindow : public QWidget {
    Q_OBJECT
public:
    enum Command { Limpar = 0, Imprimir = 1 };

    explicit OneOffSimulationWindow(Session& session, QWidget* parent = nullptr);

    void limpar();
    void imprimir();

    QAction* command(Command c) const { return commands_[c]; }
    lumiro::ui::DataGrid* grid() const { return grid_; }
    const OneOffSimulation& simulation() const { return simulation_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void limparSimulacao();
    void mostraFraccoes();
    void repartir();
    void showRows();
    void condominioDeixado();
    void zonaEscolhida();
    void baseEscolhida();
    bool totalDeixado(QLineEdit* box);
    void duploClique(int row);
    QString codigoCondominio() const;
    SimulationBase base() const;
    std::array<QString, 3> totals() const;

    Session& session_;
    QAction* commands_[2] = {};
    QComboBox* condominio_ = nullptr;
    QComboBox* zona_ = nullptr;
    QRadioButton* bases_[4] = {};
    QLineEdit* totais_[3] = {};
    QLineEdit* titulos_[3] = {};
    QLineEdit* titulo_ = nullptr;
    QCheckBox* zonas_ = nullptr;
    lumiro::ui::DataGrid* grid_ = nullptr;
    OneOffSimulation simulation_;
    bool checking_ = false;
};

} // namespace lumiro::processing::ui
