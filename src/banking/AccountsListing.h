#pragma once

#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"
#include "core/db/Database.h"

#include <QString>

#include <optional>
#include <vector>

// The bank accounts listing (report 42, C_rContasBancarias): every account
// with the condominiums it serves, by bank or by condominium, filtered by
// account type, condominium manager and condominium state.
namespace lumiro::banking {

// A condominium manager of the dialog's list.
struct ManagerChoice {
    QString codigo;      // the user's code; empty for "Sem gestor"
    QString nome;        // the user's name, or "Sem gestor"
    bool semGestor() const { return codigo.isEmpty(); }
};

struct AccountsListingOptions {
    bool porBanco = true;
    // The ticked types as bits: 1 "Conta à ordem", 2 "Conta a prazo",
    // 4 "Conta poupança condomínio", 8 "Conta de uso geral".
    int tiposConta = 15;
    // The manager chosen; none for every condominium.
    std::optional<ManagerChoice> gestor;
    bool excluirInactivos = true;
};

inline constexpr report::ReportNumber<AccountsListingOptions> kAccountsListingReport{42};

class AccountsListing {
public:
    static QString rightsKey() { return QStringLiteral("Listagem Contas"); }
    // The four type boxes' bits, in order.
    static int bitDoTipo(int index) { return 1 << index; }

    // PreencheGestores: "Sem gestor" first when some condominium has no
    // manager (no code, or a code no user has), then the managers by name.
    static std::vector<ManagerChoice> gestores(db::Database& db, int languageOffset);

    // The header's filter line: "Gestor: <name>" for a chosen manager;
    // empty for none and for "Sem gestor".
    static QString filtroGestor(const std::optional<ManagerChoice>& gestor, int languageOffset);

    // The accounts whose type is ticked (an account without one of the four
    // types only when all four are), each with the condominiums linked to
    // it that pass the manager and state filters ("Excluir contas de
    // condomínios inactivos" leaves out inactive condominiums). An account
    // whose links are all left out is not listed; an account linked to none
    // is listed, without a condominium, unless a manager is chosen.
    // By bank: groups per account ordered by bank and number, a line per
    // condominium. By condominium: groups per condominium in code order
    // (accounts without one last), a line per account.
    // Values: "grupos" (each "titulo" and its "linhas": Banco, Conta, Tipo,
    // NIB, Condominio, Gestor, Estado), "filtroGestor", "ordem" and the flags
    // "porBanco" and "temLinhas".
    static report::Values values(db::Database& db, const AccountsListingOptions& options, int languageOffset);
};

// Registers report 42 for asking by number. Its command-line options:
// "porBanco" (1, the default, or 0), "tiposConta" (the type bits, 15 by
// default), "gestor" (a manager's user code, empty for "Sem gestor"; left out
// for every manager) and "excluirInactivos" (1 by default).
void registerAccountsListingReport(report::ReportRegistry& registry);

} // namespace lumiro::banking
