#pragma once

#include "core/db/Database.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The named rows the current-account window offers in its combos (users,
// third parties, payers, headings), each with its key so that two rows of
// one name stay apart, and the condominium's current exercise.
namespace lumiro::listings {

enum class NamedList {
    Utilizadores,      // TUtilizador (the key: CodUtilizador as a number)
    Fornecedores,      // TFornecedor
    Pagadores,         // TPagador
    Rubricas,          // every heading
    RubricasDespesa,   // the headings of expenses
    RubricasReceita,   // the headings of revenues
};

using NamedRows = std::vector<std::pair<std::int64_t, QString>>;

// The rows of `list` in name order (ties by key).
NamedRows namedRows(db::Database& db, NamedList list);
// The key of the first row of `list` named `name` (trimmed; case and
// accents as the database compares names); 0 when none is.
std::int64_t namedKey(db::Database& db, NamedList list, const QString& name);

// The heading list of the third-party page's filter: 0 every heading, 1
// expenses only, 2 revenues only; nothing for no filter.
std::optional<NamedList> headingsOfFilter(int filter);


} // namespace lumiro::listings
