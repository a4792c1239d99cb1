#pragma once

#include "budgets/PolicyUpdates.h"
#include "core/ui/DataGrid.h"
#include "core/ui/WindowRegistry.h"

#include <QWidget>

class QAction;
class QLineEdit;
class QToolBar;

namespace lumiro::ui {
class MaskedBox;
}

namespace lumiro::budgets::ui {

// How the update window was opened.
enum class UpdateMode { Insert, Alter, Delete, Launch, Consult };

// The update window ("frmSegActValores"): one yearly update of a policy.
// From the policy's updates list it edits the update only; from the
// condominium record (`context.condominiumPath`) it also shows the
// condominium's fractions with their current and new insurance values and
// saves the split with the update ("Lançar").
class UpdateWindow : public QWidget {
    Q_OBJECT
public:
    UpdateWindow(Session& session, UpdateContext context, UpdateMode mode, std::int64_t codActSeguro,
                 QWidget* parent = nullptr);

    lumiro::ui::DataGrid* grid() const { return grid_; }
    QAction* command(int index) const;
    QLineEdit* obrigatBox() const { return obrigat_; }
    QLineEdit* capitalBox() const { return capital_; }
    QLineEdit* premioBox() const { return premio_; }
    lumiro::ui::MaskedBox* inicioBox() const { return inicio_; }
    lumiro::ui::MaskedBox* fimBox() const { return fim_; }
    // False when the update to show was not found (the window closes).
    bool opened() const { return opened_; }

    void save();
    void remove();
    void clear();
    // The condominium's collective insurance (report 0) in the preview.
    void print();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter moves on from box to box; a refused box keeps the focus.
    void keyPressEvent(QKeyEvent* event) override;

private:
    UpdateForm read() const;
    void showUpdate(const UpdateForm& form);
    void fillGrid();
    void recompute();
    void amountLeft(QLineEdit* box, UpdateField field);
    void dateLeft(lumiro::ui::MaskedBox* box, UpdateField field);
    void applyMode();

    Session& session_;
    UpdateContext context_;
    UpdateMode mode_;
    std::int64_t codActSeguro_ = 0;
    bool opened_ = true;
    bool warning_ = false;
    bool refused_ = false; // a box left refused its value in the current key press
    bool mayLaunch_ = false;
    InsuranceSplit split_;
    QToolBar* toolbar_ = nullptr;
    std::vector<QAction*> commands_;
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
class UpdatesListWindow : public QWidget {
    Q_OBJECT
public:
    UpdatesListWindow(Session& session, std::int64_t codSeguro, bool altering, QWidget* parent = nullptr);

    lumiro::ui::DataGrid* grid() const { return grid_; }
    QAction* command(int index) const;
    QAction* activateCommand() const { return activar_; }
    QAction* deactivateCommand() const { return desactivar_; }
    void refill();
    // The update window over the list, while it is open (for tests).
    UpdateWindow* openUpdate(UpdateMode mode);

private:
    void setActivity(bool on);

    Session& session_;
    std::int64_t codSeguro_ = 0;
    bool altering_ = false;
    lumiro::ui::DataGrid* grid_ = nullptr;
    std::vector<QAction*> commands_;
    QAction* activar_ = nullptr;
    QAction* desactivar_ = nullptr;
};

} // namespace lumiro::budgets::ui
