#pragma once

#include "core/ListColumns.h"

#include <QDate>
#include <QString>

#include <cstdint>

// The credits register (frmCreditos): the credits of one condominium,
// stand-alone credits and credit notes alike, filtered by payer and by a
// range of dates, read block by block in the order of the bold label, with
// the totals of their values and balances over the whole filter.
namespace lumiro::receivables {

// The grid's columns.
enum CreditRegisterColumn {
    CreditosCodigo = 0, // CodCredito (hidden)
    CreditosNumero,     // NCredito, newest first
    CreditosData,       // Data, newest first
    CreditosFraccao,    // CodFraccao
    CreditosPagador,    // the payer's name
    CreditosValor,      // Valor, totalled
    CreditosCredito,    // Credito (the balance), totalled
    CreditosDescricao,  // Descricao
    CreditosMarca,      // the print mark
};

// The register's columns. The payer is an optional join: a credit whose
// payer is missing is still listed. Each order ends with the key.
const lists::Columns& creditRegister();

struct CreditRegisterFilter {
    QString condominio;          // its code
    std::int64_t codPagador = 0; // 0: every payer
    QDate de;                    // not valid: no lower bound
    QDate ate;                   // not valid: no upper bound
};

lists::ListQuery creditRegisterQuery(const CreditRegisterFilter& filter);

} // namespace lumiro::receivables

namespace lumiro::windows {

// The credit record ("frmCredito") opened from the register, in the
// request's mode ("inserir", "alterar", "eliminar", else consult), for the
// register's condominium and on the credit's key (0 when inserting).
struct Credito {
    static QString name() { return QStringLiteral("frmCredito"); }
    QString condominio{};
    std::int64_t codCredito = 0;
};

} // namespace lumiro::windows
