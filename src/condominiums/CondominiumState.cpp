#include "CondominiumState.h"

#include "condominiums/CondominiumTotals.h"

namespace lumiro::condominiums {

bool CondominiumState::change(db::Database& db, const QString& codeIn, EstadoCondominio estado)
{
    const QString code = codeIn.trimmed();
    db::Transaction tx(db);
    if (!db.queryOne(QStringLiteral("SELECT CodCondominio FROM TCondominio WHERE CodCondominio = ?")
                         + db.dialect().forUpdate(),
                     {code}))
        return false;
    if (estado == EstadoCondominio::Activo)
        CondominiumTotals::recompute(db, code);
    db.exec(QStringLiteral("UPDATE TCondominio SET Estado = ? WHERE CodCondominio = ?"), {estados::code(estado), code});
    tx.commit();
    return true;
}

} // namespace lumiro::condominiums
