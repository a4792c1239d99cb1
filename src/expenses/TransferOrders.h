#pragma once

#include "core/SetupRow.h"
#include "core/report/ReportRegistry.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Report 101 (C_rPagamentosFornecedores): the transfer orders of chosen
// unpaid expenses of one condominium, to be paid from its principal account.
namespace lumiro::expenses {

struct TransferOrdersOptions {
    QString condominio;  // the condominium the list was filtered by
    QStringList despesas; // the marked documents' keys (CodDespesa)
};

inline constexpr report::ReportNumber<TransferOrdersOptions> kTransferOrders{101};

// The place and date the orders are signed: the settings row's place, ", "
// and the day after `hoje` (dd-mm-yyyy) when the settings print them; else
// empty.
QString localData(const SetupRow& setup, const QDate& hoje);

// The report's values: the condominium ("codigo", "nome", "morada",
// "contribuinte"), its principal account ("banco", "agencia", "conta",
// "nib"), "linhas" with each expense of the condominium among `despesas`
// ("terceiro", "nibTerceiro", "numero", "documento", "data", "valor"), by
// third party and number, their "total", and "localData". Documents of
// another condominium, revenues and unknown keys are left out. The
// condominium's documents are listed only with its principal account: a
// condominium without one gives no lines.
report::Values transferOrderValues(db::Database& db, const TransferOrdersOptions& options, const QDate& hoje);

// Registers the expense reports: 101, whose command-line options are
// "condominio" and "despesas" ("12,15,31"); the justification, 55
// (expenses/Justification.h); a revenue's debit note and receipt, 15
// (expenses/RevenueDocument.h); the listings 56, 57 and 58
// (expenses/ExpenseListings.h).
void registerReports(report::ReportRegistry& registry);

} // namespace lumiro::expenses
