#pragma once

#include "banking/Accounts.h"
#include "core/ui/ListWindow.h"

namespace lumiro::banking::ui {

// The account list ("frmContas"): every bank account with a filter on the
// bank or the number, ordered by its bold heading; it opens the account
// record. Opened for a condominium (mode "associar", a windows::Contas)
// it is that condominium's link picker (the list's link mode): a double
// click links the account, and "Alterar" and "Eliminar" stay off.
class AccountListWindow : public lumiro::ui::ListWindow {
    Q_OBJECT
public:
    AccountListWindow(Session& session, std::optional<rights::RightsRow> rights, QString condominio = {},
                      QWidget* parent = nullptr);

    bool linkPicker() const { return linking(); }

protected:
    lists::ListQuery query() const override;
    lumiro::ui::RecordWindow* createRecord(records::Mode mode, const QStringList& keys, const QString& key) override;

private:
    // Links the account of a row to the condominium and says how it went.
    void link(int row);

    QString condominio_;
};

} // namespace lumiro::banking::ui
