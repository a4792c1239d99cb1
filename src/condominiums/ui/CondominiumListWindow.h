#pragma once

#include "condominiums/CondominiumList.h"
#include "condominiums/ui/CondominiumWindow.h"
#include "core/Records.h"
#include "core/ui/ListWindow.h"
#include "core/ui/WindowRegistry.h"

#include <QPointer>

class QCheckBox;

namespace lumiro::condominiums::ui {



// The condominium list ("frmCondominios"): filter by code, name or manager
// and by state, sort by a header label, open the record to insert, alter,
// delete or consult, print the list (report 30) and write the clients file.
class CondominiumListWindow : public lumiro::ui::ListWindow {
    Q_OBJECT
public:
    CondominiumListWindow(Session& session, lumiro::ui::WindowRegistry* registry,
                          std::optional<rights::RightsRow> rights, QWidget* parent = nullptr);
    ~CondominiumListWindow() override;

    void search() override;
    // The toolbar's commands.
    void openRecord(records::Mode mode);
    void print();
    // Writes the clients file; `path` empty asks for it with the file dialog.
    void exportClients(const QString& path = QString());

    CondominiumWindow* record() const { return record_; }
    CondominiumList::Filter filter() const;
    CondominiumList::States states() const;
    CondominiumList::Sort sort() const;

protected:
    void resetOwnFilters() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Back from the record: enabled, searched again and the row reselected
    // (the new condominium after an insertion).
    void recordClosed(bool inserted, const QString& code);

    lumiro::ui::WindowRegistry* registry_;
    QCheckBox* activos_ = nullptr;
    QCheckBox* inactivos_ = nullptr;
    QCheckBox* emConstrucao_ = nullptr;
    QPointer<CondominiumWindow> record_;
    int recordRow_ = 0;
    QString lastExportPath_;
};

} // namespace lumiro::condominiums::ui
