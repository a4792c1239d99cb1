/*
 * Defines the lookup descriptors of three one-description registers as function-local statics,
 * built once and shared by every caller, plus the choices list that the entity type boxes show.
 * Each descriptor names the table, key column, texts, rights key and list and record forms that
 * records::LookupRecord drives.
 */
#include "Lookups.h"

namespace lumiro::entities {

// Only this lookup sets a name column (Descricao) and a duplicate text. The other two take the
// Lookup defaults for the members they leave out.
const records::Lookup& tipos()
{
    // The payers and third parties that hold a type keep it too: deleting
    // it would leave their codes naming nothing.
    static const records::Lookup lookup{
        .table = QStringLiteral("TTipo"),
        .keyColumn = QStringLiteral("CodTipo"),
        .nameColumn = QStringLiteral("Descricao"),
        .duplicateText = txt::DescricaoJaExistenteNaoEPermitido_10700,
        .requiredText = txt::DescricaoEDePreenchimentoObrigatorio,
        .missingText = txt::TipoDeContactoInexistente,
        .rightsKey = QStringLiteral("Tipo"),
        .listName = QStringLiteral("frmTipos"),
        .listCaption = txt::TiposDeEntidade_12092,
        .fieldText = txt::Descricao_10696,
        .recordName = QStringLiteral("frmTipo"),
        .recordCaption = txt::TiposDeEntidade_12092,
        .modeCaptions = {txt::InserirTipoDeEntidade, txt::AlterarTipoDeEntidade, txt::EliminarTipoDeEntidade,
                         txt::ConsultarTipoDeContacto},
    };
    return lookup;
}

std::vector<std::pair<std::int64_t, QString>> entityTypes(db::Database& db)
{
    // The choices are read through the same descriptor, so they come from TTipo by its Descricao
    // column.
    return records::LookupRecord::choices(db, tipos());
}

const records::Lookup& tiposConta()
{
    // The table is named with its "contas." qualifier. keyByProgram is set only here among these
    // three, and its names are limited to 30 characters.
    static const records::Lookup lookup{
        .table = QStringLiteral("contas.TTipoConta"),
        .keyColumn = QStringLiteral("CodTipoConta"),
        .keyByProgram = true,
        .nameLength = 30,
        .missingText = txt::TipoDeContaInexistente,
        .rightsKey = QStringLiteral("TipoConta"),
        .listName = QStringLiteral("frmTiposConta"),
        .listCaption = txt::TiposDeContasBancarias,
        .recordName = QStringLiteral("frmTipoConta"),
        .recordCaption = txt::TipoDeConta,
        .modeCaptions = {txt::InserirTipoDeConta, txt::AlterarTipoDeConta, txt::EliminarTipoDeConta,
                         txt::ConsultarTipoDeConta},
    };
    return lookup;
}

const records::Lookup& estadosContencioso()
{
    // No name column, duplicate text or required text is given, so Lookup's defaults apply to
    // them. Only the name length of 30 is set.
    static const records::Lookup lookup{
        .table = QStringLiteral("TEstadoContenc"),
        .keyColumn = QStringLiteral("CodEstadoContenc"),
        .nameLength = 30,
        .missingText = txt::EstadoDeContenciosoInexistente,
        .rightsKey = QStringLiteral("EstadoContencioso"),
        .listName = QStringLiteral("frmEstadosContenc"),
        .listCaption = txt::EstadosDeContencioso_10902,
        .recordName = QStringLiteral("frmEstadoContenc"),
        .recordCaption = txt::EstadoDeContencioso_10898,
        .modeCaptions = {txt::InserirEstadoDeContencioso, txt::AlterarEstadoDeContencioso,
                         txt::EliminarEstadoDeContencioso, txt::ConsultarEstadoDeContencioso},
    };
    return lookup;
}

} // namespace lumiro::entities
