#pragma once

#include "banking/Choices.h"
#include "core/ListColumns.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The receipts register (frmRecibos): the receipts of one condominium,
// filtered by payer and by a range of dates, read block by block in the
// order of the bold label, with the total of their values over the whole
// filter.
namespace lumiro::receivables {

// The grid's columns.
enum ReceiptRegisterColumn {
    RegistoCodigo = 0, // CodRecibo (hidden)
    RegistoNumero,     // NRecibo, newest first
    RegistoData,       // Data, newest first
    RegistoPagador,    // the payer's name
    RegistoValor,      // Valor, totalled
    RegistoMarca,      // the print mark
};

// The register's columns. The payer is an optional join: a receipt whose
// payer is missing is still listed, its name empty. Each order ends with the
// key; the label bold at opening is the number's.
const lists::Columns& receiptRegister();

// What the register's boxes ask for.
struct ReceiptRegisterFilter {
    QString condominio;         // its code
    std::int64_t codPagador = 0; // 0: every payer
    QDate de;                   // not valid: no lower bound
    QDate ate;                  // not valid: no upper bound
};

// The register's query; every value bound.
lists::ListQuery receiptRegisterQuery(const ReceiptRegisterFilter& filter);

// The payer box: the condominium's payers that have receipts there, by name,
// each with its key.
std::vector<banking::KeyedChoice> pagadoresComRecibos(db::Database& db, const QString& codCondominio);

} // namespace lumiro::receivables

namespace lumiro::windows {

// The receipt record ("FrmRecibo") opened from the register, in the
// request's mode ("alterar", "eliminar", else consult), on the receipt's key.
struct Recibo {
    static QString name() { return QStringLiteral("FrmRecibo"); }
    std::int64_t codRecibo = 0;
};

} // namespace lumiro::windows
