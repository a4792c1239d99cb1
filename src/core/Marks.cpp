/*
 * Keeps the grid's mark column in two forms. apply works on one flag per row of a grid loaded
 * whole. KeyMarks records one default for the whole list plus the keys that differ from it, so
 * commands on every row need no reading of rows. KeyMarks sends each range command through
 * setMarked, which keeps the exceptions as exactly the rows whose mark differs from every_.
 */
#include "Marks.h"

#include <algorithm>

namespace lumiro::marks {

void apply(std::vector<bool>& marks, Command command, int from, int to, const std::vector<bool>& locked)
{
    const int rows = int(marks.size());
    if (rows == 0)
        return;
    int first = 0;
    int last = rows - 1;
    if (command == Command::Selecionar || command == Command::LimparSeleccao || command == Command::InverterSeleccao) {
        // Only the range commands narrow the loop. With from 7 and to 2 on five rows, the range is
        // rows 2 to 4.
        first = std::clamp(std::min(from, to), 0, rows - 1);
        last = std::clamp(std::max(from, to), 0, rows - 1);
    }
    for (int r = first; r <= last; ++r) {
        const std::size_t i = std::size_t(r);
        switch (command) {
        case Command::Selecionar:
        case Command::SelecionarTudo: marks[i] = true; break;
        case Command::LimparSeleccao:
        case Command::LimparTudo: marks[i] = false; break;
        case Command::InverterSeleccao:
        case Command::InverterTudo: marks[i] = !marks[i]; break;
        }
        // The lock is applied after the command, so even an inversion leaves a locked row
        // unmarked.
        if (i < locked.size() && locked[i])
            marks[i] = false;
    }
}

void KeyMarks::setMarked(const QString& key, bool marked)
{
    if (marked == this->marked(key))
        return;
    if (exceptions_.contains(key))
        exceptions_.remove(key);
    else
        exceptions_.insert(key);
}

void KeyMarks::apply(Command command, const QStringList& range)
{
    switch (command) {
    case Command::SelecionarTudo:
    case Command::LimparTudo:
        every_ = command == Command::SelecionarTudo;
        exceptions_.clear();
        return;
    case Command::InverterTudo:
        // Each row changes side: the exceptions stay the exceptions.
        every_ = !every_;
        return;
    case Command::Selecionar:
    case Command::LimparSeleccao:
    case Command::InverterSeleccao:
        for (const QString& key : range)
            setMarked(key, command == Command::Selecionar ? true
                           : command == Command::LimparSeleccao ? false
                                                                : !marked(key));
        return;
    }
}

void KeyMarks::clear()
{
    every_ = false;
    exceptions_.clear();
}

} // namespace lumiro::marks
