#pragma once

#include "budgets/Policies.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/ListWindow.h"
#include "core/ui/RecordFrame.h"
#include "core/ui/WindowRegistry.h"

class QAction;
class QComboBox;

namespace lumiro::budgets::ui {

// The policy list ("frmSeguros"): every condominium's policies filtered by
// insurer, number or condominium; opens the policy record, and activates or
// deactivates the chosen policy from the grid's menu.
class PolicyListWindow : public lumiro::ui::ListWindow {
    Q_OBJECT
public:
    PolicyListWindow(Session& session, lumiro::ui::WindowRegistry* registry, std::optional<rights::RightsRow> rights,
                     QWidget* parent = nullptr);
    QAction* activateCommand() const { return activar_; }
    QAction* deactivateCommand() const { return desactivar_; }

protected:
    lumiro::ui::RecordWindow* createRecord(records::Mode mode, const QStringList& keys, const QString& key) override;
    lists::ListQuery query() const override;

private:
    void setActivity(bool on);

    lumiro::ui::WindowRegistry* registry_ = nullptr;
    QAction* activar_ = nullptr;
    QAction* desactivar_ = nullptr;
};

// The policy record ("frmSeguro"), from the list or from the condominium
// record's insurance tab (`condominio` set: the policy is that
// condominium's, its name fixed). Its "Actualizações" button opens the
// policy's updates ("FrmSegActual") when the list opened it to alter or
// consult.
class PolicyWindow : public lumiro::ui::RecordFrame<PolicyRecord> {
    Q_OBJECT
public:
    struct Opening {
        QStringList browseKeys;
        QString key;
        QString condominio;     // code of the condominium record that opened it; empty from the list
        QString nomeCondominio; // its name
    };
    PolicyWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode, Opening opening,
                 QWidget* parent = nullptr);

    QComboBox* insurerBox() const { return companhia_; }
    QAction* updatesCommand() const { return actualizacoes_; }

protected:
    void applyEnabling() override;
    // An active policy's deletion asks whether its fractions' values go too.
    records::Result removeRecord() override;
    void afterSave(const records::Result& result) override;
    // Enter from the insurer goes to the condominium, or to the policy
    // number when the condominium is the record's own (its box locked).
    QWidget* nextOnEnter(QWidget* from) const override;

private:
    void fillNames(QComboBox* box, const QString& table);
    void pickInsurer();
    void openUpdates();

    lumiro::ui::WindowRegistry* registry_ = nullptr;
    Opening opening_;
    QComboBox* companhia_ = nullptr;
    QComboBox* condominio_ = nullptr;
    QLineEdit* nApolice_ = nullptr;
    QAction* actualizacoes_ = nullptr;
    std::vector<QWidget*> others_; // the boxes no refusal focuses
};

} // namespace lumiro::budgets::ui
