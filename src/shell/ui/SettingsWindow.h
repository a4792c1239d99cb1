/*
 * Lays out one settings row as five tabs of controls and ties the controls together through
 * connectReactions. showValues writes a SettingsValues into the controls and values() reads the
 * same fields back, so the two must stay field-for-field in step. showStored loads the stored row
 * into the controls. save runs a chain of checks on values() before writing. The reaction handlers
 * (agendaChosen, reserveFundChosen, penaltiesChanged) show or hide the controls that depend on a
 * choice. showValues also calls them directly, because signals fire only on real changes.
 */
#pragma once

#include "core/Rights.h"
#include "core/Session.h"
#include "shell/SettingsForm.h"

#include <QDialog>

#include <array>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace lumiro::shell::ui {

// "Parâmetros": the settings row on five tabs. It shows the stored row when
// it opens, saves the whole row and closes; "Anular" shows the stored row
// again and "Sair" closes without saving. Saving needs the alter right of
// the rights row the window was opened with.
class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    SettingsWindow(Session& session, std::optional<rights::RightsRow> rights, QWidget* parent = nullptr);

    // The values the controls hold, and showing values in them.
    SettingsValues values() const;
    // Codes in the row that match no radio button leave that button group with nothing selected. A
    // gestor name missing from the combo leaves the combo empty.
    void showValues(const SettingsValues& v);

