#pragma once

#include "condominiums/ui/CondominiumControls.h"
#include "core/Records.h"
#include "core/Rights.h"
#include "core/ui/WindowRegistry.h"

#include <QObject>

#include <optional>
#include <vector>

class QAction;

namespace lumiro::condominiums::ui {

// The "Bancos" tab of the condominium record: the accounts linked to the
// condominium with their balances and the principal mark, its toolbar
// ("Associar", "Alterar", "Desassociar", "Principal"), and the direct-debit
// authorisations of its owners. The account windows belong to the banking
// subsystem and open through the window registry; the toolbar shows while
// the record's fields are enabled, its first three commands by the user's
// rights on "Conta".
class BankTab : public QObject {
    Q_OBJECT
public:
    enum Command { Associar = 0, Alterar = 1, Desassociar = 2, Principal = 3 };

    BankTab(QWidget* record, Session& session, lumiro::ui::WindowRegistry* registry, CondominiumControls& c);

    // Mostrar_Contas and the authorisations of a condominium.
    void show(const QString& code);
    void showAccounts();
    void showAuthorisations();
    void clear();
    void setToolbar(bool shown);

    void associar();
    void alterar() { openAccount(records::Mode::Alter); }
    void desassociar() { openAccount(records::Mode::Delete); }
    void principal();
    // A double click on an account: consults it.
    void consultar(int row);
    // "Gerar ADCs dos condóminos": the window "SDD_CriacaoADCs" (off until it
    // is registered) with a windows::CriacaoAdcs (the code and the creditor
    // identification as typed); the
    // authorisations are listed again when it closes.
    void gerarADCs();
    QAction* command(int index) const { return commands_.at(std::size_t(index)); }

private:
    void openAccount(records::Mode mode);
    void applyRights();

    QWidget* record_;
    Session& session_;
    lumiro::ui::WindowRegistry* registry_;
    CondominiumControls& c_;
    QString code_;
    std::vector<QAction*> commands_;
    std::optional<rights::RightsRow> rights_;
};

} // namespace lumiro::condominiums::ui
