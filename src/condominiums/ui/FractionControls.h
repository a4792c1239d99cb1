#pragma once

#include "condominiums/FractionForm.h"
#include "core/Session.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/NamedCombo.h"

#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace lumiro::condominiums::ui {

// The controls of the fraction record, built once; their object names are
// the record's control names.
struct FractionControls {
    QLineEdit* codigo = nullptr;
    QLineEdit* nome = nullptr;
    lumiro::ui::NamedCombo* zona = nullptr;
    QPushButton* cmdZona = nullptr;
    lumiro::ui::NamedCombo* proprietario = nullptr;
    QPushButton* cmdProprietario = nullptr;
    lumiro::ui::NamedCombo* inquilino = nullptr;
    QPushButton* cmdInquilino = nullptr;

    QLineEdit* permilagem = nullptr;
    QLineEdit* permilagemAux1 = nullptr;
    QLineEdit* permilagemAux2 = nullptr;
    QLineEdit* area = nullptr;
    lumiro::ui::MaskedBox* nVotos = nullptr;
    lumiro::ui::MaskedBox* nActas = nullptr;

    std::array<QLineEdit*, kQuotaCount> quota{};
    std::array<QComboBox*, kQuotaCount> actualizacao{};
    std::array<lumiro::ui::MaskedBox*, kShareCount> propShare{};
    std::array<lumiro::ui::MaskedBox*, kShareCount> inqShare{};

    QComboBox* seguro = nullptr;
    QLineEdit* capObrigat = nullptr;
    QLineEdit* capPagar = nullptr;
    QLabel* capPagarLabel = nullptr;
    lumiro::ui::NamedCombo* companhia = nullptr;
    QPushButton* cmdCompanhia = nullptr;
    QLineEdit* nApolice = nullptr;
    QLineEdit* capitalIndivid = nullptr;
    QLineEdit* premio = nullptr;
    lumiro::ui::MaskedBox* dtExpiracao = nullptr;
    lumiro::ui::MaskedBox* dtApresentSeg = nullptr;
    std::vector<QWidget*> individualOnly; // shown for an individual policy (with their labels)

    lumiro::ui::MaskedBox* dtInicioContenc = nullptr;
    lumiro::ui::NamedCombo* estadoContenc = nullptr;
    QLabel* estadoLabel = nullptr;               // a click focuses the state box
    QPushButton* cmdEstadoContenc = nullptr;
    QPlainTextEdit* obs = nullptr;

    QWidget* body = nullptr;

    // Builds every control into `owner`; the form is returned in `body`.
    void build(QWidget* owner, const Session& session);
    FractionForm read() const { return boxes.read(); }
    void write(const FractionForm& form) { boxes.write(form); }
    // The individual policy's controls for an individual type, the optional
    // capital for a collective one.
    void showInsuranceType(int type);
    // The entry controls that ActivarCampos enables together.
    std::vector<QWidget*> entryControls() const;
    // Those an active condominium locks.
    std::vector<QWidget*> structureControls() const;

private:
    void bindBoxes();
    lumiro::ui::FormBoxes<FractionForm> boxes;
};

} // namespace lumiro::condominiums::ui
