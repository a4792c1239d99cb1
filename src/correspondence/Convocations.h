#pragma once

#include "core/report/ReportOptions.h"
#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace lumiro::db {
class Database;
}
namespace lumiro::report {
class WorkTables;
}

// The convocations of an assembly (report 43, c_rConv): one letter per
// addressee of the condominium's owners, staged in the work table
// TCriterios as the letters read them.
namespace lumiro::correspondence {

// An addressee of a convocation: the address block (Campo1), the name
// (Campo3) and, when a proxy is convened for an owner, the owner's name cut
// to 40 characters, a line break and "Ao c. de" (Campo4).
struct Convocado {
    QString morada;
    QString nome;
    QString aoCuidado;
    bool operator==(const Convocado&) const = default;
};

struct Convocados {
    std::vector<Convocado> convocados;
    // Owners whose proxy code names no proxy: convened at their own
    // address, and named to the user.
    QStringList semProcurador;
};

// The owners of the condominium's fractions (tenants are not convened), in
// the order of their first fraction: an owner with a proxy is convened at
// the proxy's address, once per proxy, naming the first owner read; an
// owner without one at his spouse (a line) and billing address, else his
// address, once however many fractions he owns. Owners and proxies are told
// apart by their codes, never by their names.
Convocados convocados(db::Database& db, const QString& condominium);

// Empties TCriterios and stages one row per addressee: Campo1 the address
// block, Campo2 the condominium, Campo3 the name, Campo4 the care-of line
// (Null without a proxy), Campo8 the assembly.
void stageConvocados(report::WorkTables& tables, const QString& condominium, std::int64_t assembly,
                     const std::vector<Convocado>& convocados);
// The addressees staged, in their order.
std::vector<Convocado> stagedConvocados(report::WorkTables& tables);

// The delivery kinds of the convocation dialog, in its order; "Não
// imprimir" prints no delivery line.
enum class TipoEnvio { RegistadaComAviso = 0, EntregueEmMao = 1, Registada = 2, NaoImprimir = 3 };

struct ConvocationOptions {
    QString condominio;
    std::int64_t assembleia = 0;
    QString localCarta;
    QDate dataCarta;         // invalid or the zero date: today
    int tipoEnvio = int(TipoEnvio::Registada);
    // The addressees staged; without them (the command line) the
    // condominium's owners as convocados() finds them.
    std::optional<std::vector<Convocado>> convocados;
};
inline constexpr report::ReportNumber<ConvocationOptions> kConvocationReport{43};

// Values: the document header, the assembly (with "extraordinaria" from the
// assembly itself), "moradaCondominio" with its line breaks as two blanks,
// "localCarta", "dataCarta", the delivery line, and "convocatorias" (nome,
// morada, aoCuidado, temAoCuidado, primeira).
report::Values convocationValues(db::Database& db, const ConvocationOptions& options, int languageOffset);

// Registers report 43; its command-line options are "condominio",
// "assembleia", "local", "data" and "envio".
void registerConvocationReport(report::ReportRegistry& registry);

} // namespace lumiro::correspondence
