/*
 * Grants the occurrence windows' rights at start-up. grantOccurrenceRights checks twice, before
 * and inside a transaction, that TOpcao has rights keys but not "Ocorrencias". For each of the two
 * keys it then inserts the key if absent and adds a TAcessos row for every user without one, with
 * flags set by the user's level. addStartupChecks registers that grant under "occurrence rights".
 */
#include "OccurrenceRights.h"

namespace lumiro::occurrences {

namespace {

// Rights keys of the occurrence windows, granted together.
const QString kOcorrencias = QStringLiteral("Ocorrencias");
const QString kTipoOcorrencia = QStringLiteral("TipoOcorrencia");

} // namespace

std::int64_t grantOccurrenceRights(db::Database& db)
{
    // Needed only when TOpcao already holds some key and lacks "Ocorrencias"; an empty TOpcao gets
    // nothing, so the function returns 0.
    auto needed = [&db] {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM TOpcao")).toInt() > 0
               && db.scalar(QStringLiteral("SELECT COUNT(*) FROM TOpcao WHERE Opcao = ?"), {kOcorrencias}).toInt() == 0;
    };
    if (!needed())
        return 0;
    db::Transaction tx(db);
    if (!needed()) // another workstation did it meanwhile
        return 0;
    std::int64_t added = 0;
    for (const QString& key : {kOcorrencias, kTipoOcorrencia}) {
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM TOpcao WHERE Opcao = ?"), {key}).toInt() == 0)
            db.exec(QStringLiteral("INSERT INTO TOpcao (Opcao) VALUES (?)"), {key});
        // NOT EXISTS leaves a user who already has a row for the key untouched, so a second run
        // adds none; added sums exec's results for both keys.
        added += db.exec(QStringLiteral(
            "INSERT INTO TAcessos (CodUtilizador, Menu, Consultar, Alterar, Inserir, Eliminar) "
            "SELECT u.CodUtilizador, CAST(? AS TEXT), "
            "CASE WHEN u.NivelUtilizador BETWEEN 1 AND 5 THEN 1 ELSE 0 END, "
            "CASE WHEN u.NivelUtilizador BETWEEN 2 AND 5 THEN 1 ELSE 0 END, "
            "CASE WHEN u.NivelUtilizador BETWEEN 3 AND 5 THEN 1 ELSE 0 END, "
            "CASE WHEN u.NivelUtilizador BETWEEN 4 AND 5 THEN 1 ELSE 0 END "
            "FROM TUtilizador u "
            "WHERE NOT EXISTS (SELECT 1 FROM TAcessos a WHERE a.CodUtilizador = u.CodUtilizador AND a.Menu = ?)"),
            {key, key});
    }
    tx.commit();
    return added;
}

std::shared_ptr<const std::int64_t> addStartupChecks(startup::StartupChecks& checks)
{
    return checks.addKept<std::int64_t>(QStringLiteral("occurrence rights"), &grantOccurrenceRights);
}

} // namespace lumiro::occurrences
