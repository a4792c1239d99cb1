/*
 * Maps a condominium state to its stored code, its name text and its combo index, and reads a
 * condominium's stored state. Stored codes are read leniently by fromCode (blanks trimmed,
 * anything unknown inactive), while isKnownCode demands the exact text.
 */
#include "EstadoCondominio.h"

#include "core/TextIds.h"

namespace lumiro::estados {

QString code(EstadoCondominio estado)
{
    return QString::number(int(estado));
}

EstadoCondominio fromCode(const QString& stored)
{
    // E.g. " 2 " reads as active; "", "0" and "9" all read as inactive.
    const QString c = stored.trimmed();
    if (c == code(EstadoCondominio::EmConstrucao))
        return EstadoCondominio::EmConstrucao;
    return c == code(EstadoCondominio::Activo) ? EstadoCondominio::Activo : EstadoCondominio::Inactivo;
}

bool isKnownCode(const QString& stored)
{
    // An exact round trip: " 2" reads as active but its code "2" differs from " 2", so it is not
    // known; "" reads as inactive, whose code "3" differs from "".
    return code(fromCode(stored)) == stored;
}

bool isActive(const QString& stored)
{
    return fromCode(stored) == EstadoCondominio::Activo;
}

bool isActive(db::Database& db, const QString& codCondominio)
{
    const auto row = db.queryOne(QStringLiteral("SELECT Estado FROM TCondominio WHERE CodCondominio = ?"),
                                 {codCondominio.trimmed()});
    // A condominium with no row reads as not active; the code is trimmed before the query.
    return row && isActive(row->text(u"Estado"));
}

bool structureLocked(db::Database& db, const QString& codCondominio)
{
    // Locked exactly when the condominium exists and is active, so a missing condominium reads as
    // unlocked.
    return isActive(db, codCondominio);
}

std::vector<ActiveCondominium> activeCondominiums(db::Database& db)
{
    std::vector<ActiveCondominium> out;
    // Selected by the exact code of the active state and sorted by the query; each code is trimmed
    // before it is listed.
    db.forEach(QStringLiteral("SELECT CodCondominio, Nome FROM TCondominio WHERE Estado = ? ORDER BY CodCondominio"),
               {code(EstadoCondominio::Activo)}, [&out](const db::Row& r) {
                   out.push_back({r.text(u"CodCondominio").trimmed(), r.text(u"Nome")});
                   return true;
               });
    return out;
}

int nameText(EstadoCondominio estado)
{
    switch (estado) {
    case EstadoCondominio::EmConstrucao: return txt::Construcao;
    case EstadoCondominio::Activo: return txt::Activo;
    case EstadoCondominio::Inactivo: break;
    }
    return txt::Inactivo;
}

int comboIndex(EstadoCondominio estado)
{
    // The enum values 1..3 map to combo rows 0..2.
    return int(estado) - 1;
}

EstadoCondominio atComboIndex(int index)
{
    // Row 1 is active, row 2 inactive, and any other index, including -1, reads as under
    // construction.
    if (index == 1)
        return EstadoCondominio::Activo;
    return index == 2 ? EstadoCondominio::Inactivo : EstadoCondominio::EmConstrucao;
}

} // namespace lumiro::estados
