#include "CondominiumState.h"

#include "condominiums/CondominiumTotals.h"
#include "core/Rights.h"
#include "core/TextIds.h"

namespace lumiro::condominiums {

records::Result CondominiumState::change(Session& session, const QString& codeIn, EstadoCondominio estado)
{
    if (const records::Refusal r = rights::refusalWithout(session, QStringLiteral("Condominio"), rights::Right::Alterar))
        return records::Result::refused(r);
    db::Database& db = session.db();
    const QString code = codeIn.trimmed();
    db::Transaction tx(db);
    if (!db.queryOne(QStringLiteral("SELECT CodCondominio FROM TCondominio WHERE CodCondominio = ?")
                         + db.dialect().forUpdate(),
                     {code}))
        return records::Result::missing(txt::CondominioInexistente_10446);
    if (estado == EstadoCondominio::Activo)
        CondominiumTotals::recompute(db, code);
    db.exec(QStringLiteral("UPDATE TCondominio SET Estado = ? WHERE CodCondominio = ?"), {estados::code(estado), code});
    tx.commit();
    return records::Result::done(code);
}

} // namespace lumiro::condominiums
