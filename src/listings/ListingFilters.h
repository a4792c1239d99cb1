#pragma once

#include "listings/Listing.h"

#include "core/db/Database.h"

#include <QString>

#include <optional>
#include <variant>

// The filters that several listings read from their criteria the same way.
namespace lumiro::listings {

// The user code of the manager named `name` (trimmed; the first of that
// name by code); none when no user has that name. A listing refuses a
// manager it cannot find rather than listing every condominium.
std::optional<QString> managerCode(db::Database& db, const QString& name);

// The condominium and the manager a listing's criteria may name.
struct CondominiumAndManager {
    QString condominio;      // the accepted condominium's code; empty when none is named
    QString nomeCondominio;  // its name
    QString gestor;          // the manager's user code; empty when none is named
};

// Reads the optional condominium box (`condominio`, as the lists show it)
// and manager name (`gestor`) of a listing's criteria, the condominium
// first: a condominium that is not accepted refuses with its warning on
// `condominioField`, a manager that no user is with "Registo inexistente!"
// on `gestorField`. A filter that cannot be read stops the listing: it
// never widens to every condominium.
std::variant<Refusal, CondominiumAndManager> condominiumAndManager(db::Database& db, const QString& condominio,
                                                                   int condominioField, const QString& gestor,
                                                                   int gestorField);

// False when `filtro` names a manager who manages no condominium, or not
// the condominium it names.
bool managerHasCondominium(db::Database& db, const CondominiumAndManager& filtro);

} // namespace lumiro::listings
