#pragma once

#include "core/ui/ListWindow.h"
#include "core/ui/RecordFrame.h"
#include "core/ui/WindowRegistry.h"
#include "occurrences/Equipment.h"

#include <QDate>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lumiro::ui {
class MaskedBox;
class NamedCombo;
}

namespace lumiro::occurrences::ui {

// The equipment record ("frmFichaEquipamento"): one item inserted (the
// window stays open, emptied), altered, deleted (always asked, refused
// while an occurrence names the item) or consulted. "Gravar" follows the
// user's alter right on "Equipamentos" in every mode. The rules live in
// EquipmentRecord.
class EquipmentWindow : public lumiro::ui::RecordFrame<EquipmentRecord> {
    Q_OBJECT
public:
    EquipmentWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode,
                    const QStringList& keys, const QString& key, const QDate& today, QWidget* parent = nullptr);

    QLineEdit* codeBox() const { return codigo_; }
    QLineEdit* nameBox() const { return nome_; }
    lumiro::ui::NamedCombo* typeBox() const { return tipo_; }
    QPushButton* typeListButton() const { return tipos_; }
    QComboBox* condominiumBox() const { return condominio_; }
    lumiro::ui::NamedCombo* zoneBox() const { return zona_; }
    lumiro::ui::NamedCombo* supplierBox() const { return fornecedor_; }
    lumiro::ui::MaskedBox* acquisitionBox() const { return aquisicao_; }
    lumiro::ui::MaskedBox* maintenanceBox() const { return inicio_; }
    QCheckBox* monthBox(int month) const { return meses_.at(std::size_t(month)); }

    // The equipment types' list, then the type box refilled.
    void openTypes();
    // "Eliminar": always asked, "Não" the default.
    void askRemove();

protected:
    void showing(const EquipmentForm& form) override;
    void applyEnabling() override;
    void afterSave(const records::Result& result) override;

private:
    void fillZones(const QString& condominiumBox);

    lumiro::ui::WindowRegistry* registry_ = nullptr;
    bool mayWrite_ = false; // the user's alter right on "Equipamentos"
    QLineEdit* codigo_ = nullptr;
    QLineEdit* nome_ = nullptr;
    lumiro::ui::NamedCombo* tipo_ = nullptr;
    QPushButton* tipos_ = nullptr;
    QComboBox* condominio_ = nullptr;
    lumiro::ui::NamedCombo* zona_ = nullptr;
    QLineEdit* localizacao_ = nullptr;
    QPlainTextEdit* obs_ = nullptr;
    lumiro::ui::MaskedBox* aquisicao_ = nullptr;
    QLineEdit* fabricante_ = nullptr;
    QLineEdit* docCompra_ = nullptr;
    lumiro::ui::NamedCombo* fornecedor_ = nullptr;
    lumiro::ui::MaskedBox* inicio_ = nullptr;
    std::array<QCheckBox*, 12> meses_{};
};

// The equipment list ("frmListaEquipamentos"): the items by code, name,
// type and condominium, filtered by one of them and ordered by a clicked
// label; the record opened over it.
class EquipmentListWindow : public lumiro::ui::ListWindow {
    Q_OBJECT
public:
    EquipmentListWindow(Session& session, lumiro::ui::WindowRegistry* registry, const lumiro::ui::WindowRequest& request);

protected:
    lumiro::ui::RecordWindow* createRecord(records::Mode mode, const QStringList& keys, const QString& key) override;

private:
    lumiro::ui::WindowRegistry* registry_ = nullptr;
};

} // namespace lumiro::occurrences::ui
