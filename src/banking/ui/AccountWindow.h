#pragma once

#include "banking/Accounts.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/RecordWindow.h"

class QComboBox;

namespace lumiro::banking::ui {

// The account record ("frmConta"): inserts, alters, deletes or shows one
// bank account and browses over the accounts its opener lists. Opened by
// the account list, or by the condominium record's "Bancos" tab, which
// passes its condominium: then "Eliminar" reads "Desassociar" and takes the
// account out of that condominium instead of deleting it. The rules live in
// Accounts.
class AccountWindow : public lumiro::ui::RecordWindow {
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
    bool showKey(const QString& key) override;
    void clearForm() override;
    records::Refusal checkSave() override;
    records::Result writeRecord() override;
    records::Refusal checkRemove() override;
    records::Result removeRecord() override;

private:
    void fillTypes();

    Opening opening_;
    lumiro::ui::FormBoxes<AccountForm> boxes_;
    AccountForm shown_;
    QComboBox* tipo_ = nullptr;
};

} // namespace lumiro::banking::ui
