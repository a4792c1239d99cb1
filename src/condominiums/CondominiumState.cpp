#include "CondominiumState.h"

namespace lumiro::condominiums {

int CondominiumState::indexOf(const QString& estado)
{
    const QString e = estado.trimmed();
    return e == u"1" ? 0 : e == u"2" ? 1 : 2;
}

QString CondominiumState::codeAt(int index)
{
    return index == 1 ? QStringLiteral("2") : index == 2 ? QStringLiteral("3") : QStringLiteral("1");
}

bool CondominiumState::change(db::Database& db, const QString& codeIn, const QString& estado)
{
    const QString code = codeIn.trimmed();
    db::Transaction tx(db);
    if (!db.queryOne(QStringLiteral("SELECT CodCondominio FROM TCondominio WHERE CodCondominio = ?")
                         + db.dialect().forUpdate(),
                     {code}))
        return false;
    if (estado == u"2") {
        std::vector<std::int64_t> zones;
        db.forEach(QStringLiteral("SELECT CodZona FROM TZona WHERE CodCondominio = ?"), {code},
                   [&zones](const db::Row& r) {
                       zones.push_back(r.integer(u"CodZona"));
                       return true;
                   });
        for (const std::int64_t zone : zones) {
            const db::Row t = *db.queryOne(
                QStringLiteral("SELECT sum(Permilagem) AS Soma, count(CodFraccao) AS NFraccoes, "
                               "sum(CASE WHEN CodCompanhia <> 0 THEN Permilagem ELSE 0 END) AS SomaSeg, "
                               "sum(CASE WHEN CodCompanhia <> 0 THEN 1 ELSE 0 END) AS NFracSeg "
                               "FROM TFraccao WHERE CodZona = ?"),
                {zone});
            db.exec(QStringLiteral("UPDATE TZona SET Permilagem = ?, PermSeg = ?, NFracSeg = ?, NFraccoes = ? "
                                   "WHERE CodZona = ?"),
                    {t.money(u"Soma"), t.money(u"SomaSeg").roundHalfEven(2), t.integer(u"NFracSeg"),
                     t.integer(u"NFraccoes"), zone});
        }
        const db::Row t = *db.queryOne(
            QStringLiteral("SELECT sum(Permilagem) AS Soma, count(CodFraccao) AS NFraccoes, "
                           "sum(CASE WHEN CodCompanhia <> 0 THEN Permilagem ELSE 0 END) AS SomaSeg, "
                           "sum(CASE WHEN CodCompanhia <> 0 THEN 1 ELSE 0 END) AS NFracSeg "
                           "FROM TFraccao WHERE CodCondominio = ?"),
            {code});
        const std::int64_t nZonas =
            db.scalar(QStringLiteral("SELECT count(CodZona) FROM TZona WHERE CodCondominio = ?"), {code}).toInt();
        db.exec(QStringLiteral("UPDATE TCondominio SET Permilagem = ?, PermSeg = ?, NFracSegur = ?, NFraccoes = ?, "
                               "NZonas = ?, Estado = ? WHERE CodCondominio = ?"),
                {t.money(u"Soma"), t.money(u"SomaSeg").roundHalfEven(2), t.integer(u"NFracSeg"),
                 t.integer(u"NFraccoes"), nZonas, QStringLiteral("2"), code});
    } else {
        db.exec(QStringLiteral("UPDATE TCondominio SET Estado = ? WHERE CodCondominio = ?"), {estado, code});
    }
    tx.commit();
    return true;
}

} // namespace lumiro::condominiums
