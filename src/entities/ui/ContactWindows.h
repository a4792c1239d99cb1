#pragma once

#include "core/Mail.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/ListWindow.h"
#include "core/ui/RecordFrame.h"
#include "core/ui/WindowRegistry.h"
#include "entities/Contacts.h"
#include "entities/EntityPrinting.h"

#include <QStringList>

#include <array>
#include <functional>

class QComboBox;
class QPushButton;

namespace lumiro::entities::ui {

// The contact record ("frmContacto"): inserts, alters, deletes or shows a
// contact and browses over the contacts of its opener. Opened from the
// contacts list (browsing every contact by name) or from a condominium's
// contacts tab (browsing that condominium's contacts; deleting there removes
// only the link). The type is chosen in its combo or with the types list as a
// picker.
class ContactWindow : public lumiro::ui::RecordFrame<ContactRecord> {
    Q_OBJECT
public:
    struct Opening {
        QStringList browseKeys;   // the contacts to browse, in order
        QString key;              // the contact to show (not when inserting)
        QString condominium;      // opened from this condominium's contacts tab
    };
    ContactWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode, Opening opening,
                  mail::Mailer* mailer = nullptr, QWidget* parent = nullptr);

    using RecordFrame::form;
    QComboBox* typeBox() const { return tipo_; }
    // The type picker ("..."): the types list filtered to the type shown.
    void pickType();
    // The e-mail button beside address `index` (0 to 2).
    void sendMail(int index);

protected:
    void applyEnabling() override;
    QWidget* nextOnEnter(QWidget* from) const override;

private:
    void fillTypes();

    lumiro::ui::WindowRegistry* registry_;
    Opening opening_;
    QWidget* morada_ = nullptr;
    mail::Mailer* mailer_; // null: the e-mail buttons stay off
    QComboBox* tratamento_ = nullptr;
    QComboBox* tipo_ = nullptr;
    QPushButton* cmdTipo_ = nullptr;
    std::vector<QWidget*> entries_;
    std::array<QPushButton*, 3> emailButtons_{};
    std::array<QLineEdit*, 3> emails_{};
};

// The contacts list ("frmContactos"): filter by name, type, phones or notes,
// sort by a title label, the record toolbar on the key "Contacto" with
// "Ficheiro" and "Imprimir". Opened from the menu, as a picker (mode
// "escolha"), or from a condominium's contacts tab in link mode (mode
// "associar", a windows::Contactos): a double click links the row's contact
// to that condominium.
class ContactListWindow : public lumiro::ui::ListWindow {
    Q_OBJECT
public:
    ContactListWindow(Session& session, lumiro::ui::WindowRegistry* registry, const lumiro::ui::WindowRequest& request,
                      mail::Mailer* mailer = nullptr);

    ContactWindow* record() const { return static_cast<ContactWindow*>(ListWindow::record()); }

protected:
    lumiro::ui::RecordWindow* createRecord(records::Mode mode, const QStringList& keys, const QString& key) override;

private:
    void link(int row);
    void print(bool toPrinter);

    lumiro::ui::WindowRegistry* registry_;
    mail::Mailer* mailer_;
    QString condominium_; // link mode: the condominium the contacts are linked to
};

} // namespace lumiro::entities::ui
