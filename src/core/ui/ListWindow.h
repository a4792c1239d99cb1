#pragma once

#include "core/ListQuery.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/ui/DataGrid.h"

#include <QWidget>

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
// A subclass names its fields, columns and commands, and refills the grid in
// search(); this base runs the search when the window opens, on the search
// button, after clearing and on every header click.
class ListWindow : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        QString objectName;                   // the window's name ("frmCondominios")
        int captionText = 0;
        std::vector<lists::FilterField> fields; // the field combo, first one chosen
        std::vector<DataGrid::Column> columns;  // column 0: the key
        int sortColumn = 1;                   // the label bold when the window opens
        QStringList commandTexts;             // toolbar captions (text ids as texts)
        QStringList commandNames;             // their object names; the first three are
                                              // insert, alter and delete
    };

    ListWindow(Session& session, Setup setup, std::optional<rights::RightsRow> rights, QWidget* parent = nullptr);

    // Rebuilds the query from the filter and refills the grid.
    virtual void search() = 0;

    DataGrid* grid() const { return grid_; }
    QAction* command(int index) const;

protected:
    // The chosen field, nullopt when the field combo is empty.
    std::optional<int> chosenField() const;
    lists::Condition condition() const;
    QString filterValue() const;
    // Empties the value and resets the window's own filter boxes
    // (resetOwnFilters), then searches.
    void clearFilter();
    virtual void resetOwnFilters() {}
    // The row where a subclass puts its own filter boxes (state boxes).
    QHBoxLayout* ownFilters() const { return ownFilters_; }
    // Enables the insert, alter and delete commands from the rights row.
    void applyRights(const std::optional<rights::RightsRow>& rights);
    // Refills the grid keeping the selection on `key` (or the first row).
    void fillGrid(std::vector<QStringList> rows, const QString& keepKey = QString());

    void keyPressEvent(QKeyEvent* event) override;

    Session& session_;
    Setup setup_;

private:
    void fieldChosen();

    QToolBar* toolbar_ = nullptr;
    std::vector<QAction*> commands_;
    QComboBox* field_ = nullptr;
    QComboBox* condition_ = nullptr;
    QLineEdit* value_ = nullptr;
    QPushButton* find_ = nullptr;
    QHBoxLayout* ownFilters_ = nullptr;
    DataGrid* grid_ = nullptr;
};

} // namespace lumiro::ui
