#pragma once

#include "core/Session.h"
#include "core/ui/DataGrid.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace lumiro::ui {

// The result window of a working window's operation: a caption and a grid
// of rows under the header band, modeless, with no command of its own; the
// user closes it. A working window keeps one and shows it again for the next
// result.
class ResultWindow : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        QString objectName{};                    // "frmProcLote"
        int captionText = 0;                     // until setWindowTitle gives another
        std::vector<DataGrid::Column> columns{};
        bool wordWrap = false;                   // long texts break into lines
        int height = 320;
    };
    ResultWindow(Session& session, Setup setup, QWidget* parent = nullptr);

    DataGrid* grid() const { return grid_; }
    void setRows(std::vector<QStringList> rows);
    void clear() { setRows({}); }
    // Shows the rows, the window in front.
    void present(std::vector<QStringList> rows);

private:
    DataGrid* grid_;
};

} // namespace lumiro::ui
