#include "CondominiumState.h"

#include "condominiums/CondominiumTotals.h"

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
    if (estado == u"2")
        CondominiumTotals::recompute(db, code);
    db.exec(QStringLiteral("UPDATE TCondominio SET Estado = ? WHERE CodCondominio = ?"), {estado, code});
    tx.commit();
    return true;
}

} // namespace lumiro::condominiums
