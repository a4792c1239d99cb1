#pragma once

#include "OneAtATime.h"

#include "banking/PayerAuthorisations.h"
#include "core/Session.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolBar;
class QTreeWidget;

namespace lumiro::banking::ui {

// "SDD_ADCsPagador": the direct-debit authorisations of one payer, one shown
// at a time; new ones ("Novo", then "Gravar" or "Cancelar"), changes
// ("Alterar"), deletions and the check digits. A payer without any opens in
// new entry; one who can authorise no condominium is told so and the window
// does not open.
class PayerAuthorisationsWindow : public QDialog {
    Q_OBJECT
public:
    using Navigation = ui::Navigation;
    static constexpr Navigation Primeiro = ui::Primeiro, Anterior = ui::Anterior, Seguinte = ui::Seguinte,
                                Ultimo = ui::Ultimo;

    PayerAuthorisationsWindow(Session& session, std::int64_t codPagador, const QString& nomePagador,
                              QWidget* parent = nullptr);

    // The list and the condominiums; false (after the warning) when the
    // payer has no authorisation and can authorise no condominium.
    bool carrega();

    // "Novo"/"Gravar", "Alterar"/"Cancelar", "Eliminar", "Gerar dígitos de
    // controle".
    void gravar();
    void alterarCancelar();
    void eliminar();
    void geraDigitos();
    // MostraADC through IndiceLista: 1-based, clamped to the list.
    void mostra(int indice);
    void navega(int command);

    bool novaEntrada() const { return novo_; }
    int indice() const { return indice_; }
    QAction* navigation(int command) const { return navigation_[std::size_t(command)]; }

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void preencheADCs();
    void limpaADC();
    // Enters new entry; false when no condominium can be authorised (the
    // window then closes).
    bool entraNovo();
    void modoConsulta();
    AdcEntry entrada() const;
    adc::Estado estado() const;

    Session& session_;
    std::int64_t codPagador_;
    std::vector<PayerAdc> lista_;
    std::vector<AdcCondominium> condominios_;
    int indice_ = 0;
    bool novo_ = false;
    QLabel* pagador_ = nullptr;
    QTreeWidget* adcs_ = nullptr;
    QLabel* condominio_ = nullptr;
    QLineEdit* numero_ = nullptr;
    QLineEdit* digitos_ = nullptr;
    std::array<QRadioButton*, 4> estados_{};
    QListWidget* listCondominios_ = nullptr;
    QPushButton* gravar_ = nullptr;
    QPushButton* alterarCancelar_ = nullptr;
    QPushButton* eliminar_ = nullptr;
    QPushButton* checkDigits_ = nullptr;
    QToolBar* navegacao_ = nullptr;
    std::array<QAction*, 4> navigation_{};
};

} // namespace lumiro::banking::ui
