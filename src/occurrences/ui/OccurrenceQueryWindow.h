#pragma once

#include "core/Session.h"
#include "core/ui/GridCsvExport.h"
#include "core/ui/WindowRegistry.h"
#include "occurrences/OccurrenceSearch.h"

#include <QWidget>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace lumiro::ui {
class ListGrid;
class MaskedBox;
class NamedCombo;
}

namespace lumiro::occurrences::ui {

// The occurrence query ("frmGrelhaListagem"): the occurrences of a day or an
// interval of their registration or conclusion dates, filtered by the
// boxes; "Visualizar" lists them (every column a label orders), a double
// click consults one in the occurrence record, "Imprimir" previews the
// summary (79) or the sheets (78) of the same occurrences, and "Exportar"
// writes the 25 columns of every row to a file. It only reads.
class OccurrenceQueryWindow : public QWidget {
    Q_OBJECT
public:
    enum Command { Estados = 0, Visualizar = 1, Imprimir = 2, Limpar = 3, Exportar = 4 };

    OccurrenceQueryWindow(Session& session, lumiro::ui::WindowRegistry* registry, QWidget* parent = nullptr);

    QComboBox* dateModeBox() const { return modo_; }
    lumiro::ui::MaskedBox* dayBox() const { return dia_; }
    lumiro::ui::MaskedBox* firstDayBox() const { return de_; }
    lumiro::ui::MaskedBox* lastDayBox() const { return ate_; }
    QRadioButton* conclusionOption() const { return fim_; }
    QRadioButton* detailedOption() const { return detalhada_; }
    QComboBox* condominiumBox() const { return condominio_; }
    lumiro::ui::NamedCombo* supplierBox() const { return fornecedor_; }
    QComboBox* equipmentBox() const { return equipamento_; }
    QCheckBox* stateBox(OccurrenceState s) const { return estados_.at(std::size_t(s)); }
    lumiro::ui::ListGrid* grid() const { return grid_; }
    QAction* command(Command c) const { return commands_.at(std::size_t(c)); }
    // The export's file chooser (the file dialog, data or spreadsheet
    // files, unless a test gives one).
    void setChooser(lumiro::ui::CsvTargetChooser choose) { choose_ = std::move(choose); }

    // The criteria as the boxes hold them.
    OccurrenceCriteria criteria() const;
    bool visualizar();
    void imprimir();
    void exportar();
    void limpar();
    void estados();

private:
    // The date checks; false after the refusal's message.
    bool checked();
    void dateModeChosen();
    void defaultDates();
    void fillEquipment();
    void consult(int row);

    Session& session_;
    lumiro::ui::WindowRegistry* registry_ = nullptr;
    std::array<QAction*, 5> commands_{};
    QComboBox* modo_ = nullptr;
    lumiro::ui::MaskedBox* dia_ = nullptr;
    lumiro::ui::MaskedBox* de_ = nullptr;
    lumiro::ui::MaskedBox* ate_ = nullptr;
    QLabel* deLabel_ = nullptr;
    QLabel* ateLabel_ = nullptr;
    QRadioButton* inicio_ = nullptr;
    QRadioButton* fim_ = nullptr;
    QRadioButton* resumida_ = nullptr;
    QRadioButton* detalhada_ = nullptr;
    QComboBox* condominio_ = nullptr;
    lumiro::ui::NamedCombo* fornecedor_ = nullptr;
    lumiro::ui::NamedCombo* tipo_ = nullptr;
    lumiro::ui::NamedCombo* tipoIntervencao_ = nullptr;
    lumiro::ui::NamedCombo* tipoEquipamento_ = nullptr;
    QComboBox* equipamento_ = nullptr;
    QComboBox* gestor_ = nullptr;
    std::array<QCheckBox*, 5> estados_{};
    lumiro::ui::ListGrid* grid_ = nullptr;
    lumiro::ui::CsvTargetChooser choose_;
};

} // namespace lumiro::occurrences::ui
