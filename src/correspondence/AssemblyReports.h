#pragma once

#include "core/report/ReportOptions.h"
#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace lumiro::db {
class Database;
}

// The printouts of an assembly, each built from the keys it is given: the
// assembly sheet (7, C_rAssembleia), the proxy forms (87, C_rProcuracao),
// the attendance map by owner or fraction (85, C_rPresAss), the attendance
// map with the condominium's totals (86, C_rPresAssFrac) and the absence
// map (13, C_rAusenciasAssembleia). The fractions, their owners and their
// stored presence come from the attendance register's one query; every
// total is computed from them, never read back from a screen.
namespace lumiro::correspondence {

// 85: the stored attendance, ordered by the owner's name and then the
// fraction, or by the fraction and then the name; its title (empty: "Presenças
// na Assembleia de" alone).
struct AttendanceMapOptions {
    QString condominio;
    std::int64_t assembleia = 0;
    bool porFraccao = false;
    QString titulo;
};
inline constexpr report::ReportNumber<AttendanceMapOptions> kAttendanceMapReport{85};

// 86: the stored attendance with the totals of the present fractions and of
// the condominium.
struct AttendanceTotalsOptions {
    QString condominio;
    std::int64_t assembleia = 0;
};
inline constexpr report::ReportNumber<AttendanceTotalsOptions> kAttendanceTotalsReport{86};

// 13: the fractions absent, as the register shows them (saved or not);
// without the list, those without stored attendance.
struct AbsenceMapOptions {
    QString condominio;
    std::int64_t assembleia = 0;
    std::optional<QStringList> ausentes; // fraction codes as stored
};
inline constexpr report::ReportNumber<AbsenceMapOptions> kAbsenceMapReport{13};

// The condominium and the assembly every printout names (condominio,
// nomeCondominio, moradaCondominio, data, diaAssembleia, alternativa,
// temAlternativa, fim, temFim, local, extraordinaria, assunto, textoFinal,
// deliberacoes, obs). An assembly that is not the condominium's is refused
// (std::invalid_argument, "Assembleia inexistente!").
report::Values assemblyValues(db::Database& db, const QString& condominium, std::int64_t assembly);

// The title of an attendance map: the typed title, or when it is blank the
// default text alone.
QString attendanceMapTitle(const QString& typed, int languageOffset);

report::Values assemblySheetValues(db::Database& db, const report::AssemblyReportOptions& options);
report::Values proxyFormValues(db::Database& db, const report::AssemblyReportOptions& options, int languageOffset);
report::Values attendanceMapValues(db::Database& db, const AttendanceMapOptions& options);
report::Values attendanceTotalsValues(db::Database& db, const AttendanceTotalsOptions& options);
report::Values absenceMapValues(db::Database& db, const AbsenceMapOptions& options);

// Registers reports 7, 13, 43 (Convocations.h), 85, 86 and 87; their
// command-line options are
// "condominio" and "assembleia", with "porfraccao" and "titulo" (85) and
// "ausentes" (13, codes separated by ",").
void registerAssemblyReports(report::ReportRegistry& registry);

} // namespace lumiro::correspondence
