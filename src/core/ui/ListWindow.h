#pragma once

#include "core/ListColumns.h"
#include "core/ListQuery.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ListGrid.h"
#include "core/ui/FilterKeys.h"
#include "core/ui/RecordOpener.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace lumiro::ui {

// The frame of every list window: the record toolbar `Manutencao`, the
// filter (field, condition, value, search and clear buttons), room for the
// window's own filter boxes, and the grid with its sorting header strip.
// A list declared by its column table (Setup::table) is its table, its
// filter (query(): the chosen field's condition unless the list adds its
// own) and its record window (createRecord): the grid (ListGrid) reads the
// list block by block in the bold label's order, with its mark column and
// the totals of its total columns under the grid. A list without a table
// names its fields, columns and commands and refills the grid in search().
// Either builds its record window (createRecord); this base runs the
// search when the window opens, on the search button, after clearing and on
// every header click, and opens the record from the first three commands
// (insert, alter, delete) and from a double click (consult, when the user's
// rights allow). As a picker (mode "escolha") a double click chooses the row
// instead: the window closes with the row's key and name in its
// "resultado" property (core/ui/Picker.h). In link mode a double click runs
// the opener's action on the row and the list stays open, its alter and
// delete commands off.
class ListWindow : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        QString objectName;                   // the window's name ("frmCondominios")
        int captionText = 0;
        // The list's column table (it outlives the window): the grid's
        // columns, the fields, the label bold at opening, the orders, the
        // row texts, the mark column and the totals. `fields`, `columns` and
        // `sortColumn` are then the table's.
        const lists::Columns* table = nullptr;
        int blockSize = 100;                  // rows per block; BlockListModel::kWhole reads the list whole
        QString searchLocation;               // error reporter's location of a search
        QString readLocation;                 // ... of a failure while the grid reads on (the search's by default)
        std::vector<lists::FilterField> fields; // the field combo, first one chosen
        std::vector<DataGrid::Column> columns;  // column 0: the key
        int sortColumn = 1;                   // the label bold when the window opens
        QStringList commandTexts;             // toolbar captions (text ids as texts)
        QStringList commandNames;             // their object names; the first three are
                                              // insert, alter and delete
        bool blankField = false;              // the field combo starts with a blank entry (no filter)
        bool clearEmptiesFilter = false;      // clearing also unchooses the field and condition
        bool enterActsAsTab = false;          // everywhere, not only in the filter (a button is pressed)
        FilterEnter filterEnter = FilterEnter::MovesOn; // Enter in the filter's boxes
        int nameColumn = 2;                   // the grid column a picker returns as the name
        QString consultKey;                   // rights key a double click's consult needs
        // The list's rights key: when the opener hands no rights row (a
        // picker, a record's tab), the window reads the user's row for this
        // key itself, so that its commands always follow the user's rights.
        QString rightsKey;
        bool comeca = false;                  // the condition combo also offers "Começa"
        QString openLocation;                 // error reporter's location when a record cannot open
        RecordOpener::Reselect reselect = RecordOpener::Reselect::Standard;
        // The filter frame; a list of a record's few rows has none.
        bool filterShown = true;
        QString gridName = QStringLiteral("Quadro"); // the grid's object name
    };

    ListWindow(Session& session, Setup setup, std::optional<rights::RightsRow> rights, QWidget* parent = nullptr);

    // Rebuilds the query from the filter and refills the grid; a table's
    // list is read again from its start (relist) under the search location.
    virtual void search();

    DataGrid* grid() const { return grid_; }
    // The grid of a table's list; null without a table.
    ListGrid* listGrid() const { return list_; }
    // The keys of the marked rows in the list's order (ListGrid::markedKeys).
    QStringList markedKeys() const;
    QAction* command(int index) const;
    // The record toolbar `Manutencao` (hidden where a list serves only to
    // choose a row).
    QToolBar* toolbar() const { return toolbar_; }
    // The record window open over the list, or null.
    RecordWindow* record() const { return opener_->record(); }
    // Opens the record window on the current row (a new one when inserting).
    void openRecord(records::Mode mode) { opener_->open(mode); }

    // Makes the list a picker whose filter shows only the rows named `name`
    // (field `nameField`, "="); a blank name leaves the filter as it is.
    void choosePicker(int nameField, const QString& name);
    bool picker() const { return picker_; }
    // Link mode: a double click on a row runs `action` on it (the row is
    // current) and the list stays open; alter and delete are off.
    void linkMode(std::function<void(int row)> action);
    bool linking() const { return bool(link_); }

protected:
    // The list's record window: the mode, the keys the grid shows and the
    // key of the current row (empty when inserting).
    virtual RecordWindow* createRecord(records::Mode mode, const QStringList& keys, const QString& key) = 0;

    // The chosen field, nullopt when the field combo is empty.
    std::optional<int> chosenField() const;
    lists::Condition condition() const;
    QString filterValue() const;
    // The filter as its boxes hold it now, and as the last search of a
    // table's list applied it.
    lists::Filter filter() const { return {chosenField(), condition(), filterValue()}; }
    const lists::Filter& searched() const { return searched_; }
    // A table's list as the filter asks: by default the chosen field's
    // condition; a list with filters of its own adds them.
    virtual lists::ListQuery query() const;
    // Reads the table's list of query() again from its start, keeping the
    // current row's key current (the first row after a click on a label);
    // throws an engine failure.
    void relist();
    // Empties the value and resets the window's own filter boxes
    // (resetOwnFilters), then searches.
    void clearFilter();
    virtual void resetOwnFilters() {}
    // The row where a subclass puts its own filter boxes (state boxes).
    QHBoxLayout* ownFilters() const { return ownFilters_; }
    // Sets the filter (a field, a condition, a value) as the user would; the
    // next search applies it.
    void presetFilter(int field, lists::Condition condition, const QString& value);
    // Enables the insert, alter and delete commands from the rights row.
    void applyRights(const std::optional<rights::RightsRow>& rights);
    // Refills the grid keeping the selection on `key` (or the first row).
    void fillGrid(std::vector<QStringList> rows, const QString& keepKey = QString());

    void keyPressEvent(QKeyEvent* event) override;
    // Refused while a record window is open over the list.
    void closeEvent(QCloseEvent* event) override;

    Session& session_;
    Setup setup_;

private:
    void fieldChosen();
    void rowActivated(int row);

    QToolBar* toolbar_ = nullptr;
    std::vector<QAction*> commands_;
    QComboBox* field_ = nullptr;
    QComboBox* condition_ = nullptr;
    QLineEdit* value_ = nullptr;
    QPushButton* find_ = nullptr;
    QPushButton* clear_ = nullptr;
    QHBoxLayout* ownFilters_ = nullptr;
    DataGrid* grid_ = nullptr;
    ListGrid* list_ = nullptr;
    RecordOpener* opener_ = nullptr;
    bool picker_ = false;
    lists::Filter searched_;
    std::function<void(int)> link_;
};

} // namespace lumiro::ui
