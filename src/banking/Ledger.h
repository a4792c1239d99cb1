#pragma once

#include "core/Money.h"
#include "core/MessageKind.h"
#include "core/Session.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

namespace lumiro {
class SetupRow;
}

// The bank ledger: accounts (contas.TConta), their links to condominiums
// (TContaCondom), movements (contas.TMovimentos) and the documents a movement
// settles (contas.TMovimentosDocumentos), with the services other subsystems
// call to keep movements in step with their documents.
//
// The ledger keeps three rules: a document (code and kind) is linked to one
// movement at most; a movement made from documents keeps at least one link;
// its value is the sum of its documents, expense payments counted negative.
// A movement's value is positive for money into the account.
//
// The first rule holds also under two workstations: a unique index keeps one
// link per document, the links are written several a statement and the one
// the index refuses is left out, so a link another workstation made
// meanwhile counts as the document being posted already, on both engines.
// The receipt, credit and expense writers call the generators inside their
// own transaction, where they fail alone (a savepoint).
namespace lumiro::banking {

// The kinds of documents a movement settles (TMovimentosDocumentos.TipoDoc),
// stored in capitals and compared without regard to case.
namespace tipodoc {
inline const QString Recibo = QStringLiteral("R");
inline const QString Credito = QStringLiteral("C");
inline const QString Receita = QStringLiteral("RE");
inline const QString Despesa = QStringLiteral("D");
} // namespace tipodoc

// Where a movement comes from (TMovimentos.Aplicacao).
namespace origem {
inline const QString Documentos = QStringLiteral("LM"); // made from documents
inline const QString Manual = QStringLiteral("MR");     // typed in the bank windows, transfers
} // namespace origem

// The longest description a movement holds.
constexpr int kDescricaoMax = 50;

// One document a movement is to settle: its kind, its amount (positive) and
// its code in its own table (CodRecibo, CodCredito, CodDespesa).
struct DocumentoMovimento {
    QString tipo;
    Money valor;
    std::int64_t codigo = 0;
};

// A document's share of a movement: negative for an expense payment ("D"),
// positive for the other kinds.
Money valorComSinal(const QString& tipo, Money valor);

// The message of a failed service: text `textId`, " - ", the error's number,
// " - " and its description.
QString mensagemDeErro(int textId, int languageOffset, const std::exception& e);

// How a service that reports by itself ended: the message to show, of its
// kind, and whether the work was done.
struct Outcome {
    bool ok = true;
    QString message;
    MessageKind kind = MessageKind::Information;
};

class Ledger {
public:
    // SaldoConta: the sum of every movement of the account; 0 without any.
    static Money saldoConta(db::Database& db, std::int64_t codConta);
    // SaldoContaData: the sum of the account's movements dated on or before
    // the day, reconciled or not.
    static Money saldoContaData(db::Database& db, std::int64_t codConta, const QDate& dia);
    // The movements SaldoContaData counts, as a condition on
    // contas.TMovimentos that takes the day, for a query that sums them
    // beside other figures.
    static QString saldoContaDataCondition();

    // GeraMovimentoDocumentos (GeraMovimentoDocumentosRubrica with a
    // heading): one "LM" movement of the account that settles the listed
    // documents, its value their signed sum, its description cut to 50.
    // A document already linked to a movement is skipped; when none could be
    // linked no movement is left, and that is no failure. The heading and the
    // account are held for their key first (core/HeldRows.h: the caller's
    // own holds come before): one deleted since it was chosen is a failure
    // with its "does not exist" warning. Runs in a savepoint of the caller's
    // transaction (or a transaction of its own): a failure, an empty list
    // among them, undoes only this work and gives ok false with the error
    // message, the caller's transaction alive.
    static Outcome geraMovimentoDocumentos(db::Database& db, int languageOffset, std::int64_t codConta,
                                           const QString& descricao, const QDate& data,
                                           const std::vector<DocumentoMovimento>& documentos,
                                           std::int64_t codRubrica = 0);

    // The listed documents still stored, held whole as their own rows
    // (core/HeldRows.h, step 4) until the transaction ends: receipts, then
    // credit notes, then expenses and revenues, each table in code order;
    // handed back in the order listed. A document deleted since it was listed is not
    // among them; its deletion, which holds the document as its own row
    // first, waits for the caller's transaction and then takes away the link
    // written meanwhile with the document. For a caller that links documents
    // it did not write (the posting window's generation): the documents'
    // own writers hold them already when they call the generators.
    static std::vector<DocumentoMovimento> seguraDocumentos(db::Database& db,
                                                            const std::vector<DocumentoMovimento>& documentos);

