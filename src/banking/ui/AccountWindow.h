#pragma once

#include "banking/Accounts.h"
#include "core/ui/RecordFrame.h"

class QComboBox;

namespace lumiro::banking::ui {

// The account record ("frmConta"): inserts, alters, deletes or shows one
// bank account and browses over the accounts its opener lists. Opened by
// the account list, or by the condominium record's "Bancos" tab, which
// passes its condominium: then "Eliminar" reads "Desassociar" and takes the
// account out of that condominium instead of deleting it. The rules live in
// Accounts.
class AccountWindow : public lumiro::ui::RecordFrame<AccountRecord> {
    Q_OBJECT
public:
    struct Opening {
        QStringList browseKeys; // the accounts to browse, in order
        QString key;            // the account to show (not when inserting)
        QString condominio;     // the condominium of the "Bancos" tab that opened it; empty from the list
    };
    AccountWindow(Session& session, records::Mode mode, Opening opening, QWidget* parent = nullptr);

    // Unlinking rather than deleting.
    bool unlinks() const { return !opening_.condominio.isEmpty() && mode() != records::Mode::Insert; }

protected:
    records::Refusal checkRemove() override;

private:
    void fillTypes();

    Opening opening_;
    QComboBox* tipo_ = nullptr;
};

} // namespace lumiro::banking::ui
