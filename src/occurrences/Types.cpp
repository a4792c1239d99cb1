/*
 * Defines the three type registers from one shared setup: a records::Lookup over the table's
 * Descricao column, with shared texts for duplicate, required and missing descriptions. Each
 * register is built once in a function-local static and returned by reference. The intervention
 * and equipment types then adjust the shared setup: both set a deletion suffix, and the
 * intervention type also turns off the name check on leaving the field.
 */
#include "Types.h"

#include "core/TextIds.h"

namespace lumiro::occurrences {

namespace {

// What the three registers share: the description, its texts and the
// record's captions; no confirmation questions.
records::Lookup typeRegister(const char* table, const char* key, const char* rightsKey, const char* list,
                             const char* record, int caption)
{
    // The same caption text serves both the list and the record, and the mode captions are the
    // same four type texts for every register.
    return records::Lookup{
        .table = QString::fromLatin1(table),
        .keyColumn = QString::fromLatin1(key),
        .nameColumn = QStringLiteral("Descricao"),
        .nameLength = 40,
        .duplicateText = txt::DescricaoJaExistenteNaoEPermitido_10701,
        .requiredText = txt::DescricaoEDePreenchimentoObrigatorio,
        .missingText = txt::TipoInexistente,
        .rightsKey = QString::fromLatin1(rightsKey),
        .listName = QString::fromLatin1(list),
        .listCaption = caption,
        .fieldText = txt::Descricao_10696,
        .columnWidth = 333,
        .recordName = QString::fromLatin1(record),
        .recordCaption = caption,
        .modeCaptions = {txt::InserirTipo, txt::AlterarTipo, txt::EliminarTipo, txt::ConsultarTipo},
        .asksConfirmations = false,
    };
}

} // namespace

const records::Lookup& tiposOcorrencia()
{
    static const records::Lookup lookup = typeRegister(
        "TTipoOcorrencia", "idTipoOcorrencia", "TipoOcorrencia", "frmGrelhaTipoOcorrencia", "frmTipoOcorrencia",
        txt::TiposDeOcorrencia);
    return lookup;
}

const records::Lookup& tiposIntervencao()
{
    // The lambda copies the shared setup and changes it before the static is initialized. Every
    // caller therefore sees only the adjusted lookup, built once.
    static const records::Lookup lookup = [] {
        records::Lookup l = typeRegister("TTipoIntervencao", "idTipoIntervencao", "TipoIntervencao",
                                         "frmGrelhaTipoIntervencao", "frmTipoIntervencao", txt::TiposDeIntervencao);
        // With this off, the duplicate-description check is left to saving alone.
        l.checksNameOnLeave = false;
        l.deletionSuffix = QStringLiteral(" !");
        return l;
    }();
    return lookup;
}

const records::Lookup& tiposEquipamento()
{
    static const records::Lookup lookup = [] {
        records::Lookup l = typeRegister("TTipoEquipamento", "idTipoEquipamento", "TipoEquipamento",
                                         "frmGrelhaTipoEquipamento", "frmTipoEquipamento", txt::TiposDeEquipamento);
        l.deletionSuffix = QStringLiteral(" !");
        return l;
    }();
    return lookup;
}

} // namespace lumiro::occurrences
