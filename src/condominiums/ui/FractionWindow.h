#pragma once

#include "condominiums/FractionRecord.h"
#include "condominiums/ui/FractionControls.h"
#include "condominiums/ui/ZoneWindow.h"
#include "core/WindowArguments.h"
#include "core/ui/RecordWindow.h"
#include "core/ui/WindowRegistry.h"

#include <QPointer>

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

    // The buttons beside the name boxes.
    void pickOwner();
    void pickTenant();
    void pickInsurer();
    void pickLitigationState();
    void openZone();
    ZoneWindow* zoneWindow() const { return zoneWindow_; }

protected:
    bool showKey(const QString& key) override;
    void clearForm() override { c_.write(FractionRecord::cleared()); }
    // ActivarCampos by editable(), then the locks of an active condominium,
    // the quotas by their update modes and the litigation state by its date.
    void applyEnabling() override;
    records::Refusal checkSave() override;
    bool asksBeforeSaving() override;
    records::Result writeRecord() override;
    records::Result removeRecord() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindFields();
    void connectHandlers();
    // The name boxes' lists, refilled when a box gets the focus.
    void fillNameBox(lumiro::ui::NamedCombo* box);
    void litigationDateLeft();
    void pick(lumiro::ui::NamedCombo* box, const QString& windowName, const lists::ChooserSource& source,
              const std::optional<windows::Picker::Fraccao>& fraccao = std::nullopt);
    // What a payer inserted from the payer picker may use: the condominium,
    // the zone and the fraction's name.
    windows::Picker::Fraccao payerPickerArguments() const;

    FractionControls c_;
    lumiro::ui::WindowRegistry* registry_;
    Opening opening_;
    FractionForm checked_;  // the form as the save's checks left it
    bool locked_ = false;   // the condominium is active
    QPointer<ZoneWindow> zoneWindow_;
};

} // namespace lumiro::condominiums::ui
