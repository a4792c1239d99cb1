#pragma once

#include "core/db/Database.h"

#include <QString>

#include <vector>

// EstadoCondominio: the state of a condominium, stored in TCondominio.Estado
// as "1" under construction, "2" active, "3" inactive. Only active
// condominiums are offered in the working windows, and an active
// condominium's structure (zones, fractions, per-mille keys, billing rules)
// is fixed.
namespace lumiro {

enum class EstadoCondominio { EmConstrucao = 1, Activo = 2, Inactivo = 3 };

namespace estados {

// "1", "2" or "3".
QString code(EstadoCondominio estado);
// The state of a stored code (blanks ignored); any code but "1" and "2"
// reads as inactive.
EstadoCondominio fromCode(const QString& stored);
// Whether a text is exactly one of the three codes.
bool isKnownCode(const QString& stored);
bool isActive(const QString& stored);
// Whether the condominium exists and is active.
bool isActive(db::Database& db, const QString& codCondominio);
// Whether the condominium's structure is locked: while it is active its
// zones, fractions and insurance policies are neither inserted nor deleted,
// and its per-mille keys, opening balances and billing rules stay as they
// are. Windows read it to lock their boxes; writers read it again under the
// condominium's held row (records::holdCondominiumFirst).
bool structureLocked(db::Database& db, const QString& codCondominio);

// A condominium of the working windows' lists.
struct ActiveCondominium {
    QString codigo;  // trimmed
    QString nome;
    // "code - name", as the working windows list it
    QString item() const { return codigo + QStringLiteral(" - ") + nome; }
};
// The active condominiums in code order: the only ones the working windows
// offer.
std::vector<ActiveCondominium> activeCondominiums(db::Database& db);

// The state's name in lists and reports: "Construção", "Activo", "Inactivo".
int nameText(EstadoCondominio estado);
// The record's state combo, in the order "Em construção", "Activo",
// "Inactivo": the index of a state and the state at an index.
int comboIndex(EstadoCondominio estado);
EstadoCondominio atComboIndex(int index);

} // namespace estados
} // namespace lumiro
