#pragma once

#include "core/ListColumns.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>

// The notices ledger (frmAvisos): the notices of one condominium, filtered
// by fraction, by a range of issue dates and by whether anything is still
// owed, read block by block in the order of the bold label, with the totals
// of their values and debits over the whole filter.
namespace lumiro::receivables {

// The grid's columns.
enum NoticeLedgerColumn {
    LedgerCodigo = 0,   // CodAviso (hidden)
    LedgerNumero,       // NAviso, newest first
    LedgerData,         // DtEmissao, newest first
    LedgerFraccao,      // CodFraccao
    LedgerProcessamento,// the processing's description
    LedgerPagador,      // the payer's name
    LedgerValor,        // Valor, totalled
    LedgerDebito,       // Debito, totalled
    LedgerMarca,        // the print mark
};

// The ledger's columns. The payer and the processing are optional joins: a
// notice whose payer or processing row is gone is still listed. Each order
// ends with the key; the label bold at opening is the number's.
const lists::Columns& noticeLedger();

// What the ledger's boxes ask for.
struct NoticeLedgerFilter {
    QString condominio;   // its code
    QString fraccao;      // the fraction's code as stored (right-justified); empty: every fraction
    QDate de;             // not valid: no lower bound
    QDate ate;            // not valid: no upper bound
    bool soDebito = true; // "só com valores em débito": Debito <> 0
};

// The ledger's query; every value bound.
lists::ListQuery noticeLedgerQuery(const NoticeLedgerFilter& filter);

// Whether the rows listed no longer match the fraction box, so that
// "Alterar" and "Eliminar" read the list again before opening a notice: the
// box names a fraction (the trimmed text before its first "-") and a listed
// row's fraction (trimmed) is another, case ignored. A blank box matches
// every row.
bool noticeLedgerStale(const QString& fractionBoxText, const QStringList& listedFractions);

} // namespace lumiro::receivables

namespace lumiro::windows {

// The notice record ("frmAviso") opened from the ledger: its condominium
// and the notice's key (0 for a new notice).
struct Aviso {
    static QString name() { return QStringLiteral("frmAviso"); }
    QString condominio{};
    std::int64_t codAviso = 0;
};

} // namespace lumiro::windows
