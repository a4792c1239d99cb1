#pragma once

#include "receivables/ReceivingSelection.h"

#include "banking/Ledger.h"
#include "core/MessageKind.h"
#include "core/Money.h"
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
};

struct CreditoAUsar {
    std::int64_t codCredito = 0;
    QString condominio;
    Money valor;
};

struct PedidoRecibo {
    ModoRecebimento modo = ModoRecebimento::PorFraccao;
    // The condominium chosen: per fraction the fraction's; per payer empty
    // when the payer pays in every condominium at once.
    QString condominio;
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
};

struct ReciboGravado {
    std::int64_t codRecibo = 0;
    QString condominio;
    int nRecibo = 0;
    Money valor;
};

// Why a save did not start or was undone: a text id, or a composed message
// (a period), and its kind.
struct RecusaRecibo {
    int texto = 0;
    QString mensagem;
    MessageKind kind = MessageKind::Warning;
    bool recusado() const { return texto != 0 || !mensagem.isEmpty(); }
};

struct ResultadoRecibo {
    RecusaRecibo recusa;                       // refused: nothing written
    std::vector<ReciboGravado> recibos;        // in the order written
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
    // Saves in one transaction. A budget missing or a date outside the
    // exercise refuses with its message, nothing written. A notice or credit
    // paid, used or removed meanwhile throws the validation error (3317),
    // a counter out of step the numbering anomaly: the transaction is undone
    // whole. A movement that cannot be written leaves the receipts saved and
    // says so in `movimento`.
    static ResultadoRecibo grava(Session& session, const PedidoRecibo& pedido);

    // Whether the payer has no tax number to print on the receipt (an
    // unknown payer: false).
    static bool semContribuinte(db::Database& db, std::int64_t codPagador);

    // The movement's description: the receipt's number and payer, the form's
    // abbreviation, the document number and the description typed, in the
    // settings row's layout; at most 50 characters.
    static QString descricaoMovimento(bool contabilistico, int nRecibo, const QString& pagador, int forma,
                                      const QString& nDocumento, const QString& descricao);
};

} // namespace lumiro::receivables
