#pragma once

#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <cstdint>

// The list of a condominium's documents of a period (report 72, template
// C_rListaDocumentos), printed by "Listar" in the notices ledger and in the
// receipts and credits registers: the receipts, the notices and the credits
// of the period, each list with its totals, the opening register's list
// first.
namespace lumiro::receivables {

// The register that asks for the list.
enum class DocumentListKind { Avisos, Recibos, Creditos };

struct DocumentListOptions {
    QString condominio{};                        // its code
    DocumentListKind tipo = DocumentListKind::Avisos;
    QDate inicio{};                              // not valid: from 01-01-1900
    QDate fim{};                                 // not valid: to 31-12-2100
    std::int64_t pagador = 0;                    // the opening register's payer (receipts or credits); 0: every payer
    QString fraccao{};                           // the notices of one fraction, its code as stored; empty: every fraction
    bool soDebito = false;                       // only the notices still owing
};

inline constexpr report::ReportNumber<DocumentListOptions> kDocumentListReport{72};

// The register's letter ("A", "R", "C").
QString letraDoTipo(DocumentListKind kind);

// The period as the list's heading tells it: "De d a d", "Desde d", "Até d"
// or nothing; with only the notices owing, " (só com valores em débito)"
// after it, or that text alone.
QString periodoDaLista(const DocumentListOptions& options, int languageOffset);

// Report 72's values: "codCondominio", "nomeCondominio", "periodo"; the list
// "seccoes", the opening register's first, then receipts, notices, credits,
// each with its flag ("eRecibos", "eAvisos", "eCreditos"), its heading
// "nome", its rows "linhas" and its totals. Receipts: "numero", "data",
// "pagador", "valor"; total "total_valor". Notices: "numero", "data",
// "fraccao", "descricao" (the notice's own or its processing's), "pagador",
// "valor", "debito"; totals "total_valor", "total_debito". Credits:
// "numero", "data", "fraccao", "pagador", "valor", "credito"; totals
// "total_valor", "total_credito". Each list in date and number order; a
// document whose payer row is gone is listed with an empty payer. A
// condominium that does not exist is refused (std::invalid_argument).
report::Values documentListValues(db::Database& db, const DocumentListOptions& options, int languageOffset);

// Registers report 72 ("Lista de documentos"; options "condominio", "tipo"
// A/R/C, "inicio", "fim", "pagador", "fraccao", "sodebito").
void registerDocumentList(report::ReportRegistry& registry);

} // namespace lumiro::receivables
