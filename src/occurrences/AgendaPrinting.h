#pragma once

#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"
#include "occurrences/AgendaList.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

namespace lumiro::db {
class Database;
}

// The printed agenda (report 1): the tasks of a date range by state, for a
// user, an action or a condominium, grouped by date, action, user or
// condominium, with or without their notes.
namespace lumiro::occurrences {

struct AgendaPrintOptions {
    enum class Group { Data, Accao, Utilizador, Condominio }; // "D", "A", "U", "C"
    // The date range applies only while "Datas" is ticked; otherwise the
    // range is open (01-01-1990 to 30-12-2900).
    bool datas = true;
    QDate first{};  // empty: 01-01-1990
    QDate last{};   // empty: 30-12-2900
    int states = AllStates; // 0 prints as all three
    QString user{};         // a user's code; empty: any
    std::int64_t action = 0; // 0: any
    QString condominium{};  // a code; empty: any
    Group group = Group::Data;
    bool notes = true;      // "Incluir observações"
};

inline constexpr report::ReportNumber<AgendaPrintOptions> kAgendaReport{1};

// The range's check: with "Datas" ticked the first day may not follow the
// last ("Intervalo de datas inválido.", 11204); 0 when the range is good.
int agendaRangeRefusal(const AgendaPrintOptions& options);

// The bounds the printing uses.
QDate firstBound(const AgendaPrintOptions& options);
QDate lastBound(const AgendaPrintOptions& options);

// The tasks printed, in groups (in the group's order, each group's tasks
// by date and time): "grupos" (each with "titulo" and "linhas": "data",
// "hora", "accao", "condominio", "utilizador", "concluida", "conclusao",
// "obs", "temObs"), "incluirObservacoes" and "contagem".
report::Values agendaPrintValues(db::Database& db, const AgendaPrintOptions& options, int languageOffset = 0);

// Report 1 titled "Agenda" (text 10142).
report::BuiltReport agendaReport(db::Database& db, const AgendaPrintOptions& options, int languageOffset = 0);

// Registers the reports of the occurrences and agenda: the agenda (1),
// with the command-line options "datas", "de", "ate", "estados",
// "utilizador", "accao", "condominio", "grupo" (D, A, U, C) and "obs", and
// the occurrence sheet (78, OccurrenceSheet.h).
void registerReports(report::ReportRegistry& registry);

} // namespace lumiro::occurrences
