#pragma once

#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"
#include "core/db/Database.h"

#include <QString>

#include <cstdint>

// The printed receipt (report 95, template C_rRecibo) and credit note
// (report 44, template C_rCredito): one document each, printed copy by copy
// with the copy's name ("nomeVia", set by the printing) and the message
// typed for it.
namespace lumiro::receivables {

struct ReceiptOptions {
    std::int64_t codRecibo = 0;
    QString mensagem;
};
struct CreditOptions {
    std::int64_t codCredito = 0;
    QString mensagem;
};

inline constexpr report::ReportNumber<ReceiptOptions> kReceiptReport{95};
inline constexpr report::ReportNumber<CreditOptions> kCreditReport{44};

// Report 95's values: the document's header and footer
// (report::documentValues); the condominium ("codCondominio",
// "nomeCondominio", "moradaCondominio"); the payer ("nomePagador",
// "moradaPagador", "nContribuintePagador" with the flag "temNContribuinte");
// "NRecibo", "data", "forma" (the
// payment form's name), "banco", "contaBancaria", "nDocumento"; "avisos",
// the notices paid in line order, each with "NAviso", "fraccao" (code and
// name), "descricao" (the notice's own or its processing's) and "valor"
// (the amount paid); "creditos", the credits used, each with "NCredito",
// "data" and "valor", and the flag "temCreditos"; "valor" (the receipt's
// value); "temMensagem" and "mensagem" (processing::printedMessage). A
// receipt that is not stored is refused (std::invalid_argument).
report::Values receiptValues(db::Database& db, std::int64_t codRecibo, const QString& message, int languageOffset);

// Report 44's values: header, footer, condominium and payer as for a
// receipt; "NCredito", "data", "fraccao", "forma", "banco", "contaBancaria",
// "nDocumento", "descricao", "valor"; "NRecibo" of the receipt whose
// over-payment made it, with the flag "temRecibo"; the message. A credit
// that is not stored is refused (std::invalid_argument).
report::Values creditValues(db::Database& db, std::int64_t codCredito, const QString& message, int languageOffset);

// Registers reports 95 ("Recibo"; options "recibo", the receipt's
// CodRecibo, and "mensagem") and 44 ("Crédito"; "credito" and "mensagem").
void registerReports(report::ReportRegistry& registry);

} // namespace lumiro::receivables