    // GravaMovimentoDocumento: an "LM" movement for one document with its
    // signed amount, unless the document is already linked. Runs in the
    // caller's transaction and throws on failure: its account, held for its
    // key, gone is records::DocumentRefused with "Conta inexistente!" (a
    // document writer's refusal). The new movement's code, 0 when the
    // document kept its movement.
    static std::int64_t gravaMovimentoDocumento(db::Database& db, const QString& descricao, const QString& tipo,
                                                Money valor, const QDate& data, std::int64_t codConta,
                                                std::int64_t codDocumento);

    // RetiraDocumentoMovimento: unlinks the document and takes its share
    // (the amount rounded to cents) off its movement; a movement left
    // without documents is deleted. A movement whose value changes is no
    // longer reconciled: its DataValor is cleared. Nothing when the document
    // is not linked. Runs in the caller's transaction.
    static void retiraDocumentoMovimento(db::Database& db, Money valor, std::int64_t codDocumento,
                                         const QString& tipo);

    // EliminarMovimentosDespesa: takes an expense or revenue document
    // (TDespesa) out of its movement, whichever of the two kinds its link
    // carries: the link goes, the document's share comes off the movement
    // (an expense's amount given back, a revenue's taken away), and a
    // movement left without documents is deleted. Runs in the caller's
    // transaction.
    static void eliminarMovimentosDespesa(db::Database& db, Money valor, std::int64_t codDespesa);
    // Whether the movement of an expense or revenue document is reconciled
    // (its DataValor holds a date): such a document may be deleted only where
    // the settings row's ActDespMovConf allows it.
    static bool movimentoDespesaConferido(db::Database& db, std::int64_t codDespesa);
    // The same for a document of one kind (a receipt "R", a credit "C"):
    // whether the movement of its first link carries a value date.
    static bool movimentoDocumentoConferido(db::Database& db, const QString& tipo, std::int64_t codDocumento);
    // EstadoMovimentoDespesa: the movement of the document's last link, as a
    // save or deletion of the document must weigh it: 0 when there is none,
    // it is missing or it is not reconciled; 1 when it is reconciled and
    // carries this document alone; 2 when it carries other documents too.
    static int estadoMovimentoDespesa(db::Database& db, std::int64_t codDespesa);

    // ContaMovimentoDocumento: the account of the document's movement; 0
    // when the document has none.
    static std::int64_t contaMovimentoDocumento(db::Database& db, const QString& tipo, std::int64_t codDocumento);

    // ActualizaMovimentoDocumento: a document whose amount, account, date or
    // description changed. A linked document's movement moves to the account
    // and date, takes the description, and its value changes by the
    // document's new share less its previous one (both signed, so an expense
    // payment stays negative); an unlinked document gets a movement of its
    // own. The code of the movement written, 0 when the link names a movement
    // that no longer exists. Runs in the caller's transaction; its account
    // is held as gravaMovimentoDocumento holds it.
    static std::int64_t actualizaMovimentoDocumento(db::Database& db, const QString& descricao, const QString& tipo,
                                                    Money valor, const QDate& data, std::int64_t codConta,
                                                    std::int64_t codDocumento, Money valorAnterior);

    // LancamentoAutomatico: whether a document paid by the payment form
    // `formaPagamento` (its stored code: "D" Numerário, "C" Cheque,
    // "T" Transferência, "L" Multibanco, "S" Débito directo, "O" Outra, also
    // blank, "B" CTT) posts a movement by itself on the side ("D" payments,
    // any other the receipts side), as the settings row says.
    static bool lancamentoAutomatico(const SetupRow& setup, const QString& lado, const QString& formaPagamento);

    // DefineContaPrincipal: the only link of a condominium becomes its
    // principal account; with none or several links nothing changes.
    static void defineContaPrincipal(db::Database& db, const QString& codCondominio);

    // EliminaMovimentosConta: every movement of the account and its document
    // links, in one transaction. The outcome says so, or names the failure.
    // Refused first, nothing written, without the delete right on the
    // movements.
    static Outcome eliminaMovimentosConta(Session& session, std::int64_t codConta);

    // Whether the account has any movement.
    static bool temMovimentos(db::Database& db, std::int64_t codConta);
};

} // namespace lumiro::banking
