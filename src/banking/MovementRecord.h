#pragma once

#include "core/Records.h"
#include "core/Session.h"
#include "core/Validators.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// One movement of an account, as the movement record shows, inserts, changes
// and deletes it. A movement typed in the bank windows ("MR") changes whole;
// of one made from documents ("LM") only the description and the value date
// change, and its documents are listed.
namespace lumiro::banking {

// What the record's boxes hold.
struct MovementForm {
    QString dtMov;     // date boxes' texts, "__-__-____" when empty
    QString dtValor;
    QString valor;     // the amount without sign
    bool credito = true; // "Crédito" (money in) or "Débito"
    QString descricao;
    QString rubrica;   // a heading's name; blank or unknown for none
    std::int64_t nidRubrica = 0; // written: the key the heading's name has when saved
};

// The record's boxes (a refusal puts the focus on its field's box).
enum class MovementField { None, DtMov, DtValor, Valor, Credito, Debito, Descricao, Rubrica };

struct StoredMovement {
    std::int64_t nid = 0;
    std::int64_t conta = 0;
    QString aplicacao;
    MovementForm form;
    bool reconciled = false;
};

class MovementRecord {
public:
    // The amount box: digits and one comma, "." read as ",", no sign; the
    // value is rounded to cents.
    static const validators::AmountBox& valorBox();

    // Whether only the description and the value date of a movement of this
    // origin may change (a movement made from documents).
    static bool generated(const QString& aplicacao);

    // The movement's boxes: its dates, its amount without sign ("12,5"),
    // "Crédito" above zero, its description and heading; none when it is gone.
    static std::optional<StoredMovement> read(db::Database& db, std::int64_t nid);
    // The documents a movement settles, in link order: condominium, kind
    // ("Recibo", "Crédito", "Despesa", "Receita"), number and amount
    // ("100,00"; an expense payment negative). A document no longer stored
    // shows its kind only.
    static std::vector<QStringList> documents(db::Database& db, std::int64_t nid, int languageOffset);

    // The checks of a save, in order: a movement date and an amount given
    // (10664), dates that read (11757), an amount that reads (12175), and the
    // account of the movement (10546).
    static records::Refusal check(db::Database& db, const MovementForm& form, std::int64_t conta);
    // Inserts a manual movement ("MR") of the account, or changes movement
    // `nid`: a typed one whole, one made from documents in its description
    // and value date only. The amount is stored rounded to cents, negative
    // for a debit; a heading that names none stores 0. The heading and the
    // account are held for their key under the movement's transaction: a
    // heading deleted meanwhile names none, an account deleted meanwhile is
    // refused (10546). Done with the movement's key; missing (11904) when
    // the movement is gone. The user needs the insert or the alter right on
    // the movements' key.
    static records::Result save(Session& session, std::optional<std::int64_t> nid, std::int64_t conta,
                                const MovementForm& form);
    // Deletes the movement and its links in one transaction; the documents
    // stay as they are. Missing (11904) when it is gone. The user needs the
    // delete right on the movements' key.
    static records::Result remove(Session& session, std::int64_t nid);
};

} // namespace lumiro::banking
