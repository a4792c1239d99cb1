/*
 * Recomputes a condominium's stored structure totals from its fractions: first each of its zones,
 * from that zone's fractions, then the condominium, from all its fractions, with or without a
 * zone. Both levels use the same sum query, narrowed by a zone key or by the code. Every read and
 * write runs under one transaction that is committed only at the end.
 */
#include "CondominiumTotals.h"

#include <vector>

namespace lumiro::condominiums {

namespace {

// The sums of a set of fractions; the insured per-mille is kept to two
// decimals.
const QString kSums = QStringLiteral(
    "SELECT sum(Permilagem) AS Soma, sum(PermilagemAux1) AS SomaAux1, sum(PermilagemAux2) AS SomaAux2, "
    "count(CodFraccao) AS NFraccoes, "
    "sum(CASE WHEN CodCompanhia <> 0 THEN Permilagem ELSE 0 END) AS SomaSeg, "
    "sum(CASE WHEN CodCompanhia <> 0 THEN 1 ELSE 0 END) AS NFracSeg FROM TFraccao ");

} // namespace

void CondominiumTotals::recompute(db::Database& db, const QString& codeIn)
{
    const QString code = codeIn.trimmed();
    db::Transaction tx(db);
    std::vector<std::int64_t> zones;
    // The zones are listed before any update, and their count later becomes NZonas.
    db.forEach(QStringLiteral("SELECT CodZona FROM TZona WHERE CodCondominio = ? ORDER BY CodZona"), {code},
               [&zones](const db::Row& r) {
                   zones.push_back(r.integer(u"CodZona"));
                   return true;
               });
    for (const std::int64_t zone : zones) {
        // Zone keys are unique across condominiums: a fraction of the zone
        // belongs to the zone's condominium.
        const db::Row t = *db.queryOne(kSums + QStringLiteral("WHERE CodZona = ?"), {zone});
        // The insured per-mille is rounded half to even to two decimals. For example, 123.455
        // becomes 123.46 and 123.445 becomes 123.44.
        db.exec(QStringLiteral("UPDATE TZona SET Permilagem = ?, PermilagemAux1 = ?, PermilagemAux2 = ?, "
                               "NFraccoes = ?, PermSeg = ?, NFracSeg = ? WHERE CodZona = ?"),
                {t.money(u"Soma"), t.money(u"SomaAux1"), t.money(u"SomaAux2"), t.integer(u"NFraccoes"),
                 t.money(u"SomaSeg").roundHalfEven(2), t.integer(u"NFracSeg"), zone});
    }
    const db::Row t = *db.queryOne(kSums + QStringLiteral("WHERE CodCondominio = ?"), {code});
    db.exec(QStringLiteral("UPDATE TCondominio SET Permilagem = ?, PermSeg = ?, NFracSegur = ?, NFraccoes = ?, "
                           "NZonas = ? WHERE CodCondominio = ?"),
            {t.money(u"Soma"), t.money(u"SomaSeg").roundHalfEven(2), t.integer(u"NFracSeg"), t.integer(u"NFraccoes"),
             std::int64_t(zones.size()), code});
    tx.commit();
}

} // namespace lumiro::condominiums
