/*
 * Copies a request's agenda arguments into a task preset, refusing types outside 1 to 3 and
 * trimming the condominium code. For a birthday preset it keeps the cycle only when it is a
 * position in the cycle table and otherwise sets -1.
 */
#include "AgendaPreset.h"

#include "occurrences/AgendaCycles.h"

namespace lumiro::occurrences {

std::optional<AgendaPreset> AgendaPreset::fromArguments(const windows::Agenda& arguments)
{
    if (arguments.tipo < 1 || arguments.tipo > 3)
        return std::nullopt;
    AgendaPreset p;
    // Kind's values are the types 1 to 3, so the checked type casts directly.
    p.kind = Kind(arguments.tipo);
    p.date = arguments.data;
    p.action = arguments.accao;
    p.condominium = arguments.condominio.trimmed();
    p.notes = arguments.obs;
    return p;
}

BirthdayPreset BirthdayPreset::fromArguments(const windows::Agenda& arguments)
{
    BirthdayPreset b;
    b.date = arguments.data.date();
    b.recurring = arguments.recursiva;
    b.cycle = arguments.ciclo >= 0 && arguments.ciclo < int(cycles().size()) ? arguments.ciclo : -1;
    b.notes = arguments.obs;
    return b;
}

} // namespace lumiro::occurrences
