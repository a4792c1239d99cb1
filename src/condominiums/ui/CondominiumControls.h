/*
 * Holds raw pointers to every widget of the condominium record, grouped by tab, together with the
 * Tab indices the record window uses to enable whole tab ranges and to bring tabs forward. build
 * creates the controls inside an owner widget and fills these pointers and the header, so it must
 * run before read, write or any other member is used. Before build, every pointer and array slot
 * is null. read and write move a whole CondominiumForm through the private FormBoxes binding.
 * updateVisibility, entryControls and billingControls let the window switch groups of controls
 * together instead of one by one.
 */
#pragma once

#include "condominiums/CondominiumForm.h"
#include "core/Session.h"
#include "core/ui/DataGrid.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/MaskedBox.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class QWidget;

namespace lumiro::condominiums::ui {

// The tabs of the condominium record.
enum Tab {
    // The values are the tab widget's page indices. CondominiumWindow enables and disables tabs by
    // looping from TabInvisivel to TabBancos and from TabFraccoes to TabBancos, so these values
    // must stay consecutive in this order.
    TabGeral = 0, TabInvisivel = 1, TabFraccoes = 2, TabSeguro = 3, TabContactos = 4, TabAssembleias = 5,
    TabBancos = 6, TabDocumentos = 7, TabPenalizacoes = 8, TabObservacoes = 9, TabContratos = 10, TabNumeracao = 11,
};

// The controls of the condominium record, built once; their object names
// are the record's control names.
struct CondominiumControls {
    QLineEdit* codigo = nullptr;
    QLineEdit* nome = nullptr;
    lumiro::ui::MaskedBox* exercicio = nullptr;
    QComboBox* estado = nullptr;
    QTabWidget* tabs = nullptr;

    // "Geral"
    QPlainTextEdit* morada = nullptr;
    QLineEdit* latitude = nullptr;
    QLineEdit* longitude = nullptr;
    QPushButton* mapa = nullptr;
    lumiro::ui::DataGrid* zonas = nullptr;
    QToolBar* manutZonas = nullptr;
    QLineEdit* nZonas = nullptr;
    QLineEdit* nFraccoes = nullptr;
    QLineEdit* permilagem = nullptr;
    QLineEdit* area = nullptr;
    QLineEdit* permilagemAux1 = nullptr;
    QLineEdit* permilagemAux2 = nullptr;
    QLineEdit* saldoCorrente = nullptr;
    QLineEdit* saldoFR = nullptr;
    QComboBox* pagOrcamento = nullptr;
    QComboBox* pagFR = nullptr;
    QComboBox* fr = nullptr;
    // Paired with fr: choosing the first fr item with this box blank fills it from the settings
    // row, and choosing the second item empties it.
    lumiro::ui::MaskedBox* frPerc = nullptr;
    QLabel* frPercLabel = nullptr;

    // "Fracções", "Seguro", "Contactos", "Assembleias", "Bancos"
    lumiro::ui::DataGrid* fraccoes = nullptr;
    QComboBox* filtroZona = nullptr;              // "cmbCampo"
    QToolBar* manutFraccoes = nullptr;
    QLineEdit* companhia = nullptr;
    QLineEdit* nApolice = nullptr;
    QLineEdit* dtInicio = nullptr;
    QLineEdit* dtFim = nullptr;
    QRadioButton* optProp = nullptr;
    QRadioButton* optEquit = nullptr;
    std::array<QCheckBox*, 12> mesesSeguro{};    // "ChkJan" ... "ChkDez"
    QPlainTextEdit* obsSeg = nullptr;
    lumiro::ui::DataGrid* actualizacoes = nullptr;
    QComboBox* gestor = nullptr;
    QPushButton* cmdGestor = nullptr;
    lumiro::ui::DataGrid* contactos = nullptr;
    QToolBar* manutContacto = nullptr;
    lumiro::ui::DataGrid* assembleias = nullptr;  // "ListAssembleias"; a hidden last column holds the file
    QToolBar* manutAssembleia = nullptr;
    QWidget* sbPresencas = nullptr;               // its five panels are push buttons
    lumiro::ui::DataGrid* bancos = nullptr;        // "QuadroBancos"
    QToolBar* manutContas = nullptr;
    QTreeWidget* adcs = nullptr;                   // "lvADCs"
    QPushButton* gerarADCs = nullptr;
    QLineEdit* idCredor = nullptr;
    QCheckBox* ps2 = nullptr;

