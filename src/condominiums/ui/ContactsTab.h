#pragma once

#include "condominiums/ui/CondominiumControls.h"
#include "core/Rights.h"
#include "core/ui/RecordOpener.h"
#include "core/ui/WindowRegistry.h"

#include <QObject>

#include <optional>
#include <vector>

class QAction;

namespace lumiro::condominiums::ui {

// The contacts tab of the condominium record: the linked contacts, sorted by
// their bold title label, and the toolbar "Inserir" (the contacts list in
// link mode), "Alterar" (the contact record, browsing this condominium's
// contacts) and "Desassociar" (the contact record, whose deletion removes the
// link only). The toolbar shows while the record's fields are enabled; its
// buttons follow the user's rights on "Contacto". The contact windows are
// the entities' ("frmContactos", "frmContacto"), opened by name.
class ContactsTab : public QObject {
    Q_OBJECT
public:
    enum Command { Inserir = 0, Alterar = 1, Desassociar = 2 };

    ContactsTab(QWidget* record, Session& session, lumiro::ui::WindowRegistry* registry, CondominiumControls& c);

    // Mostrar_Contactos: refills the grid for a condominium.
    void show(const QString& code);
    void refresh();
    void setToolbar(bool shown);

    QAction* command(int index) const { return commands_.at(std::size_t(index)); }
    // "Inserir": the contacts list in link mode, then the grid again.
    void link();
    // "Alterar", "Desassociar" (delete mode) and the grid's double click.
    void open(records::Mode mode) { opener_->open(mode); }
    lumiro::ui::RecordWindow* contactWindow() const { return opener_->record(); }

private:
    QWidget* record_;
    Session& session_;
    lumiro::ui::WindowRegistry* registry_;
    CondominiumControls& c_;
    QString code_;
    std::vector<QAction*> commands_;
    std::optional<rights::RightsRow> rights_;
    lumiro::ui::RecordOpener* opener_ = nullptr;
};

} // namespace lumiro::condominiums::ui
