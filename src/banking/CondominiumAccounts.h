#pragma once

#include "core/Money.h"
#include "core/Session.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The bank accounts linked to a condominium (TContaCondom) and the
// direct-debit authorisations of its owners, as the condominium record's
// "Bancos" tab shows them. They live here so that condominiums build on the
// banking logic and not the other way round; the tab opens the account
// windows by name.
namespace lumiro::banking {

struct LinkedAccount {
    std::int64_t codConta = 0;
    std::int64_t codContaCondom = 0;
    bool found = false;          // the account still exists
    QString banco, conta, telefones, tipo;
    Money saldo;
    bool principal = false;
};

// The grid's columns, in the order shown.
enum class LinkedColumn { CodConta, Banco, Conta, Telefones, Tipo, Saldo, Principal, CodContaCondom };

struct Authorisation {
    std::int64_t codPagador = 0;
    QString nome, nib, numero;
    int estadoText = 0;          // "Activa", "Em espera", "Cancelada", "Não criada"
    int estadoTooltip = 0;
};

// How linking or unlinking ended: 0 when done, else the warning.
struct LinkOutcome {
    int refusal = 0; // the text of a refusal (also the user's right missing)
    bool done() const { return refusal == 0; }
};

class CondominiumAccounts {
public:
    // The condominium's links in link order, with each account's balance; a
    // link whose account is gone keeps only its codes.
    static std::vector<LinkedAccount> linked(db::Database& db, const QString& codCondominio);
    // Sorted ascending on a column: the balance as an amount, the other
    // columns as texts in Portuguese order; ties keep their order.
    static void sort(std::vector<LinkedAccount>& rows, LinkedColumn column);
    // The grid's row: account code, bank, number, phones, type, balance
    // ("0,50"), "X" for the principal account, link code.
    static QStringList gridRow(const LinkedAccount& row);

    // Every writer of the links holds the condominium's row first, so two
    // workstations changing one condominium's links take turns; a
    // condominium gone refuses with "Condomínio inexistente!".

    // "Principal": the chosen link becomes the condominium's one principal
    // account, the others lose the mark; "Conta inexistente!" when the link
    // is gone (nothing changed). Changing the links needs the alter right on
    // "Conta".
    static LinkOutcome marcaPrincipal(Session& session, const QString& codCondominio, std::int64_t codContaCondom);

    // Links an account to the condominium (the link picker): refused with
    // "Conta inexistente!" when the account is gone and "Conta já existente
    // no condomínio!" when it is linked already; an only link becomes the
    // principal account. The user needs the insert right on "Conta".
    static LinkOutcome liga(Session& session, const QString& codCondominio, std::int64_t codConta);
    // Unlinks an account from the condominium: "Conta inexistente!" when
    // there is no such link; a single remaining link becomes the principal
    // account. The user needs the delete right on "Conta".
    static LinkOutcome desliga(Session& session, const QString& codCondominio, std::int64_t codConta);

    // The owners of the condominium's fractions who pay by direct debit and
    // have a NIB, each once, by name, with their authorisation for this
    // condominium ("Não criada" without one).
    static std::vector<Authorisation> autorizacoes(db::Database& db, const QString& codCondominio);
    // The state text and tooltip of a stored EstadoADC.
    static std::pair<int, int> estadoADC(const QString& estado);
};

} // namespace lumiro::banking
