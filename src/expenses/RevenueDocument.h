#pragma once

#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The documents a condominium issues to the third party of an
// extraordinary revenue: the debit note while it is open, the receipt once
// it is received. Printed straight to the printer, once per copy, each copy
// named ("Original", "Duplicado", ...), with the message typed for it.
namespace lumiro::expenses {

// Report 15 (C_rAvisoRec). `banco` is the account's text the record showed
// ("BEX - 0012345"), empty for a debit note; `via` the copy (1 to 4).
struct DocumentoReceitaOptions {
    std::int64_t despesa = 0; // TDespesa.CodDespesa
    bool recibo = false;      // the receipt; otherwise the debit note
    QString banco{};
    QString mensagem{};
    int via = 1;
};

inline constexpr report::ReportNumber<DocumentoReceitaOptions> kDocumentoReceita{15};

// The message as printed: "Mensagem:" and the text as typed, its line breaks
// kept (a carriage return, alone or before a line feed, read as one); empty
// when the text is blank.
QString mensagemDocumento(const QString& typed, int languageOffset);

// Report 15's values: the document's header and footer
// (report::documentValues); "titulo" ("Recibo" or "Aviso de débito") and the
// flag "recibo"; "documento" ("Receita nº 4"); the condominium
// ("codCondominio", "nomeCondominio", "moradaCondominio"); the third party
// ("terceiro", "moradaTerceiro", "nContribuinte" with the flag
// "temNContribuinte"); "rubrica", "descricao", "data", "vencimento",
// "valor" and "valorExtenso" (its words); the receipt's "dataPagamento",
// "forma", "nDocPagam"; "banco"; "nomeVia"; "temMensagem" and "mensagem". A
// document that is not stored, or that is not a revenue, is refused
// (std::invalid_argument, 10762).
report::Values documentoReceitaValues(db::Database& db, const DocumentoReceitaOptions& options, int languageOffset);

// The items of the copies list and the one preselected: the settings row's
// NViasRecibos for a receipt, NViasAvisos for a debit note (Null "1", 0 or
// beyond the list none, -1).
int viasDocumentoReceita(db::Database& db, bool recibo);

// Registers report 15; its command-line options are "despesa", "recibo",
// "banco", "mensagem" and "via".
void registerDocumentoReceita(report::ReportRegistry& registry);

} // namespace lumiro::expenses
