#pragma once

#include "condominiums/ui/CondominiumControls.h"
#include "core/MonthMask.h"
#include "core/Rights.h"
#include "core/ui/WindowRegistry.h"

#include <QObject>

#include <array>
#include <optional>
#include <vector>

class QAction;
class QToolBar;

namespace lumiro::condominiums::ui {

// The insurance tab of the condominium record: the active policy and its
// updates, sorted by the bold title label. Its toolbars open the budgets'
// policy record ("frmSeguro") and update window ("frmSegActValores") by
// name; "Lançar valores" opens the update window on the policy's active
// update. While the record is altered the updates grid's menu activates or
// deactivates an update.
class InsuranceTab : public QObject {
    Q_OBJECT
public:
    enum Command { PolicyInsert, PolicyAlter, PolicyDelete, UpdateInsert, UpdateAlter, UpdateDelete, Launch,
                   Activate, Deactivate };

    InsuranceTab(QWidget* record, Session& session, lumiro::ui::WindowRegistry* registry, CondominiumControls& c);

    // Mostrar_SeguroCond and Mostrar_Seguro for a condominium.
    void show(const QString& code);
    void refresh();
    // An empty policy frame and updates grid (no condominium shown).
    void clear();
    // The toolbars show while the record is altered; an active condominium
    // keeps its policy and hides the updates' toolbar.
    void setToolbar(bool shown, bool active);

    QAction* command(Command c) const { return commands_.at(std::size_t(c)); }
    qint64 codSeguro() const { return codSeguro_; }

signals:
    // A policy or update window opened from the tab was closed: what it
    // saved reaches the fractions too, so the record shows itself again.
    void childClosed();

private:
    void openPolicy(const QString& mode, int missingText);
    void openUpdate(const QString& mode, qint64 codActSeguro);
    void setActivity(bool on);
    void showPolicyTerms(bool equitativa, const MonthMask& meses, const QString& obs);

    QWidget* record_;
    Session& session_;
    lumiro::ui::WindowRegistry* registry_;
    CondominiumControls& c_;
    QString code_;
    qint64 codSeguro_ = 0;
    QToolBar* manutSeguro_ = nullptr;
    QToolBar* manutActSeguro_ = nullptr;
    QToolBar* lancar_ = nullptr;
    std::vector<QAction*> commands_;
    std::optional<rights::RightsRow> seguro_, actSeguro_, segFraccoes_;
};

} // namespace lumiro::condominiums::ui
