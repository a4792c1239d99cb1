#pragma once

#include "core/Money.h"
#include "core/Numbering.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace lumiro::processing {

// TipoProcessamento: the kind of a charge run (TProcessamento.TipoProc) and
// of the notices it writes (TAviso.TipoProc).
enum class TipoProcessamento : char {
    Orcamento = 'O',           // budget quota
    FundoReserva = 'F',        // reserve-fund quota
    Seguro = 'S',              // insurance quota
    Extraordinario = 'E',      // extraordinary charge
    PenaPecuniaria = 'P',      // pecuniary penalty
    JurosMora = 'J',           // default interest
    JurosCompensatorios = 'C', // compensatory interest
};

// The one-letter code stored for a kind.
QString codigo(TipoProcessamento tipo);
// The kind of a stored code; nullopt for any other text.
std::optional<TipoProcessamento> tipoProcessamento(const QString& codigo);

// A typed description as it is stored: trimmed, every apostrophe written
// as "´" (the stored descriptions never hold an apostrophe).
QString storedDescription(const QString& typed);

// One TProcessamento row: one kind of charge of one condominium for one
// month, one budget, one policy or one one-off or penalty calculation.
struct Processing {
    QString codCondominio;
    TipoProcessamento tipo = TipoProcessamento::Orcamento;
    QString descricao;
    QDate data;                      // the day the run was made
    QDate dataVenc;                  // one-off and penalty runs; empty otherwise
    std::optional<int> mes;          // periodic runs: 1..12
    std::optional<int> ano;
    QString exercicio;               // the budget period the run belongs to
    std::optional<std::int64_t> nProc; // budget ("O", "F") or policy ("S") billed
    bool pluriAnual = false;
};

// Adds the row and returns its CodProcessamento. Its Valor stays empty until
// the run sets the totals.
std::int64_t insertProcessing(db::Database& db, const Processing& processing);

// The issue date of the condominium's newest notice (the highest CodAviso);
// invalid when it has none.
QDate newestNoticeDate(db::Database& db, const QString& codCondominio);
// The condominium's newest notice is dated after `d`: with the settings'
// SeqDtAviso, no notice may be issued before it.
bool newerNoticeThan(db::Database& db, const QString& codCondominio, const QDate& d);

// The zone of a condominium's fraction (its stored code); empty when the
// fraction is no longer stored or has no zone.
std::optional<std::int64_t> fractionZone(db::Database& db, const QString& codCondominio, const QString& codFraccao);

// One payment notice (TAviso row) before it has its number.
struct Notice {
    QString codCondominio;
    QString codFraccao;
    std::optional<std::int64_t> codZona;    // empty when the fraction is no longer stored
    std::optional<std::int64_t> codPagador; // empty when the paying side has no payer
    std::int64_t codProc = 0;               // the processing that bills it
    TipoProcessamento tipo = TipoProcessamento::Orcamento;
    QDate dtEmissao;
    QDate dtVencimento;
    std::optional<int> mes;                 // periodic and insurance notices: stored as "5"
    std::optional<int> ano;                 // stored as "2025"
    Money valor;                            // rounded to cents by the caller; Debito starts equal
    QString descricao;                      // a text of its own; empty (Null) for periodic notices
    int nAviso = 0;                         // set when written
    std::int64_t codAviso = 0;              // set when written alone in its block; 0 otherwise
};

// The one writer of the notices of charge processing. The notices of a
// condominium are queued and written together, inside the caller's
// transaction: their numbers are taken in one step (DocumentNumbering::
// nextBlock: the counter must equal the highest stored number), given in the
// order the notices were queued, the rows written in as few statements as
// the engine takes, and the counter checked again against the highest stored
// number after the last one. A condominium without its counter row, or a
// counter that disagrees with the stored notices before or after, throws
// NumberingError (error 13500) and the caller's transaction rolls back whole.
class NoticeWriter {
public:
    NoticeWriter(db::Database& db, DocumentNumbering& numbering, QString userCode);

    void add(Notice notice);
    bool hasPending() const { return !pending_.empty(); }

    // Writes every queued notice, one numbered block per condominium (in the
    // order the condominiums were first queued), and returns them with their
    // numbers (and the key of a notice written alone in its block).
    std::vector<Notice> write();

private:
    db::Database& db_;
    DocumentNumbering& numbering_;
    QString userCode_;
    std::vector<Notice> pending_;
};

} // namespace lumiro::processing
