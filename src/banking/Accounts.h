#pragma once

#include "core/ListColumns.h"
#include "core/Records.h"
#include "core/Session.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// Bank accounts (contas.TConta): the account list with its filter and order,
// and the account record's checks, save and deletion.
namespace lumiro::banking {

// What the account record's boxes hold.
struct AccountForm {
    QString codigo; // the key of the account shown; empty when inserting
    QString banco;
    QString conta;
    QString nib;
    QString tipoConta; // the type's name
    QString titular;
    QString dtAbertura; // the date box's text; "__-__-____" for none
    QString agencia;
    QString gestor;
    QString morada;
    QString telefones;
    QString obs;
    std::int64_t codTipoConta = 0; // written: the key the type's name has when saved
};

// The record's boxes (a refusal puts the focus on its field's box).
enum class AccountField { None, Banco, Conta, Nib, TipoConta, Titular, DtAbertura, Agencia, Gestor, Morada, Telefones, Obs };

class Accounts {
public:
    // The rights key of the account windows.
    static QString rightsKey() { return QStringLiteral("Conta"); }

    // The account list: key, bank, number, the type's name (its code when
    // the type is gone; empty for none) and NIB, by bank (then number),
    // number, type or NIB; filtered by bank or number.
    enum class Field { Banco, Conta };
    static const lists::Columns& list();
    // The accounts the filter keeps. A text filter compares as text:
    // "Conta" ">" "5" lists 60 and not 100; "Parte" with no value lists
    // every account.
    static lists::ListQuery listQuery(const lists::Filter& filter);

    // The record's boxes from a stored account; none when it is gone.
    static std::optional<AccountForm> read(db::Database& db, std::int64_t codConta);
    // Whether the account is still stored (another workstation may have
    // deleted it).
    static bool exists(db::Database& db, std::int64_t codConta);
    // The account types' names for the type combo, by name.
    static QStringList typeNames(db::Database& db);

    // The checks of a save, in order: bank, number and type given (10328,
    // information in the legacy program, a warning here); a type that exists
    // (10610; the window empties the box); an opening date that reads; no
    // other account with the same bank and number, compared without regard
    // to case, accents or blanks around (10327).
    static records::Refusal check(db::Database& db, const AccountForm& form);
    // Checks and writes the account in one transaction: a new row, or the
    // row of form.codigo (missing: 11904). Done with the account's key. The
    // checks run again under the accounts' turn, so that two workstations
    // never store one bank and number (10327); a type deleted meanwhile is
    // refused ("Tipo de conta inexistente!"). The user needs the mode's
    // right on "Conta".
    static records::Result save(Session& session, const AccountForm& form, records::Mode mode);
    // Deletes an account: refused while a condominium is linked to it
    // (10937), while it has movements, whose history would be orphaned, and
    // while an expense or revenue names it; missing (10546) when it is gone.
    // Its row is held first and the checks run under it, so that a write
    // naming the account (a link, a movement, a transfer, a document paid
    // from it), which holds it for its key, and its deletion wait for each
    // other. The user needs the delete right on "Conta", as to unlink an
    // account from a condominium.
    static records::Result remove(Session& session, std::int64_t codConta);
};

// The account record as the record frame drives it (records::Record):
// opened from the condominium record's "Bancos" tab (`condominio`), its
// deletion takes the account out of that condominium instead.
class AccountRecord {
public:
    using Form = AccountForm;
    using Field = AccountField;

    explicit AccountRecord(Session& session, QString condominio = {})
        : session_(&session)
        , condominio_(std::move(condominio))
    {
    }
    std::optional<AccountForm> read(const QString& key) const;
    // Cleared: every box empty, the date box its empty mask.
    AccountForm cleared(records::Mode mode, const AccountForm& before) const;
    // The save's checks; a type that does not exist is emptied.
    records::Refusal validate(records::Mode mode, AccountForm& form) const;
    records::Result save(records::Mode mode, const AccountForm& form) const;
    // Deletes the account, or unlinks it from the condominium.
    records::Result remove(const AccountForm& form) const;

private:
    Session* session_ = nullptr;
    QString condominio_;
};

} // namespace lumiro::banking
