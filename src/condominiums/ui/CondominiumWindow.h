#pragma once

#include "condominiums/CondominiumRecord.h"
#include "condominiums/ui/AssembliesTab.h"
#include "condominiums/ui/CondominiumControls.h"
#include "condominiums/ui/BankTab.h"
#include "condominiums/ui/ContactsTab.h"
#include "condominiums/ui/InsuranceTab.h"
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
    ContactsTab* contacts() const { return contacts_; }
    BankTab* bankTab() const { return bank_; }
    InsuranceTab* insurance() const { return insurance_; }
    AssembliesTab* assemblies() const { return assemblies_; }
    QString currentCode() const;

    // A state picked in the state combo.
    void changeState(int index);

protected:
    bool showKey(const QString& key) override;
    void clearForm() override;
    void newRecord() override;
    // ActivarCampos: the entry controls together, the counters while they
    // may be set; the billing controls and the zones and fractions toolbars
    // locked while the condominium is active.
    void applyEnabling() override;
    records::Refusal checkSave() override;
    records::Result writeRecord() override;
    // A new condominium stays open, altering it.
    void afterSave(const records::Result& result) override;
    records::Result removeRecord() override;
    // Enter in the state moves to the name; from the reserve-fund
    // percentage of a new condominium, to the day of issue.
    QWidget* nextOnEnter(QWidget* from) const override;
    QWidget* nextOnTab(QWidget* from) const override;

private:
    void bindFields();
    void connectHandlers();
    void fillTabs(const QString& code);
    // Mostrar_Dados after a policy or update window: every tab again.
    void showAgain();
    void openMap();
    void pickManager();
    void fillManagers();
    void openAgenda();
    void idCredorLeft();

    CondominiumControls c_;
    lumiro::ui::WindowRegistry* registry_;
    StructureTabs* structure_ = nullptr;
    ContactsTab* contacts_ = nullptr;
    BankTab* bank_ = nullptr;
    InsuranceTab* insurance_ = nullptr;
    AssembliesTab* assemblies_ = nullptr;
    bool questioning_ = false; // a question of a box being left is open
};

} // namespace lumiro::condominiums::ui
