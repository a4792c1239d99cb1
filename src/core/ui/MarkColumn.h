#pragma once

#include "core/Marks.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QMenu;

namespace lumiro::ui {

class BlockListModel;
class DataGrid;

// The mark column of a working window's grid (the rows chosen for a batch):
// a marked row holds "X" in the column. A double click toggles the row; the
// right button opens the pop-up menu "mnuMenuGrid" whose commands
// ("Selecionar", "Limpar Selecção", "Inverter Selecção" on the rows from the
// one where a mouse button went down to the one where the right button came
// up, "Selecionar tudo", "Limpar Tudo", "Inverter Tudo" on every row) change
// the marks. A range command leaves the current row where the button came
// up. Rows the window locks (documents posted already) are never marked.
// The menu speaks the language of `languageOffset`. Over a list read block
// by block (BlockListModel with this mark column) the marks are the model's,
// kept by key: the commands on every row cover the rows not read yet, and
// marks() and the range commands the rows read; the locks hold for grids of
// texts.
class MarkColumn : public QObject {
    Q_OBJECT
public:
    // `toggles`: a double click toggles the row (a list window's double
    // click opens the row's record instead).
    MarkColumn(DataGrid* grid, int column, int languageOffset = 0, bool toggles = true);

    static QString mark() { return QStringLiteral("X"); }

    // The rows that may not be marked; none by default.
    void setLocked(std::function<bool(int row)> locked) { locked_ = std::move(locked); }
    bool locked(int row) const { return locked_ && locked_(row); }

    bool marked(int row) const;
    std::vector<bool> marks() const;
    void setMarked(int row, bool marked);
    // Runs a command of the menu on the rows `from` to `to` (either order).
    void apply(marks::Command command, int from, int to);

    QMenu* menu() const { return menu_; }
    // The range of the last right-button gesture.
    int rangeStart() const { return start_; }
    int rangeEnd() const { return end_; }

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int rowAt(int y) const;
    BlockListModel* byKey() const;

    DataGrid* grid_;
    int column_;
    QMenu* menu_;
    int start_ = -1;
    int end_ = -1;
    std::function<bool(int)> locked_;
};

} // namespace lumiro::ui
