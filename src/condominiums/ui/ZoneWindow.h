#pragma once

#include "condominiums/ZoneRecord.h"
#include "core/ui/RecordFrame.h"

#include <cstdint>

namespace lumiro::condominiums::ui {

// The zone record ("frmZona"): inserts, alters, deletes or shows one zone
// of the condominium on screen in the condominium record, and browses over
// its zones. Opened from the zones tab, or from the fraction record to show
// the fraction's zone; there the zone on screen when it closes is the
// fraction record's choice (shownZone). The rules live in ZoneRecord.
class ZoneWindow : public lumiro::ui::RecordFrame<ZoneRecord> {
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
    std::int64_t shownZone() const { return shown().codZona; }
    QString shownName() const { return shown().codZona ? form().nome.trimmed() : QString(); }

protected:
    void showing(const ZoneForm& form) override;
    void applyEnabling() override;

private:
    Opening opening_;
    bool locked_ = false; // the condominium is active: balances fixed
};

} // namespace lumiro::condominiums::ui