protected:
    // Return and Enter never reach QDialog, so no default button fires. Enter moves focus to the
    // next control unless the key presses a button or enterMovesOn keeps it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildGeral();
    QWidget* buildDocumentos();
    QWidget* buildContas();
    QWidget* buildPenalizacoes();
    QWidget* buildCorrespondencia();
    void connectReactions();

    void showStored();
    void save();
    void cancel();
    void agendaChosen();
    void reserveFundChosen(int index);
    bool reserveFundLeft();
    void penaltiesChanged();
    bool fixedValueLeft();
    void warnDesignations();
    void warn(int textId);
    // False for the printer, footer, log, drawer, entity, alert, header, value-printing and bank
    // controls, so Enter leaves focus there.
    bool enterMovesOn(QWidget* focus) const;

    Session& session_;
    // save returns at once while this is false.
    bool canAlter_ = false;

    // save switches to tab index 1 to reach diaEmissao_ when the issue-day refusal comes back.
    QTabWidget* pasta_ = nullptr;
    // Geral
    QButtonGroup* agenda_ = nullptr;
    QRadioButton* naoAvisa_ = nullptr;
    QRadioButton* avisa_ = nullptr;
    QRadioButton* avisaGestor_ = nullptr;
    QComboBox* gestor_ = nullptr;
    QLabel* gestorLabel_ = nullptr;
    QCheckBox* confIns_ = nullptr;
    QCheckBox* confAlt_ = nullptr;
    QCheckBox* confElim_ = nullptr;
    QCheckBox* confImp_ = nullptr;
    QCheckBox* confCanc_ = nullptr;
    QCheckBox* confExec_ = nullptr;
    QCheckBox* seqDtAviso_ = nullptr;
    QCheckBox* seqDtRecibo_ = nullptr;
    // Index 0 is percentage, index 1 is manual and -1 is none. frPerc_ and its label are visible
    // only for the percentage entry. values() reads the choice back from the combo's text, not
    // from its index.
    QComboBox* fr_ = nullptr;
    QLineEdit* frPerc_ = nullptr;
    QLabel* frPercLabel_ = nullptr;
    QCheckBox* mudaSinal_ = nullptr;
    QButtonGroup* cabecalho_ = nullptr;
    QRadioButton* cabecalhoEsquerda_ = nullptr;
    QRadioButton* cabecalhoDireita_ = nullptr;
    QLineEdit* rodape_ = nullptr;
    QCheckBox* alertaContencioso_ = nullptr;
    QCheckBox* alertaActas_ = nullptr;
    QCheckBox* alertaSeguro_ = nullptr;
    // Documentos
    QComboBox* viasAvisos_ = nullptr;
    QComboBox* viasRecibos_ = nullptr;
    QComboBox* viasCreditos_ = nullptr;
    QLineEdit* mensOrc_ = nullptr;
    QLineEdit* mensFR_ = nullptr;
    QLineEdit* mensSeg_ = nullptr;
    QLineEdit* diaEmissao_ = nullptr;
    QLineEdit* diasVenc_ = nullptr;
    QCheckBox* agrupar_ = nullptr;
    QLineEdit* nomeDocDeb_ = nullptr;
    QLineEdit* nomeReceitas_ = nullptr;
    QCheckBox* recibosNegativos_ = nullptr;
    QLineEdit* nomeRecNeg_ = nullptr;
    QLabel* labelAviso_ = nullptr;
    QButtonGroup* valores_ = nullptr;
    QRadioButton* valoresDebito_ = nullptr;
    QRadioButton* valorTotal_ = nullptr;
    QLineEdit* impressora_ = nullptr;
    QCheckBox* gaveta_ = nullptr;
    QCheckBox* logs_ = nullptr;
    // Contas bancárias
    QButtonGroup* ordemDocumentos_ = nullptr;
    QRadioButton* docContDocBanc_ = nullptr;
    QRadioButton* docBancDocCont_ = nullptr;
    // Holds six items whose selection mirrors the six flags of lancaRecebimentos. lancaPagamentos_
    // works the same way.
    QListWidget* lancaRecebimentos_ = nullptr;
    QListWidget* lancaPagamentos_ = nullptr;
    QCheckBox* actDespMovConf_ = nullptr;
    QLineEdit* entidadeUnicre_ = nullptr;
    // Penalizações
    QCheckBox* jurosMora_ = nullptr;
    QLineEdit* txJurosMora_ = nullptr;
    QCheckBox* jurosComp_ = nullptr;
    QLineEdit* txJurosComp_ = nullptr;
    QCheckBox* penasPec_ = nullptr;
    QGroupBox* penasFrame_ = nullptr;
    // Its buttons give the codes 'F', 'A' and 'M'. Each shows only its own input: pecValorFixo_,
    // pecTaxaAnual_ or taxaMensalFrame_.
    QButtonGroup* tipoPenaliz_ = nullptr;
    QRadioButton* valorFixo_ = nullptr;
    QRadioButton* taxaAnual_ = nullptr;
    QRadioButton* taxaMensal_ = nullptr;
    QLineEdit* pecValorFixo_ = nullptr;
    QLineEdit* pecTaxaAnual_ = nullptr;
    QGroupBox* taxaMensalFrame_ = nullptr;
    // Entry m shows and reads pecTaxaMes[m], one rate per month.
    std::array<QLineEdit*, 12> pecTaxaMes_{};
    QLineEdit* nDiasAtraso_ = nullptr;
    // Index 1 stands for penalizaVencimento true and index 0 for false. penAutom_ uses the same
    // mapping.
    QComboBox* diaPenalizacao_ = nullptr;
    QComboBox* penAutom_ = nullptr;
    // Correspondência
    QButtonGroup* localData_ = nullptr;
    QRadioButton* naoImprimeLocal_ = nullptr;
    QRadioButton* imprimeLocal_ = nullptr;
    QLabel* localLabel_ = nullptr;
    QLineEdit* local_ = nullptr;
    // Its buttons map to the cabCorresp codes 'L', 'C' and 'N'.
    QButtonGroup* cabCorresp_ = nullptr;
    QRadioButton* optEmpresa_ = nullptr;
    QRadioButton* optCondominio_ = nullptr;
    QRadioButton* optNenhum_ = nullptr;

    QPushButton* gravar_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    QPushButton* sair_ = nullptr;
};

} // namespace lumiro::shell::ui
