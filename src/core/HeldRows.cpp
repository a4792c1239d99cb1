#include "HeldRows.h"

#include "core/EstadoCondominio.h"
#include "core/TextIds.h"

#include <algorithm>

namespace lumiro::records {

namespace {

bool hold(db::Database& db, const QString& table, const QString& codCondominio)
{
    return db
        .queryOne(QStringLiteral("SELECT CodCondominio FROM %1 WHERE CodCondominio = ?").arg(table)
                      + db.dialect().forUpdate(),
                  {codCondominio.trimmed()})
        .has_value();
}

} // namespace

QStringList codeOrder(const QStringList& codes)
{
    QStringList out;
    for (const QString& c : codes)
        out << c.trimmed();
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool holdCondominium(db::Database& db, const QString& codCondominio)
{
    return hold(db, QStringLiteral("TCondominio"), codCondominio);
}

QStringList holdCondominiums(db::Database& db, const QStringList& codes)
{
    QStringList missing;
    for (const QString& c : codeOrder(codes))
        if (!holdCondominium(db, c))
            missing << c;
    return missing;
}

bool holdCounters(db::Database& db, const QString& codCondominio)
{
    return hold(db, QStringLiteral("TContador"), codCondominio);
}

QStringList holdCondominiumsAndCounters(db::Database& db, const QStringList& codes)
{
    const QStringList missing = holdCondominiums(db, codes);
    for (const QString& c : codeOrder(codes))
        holdCounters(db, c);
    return missing;
}

bool holdFraction(db::Database& db, const QString& codCondominio, const QString& codFraccao)
{
    return db
        .queryOne(QStringLiteral("SELECT CodFraccao FROM TFraccao WHERE CodCondominio = ? AND CodFraccao = ?")
                      + db.dialect().forUpdate(),
                  {codCondominio.trimmed(), codFraccao})
        .has_value();
}

FirstAnswer holdCondominiumFirst(db::Database& db, const QString& codCondominio, Structure structure)
{
    if (!holdCondominium(db, codCondominio))
        return FirstAnswer::missing(txt::CondominioInexistente_10446);
    if (structure == Structure::InsertsOrDeletes && estados::structureLocked(db, codCondominio))
        return FirstAnswer(Refusal(txt::OCondominioEstaActivoNaoPode));
    return {};
}

} // namespace lumiro::records
