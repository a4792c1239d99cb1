#pragma once

#include "condominiums/ui/CondominiumControls.h"
#include "condominiums/ui/FractionWindow.h"
#include "condominiums/ui/ZoneWindow.h"
#include "core/Rights.h"
#include "core/ui/RecordOpener.h"
#include "core/ui/WindowRegistry.h"

#include <QObject>

#include <optional>
#include <vector>

class QAction;

namespace lumiro::condominiums::ui {

// The zones and fractions tabs of the condominium record: the two grids
// (sorted by their bold labels, the zones with their totals, the fractions
// narrowed to one zone by the filter), their toolbars "Inserir", "Alterar",
// "Eliminar" and the zone and fraction records they open. The toolbars show
// while the record's fields are enabled; their buttons follow the user's
// rights on "Zona" and "Fraccao", and an active condominium's structure
// takes no insertion or deletion.
class StructureTabs : public QObject {
    Q_OBJECT
public:
    enum Command { Inserir = 0, Alterar = 1, Eliminar = 2 };

    // Reads the user's rights rows; a missing row is warned about (and
    // leaves that toolbar without commands).
    StructureTabs(QWidget* record, Session& session, lumiro::ui::WindowRegistry* registry, CondominiumControls& c);

    // Refills both grids, the zone totals and the filter for a condominium.
    void show(const QString& code);
    // Mostrar_Zonas, Mostrar_Fraccoes.
    void showZones();
    void showFractions();
    // Toolbars shown (the record's fields are enabled and the condominium
    // is saved) and the structure locked (the condominium is active).
    void setToolbars(bool shown, bool locked);

    // The toolbars' commands and the grids' double clicks (consult).
    void openZone(records::Mode mode) { zones_->open(mode); }
    void openFraction(records::Mode mode) { fractions_->open(mode); }
    QAction* zoneCommand(int index) const { return zoneCommands_.at(std::size_t(index)); }
    QAction* fractionCommand(int index) const { return fractionCommands_.at(std::size_t(index)); }
    ZoneWindow* zoneWindow() const { return static_cast<ZoneWindow*>(zones_->record()); }
    FractionWindow* fractionWindow() const { return static_cast<FractionWindow*>(fractions_->record()); }

private:
    void applyRights(const std::vector<QAction*>& commands, const std::optional<rights::RightsRow>& row);
    void fillFilter();
    void showFractionTotals();

    QWidget* record_;
    Session& session_;
    lumiro::ui::WindowRegistry* registry_;
    CondominiumControls& c_;
    QString code_;
    std::vector<QAction*> zoneCommands_;
    std::vector<QAction*> fractionCommands_;
    std::optional<rights::RightsRow> zoneRights_;
    std::optional<rights::RightsRow> fractionRights_;
    bool locked_ = false;
    lumiro::ui::RecordOpener* zones_ = nullptr;
    lumiro::ui::RecordOpener* fractions_ = nullptr;
};

} // namespace lumiro::condominiums::ui
