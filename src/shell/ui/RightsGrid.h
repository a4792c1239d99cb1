#pragma once

#include "shell/Users.h"

#include <QStringList>
#include <QTableWidget>

#include <vector>

namespace lumiro::shell::ui {

// The rights grid of the user record and of the rights window: the key in
// the first column, an "X" in each granted right (consult, alter, insert,
// delete). A double click on a right cell toggles its mark.
class RightsGrid : public QTableWidget {
    Q_OBJECT
public:
    // `captions`: the five header captions; `rightWidth`: width of each right column.
    RightsGrid(const QStringList& captions, int keyWidth, int rightWidth, QWidget* parent = nullptr);

    void setRows(const std::vector<RightsGridRow>& rows);
    std::vector<RightsGridRow> rows() const;
    void clearRows();
    // Toggles the mark of a right cell (column 1 to 4); the key column does not toggle.
    void toggle(int row, int column);

private:
    static QString mark(bool on);
};

} // namespace lumiro::shell::ui
