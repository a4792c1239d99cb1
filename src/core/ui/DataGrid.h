#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QTableView>

#include <functional>
#include <map>
#include <vector>

// The grids of list and record windows: rows of texts whose first column is
// usually the row's key (width 0 hides it), no row header, and a header strip
// whose labels sort: a click on a label makes it bold and asks the window to
// sort by its column (the window refills the grid in that order). The bold
// label is the sort state while the window is open. A date the grid shows is
// never cut: its column widens to it.
namespace lumiro::ui {

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    void setHeaders(const QStringList& headers);
    void setAlignments(std::vector<Qt::Alignment> alignments);
    // Replaces every row (one reset, whatever the number of rows). An empty
    // grid shows no horizontal scroll bar.
    void setRows(std::vector<QStringList> rows);
    const std::vector<QStringList>& rows() const { return rows_; }
    virtual QString text(int row, int column) const;
    // Changes one cell (outside the grid: nothing).
    void setText(int row, int column, const QString& text);
    // Makes sure that `row` is read when the list has it (a model that reads
    // its rows as the view needs them reads on up to it).
    virtual void readTo(int row) { Q_UNUSED(row); }

    void setBoldColumn(int column);
    int boldColumn() const { return bold_; }

    // The tool tip of each cell, from its row's texts and its column (an
    // empty text: none). Without it a cell's tool tip is its text.
    void setToolTips(std::function<QString(const QStringList& row, int column)> toolTip);
    // A column whose texts are shown in `colour`.
    void setColumnColour(int column, const QColor& colour);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    // Rows added at the end, as one insertion.
    void appendRows(std::vector<QStringList> rows);

private:
    QStringList headers_;
    std::vector<Qt::Alignment> alignments_;
    std::vector<QStringList> rows_;
    int bold_ = -1;
    std::function<QString(const QStringList&, int)> toolTip_;
    std::map<int, QColor> colours_;
};

class DataGrid : public QTableView {
    Q_OBJECT
public:
    struct Column {
        Column(QString caption = {}, int width = 100, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
               QString fits = {})
            : caption(std::move(caption)), width(width), alignment(alignment), fits(std::move(fits))
        {
        }
        QString caption;                 // label above the column; empty for a key column
        int width;                       // pixels; 0 hides the column; at least the caption's width
        Qt::Alignment alignment;
        QString fits;                    // a value the column shows whole: it is at least this wide
    };
    // The widest per-mille value, "1000,0000": per-mille and area columns
    // show such values without "...".
    static QString perMilleSample() { return QStringLiteral("1000,0000"); }
    // A date as grids show it, "dd-mm-yyyy": date columns show it whole.
    static QString dateSample() { return QStringLiteral("00-00-0000"); }

    explicit DataGrid(const std::vector<Column>& columns, QWidget* parent = nullptr);
    // A grid over a model of its own (a list read block by block); the grid
    // becomes its parent.
    DataGrid(const std::vector<Column>& columns, GridModel* model, QWidget* parent = nullptr);

    GridModel* gridModel() const { return model_; }
    // The width that shows every visible column whole: the columns, the
    // frame and the vertical scroll bar.
    int wholeWidth() const;
    void setRows(std::vector<QStringList> rows);
    int rowCount() const { return model_->rowCount(); }
    QString text(int row, int column) const { return model_->text(row, column); }
    // Column 0 of a row, trimmed; empty outside the grid.
    QString keyAt(int row) const;
    int currentRow() const;
    QString currentKey() const { return keyAt(currentRow()); }
    // Selects a row (clamped to the rows the list has, read up to it) and
    // makes it current.
    void selectRow(int row);
    // The row whose key is `key`, or -1.
    int rowOfKey(const QString& key) const;

    // Bold label: the sort state.
    void setSortColumn(int column);
    int sortColumn() const { return model_->boldColumn(); }
    // The labels that order the list; every label by default. A click on
    // another label does nothing.
    void setOrdering(std::vector<bool> orders) { orders_ = std::move(orders); }

    // A header of several rows instead of the strip of sortable labels: one
    // text per column in each row, equal neighbours merged into one cell
    // (mergeEqualNeighbours), centred. Its labels do not sort. Every
    // column is widened where its header cells need it to show their texts
    // whole.
    void setHeaderRows(std::vector<QStringList> rows);
    const std::vector<QStringList>& headerRows() const;

signals:
    // A header label was clicked: it is bold now, the window sorts.
    void sortRequested(int column);
    // A row was double-clicked.
    void rowActivated(int row);

private:
    // The width that shows a header text whole, also in bold.
    int captionWidth(const QString& caption) const;
    // The width that shows a cell's text whole.
    int cellWidth(const QString& text) const;
    // A date is never cut ("01-01-…"): the column of a date among the rows
    // `first` to `last` (the first 200 of them) widens to show it whole.
    void fitDates(int first, int last);

    GridModel* model_;
    std::vector<bool> orders_;
    class SpannedHeader;
    SpannedHeader* spanned_ = nullptr;
};

// A cell of a header of several rows: `text` over `rowSpan` rows from `row`
// and `columnSpan` columns from `column`.
struct HeaderSpan {
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    QString text;
    bool operator==(const HeaderSpan&) const = default;
};
// The cells of a header whose equal neighbouring texts merge: in each row a
// run of equal texts is one cell, and a cell joins the one above it when
// both cover the same columns with the same text. In row order, then column.
std::vector<HeaderSpan> mergeEqualNeighbours(const std::vector<QStringList>& rows);

// The header band of a working window's grid: the header strip named
// "Cabecalho", painted red 168, green 199, blue 165, and the grid wide enough
// for every shown column.
void headerBand(DataGrid* grid);

// A row of boxes under a grid, each under its column and as wide as it,
// following the columns as they are resized or scrolled: the totals of a
// grid. Put it in the layout right under the grid.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(DataGrid* grid, QWidget* parent = nullptr);
    // Places `box` under `column`; the footer becomes its parent.
    void place(int column, QWidget* box);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrange();
    DataGrid* grid_;
    std::vector<std::pair<int, QWidget*>> boxes_;
};

} // namespace lumiro::ui
