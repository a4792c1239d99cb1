/*
 * Describes the insurers' lookup for the generic lookup-record code: the TCompanhia table keyed by
 * CodCompanhia, the "Companhia" rights key, the list and record window names, a caption for each
 * mode, and a 390-wide column.
 */
#include "Insurers.h"

namespace lumiro::budgets {

const records::Lookup& companhias()
{
    // A function-local static is built once, on the first call; every caller gets a reference to
    // that one descriptor.
    static const records::Lookup lookup{
        .table = QStringLiteral("TCompanhia"),
        .keyColumn = QStringLiteral("CodCompanhia"),
        .missingText = txt::CompanhiaDeSegurosInexistente,
        .rightsKey = QStringLiteral("Companhia"),
        .listName = QStringLiteral("frmCompanhias"),
        .listCaption = txt::CompanhiasDeSeguro_10425,
        .columnWidth = 390,
        .recordName = QStringLiteral("frmCompanhia"),
        .recordCaption = txt::CompanhiaDeSeguros,
        .modeCaptions = {txt::InserirCompanhiaDeSeguros, txt::AlterarCompanhiaDeSeguros,
                         txt::EliminarCompanhiaDeSeguros, txt::ConsultarCompanhiaDeSeguros},
        .nameLabel = txt::Nome,
    };
    return lookup;
}

} // namespace lumiro::budgets
