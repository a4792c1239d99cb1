#pragma once

#include "processing/OneOffDistribution.h"

#include "core/ui/WorkWindow.h"

#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace lumiro::ui {
class DataGrid;
class MaskedBox;
} // namespace lumiro::ui

namespace lumiro::processing::ui {

class BaseOptions;
class OneOffGrid;

// frmProcAvisos, "Efectuar processamento pontual": a one-off processing of
// one active condominium, issued once ("Único", on typed dates) or spread
// over marked months of the exercise ("Repartido", as one processing or one
// per month), its total spread over the marked fractions of the grid by
// per-mille, an auxiliary key or in equal shares, amounts typed by hand
// where wanted. "Processar" checks and writes (oneoff::processar), prints the
// notices when asked and clears the window for the next processing; the
// condominium stays fixed from its acceptance until the window is cleared.
//
// In change mode the window shows a stored processing and its notices; only
// the description and the multi-year flag can be changed ("Gravar" saves
// them and closes the window). Consult mode shows it read-only.
class OneOffWindow : public lumiro::ui::WorkWindow {
    Q_OBJECT
public:
    enum class Mode { Novo, Alterar, Consultar };

    // `codProcessamento`: the processing shown in change and consult mode.
    OneOffWindow(Session& session, Mode mode, std::int64_t codProcessamento = 0, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    // The accepted condominium's code; empty when none.
    QString codCondominio() const { return codCondominio_; }

    // Toolbar button 1: checks and writes (change mode: saves and closes).
    void processar();
    // Toolbar button 2: clears the window (change mode: shows the stored
    // processing again).
    void limpar();

private:
    void limparCampos();
    void mostrarModoEmissao();
    void carregarProcessamento();
    void condominioAceite(const QString& code);
    void mostrarFraccoes();
    void repartir();
    void mostrarMeses();
    bool zonaAceite();
    void zonaApagada();
    void tipoEscolhido();
    void dataDeixada();
    bool dataEnter();
    void vencimentoDeixado();
    bool numeroDeixado(QLineEdit* box);
    bool valorDeixado();
    void imprimirProcessamento(std::int64_t codProcessamento);
    bool editable() const { return mode_ == Mode::Novo; }

    const Mode mode_;
    const std::int64_t codProcessamento_;

    QString codCondominio_;
    std::optional<int> diaVenc_;               // the accepted condominium's days to due date
    std::optional<std::int64_t> zonaMostrada_; // the zone the grid shows, none for all

    lumiro::ui::CondominiumBox* condominio_ = nullptr;
    QRadioButton* umaVez_ = nullptr;
    QRadioButton* periodico_ = nullptr;
    QWidget* unicoBox_ = nullptr;
    lumiro::ui::MaskedBox* data_ = nullptr;
    lumiro::ui::MaskedBox* dtVenc_ = nullptr;
    QWidget* repartidoBox_ = nullptr;
    QLineEdit* diaEmissao_ = nullptr;
    QLineEdit* diasVencimento_ = nullptr;
    QComboBox* tipoGeracao_ = nullptr;
    lumiro::ui::DataGrid* meses_ = nullptr;
    QComboBox* zona_ = nullptr;
    QLineEdit* valor_ = nullptr;
    QComboBox* tipo_ = nullptr;
    QCheckBox* pluriAnual_ = nullptr;
    QLineEdit* descricao_ = nullptr;
    BaseOptions* bases_ = nullptr;
    OneOffGrid* grid_ = nullptr;
    QCheckBox* imprimir_ = nullptr;
    QLabel* lblMensagem_ = nullptr;
    QPlainTextEdit* mensagem_ = nullptr;
};

} // namespace lumiro::processing::ui
