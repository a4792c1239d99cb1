#pragma once

#include "core/Money.h"
#include "core/Numbering.h"
#include "core/RecordWriter.h"
#include "core/DocumentWriter.h"
#include "core/Records.h"
#include "core/Session.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The expense and revenue documents (TDespesa) and their split over the
// condominium's zones (TLinhasDespesa). One table holds both kinds: E false
// is a third party's expense document, E true an extraordinary revenue.
namespace lumiro::expenses {

// The rights key of the expense and revenue windows and writers.
inline const QString kRightsKey = QStringLiteral("Despesa");

// The split methods of a document over its zones (TDespesa.Reparticao).
namespace reparticao {
inline const QString Permilagem = QStringLiteral("P");
inline const QString Fraccoes = QStringLiteral("E");
inline const QString Manual = QStringLiteral("M");
inline const QString Orcamento = QStringLiteral("PO");
inline const QString Processamento = QStringLiteral("PA");
} // namespace reparticao

// The counter kind that numbers a document: 3 for an expense (NDespesa),
// 4 for a revenue (NReceita). The other number of a document is always 0.
TipoContador contadorDe(bool receita);
// The document's number column, "NDespesa" or "NReceita".
QString colunaNumero(bool receita);
// The kind of the document's link to its bank movement: "D" an expense
// payment (taken from the account), "RE" a revenue receipt.
QString tipoDocMovimento(bool receita);
// The split method stored; a document stored before the method was kept
// (Null) and a blank one read as per-mille.
QString reparticaoLida(const db::Value& stored);

// One zone's share of a document.
struct LinhaDespesa {
    std::int64_t codZona = 0;
    Money valor;
    bool operator==(const LinhaDespesa&) const = default;
};

// A document as stored. A date that is not valid is stored as Null: an
// open document has no DtPag.
struct Documento {
    std::int64_t codDespesa = 0;
    QString codCondominio;
    bool receita = false;        // E
    std::int64_t numero = 0;     // NDespesa of an expense, NReceita of a revenue
    QString exercicio;
    std::int64_t codRubrica = 0;
    std::int64_t codFornecedor = 0;
    std::int64_t codProc = 0;
    QString tipoProc;
    QDate dtDesp;
    QDate dtVenc;
    QDate dtPag;
    Money valor;
    QString nDocumento;
    QString formPagam;           // a payment form's letter; empty: none chosen (Null)
    std::int64_t codContaBancaria = 0; // 0: none chosen (Null)
    QString nDocPagam;
    QString descricao;
    bool irs = false;
    bool orcamentada = false;
    QString reparticao = reparticao::Permilagem;
    std::vector<LinhaDespesa> linhas; // one per zone chosen
};

// Reads a document with its lines; nullopt when it is not stored.
std::optional<Documento> leDocumento(db::Database& db, std::int64_t codDespesa);

// The states a document goes through; there is no state column: it
// follows from the payment date and the bank movement the document is
// linked to.
enum class Estado {
    Aberto,    // open: no payment (receipt) date
    Pago,      // paid or received, not linked to a movement
    Lancado,   // posted: linked to a bank movement
    Conferido, // posted, and the movement reconciled (its value date set)
};

// The document's bank link as the ledger keeps it.
struct Ligacao {
    bool movimento = false; // linked to a movement
    bool conferido = false; // that movement carries a value date
};

// The one rule of a document's state.
Estado estado(const QDate& dtPag, Ligacao ligacao);
// The state of a stored document; nullopt when it is not stored.
std::optional<Estado> estadoDocumento(db::Database& db, std::int64_t codDespesa);

// Writes a new document and one line per zone of `documento.linhas` inside
// the caller's transaction, numbered `numero` in the number column of its
// kind (the other number 0), NidMovimento Null, the creation stamped with
// `userCode`. The caller takes the number from the counter of the kind
// (contadorDe) and confirms it after the write (DocumentNumbering). Sets
// codDespesa and numero on `documento`.
void insereDocumento(db::Database& db, const QString& userCode, Documento& documento, std::int64_t numero);

// Rewrites a stored document and its zone lines inside the caller's
// transaction, its row locked first: its number (of the kind it is saved
// as), or nullopt, nothing written, when it is gone. The payment form and
// the account stay as stored when none is chosen; the alteration is
// stamped with `userCode`.
std::optional<std::int64_t> alteraDocumento(db::Database& db, const QString& userCode, const Documento& documento);

// The columns of a document that name rows outside its condominium: its
// third party, its heading and its bank account (0: none). The document
// writer holds them by the relations declared for them (core/Relations.h):
// one deleted since the window chose it answers its "does not exist" text
// ("Terceiro inexistente!", "Rubrica inexistente!", "Conta inexistente!"),
// the write ending as missing.
std::vector<records::NamingColumns> namedRows(std::int64_t codFornecedor, std::int64_t codRubrica,
                                              std::int64_t codConta);

// The same through the writer of numbered documents, with the numbering
// protocol's log banner, once the user's insert right on "Despesa" is
// checked, its condominium's row and counters row held, then the rows it
// names (namedRows). Done with the new
// document's key; refused without the right, missing when the condominium
// is gone. An engine failure or a numbering refusal is thrown, nothing
// written.
records::Result gravaNovoDocumento(Session& session, Documento& documento);

} // namespace lumiro::expenses
