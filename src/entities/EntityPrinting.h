#pragma once

#include "core/CsvFile.h"
#include "core/ListQuery.h"
#include "core/db/Database.h"
#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The printed lists of the four entity registers (reports 73 to 76) and the
// entities file that a word processor's mail merge reads.
namespace lumiro::entities {

enum class EntityKind { Payers, ThirdParties, Proxies, Contacts };

// The kind a list names when it opens the print and file dialog, whatever
// the user's language and the letter case: "Condóminos" or "PAGADORES"
// (payers), "Terceiros" or "FORNECEDORES" (third parties), "Procuradores",
// "Contactos". nullopt for any other name.
std::optional<EntityKind> entityKind(const QString& name);
// Proxies have no entity type, so they are never grouped by it.
bool hasTypes(EntityKind kind);

// A list's filter as its boxes hold it (the field's position in that list's
// field combo; none: every row the list can show).
using EntityFilter = lists::Filter;

// --- Printing ----------------------------------------------------------------

struct EntityPrintOptions {
    // "Selecção": the rows of the list's filter; nullopt ("Todos"): every row
    // of the register.
    std::optional<EntityFilter> selection;
    // The payers the list showed, by key: the selection of the payers'
    // field "Condomínio", which lists each owner once per condominium.
    QStringList keys;
    // "{?IncluirTipo}": grouped by entity type (entities without one last,
    // under "Sem tipo"), else in alphabetical order. Ignored for proxies.
    bool groupByType = false;
};

inline constexpr report::ReportNumber<EntityPrintOptions> kPayersListReport{73};       // C_rPaga
inline constexpr report::ReportNumber<EntityPrintOptions> kContactsListReport{74};     // C_rContac
inline constexpr report::ReportNumber<EntityPrintOptions> kThirdPartiesListReport{75}; // C_rForn
inline constexpr report::ReportNumber<EntityPrintOptions> kProxiesListReport{76};      // C_rProcurador
report::ReportNumber<EntityPrintOptions> entityListReportNumber(EntityKind kind);

// Values: "linhas" (Nome, Tipo and "mostraTipo" when the rows are not
// grouped, NContribuinte, Morada, Telefones, Email with the three addresses
// one per line, Obs), "grupos" (each with its "Tipo" and "linhas"),
// "agrupado", "contagem" and "temLinhas".
// Each list by name, key order among equal names. A field outside the
// kind's list is refused (std::invalid_argument).
report::Values entityListValues(db::Database& db, EntityKind kind, const EntityPrintOptions& options,
                                int languageOffset = 0);
// The report titled as the register's list ("Condóminos", "Terceiros",
// "Procuradores", "Contactos").
report::BuiltReport entityListReport(db::Database& db, EntityKind kind, const EntityPrintOptions& options,
                                     int languageOffset = 0);
// The register's list title in the user's language ("Condóminos",
// "Terceiros", "Procuradores", "Contactos").
QString entityListTitle(EntityKind kind, int languageOffset);
// Registers reports 73 to 76. Their command-line options: "Campo" (the
// field's position in the list's field combo; -1 prints every row),
// "Condicao" (the condition's position), "Valor", "Codigos" (the payers'
// keys for "Condomínio", "12,13") and "IncluirTipo".
void registerEntityListReports(report::ReportRegistry& registry);

// --- The entities file ---------------------------------------------------------

// The ten fields of a record, in order: FormaTratamento, Nome, Contribuinte,
// Telefone, Morada, MoradaFacturacao, Obs, Email, Email1, Email2.
const QStringList& entitiesFileFields();

// The records of the file, every value a text (a missing one empty):
// `FormaTratamento` the letter salutation of the entity's form of address,
// `Telefone` the contact's Telefone or the others' Telefones, `Morada` a
// payer's billing address when it is not blank, else the address,
// `MoradaFacturacao` always empty. With `filter` ("Filtro"), the rows the
// list's filter selects, by name (third parties and proxies in key order
// when no field is chosen); without ("Todos"), every row of the table, payers
// by address and the others by name.
std::vector<QStringList> entitiesFileRecords(db::Database& db, EntityKind kind,
                                             const std::optional<EntityFilter>& filter);
// Writes the records as a CSV file at `path` (a file there is replaced only
// once the new one is whole).
csv::WriteResult exportaEntidades(db::Database& db, EntityKind kind, const std::optional<EntityFilter>& filter,
                                  const QString& path);

} // namespace lumiro::entities
