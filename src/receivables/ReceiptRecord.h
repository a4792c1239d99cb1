#pragma once

#include "banking/Choices.h"
#include "core/Money.h"
#include "core/Records.h"
#include "core/Session.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// A stored receipt as its record window (FrmRecibo) shows it, and the two
// things that may be done to it there: altering its payment data, which
// moves it to another bank movement when the account, the date or the
// payment form changed; and deleting it, which undoes what its save did:
// each paid notice gets its debit back, each used credit its balance, the
// credit notes it made are deleted, its movement loses it, and the receipt
// counter goes back when it was the newest. Each of the two is one
// transaction, with the user's right on "Recibo" checked first.
namespace lumiro::receivables {

// The fields a refusal focuses.
enum class ReciboField { None, Pagador, Data, Forma, Conta };

// The receipt's boxes as the window holds them.
struct ReciboForm {
    QString codRecibo;      // the key (txtnId)
    QString condominio;     // the condominium's code
    QString condominioTexto; // code, " - ", name
    int nRecibo = 0;
    // The payer: the stored one's name; a receipt without payer (none stored,
    // or its row gone) offers the condominium's owners and tenants and keeps
    // the one chosen (0: none chosen).
    bool semPagador = false;
    std::int64_t codPagador = 0;
    QString pagador;
    QString data;           // the date box's text ("dd-mm-yyyy", or the empty mask)
    Money valor;
    int forma = -1;         // FormaPagamento position; -1 none
    QString banco;
    QString nConta;
    QString nDocumento;
    std::int64_t codConta = 0; // the account chosen for the movement; 0 none
    // As loaded: the account of the receipt's movement (0 when it has none).
    std::int64_t contaMovimento = 0;
    QString auditoria;      // the created and changed texts
};

// A notice the receipt paid ("A" line).
struct LinhaAvisoRecibo {
    std::int64_t codAviso = 0;
    QString codFraccao;
    QString nomeFraccao;
    QString nAviso;
    QString processamento;
    QDate dtEmissao;
    QDate dtVencimento;
    std::optional<Money> valor;
};

// A credit the receipt used ("C" line).
struct LinhaCreditoRecibo {
    std::int64_t codCredito = 0;
    QString nCredito;
    std::optional<Money> valor;
};

// The accounts a receipt's or credit's movement may go to: the
// condominium's (linked ones first, then the general-use ones), with the
// movement's own account added when it is another condominium's (`alheia`:
// the window warns).
struct ContasDocumento {
    std::vector<banking::KeyedChoice> contas;
    bool alheia = false;
};
ContasDocumento contasDoDocumento(db::Database& db, const QString& codCondominio, std::int64_t contaMovimento);

// The condominium's owners and tenants, each once, by name (a payer without
// a name left out).
std::vector<banking::KeyedChoice> pagadoresDoCondominio(db::Database& db, const QString& codCondominio);

// What the last deletion found after it: whether the receipt counter set
// back still agrees with the stored receipts.
struct EliminacaoRecibo {
    bool contadorConfere = true;
};

class ReceiptRecord {
public:
    using Form = ReciboForm;
    using Field = ReciboField;

    explicit ReceiptRecord(Session& session) : session_(&session) {}

    // The stored receipt; none when it is gone.
    std::optional<Form> read(const QString& key);
    Form cleared(records::Mode mode, const Form& before) const;
    // The alteration's checks in their order: the payer of a receipt without
    // one (11666), form and date (11021), a readable date (11777), the
    // account when the form posts (11745); then a changed date must lie in
    // the exercise's budget and, when the settings keep receipts in date
    // order, not before the receipt before it (10636).
    records::Refusal validate(records::Mode mode, Form& form);
    // The alteration, in one transaction with its movement: the row's
    // payment data (and the payer chosen for a receipt without one); when
    // the account, the date or the form differ from what is stored, the
    // receipt leaves its movement (refused with 11339 while that movement is
    // reconciled, unless the settings allow it) and, when the form posts,
    // gets a new one, "R <n>-<payer>". Needs the alter right on "Recibo".
    records::Result save(records::Mode mode, const Form& form);
    // Refused before anything when a credit note of the receipt is used by
    // another receipt, or its movement is reconciled and the settings keep
    // such documents (both checked again by the deletion).
    records::Refusal checkRemove(const Form& form);
    // The deletion in one transaction: the condominium, its counters, the
    // receipt and its credit notes held in that order, as a receipt's save
    // holds them, and the checks run again. Needs the delete right on
    // "Recibo".
    records::Result remove(const Form& form);
    const EliminacaoRecibo& ultimaEliminacao() const { return eliminacao_; }

    // The receipt's lines of each kind.
    std::vector<LinhaAvisoRecibo> linhasAvisos(std::int64_t codRecibo);
    std::vector<LinhaCreditoRecibo> linhasCreditos(std::int64_t codRecibo);
    // The accounts of the account box for the receipt shown.
    ContasDocumento contas(const Form& form);
    // The condominium's owners, then its tenants, each name once, for a
    // receipt without payer.
    std::vector<banking::KeyedChoice> pagadores(const QString& codCondominio);
    // Whether the form posts a movement by itself (the account box shows).
    bool formaLanca(int forma);
    Money saldo(std::int64_t codConta);

private:
    Session* session_;
    EliminacaoRecibo eliminacao_;
};

} // namespace lumiro::receivables
