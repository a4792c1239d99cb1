#pragma once

#include "budgets/PolicyUpdates.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ListWindow.h"
#include "core/ui/RecordFrame.h"
#include "core/ui/WindowRegistry.h"

#include <QWidget>

class QAction;
class QLineEdit;
class QToolBar;

namespace lumiro::ui {
class MaskedBox;
}

namespace lumiro::budgets::ui {

// How the update window was opened: a record's four modes, and the launch
// of the policy's active update over the fractions.
enum class UpdateMode { Insert, Alter, Delete, Launch, Consult };

// The update window ("frmSegActValores"): one yearly update of a policy, on
// the record frame over UpdateRecord. From the policy's updates list it
// edits the update only; from the condominium record
// (`context.condominiumPath`) its child grid also shows the condominium's
// fractions with their current and new insurance values, and "Lançar"
// saves the split with the update; the launch is its mode of its own.
class UpdateWindow : public lumiro::ui::RecordFrame<UpdateRecord> {
    Q_OBJECT
public:
    UpdateWindow(Session& session, UpdateContext context, UpdateMode mode, std::int64_t codActSeguro,
                 QWidget* parent = nullptr);

    lumiro::ui::DataGrid* grid() const { return grid_; }
    QLineEdit* obrigatBox() const { return obrigat_; }
    QLineEdit* capitalBox() const { return capital_; }
    QLineEdit* premioBox() const { return premio_; }
    lumiro::ui::MaskedBox* inicioBox() const { return inicio_; }
    lumiro::ui::MaskedBox* fimBox() const { return fim_; }
    // False when the update to show was not found (the window closes).
    bool opened() const { return opened_; }

    // The condominium's collective insurance (report 0) in the preview.
    void print();

protected:
    // The grid of the fractions, computed for the update shown.
    void showing(const UpdateForm& form) override;
    void applyEnabling() override;
    bool asksBeforeSaving() override;
    void afterSave(const records::Result& result) override;
    // Deleting the active update asks whether its fractions' values go too.
    records::Result removeRecord() override;
    // Enter: from either capital to the premium, then the three dates.
    QWidget* nextOnEnter(QWidget* from) const override;

private:
    void fillGrid();
    void recompute(const UpdateForm& form);

    bool opened_ = true;
    bool mayLaunch_ = false;
    QLineEdit* obrigat_ = nullptr;
    QLineEdit* capital_ = nullptr;
    QLineEdit* premio_ = nullptr;
    lumiro::ui::MaskedBox* inicio_ = nullptr;
    lumiro::ui::MaskedBox* fim_ = nullptr;
    lumiro::ui::MaskedBox* vencimento_ = nullptr;
    lumiro::ui::DataGrid* grid_ = nullptr;
};

// The updates of the policy the policy record shows ("FrmSegActual"):
// inserting, altering, deleting and activating them only while the policy
// is being altered; otherwise they are only consulted.
class UpdatesListWindow : public lumiro::ui::ListWindow {
    Q_OBJECT
public:
    UpdatesListWindow(Session& session, std::int64_t codSeguro, bool altering, QWidget* parent = nullptr);

    QAction* activateCommand() const { return activar_; }
    QAction* deactivateCommand() const { return desactivar_; }

protected:
    lists::ListQuery query() const override;
    lumiro::ui::RecordWindow* createRecord(records::Mode mode, const QStringList& keys, const QString& key) override;

private:
    void setActivity(bool on);

    std::int64_t codSeguro_ = 0;
    bool altering_ = false;
    QAction* activar_ = nullptr;
    QAction* desactivar_ = nullptr;
};

} // namespace lumiro::budgets::ui
