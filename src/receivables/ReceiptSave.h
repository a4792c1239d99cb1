#pragma once

#include "receivables/LitigationLift.h"
#include "receivables/ReceivingSelection.h"

#include "banking/Ledger.h"
#include "core/MessageKind.h"
#include "core/Money.h"
#include "core/Records.h"
#include "core/Session.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Saving a receipt from the receiving window: the checks before anything is
// written, then one transaction with one receipt per condominium of the
// notices marked (in the order the condominiums first occur), numbered in
// that condominium, their lines, the notices' debits and the credits'
// balances lowered from the stored values, and the bank movement of every
// receipt worth something when the payment form posts by itself. A request
// in, a result out; no widget is read.
namespace lumiro::receivables {

struct AvisoAPagar {
    std::int64_t codAviso = 0;
    QString condominio;
    Money valor; // with the notice's sign
    // The debit the window listed, when it listed one: a stored debit that
    // differs at the save was paid or changed at another workstation since.
    std::optional<Money> debitoListado{};
};

struct CreditoAUsar {
    std::int64_t codCredito = 0;
    QString condominio;
    Money valor;
};

// A cheque's bank and account kept as the payer's (the cheque reader found
// no payer with the account and the user asked to keep it).
struct ContaDoPagador {
    QString banco;
    QString nConta;
};

// The credit note of an over-payment, written with the save's one receipt.
struct NotaCredito {
    QString codFraccao; // the fraction, as stored or typed; right-justified when written
    QDate data;
    Money valor;
    int forma = -1; // FormaPagamento position
    QString banco;
    QString nConta;
    QString nDocumento;
    QString descricao;
};

struct PedidoRecibo {
    ModoRecebimento modo = ModoRecebimento::PorFraccao;
    // The condominium chosen: per fraction the fraction's; per payer empty
    // when the payer pays in every condominium at once.
    QString condominio;
    QString fraccao; // per fraction: the fraction's stored code
    std::int64_t codPagador = 0;
    QString nomePagador;
    QDate data;
    DadosPagamento pagamento;
    std::vector<AvisoAPagar> avisos; // in the grid's order
    std::vector<CreditoAUsar> creditos;
    // The bank movement, when the form posts by itself.
    std::int64_t codConta = 0;
    QDate dataMovimento;
    QString descricaoMovimento;
    // The over-payment kept as the payer's credit.
    std::optional<NotaCredito> nota;
    // The account to store on the payer with the receipts.
    std::optional<ContaDoPagador> associaConta;
};

struct ReciboGravado {
    std::int64_t codRecibo = 0;
    QString condominio;
    int nRecibo = 0;
    Money valor;
};

// Why a save did not start or was undone: a text id, with the composed
// message when it says more (a period), and its kind.
using RecusaRecibo = records::Refusal;

struct CreditoGravado {
    std::int64_t codCredito = 0;
    int nCredito = 0;
    Money valor;
};

struct ResultadoRecibo {
    RecusaRecibo recusa;                       // refused: nothing written
    std::vector<ReciboGravado> recibos;        // in the order written
    std::optional<CreditoGravado> nota;        // the credit note written with them
    std::optional<banking::Outcome> movimento; // when the form posts: how the movement went
};

class ReceiptSave {
public:
    // The condominiums that get a receipt, in the order they first occur
    // among the notices marked.
    static QStringList condominiosDosRecibos(const PedidoRecibo& pedido);
    // The checks before the transaction: the date order of each
    // condominium's receipts when the settings ask for it (10636), the total
    // (12167 negative, unless negative receipts are allowed), something
    // marked (11381), and for a form that posts the movement's date (10068)
    // and account (11745).
    static RecusaRecibo verifica(db::Database& db, const PedidoRecibo& pedido);
    // Refused first, nothing written, for a user without the insert right on
    // "Recebimentos" ("Utilizador não autorizado para fazer recibos!"), or,
    // when the cheque's account is to be kept, without the alter right on
    // "Pagador".
    // Saves in one transaction, with the credit note when one is asked for
    // (one receipt only; its number follows the credit counter). The
    // condominiums (in code order), their counters, the notices and the
    // credits, the payer and the account it posts to are held first, and
    // every check of verifica, the budget's and the credit note's date run
    // again under them: a receipt another workstation dated later meanwhile
    // refuses (10636), a notice, credit, payer or account deleted meanwhile
    // is refused as gone (10308, 10587, 11667, 10546). A budget missing
    // or a date outside the exercise refuses with its message, nothing
    // written. A notice or credit paid or used meanwhile throws the
    // validation error (3317; a notice whose listed debit changed meanwhile
    // as ChangedMeanwhile, which says so), a counter out of step the
    // numbering anomaly: the transaction is undone whole. A movement that
    // cannot be written leaves the receipts saved and says so in `movimento`.
    static ResultadoRecibo grava(Session& session, const PedidoRecibo& pedido);

    // The credit note proposed for paying `pago` against the marks: the
    // difference, dated like the receipt, with its form and bank data; none
    // when nothing is over-paid.
    static std::optional<NotaCredito> propostaCredito(const PedidoRecibo& pedido, Money pago);
    // A condominium's credit notes follow the order of creation in date when
    // the settings ask for it: a date before the last credit's refuses
    // (10632).
    // A receipt's date must lie in its condominium's budget of the current
    // exercise: the refusal when there is no such budget or the date falls
    // outside it (with the budget's dates).
    static RecusaRecibo verificaExercicio(db::Database& db, const QString& codCondominio, const QDate& data,
                                          int languageOffset);
    static RecusaRecibo verificaDataCredito(db::Database& db, const QString& codCondominio, const QDate& data);

    // Whether the payer already has bank data of his own (a bank, an
    // account number or a NIB): storing the cheque's account replaces them.
    static bool pagadorTemConta(db::Database& db, std::int64_t codPagador);
    // Storing the account writes the payer record: only a user who may
    // alter payers is asked.
    static bool podeAssociarConta(Session& session);

    // The fractions of the notices marked, each once, in their order.
    static std::vector<FraccaoPaga> fraccoesDosAvisos(db::Database& db, const PedidoRecibo& pedido);

    // Whether the payer has no tax number to print on the receipt (an
    // unknown payer: false).
    static bool semContribuinte(db::Database& db, std::int64_t codPagador);

    // The movement's description: the receipt's number and payer, the form's
    // abbreviation, the document number and the description typed, in the
    // settings row's layout; at most 50 characters.
    // A credit note written with the receipt adds " / NC " and its number.
    static QString descricaoMovimento(bool contabilistico, int nRecibo, const QString& pagador, int forma,
                                      const QString& nDocumento, const QString& descricao,
                                      std::optional<int> nCredito = std::nullopt);
};

} // namespace lumiro::receivables
