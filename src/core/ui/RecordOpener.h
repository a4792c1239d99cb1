#pragma once

#include "core/Records.h"
#include "core/Session.h"
#include "core/ui/DataGrid.h"
#include "core/ui/RecordWindow.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QCloseEvent;

namespace lumiro::ui {

// Whether the user may consult the rows of a rights key (a double click on a
// grid): the check's warnings are shown; true when granted.
bool consultAllowed(QWidget* parent, Session& session, const QString& rightsKey);

// Keeps a window without a parent above `owner`'s window, as a child window
// stays above its parent, without making it a child: an owner disabled
// while the window is open would disable a child window with it.
void keepAbove(QWidget* window, QWidget* owner);

// Opens the record window of a grid's rows (a list window's grid, or a grid
// on a record's tab) one at a time, refreshes the grid whenever the record
// saves or deletes a row, and once it closes refreshes the grid again and
// makes a row current again. The record stays above the window that opened
// it (keepAbove).
class RecordOpener : public QObject {
    Q_OBJECT
public:
    // Which row is current once the record closes.
    enum class Reselect {
        KeepRow,  // whatever the refresh keeps
        Standard, // after inserting the first row; otherwise the row the record opened on, else the last
        SavedRow, // after inserting the row last saved; otherwise as Standard
    };
    struct Setup {
        DataGrid* grid = nullptr;
        QString consultKey{};      // rights key a double click's consult needs (empty: none)
        QString openLocation{};    // the error reporter's location when the record cannot open
        bool modal = true;         // the record is modal over the whole program
        bool disablesOwner = false; // the owner is disabled while the record is open
        Reselect reselect = Reselect::Standard;
        std::function<void()> refresh{}; // refills the grid
        // The keys the record browses: by default those of the grid's rows
        // (a list read block by block hands every key of its list).
        std::function<QStringList()> keys{};
        // Builds the record for a mode, the keys the grid shows and the key
        // of the current row (empty when inserting). Throws to refuse.
        std::function<RecordWindow*(records::Mode, const QStringList& keys, const QString& key)> create{};
        std::function<void()> closed{}; // further work once the record closed (after the refresh)
    };

    RecordOpener(QWidget* owner, Session& session, Setup setup);
    ~RecordOpener() override;

    // Opens the record on the grid's current row (a new row when inserting):
    // nothing while one is open, or without a current row.
    void open(records::Mode mode);
    // A double click on a row: consults it when the rights key allows.
    void consult(int row);
    RecordWindow* record() const { return record_; }
    // The owner asked to close while the record is open: refused, the
    // record raised; true then.
    bool refusesClose(QCloseEvent* event);

private:
    void recordClosed(bool inserting, int row);

    QWidget* owner_;
    Session& session_;
    Setup setup_;
    QPointer<RecordWindow> record_;
    QString lastSaved_;
};

} // namespace lumiro::ui
