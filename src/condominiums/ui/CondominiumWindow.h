#pragma once

#include "condominiums/CondominiumRecord.h"
#include "condominiums/ui/CondominiumControls.h"
#include "condominiums/ui/StructureTabs.h"
#include "core/ui/RecordWindow.h"
#include "core/ui/WindowRegistry.h"

namespace lumiro::condominiums::ui {

// The condominium record ("frmCondominio"): twelve tabs (two always hidden),
// opened by the condominium list to insert, alter, delete or consult, and
// browsing over the condominiums the list shows. The rules live in
// CondominiumRecord, CondominiumState and CondominiumDeletion; this window
// binds them to its controls. The zones and fractions tabs are
// StructureTabs.
class CondominiumWindow : public lumiro::ui::RecordWindow {
    Q_OBJECT
public:
    // `browseKeys`: the codes the list shows, in its order; `key`: the
    // condominium to show (empty when inserting).
    CondominiumWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode,
                      const QStringList& browseKeys, const QString& key, QWidget* parent = nullptr);

    const CondominiumControls& controls() const { return c_; }
    // The zones and fractions tabs.
    StructureTabs* structure() const { return structure_; }
    QString currentCode() const;

    // The record toolbar's commands.
    void save();
    void remove();
    void clear();
    // A state picked in the state combo.
    void changeState(int index);

signals:
    // A new condominium was saved (the list refreshes itself).
    void inserted(const QString& code);

protected:
    bool showKey(const QString& key) override;
    void clearForm() override;

private:
    void connectHandlers();
    void fillTabs(const QString& code);
    void applyMode();
    // ActivarCampos: the entry controls together, the counters while they
    // may be set, "Gravar" and "Limpar" by the mode.
    void setEntryEnabled(bool enabled);
    void applyState(int estadoIndex);
    // The zones and fractions toolbars: shown with the entry controls of a
    // saved condominium, locked while it is active.
    void updateStructureToolbars();
    bool refuse(const Refusal& refusal);
    QWidget* widgetOf(Field field) const;
    void warn(int textId);
    void openMap();
    void pickManager();
    void fillManagers();
    void openAgenda();
    void idCredorLeft();

    CondominiumControls c_;
    lumiro::ui::WindowRegistry* registry_;
    StructureTabs* structure_ = nullptr;
    bool checking_ = false; // a leaving check is showing its message
};

} // namespace lumiro::condominiums::ui
