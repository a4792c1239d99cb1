#pragma once

#include "condominiums/ZoneRecord.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/RecordWindow.h"

#include <cstdint>

namespace lumiro::condominiums::ui {

// The zone record ("frmZona"): inserts, alters, deletes or shows one zone
// of the condominium on screen in the condominium record, and browses over
// its zones. Opened from the zones tab, or from the fraction record to show
// the fraction's zone; there the zone on screen when it closes is the
// fraction record's choice (shownZone). The rules live in ZoneRecord.
class ZoneWindow : public lumiro::ui::RecordWindow {
    Q_OBJECT
public:
    struct Opening {
        QString condominium;        // the condominium's code
        QString condominiumAddress; // proposed for a new zone
        QStringList browseKeys;     // the zones to browse, in order
        std::int64_t key = 0;       // the zone to show (not when inserting)
    };
    ZoneWindow(Session& session, records::Mode mode, Opening opening, QWidget* parent = nullptr);

    // The zone on screen: its key (0 for none) and name.
    std::int64_t shownZone() const { return shown_.codZona; }
    QString shownName() const { return shown_.codZona ? boxes_.read().nome.trimmed() : QString(); }

protected:
    bool showKey(const QString& key) override;
    void clearForm() override { display({}); }
    void newRecord() override { display(ZoneRecord::cleared(opening_.condominiumAddress)); }
    void applyEnabling() override;
    records::Refusal checkSave() override;
    records::Result writeRecord() override;
    records::Result removeRecord() override;

private:
    void display(const ZoneForm& form);

    Opening opening_;
    lumiro::ui::FormBoxes<ZoneForm> boxes_;
    ZoneForm shown_;      // the zone on screen as shown (its key)
    bool locked_ = false; // the condominium is active: balances fixed
};

} // namespace lumiro::condominiums::ui
