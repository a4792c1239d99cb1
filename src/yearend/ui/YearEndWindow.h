#pragma once

#include "yearend/YearEndFrame.h"

#include "listings/Listing.h"

#include "core/Session.h"
#include "core/ui/WorkWindow.h"

#include <QString>

#include <array>
#include <functional>
#include <map>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace lumiro::ui {
class MaskedBox;
}

namespace lumiro::yearend::ui {

// The year-end reports window "l_frmRelatorios": an active condominium, its
// exercise and the budget's dates (the end may be shortened), one of the
// eight reports with its criteria, and the year the titles show.
// "Imprimir" checks the choice and runs the chosen report; a report that is
// not available keeps its choice disabled. Enter moves on as Tab and never
// runs a report.
class YearEndWindow : public lumiro::ui::WorkWindow {
    Q_OBJECT
public:
    // The reports, in the order of their choices.
    enum Report {
        Justificacao = 0,
        BalancoFraccoes = 1,
        BalancoTerceiros = 2,
        AnaliseExercicio1 = 3,
        Balanco = 4,
        AnaliseExercicio2 = 5,
        Balancete = 6,
        DemonstracaoResultados = 7,
    };

    explicit YearEndWindow(Session& session, QWidget* parent = nullptr);
    ~YearEndWindow() override;

    static QString name() { return QStringLiteral("l_frmRelatorios"); }

    void imprimeListagem();
    void limparCampos();
    Report chosen() const;

private:
    void chooseReport(int index);
    void balanco();
    void justificacao();
    void analise(bool comBalanco);
    void balancoFraccoes();
    void balancoTerceiros();
    // The trial balance (with the banks) or the income statement.
    void resultados(bool bancos);
    TitleYear titleYear() const;
    // The end box's day, and the exercise box's year, when they hold one.
    std::optional<QDate> ate() const;
    std::optional<int> exercicio() const;
    // Runs a report's listing; a refusal of the condominium focuses it, one
    // of the end box empties the box and focuses it.
    void runReport(const listings::Listing& listing);
    void mostraExercicioCondominio();
    void mostraPeriodoOrcamento();
    void mostraCamposExercicio(bool visible);
    void separarFollows();
    QString codCondominio() const;


    // What "Imprimir" runs for a report; a report not here is not available.
    std::map<Report, std::function<void()>> reports_;

    QComboBox* condominio_ = nullptr;
    QLabel* lblExercicio_ = nullptr;
    lumiro::ui::MaskedBox* exercicio_ = nullptr;
    QLabel* lblDesde_ = nullptr;
    lumiro::ui::MaskedBox* dtInicial_ = nullptr;
    QLabel* lblAte_ = nullptr;
    lumiro::ui::MaskedBox* dtFinal_ = nullptr;
    std::array<QRadioButton*, 8> listagem_{};
    std::array<QRadioButton*, 3> cabecalho_{};
    std::array<QGroupBox*, 4> criterios_{};
    // Report 0.
    std::array<QRadioButton*, 3> option1_{};
    QCheckBox* chkTipo_ = nullptr;
    std::array<QCheckBox*, 3> despesasReceitas_{};
    QCheckBox* valoresZero_ = nullptr;
    // Report 1.
    QCheckBox* separarPagadores_ = nullptr;
    std::array<QRadioButton*, 2> option4_{};
    // Report 2.
    std::array<QRadioButton*, 2> agruparZonas_{};
    QCheckBox* excluirSaldosNulos_ = nullptr;
    // Report 3.
    std::array<QRadioButton*, 2> option3_{};
    QCheckBox* analiseCaixa_ = nullptr;
    QCheckBox* analiseEcon_ = nullptr;
};

} // namespace lumiro::yearend::ui
