#pragma once

#include "condominiums/FractionRecord.h"
#include "condominiums/ui/FractionControls.h"
#include "condominiums/ui/ZoneWindow.h"
#include "core/ui/RecordWindow.h"
#include "core/ui/WindowRegistry.h"

#include <QPointer>

#include <functional>

class QLineEdit;

namespace lumiro::condominiums::ui {

// The fraction record ("frmFraccao"): inserts, alters, deletes or shows one
// fraction of the condominium on screen in the condominium record, and
// browses over the fractions its grid shows. The name boxes hold the keys
// of the rows chosen; the owner, tenant, insurer and litigation-state
// buttons pick a row by its key, the zone button shows the zone record. The
// rules live in FractionRecord and FractionDeletion.
class FractionWindow : public lumiro::ui::RecordWindow {
    Q_OBJECT
public:
    struct Opening {
        QString condominium;    // the condominium's code
        QStringList browseKeys; // the fraction codes the grid shows, in its order
        QString key;            // the fraction to show (not when inserting)
    };
    FractionWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode, Opening opening,
                   QWidget* parent = nullptr);
    ~FractionWindow() override;

    const FractionControls& controls() const { return c_; }

    // The record toolbar's commands.
    void save();
    void remove();
    void clear();
    // The buttons beside the name boxes.
    void pickOwner();
    void pickTenant();
    void pickInsurer();
    void pickLitigationState();
    void openZone();
    ZoneWindow* zoneWindow() const { return zoneWindow_; }

signals:
    // A fraction was saved (the condominium record refills its grids).
    void saved();

protected:
    bool showKey(const QString& key) override;
    void clearForm() override;
    void beforeBrowsing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectHandlers();
    // The name boxes' lists, refilled when a box gets the focus.
    void fillNameBoxes();
    void fillNameBox(lumiro::ui::NamedCombo* box);
    // ActivarCampos with the window's flag, then the locks of an active
    // condominium, the quotas by their update modes and the litigation
    // state by its date.
    void applyEnabling();
    bool refuse(const FractionRefusal& refusal);
    QWidget* widgetOf(FractionField field) const;
    void warn(int textId);
    // Runs a leaving check unless another one is showing its message.
    void onLeave(QLineEdit* box, const std::function<FractionRefusal()>& check);
    void litigationDateLeft();
    void pick(lumiro::ui::NamedCombo* box, const QString& windowName, const lists::ChooserSource& source);

    FractionControls c_;
    lumiro::ui::WindowRegistry* registry_;
    Opening opening_;
    bool editable_ = false;
    bool locked_ = false;   // the condominium is active
    bool checking_ = false; // a leaving check is showing its message
    QPointer<ZoneWindow> zoneWindow_;
};

} // namespace lumiro::condominiums::ui
