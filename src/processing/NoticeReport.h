#pragma once

#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"
#include "core/db/Database.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The payment notice document (report 14, template C_rAviso): what the
// printing of a run's notices hands to the report engine.
namespace lumiro::processing {

// One printed document: one notice, or every notice of one payer of a
// condominium's month (the notices without payer together).
struct NoticeDocument {
    QString codCondominio;
    std::vector<std::int64_t> codAvisos;  // in CodAviso order
};

// What report 14 prints: one document, with the message typed for every
// notice.
struct NoticeOptions {
    NoticeDocument document;
    QString mensagem;
};

inline constexpr report::ReportNumber<NoticeOptions> kNoticeReport{14};

// The documents of a condominium's month (Mes and Ano of the notices), in
// CodAviso order: one per notice, or with `agrupar` (the settings'
// AgruparAviso) one per payer, in the order of each payer's first notice.
// Every notice of the month counts, of this run or of an earlier one.
std::vector<NoticeDocument> noticeDocuments(db::Database& db, const QString& codCondominio, int mes, int ano, bool agrupar);

// The documents of one processing's notices, in CodAviso order, grouped as
// noticeDocuments groups them.
std::vector<NoticeDocument> noticeDocumentsOfProcessing(db::Database& db, std::int64_t codProcessamento, bool agrupar);

// The documents of the notices given, in the order given, grouped as
// noticeDocuments groups them; a notice no longer stored is left out.
std::vector<NoticeDocument> noticeDocumentsOf(db::Database& db, const std::vector<std::int64_t>& codAvisos, bool agrupar);

// The message printed on every notice: the typed text trimmed, its line
// breaks kept ("\n"); empty when blank.
QString printedMessage(const QString& typed);

// Report 14's values for one document, the copy's name ("nomeVia") left to
// the printing: the document's header and footer (report::documentValues);
// the condominium ("codCondominio", "nomeCondominio",
// "moradaCondominio"); the payer ("nomePagador", "moradaPagador", empty
// without payer); "avisos", each with "NAviso", "fraccao" (code and name),
// "descricao" (the notice's own or its processing's), "mes" (month name and
// year), "emissao", "vencimento" and "valor"; "total"; "temMensagem" and
// "mensagem".
report::Values noticeValues(db::Database& db, const NoticeDocument& document, const QString& message, int languageOffset);

// Report 14 titled "Aviso".
report::BuiltReport noticeReport(db::Database& db, const NoticeOptions& options, int languageOffset);

// Registers report 14 for asking by number. Its command-line options:
// "condominio", "avisos" (the document's notice codes, "12,13") and
// "mensagem" (as typed).
void registerReports(report::ReportRegistry& registry);

} // namespace lumiro::processing
