/*
 * Turns a listing's optional condominium and manager criteria into codes, and checks that a named
 * manager actually manages a condominium. condominiumAndManager leaves a field empty when its box
 * is blank, returns at the first filter it cannot resolve, and fills the rest from
 * acceptCondominium and managerCode. managerHasCondominium reads that result, so it runs after a
 * successful condominiumAndManager.
 */
#include "ListingFilters.h"

#include "core/CondominiumChoice.h"
#include "core/TextIds.h"

namespace lumiro::listings {

std::optional<QString> managerCode(db::Database& db, const QString& name)
{
    // Several users may share a name; the ORDER BY makes the lowest code win, so a name held by
    // codes 3 and 7 yields 3.
    const std::optional<db::Row> found = db.queryOne(
        QStringLiteral("SELECT CodUtilizador FROM TUtilizador WHERE Nome = ? ORDER BY CodUtilizador"), {name.trimmed()});
    if (!found)
        return std::nullopt;
    return found->text(u"CodUtilizador");
}

std::variant<Refusal, CondominiumAndManager> condominiumAndManager(db::Database& db, const QString& condominio,
                                                                   int condominioField, const QString& gestor,
                                                                   int gestorField)
{
    CondominiumAndManager out;
    if (!condominio.trimmed().isEmpty()) {
        const CondominiumAcceptance accepted = acceptCondominium(db, condominio);
        if (!accepted.accepted())
            return Refusal{accepted.refusalText, condominioField};
        out.condominio = accepted.codigo;
        out.nomeCondominio = accepted.nome;
    }
    if (!gestor.trimmed().isEmpty()) {
        const std::optional<QString> found = managerCode(db, gestor);
        if (!found)
            return Refusal{txt::RegistoInexistente, gestorField};
        out.gestor = *found;
    }
    return out;
}

bool managerHasCondominium(db::Database& db, const CondominiumAndManager& filtro)
{
    if (filtro.gestor.isEmpty())
        return true;
    QString where = QStringLiteral("CodGestor = ?");
    db::Params params{filtro.gestor};
    // With no condominium named, any condominium of the manager is enough; with one named, that
    // condominium must be the manager's.
    if (!filtro.condominio.isEmpty()) {
        where += QStringLiteral(" AND CodCondominio = ?");
        params.emplace_back(filtro.condominio);
    }
    return db.queryOne(QStringLiteral("SELECT CodCondominio FROM TCondominio WHERE ") + where, params).has_value();
}

} // namespace lumiro::listings
