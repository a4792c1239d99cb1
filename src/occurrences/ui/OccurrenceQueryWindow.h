#pragma once

#include "core/Session.h"
#include "core/ui/GridCsvExport.h"
#include "core/ui/RegisterFilters.h"
#include "core/ui/RegisterWindow.h"
#include "core/ui/WindowRegistry.h"
#include "occurrences/OccurrenceSearch.h"
#include "occurrences/ui/OccurrenceDateFilter.h"

#include <QWidget>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace lumiro::ui {
class MaskedBox;
}

namespace lumiro::occurrences::ui {

// The occurrence query ("frmGrelhaListagem"): the occurrences of a day or an
// interval of their registration or conclusion dates, filtered by the
// boxes; "Visualizar" lists them (every column a label orders), a double
// click consults one in the occurrence record, "Imprimir" previews the
// summary (79) or the sheets (78) of the same occurrences, and "Exportar"
// writes the 25 columns of every row to a file. It only reads.
class OccurrenceQueryWindow : public lumiro::ui::RegisterWindow {
    Q_OBJECT
public:
    enum Command { Estados = 0, Visualizar = 1, Imprimir = 2, Limpar = 3, Exportar = 4 };

    OccurrenceQueryWindow(Session& session, lumiro::ui::WindowRegistry* registry, QWidget* parent = nullptr);

    QComboBox* dateModeBox() const { return datas_->modeBox(); }
    lumiro::ui::MaskedBox* dayBox() const { return datas_->dayBox(); }
    lumiro::ui::MaskedBox* firstDayBox() const { return datas_->firstBox(); }
    lumiro::ui::MaskedBox* lastDayBox() const { return datas_->lastBox(); }
    QRadioButton* conclusionOption() const { return datas_->conclusionOption(); }
    QRadioButton* detailedOption() const { return detalhada_; }
    QComboBox* condominiumBox() const { return condominio_->box(); }
    QComboBox* supplierBox() const { return fornecedor_->box(); }
    QComboBox* equipmentBox() const { return equipamento_->box(); }
    QCheckBox* stateBox(OccurrenceState s) const { return estados_.at(std::size_t(s)); }
    QAction* command(Command c) const { return commands_.at(std::size_t(c)); }
    // The export's file chooser (the file dialog, data or spreadsheet
    // files, unless a test gives one).
    void setChooser(lumiro::ui::CsvTargetChooser choose) { choose_ = std::move(choose); }

    // The criteria as the boxes hold them.
    OccurrenceCriteria criteria() const;
    // "Visualizar": the occurrences of the criteria, the first row current;
    // none found is said.
    bool visualizar() { return readList(); }
    bool readList() override;
    void imprimir();
    void exportar();
    void limpar();
    void estados();

protected:
    lists::ListQuery query() const override;
    // A label orders the rows listed, the criteria as they were.
    void sortAsked(int column) override;

private:
    void fillEquipment();
    void consult(int row);

    std::array<QAction*, 5> commands_{};
    OccurrenceDateFilter* datas_ = nullptr;
    QRadioButton* resumida_ = nullptr;
    QRadioButton* detalhada_ = nullptr;
    lumiro::ui::PickFilter* condominio_ = nullptr;
    lumiro::ui::PickFilter* fornecedor_ = nullptr;
    lumiro::ui::PickFilter* tipo_ = nullptr;
    lumiro::ui::PickFilter* tipoIntervencao_ = nullptr;
    lumiro::ui::PickFilter* tipoEquipamento_ = nullptr;
    lumiro::ui::PickFilter* equipamento_ = nullptr;
    lumiro::ui::PickFilter* gestor_ = nullptr;
    std::array<QCheckBox*, 5> estados_{};
    lumiro::ui::CsvTargetChooser choose_;
};

} // namespace lumiro::occurrences::ui
