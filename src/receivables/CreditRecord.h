#pragma once

#include "receivables/ReceiptRecord.h"

#include "banking/Choices.h"
#include "core/Money.h"
#include "core/Records.h"
#include "core/Session.h"
#include "core/SetupRow.h"
#include "core/Validators.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// A credit of a condominium as its record window (frmCredito) keeps it: a
// stand-alone credit entered with its bank movement, or any credit (credit
// notes of receipts included) altered, deleted or consulted. Inserting
// numbers the credit with the condominium's credit counter; a used credit
// (its balance apart from its value) keeps its value and balance; a credit
// that a receipt line uses is never deleted. Each write is one transaction
// with the movement, after the user's right on "Credito".
namespace lumiro::receivables {

// The fields a refusal focuses.
enum class CreditoField { None, Fraccao, Pagador, Data, Valor, Forma, Conta };

// The credit's boxes as the window holds them.
struct CreditoForm {
    QString codCredito;      // the key (txtnId); empty for a new credit
    QString condominio;      // the register's condominium
    QString condominioTexto; // code, " - ", name
    int nCredito = 0;
    QString fraccao;         // the fraction box: a code typed or "code - name"
    std::int64_t codPagador = 0; // the payer chosen (0: none)
    QString pagador;         // the payer box's text
    QString data;            // the date box ("dd-mm-yyyy", or the empty mask)
    QString valor;           // the value box as typed
    int forma = -1;          // FormaPagamento position; -1 none
    QString banco;
    QString nConta;
    QString nDocumento;
    QString descricao;
    std::int64_t codConta = 0; // the account the movement goes to; 0 none
    // As shown: the account of the credit's movement (0 none), and whether
    // the credit is used (its value box locked).
    std::int64_t contaMovimento = 0;
    bool usado = false;
    QString criado;
    QString alterado;
};

class CreditRecord {
public:
    using Form = CreditoForm;
    using Field = CreditoField;

    // The amount a value box reads.
    static const validators::AmountBox kValor;

    CreditRecord(Session& session, QString condominio);

    std::optional<Form> read(const QString& key);
    // An empty credit of the register's condominium.
    Form cleared(records::Mode mode, const Form& before) const;
    // The save's checks in their order: fraction, payer, date and value
    // (11039; a value that reads as zero too), a readable value (12175), a
    // real date (11757), the form (11749), the account when the form posts
    // (11745), the exercise's budget (11609, or 11526 with its dates), the
    // date order when the settings keep it (10632: a new credit against the
    // condominium's last one, an altered one against the one before it),
    // and on alter a reconciled movement while the settings keep such
    // documents (11339).
    records::Refusal validate(records::Mode mode, Form& form);
    // Inserts (numbered, with a movement "C <n>-<payer>" or the description
    // typed when the form posts) or alters (the movement redone only when
    // value, account, date or form changed). The condominium, its counters
    // and the fraction are held first and every check of validate runs again
    // under them: a fraction deleted meanwhile is missing (11037), nothing
    // written.
    records::Result save(records::Mode mode, const Form& form);
    // Refused before anything while a receipt uses the credit (10967), or
    // its movement is reconciled and the settings keep such documents.
    records::Refusal checkRemove(const Form& form);
    // The deletion, the receipt lines tested again under the condominium's
    // and its counters row's locks: a receipt that used the credit meanwhile
    // is seen.
    records::Result remove(const Form& form);
    // Whether the counter set back by the last deletion agrees with the
    // stored credits.
    bool ultimaEliminacaoConfere() const { return contadorConfere_; }

    // The register refuses to open a used credit with fraction and payer
    // for alteration (10588); 0 when it may open.
    static int recusaAlteracao(db::Database& db, std::int64_t codCredito);

    // The fraction a typed text names, as "code - name"; none when the
    // condominium has no such fraction.
    std::optional<QString> fraccao(const QString& texto);
    // The owner and the tenant of a fraction, by key.
    std::vector<banking::KeyedChoice> pagadoresDaFraccao(const QString& fraccao);
    ContasDocumento contas(const Form& form);
    // The condominium's principal account (0 when it has none among the
    // accounts offered): a new credit posts there unless another is chosen.
    std::int64_t contaPrincipal();
    bool formaLanca(int forma);
    Money saldo(std::int64_t codConta);

private:
    records::Refusal verificaData(records::Mode mode, const Form& form, const QDate& data, const SetupRow& setup);
    QString descricaoMovimento(const Form& form, int nCredito);

    Session* session_;
    QString condominio_;
    bool contadorConfere_ = true;
};

} // namespace lumiro::receivables
