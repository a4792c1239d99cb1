#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

// The mark column of a working window's grid: rows chosen with "X". The
// pop-up menu's commands work on a range of rows (from the row where the
// mouse went down to the row where it came up, in either direction) or on
// every row.
namespace lumiro::marks {

enum class Command {
    Selecionar,         // the range becomes marked
    LimparSeleccao,     // the range becomes unmarked
    InverterSeleccao,   // in the range, marked rows unmarked and the others marked
    SelecionarTudo,     // every row marked
    LimparTudo,         // every row unmarked
    InverterTudo,       // every row toggled
};

// Applies `command` to `marks` (one flag per row); `from` and `to` are the
// range's ends in any order, clamped to the rows (the "tudo" commands
// ignore them). A row flagged in `locked` (a document posted already) never
// becomes marked; the commands that clear may clear it.
void apply(std::vector<bool>& marks, Command command, int from, int to, const std::vector<bool>& locked = {});

// The marks of a list read block by block, kept by the rows' keys: a mark
// stays while more rows are read, and the commands on every row cover the
// rows not read yet without reading them. A row is marked when the whole
// list is (everyRow) and its key is not among the exceptions, or when the
// list is not and its key is among them.
class KeyMarks {
public:
    bool marked(const QString& key) const { return every_ != exceptions_.contains(key); }
    void setMarked(const QString& key, bool marked);
    // A command of the menu: the range commands on the keys of the range's
    // rows, the commands on every row ("tudo") on the whole list.
    void apply(Command command, const QStringList& range = {});
    void clear();

    bool everyRow() const { return every_; }
    const QSet<QString>& exceptions() const { return exceptions_; }
    // No row marked (a whole list whose rows are all exceptions is not seen
    // as empty: only its reading tells).
    bool none() const { return !every_ && exceptions_.isEmpty(); }

private:
    bool every_ = false;
    QSet<QString> exceptions_;
};

} // namespace lumiro::marks
