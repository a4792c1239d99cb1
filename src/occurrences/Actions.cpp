/*
 * Describes the TAccao table once to the generic lookup and record code, and answers the task
 * window's questions about actions with direct queries. resolveAction first tries the key the box
 * chose and then the typed text, so a task keeps its action even when the box's choice is stale.
 */
#include "Actions.h"

#include "core/TextIds.h"

namespace lumiro::occurrences {

const records::Lookup& accoes()
{
    // A function-local static, built on the first call; every caller gets the same object.
    static const records::Lookup lookup{
        .table = QStringLiteral("TAccao"),
        .keyColumn = QStringLiteral("CodAccao"),
        .nameColumn = QStringLiteral("Descricao"),
        .duplicateText = txt::DescricaoJaExistenteNaoEPermitido_10701,
        .requiredText = txt::DescricaoEDePreenchimentoObrigatorio,
        .missingText = txt::AccaoInexistente,
        .rightsKey = QStringLiteral("Accao"),
        .listName = QStringLiteral("frmAccoes"),
        .listCaption = txt::Accoes,
        .fieldText = txt::Descricao_10696,
        .columnWidth = 267,
        .recordName = QStringLiteral("frmAccao"),
        .recordCaption = txt::Accao,
        .modeCaptions = {txt::InserirAccao, txt::AlterarAccao, txt::EliminarAccao, txt::ConsultarAccao},
    };
    return lookup;
}

std::vector<std::pair<std::int64_t, QString>> actionRows(db::Database& db)
{
    return records::LookupRecord::choices(db, accoes());
}

std::int64_t resolveAction(db::Database& db, std::int64_t chosenKey, const QString& text)
{
    const QString name = text.trimmed();
    // Blank text means no action, even when the box still holds a key.
    if (name.isEmpty())
        return 0;
    // Key 0 skips this lookup. The existence check catches an action deleted after the box was
    // filled.
    if (chosenKey != 0 && db.queryOne(QStringLiteral("SELECT CodAccao FROM TAccao WHERE CodAccao = ?"), {chosenKey}))
        return chosenKey;
    // With several actions of the same description, ordering by CodAccao with a limit of one picks
    // the lowest key.
    const auto row = db.queryOne(QStringLiteral("SELECT CodAccao FROM TAccao WHERE Descricao = ? ORDER BY CodAccao")
                                     + db.dialect().limit(1),
                                 {name});
    return row ? row->integer(u"CodAccao") : 0;
}

QString actionName(db::Database& db, std::int64_t key)
{
    const auto row = db.queryOne(QStringLiteral("SELECT Descricao FROM TAccao WHERE CodAccao = ?"), {key});
    // An unknown key gives an empty string.
    return row ? row->text(u"Descricao") : QString();
}

} // namespace lumiro::occurrences
