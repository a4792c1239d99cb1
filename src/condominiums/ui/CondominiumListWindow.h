#pragma once

#include "condominiums/CondominiumList.h"
#include "condominiums/ui/CondominiumWindow.h"
#include "core/Records.h"
#include "core/ui/ListWindow.h"
#include "core/ui/WindowRegistry.h"

class QCheckBox;

namespace lumiro::condominiums::ui {

// The condominium list ("frmCondominios"): filter by code, name or manager
// and by state, sort by a header label, open the record to insert, alter,
// delete or consult, print the list (report 30) and write the clients file.
// Its record toolbar follows the user's rights on "Condominio" whoever opens
// it; as a picker (mode "escolha", a windows::Picker naming a code) a double
// click chooses the condominium.
class CondominiumListWindow : public lumiro::ui::ListWindow {
    Q_OBJECT
public:
    CondominiumListWindow(Session& session, lumiro::ui::WindowRegistry* registry,
                          std::optional<rights::RightsRow> rights, QWidget* parent = nullptr);

    // The toolbar's commands.
    void print();
    // Writes the clients file; `path` empty asks for it with the file dialog.
    void exportClients(const QString& path = QString());

    CondominiumWindow* record() const { return static_cast<CondominiumWindow*>(ListWindow::record()); }
    CondominiumList::Filter filter() const;
    CondominiumList::States states() const;
    CondominiumList::Sort sort() const;

protected:
    lists::ListQuery query() const override;
    void resetOwnFilters() override;
    lumiro::ui::RecordWindow* createRecord(records::Mode mode, const QStringList& keys, const QString& key) override;

private:
    lumiro::ui::WindowRegistry* registry_;
    QCheckBox* activos_ = nullptr;
    QCheckBox* inactivos_ = nullptr;
    QCheckBox* emConstrucao_ = nullptr;
    QString lastExportPath_;
};

} // namespace lumiro::condominiums::ui