    // "Documentos"
    QLineEdit* contribuinte = nullptr;
    lumiro::ui::MaskedBox* emisAviso = nullptr;
    lumiro::ui::MaskedBox* diaVenc = nullptr;
    QLineEdit* edp = nullptr;
    QLineEdit* smas = nullptr;
    QLineEdit* senhaFinancas = nullptr;
    QLineEdit* conservatoria = nullptr;
    QLineEdit* freguesia = nullptr;
    QLineEdit* descPredial = nullptr;
    QLineEdit* nProcessoConstr = nullptr;
    QLineEdit* nLicencaHabitab = nullptr;
    lumiro::ui::MaskedBox* dtLicencaHabitab = nullptr;
    QLineEdit* camaraLicencaHabitab = nullptr;
    QLineEdit* artigoMatricial = nullptr;
    QLineEdit* valorMatricial = nullptr;
    QLineEdit* cartorioNotarial = nullptr;
    QLineEdit* livro = nullptr;
    QLineEdit* folhas = nullptr;
    QLineEdit* repartFinancas = nullptr;
    lumiro::ui::MaskedBox* dtPropHoriz = nullptr;
    lumiro::ui::MaskedBox* dtConstrucao = nullptr;
    lumiro::ui::MaskedBox* dtAdmissao = nullptr;
    QPushButton* agendar = nullptr;

    // "Penalizações"
    QCheckBox* optJurosMora = nullptr;
    lumiro::ui::MaskedBox* txJurosMora = nullptr;
    QCheckBox* optJurosComp = nullptr;
    lumiro::ui::MaskedBox* txJurosComp = nullptr;
    QCheckBox* optPenasPec = nullptr;
    QGroupBox* penasPecuarias = nullptr;
    // Groups the three penalty-kind radio buttons. When penalties are switched on and checkedId()
    // is below zero, meaning no kind is chosen, the window checks optValorFixo.
    QButtonGroup* penaltyKinds = nullptr;
    QRadioButton* optValorFixo = nullptr;
    QRadioButton* optTaxaAnual = nullptr;
    QRadioButton* optTaxaMensal = nullptr;
    QLineEdit* valorFixo = nullptr;
    lumiro::ui::MaskedBox* txAnual = nullptr;
    QWidget* taxaMensal = nullptr;
    // One box per month. CondominiumWindow binds slot m to field TxMes1 + m, so slot 0 is the
    // first month's rate and slot 11 the last.
    std::array<lumiro::ui::MaskedBox*, 12> txMes{};
    lumiro::ui::MaskedBox* nDiasAtraso = nullptr;
    QComboBox* diaPenalizacao = nullptr;

    // "Observações", "Numeração"
    QPlainTextEdit* obs = nullptr;
    // Each box is enabled only while the record is editable and its "counterEnabled" property is
    // true, so a counter stays locked even in an editable record when that property is not set.
    std::array<QLineEdit*, kTiposContador> counters{}; // by counter kind

    // Builds every control into `owner` (header and tab widget returned in
    // `header` / `tabs`).
    void build(QWidget* owner, const Session& session);
    // read collects the form from the current widget contents, and write pushes a form back. The
    // window reads, adjusts and writes a form to clear a record or to show a stored one.
    CondominiumForm read() const { return boxes.read(); }
    void write(const CondominiumForm& form) { boxes.write(form); }
    // Visibility of the penalty inputs and of the reserve-fund percentage.
    void updateVisibility();
    // The entry controls that ActivarCampos enables together.
    std::vector<QWidget*> entryControls() const;
    // applyEnabling enables these only while the record is editable and the Estado combo is not at
    // Activo. In an active condominium they stay locked even when everything else can be edited.
    std::vector<QWidget*> billingControls() const;
    // Filled by build. The window lays it out between its command row and the tab widget.
    QWidget* header = nullptr;

private:
    void bindBoxes();
    // The second binding, penaltyBoxes, maps a separate PenaltyForm to the penalty controls.
    lumiro::ui::FormBoxes<CondominiumForm> boxes;
    lumiro::ui::FormBoxes<PenaltyForm> penaltyBoxes;
};

} // namespace lumiro::condominiums::ui
