/*
 * Implements the text grid. GridModel stores rows as string lists, together with the headers,
 * per-column alignments and colours, a tooltip callback and a bold header column. DataGrid is the
 * table view: it builds its model's headers from Column descriptions, sizes columns to captions
 * and dates, and turns header clicks into sort requests and double clicks into row activation.
 * mergeEqualNeighbours and SpannedHeader let several header rows share cells across equal
 * neighbours, with setHeaderRows installing that header once. GridFooter keeps widgets aligned
 * under chosen columns, and headerBand styles a grid's header and sets its minimum width.
 */
#include "DataGrid.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>

#include <algorithm>

namespace lumiro::ui {

GridModel::GridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void GridModel::setHeaders(const QStringList& headers)
{
    // A reset is used rather than a column insert, because the number of columns follows the
    // header list.
    beginResetModel();
    headers_ = headers;
    endResetModel();
}

void GridModel::setAlignments(std::vector<Qt::Alignment> alignments)
{
    alignments_ = std::move(alignments);
}

void GridModel::setRows(std::vector<QStringList> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void GridModel::appendRows(std::vector<QStringList> rows)
{
    // An empty append returns before beginInsertRows, which would otherwise get a last row of
    // first - 1.
    if (rows.empty())
        return;
    const int first = int(rows_.size());
    // Rows are added at the end. For example, with 200 rows held, appending 50 announces rows 200
    // to 249.
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    for (QStringList& r : rows)
        rows_.push_back(std::move(r));
    endInsertRows();
}

QString GridModel::text(int row, int column) const
{
    if (row < 0 || row >= int(rows_.size()))
        return {};
    // value() gives an empty text for a column the row lacks, so a row may hold fewer cells than
    // there are headers.
    return rows_[std::size_t(row)].value(column);
}

void GridModel::setText(int row, int column, const QString& text)
{
    // A column past the headers is refused, while a row shorter than the headers is padded with
    // empty cells up to the column.
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= int(headers_.size()))
        return;
    QStringList& cells = rows_[std::size_t(row)];
    while (cells.size() <= column)
        cells << QString();
    cells[column] = text;
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed);
}

void GridModel::setBoldColumn(int column)
{
    bold_ = column;
    // The whole header range is announced because the previously bold label changes font too.
    if (!headers_.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(headers_.size()) - 1);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(headers_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::ToolTipRole && toolTip_) {
        // The tooltip callback gets the whole row, so a tip may use other columns. An empty tip
        // yields no tooltip at all.
        const QString tip = std::size_t(index.row()) < rows_.size() ? toolTip_(rows_[std::size_t(index.row())], index.column())
                                                                    : QString();
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    // Without a callback, the tooltip repeats the cell text.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return text(index.row(), index.column());
    if (role == Qt::ForegroundRole) {
        const auto colour = colours_.find(index.column());
        if (colour != colours_.end())
            return colour->second;
    }
    // A column beyond the alignments list gets the view's default alignment.
    if (role == Qt::TextAlignmentRole && std::size_t(index.column()) < alignments_.size())
        return int(alignments_[std::size_t(index.column())]);
    return {};
}

void GridModel::setToolTips(std::function<QString(const QStringList& row, int column)> toolTip)
{
    toolTip_ = std::move(toolTip);
}

void GridModel::setColumnColour(int column, const QColor& colour)
{
    colours_[column] = colour;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return headers_.value(section);
    if (role == Qt::FontRole) {
        QFont f;
        // Only the bold column's label is bold; a value of -1 leaves every label plain.
        f.setBold(section == bold_);
        return f;
    }
    return {};
}

DataGrid::DataGrid(const std::vector<Column>& columns, QWidget* parent)
    : DataGrid(columns, new GridModel, parent)
{
}

DataGrid::DataGrid(const std::vector<Column>& columns, GridModel* model, QWidget* parent)
    : QTableView(parent)
    , model_(model)
{
    // The grid takes ownership of the model, including one passed in by the caller.
    model_->setParent(this);
    QStringList headers;
    std::vector<Qt::Alignment> alignments;
    for (const Column& c : columns) {
        headers << c.caption;
        alignments.push_back(c.alignment);
    }
    model_->setHeaders(headers);
    model_->setAlignments(alignments);
    setModel(model_);
    verticalHeader()->hide();
    // Row height follows the font: its height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    for (int i = 0; i < int(columns.size()); ++i) {
        const Column& c = columns[std::size_t(i)];
        // A width of zero or less hides the column, as the chooser's key column is hidden.
        // Otherwise the column takes the widest of the asked width, its fits sample and its bold
        // caption.
        if (c.width <= 0)
            setColumnHidden(i, true);
        else
            setColumnWidth(i, std::max({c.width, c.fits.isEmpty() ? 0 : cellWidth(c.fits), captionWidth(c.caption)}));
    }
    // Horizontal scrolling starts off; setRows switches it on once there are rows.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every reset and every insert widens columns to the dates in the new rows. An empty reset
    // calls fitDates(0, -1), which reads no row.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { fitDates(0, model_->rowCount() - 1); });
    connect(model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { fitDates(first, last); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // A column marked false in orders_ ignores clicks. Columns past the end of orders_ stay
        // sortable.
        if (std::size_t(section) < orders_.size() && !orders_[std::size_t(section)])
            return;
        setSortColumn(section);
        emit sortRequested(section);
    });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit rowActivated(index.row());
    });
}

namespace {

// A date as the program shows it: "dd-mm-yyyy", alone or before its time.
bool shownDate(const QString& text)
{
    // The text must be exactly 10 characters, or longer with a space at index 10 before the time.
    // A 12-character text whose eleventh character is not a space fails.
    if (text.size() < 10 || (text.size() > 10 && text.at(10) != QLatin1Char(' ')))
        return false;
    for (int i = 0; i < 10; ++i) {
        const bool dash = i == 2 || i == 5;
        if (dash ? text.at(i) != QLatin1Char('-') : !text.at(i).isDigit())
            return false;
    }
    return true;
}

} // namespace

int DataGrid::wholeWidth() const
{
    // The frame on both sides and the vertical scrollbar's width, plus each visible column's
    // width.
    int width = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!isColumnHidden(c))
            width += columnWidth(c);
    return width;
}

int DataGrid::cellWidth(const QString& text) const
{
    // A cell's text has the focus frame's margin on either side.
    return fontMetrics().horizontalAdvance(text) + 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 4;
}

void DataGrid::fitDates(int first, int last)
{
    // The rows a view shows first tell; a long list is not read for it.
    last = std::min(last, first + 200);
    // At most 201 rows are measured. For example, rows 0 to 500 are checked only from 0 to 200.
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        int widest = columnWidth(c);
        for (int r = first; r <= last; ++r) {
            const QString text = model_->text(r, c);
            if (shownDate(text))
                widest = std::max(widest, cellWidth(text));
        }
        // Columns only grow here; a narrower date never shrinks a column.
        if (widest > columnWidth(c))
            setColumnWidth(c, widest);
    }
}

int DataGrid::captionWidth(const QString& caption) const
{
    if (caption.isEmpty())
        return 0;
    // As wide as the caption in bold, the sort state's font.
    QFont bold = horizontalHeader()->font();
    bold.setBold(true);
    // The header's style margin is added on both sides plus 8 pixels, so the caption fits when it
    // is shown bold.
    return QFontMetrics(bold).horizontalAdvance(caption)
           + 2 * horizontalHeader()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()) + 8;
}

void DataGrid::setRows(std::vector<QStringList> rows)
{
    // Columns wider than an empty grid scroll only once there are rows.
    setHorizontalScrollBarPolicy(rows.empty() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // Rows are moved into the model, and the reset triggers fitDates over the new rows.
    model_->setRows(std::move(rows));
}

QString DataGrid::keyAt(int row) const
{
    return model_->text(row, 0).trimmed();
}

int DataGrid::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void DataGrid::selectRow(int row)
{
    // readTo lets a block-read model fetch up to the row before the row is clamped to what is
    // held.
    model_->readTo(row);
    if (model_->rowCount() == 0)
        return;
    // A row past the end selects the last one. For example, row 500 of 120 rows selects row 119.
    row = std::clamp(row, 0, model_->rowCount() - 1);
    int column = 0;
    // The current cell goes on the first visible column, or on the last column if every column
    // before it is hidden.
    while (column < model_->columnCount() - 1 && isColumnHidden(column))
        ++column;
    setCurrentIndex(model_->index(row, column));
    QTableView::selectRow(row);
}

int DataGrid::rowOfKey(const QString& key) const
{
    // A linear scan over trimmed keys, covering only the rows already held.
    for (int r = 0; r < model_->rowCount(); ++r)
        if (keyAt(r) == key.trimmed())
            return r;
    return -1;
}

void DataGrid::setSortColumn(int column)
{
    model_->setBoldColumn(column);
}

std::vector<HeaderSpan> mergeEqualNeighbours(const std::vector<QStringList>& rows)
{
    std::vector<HeaderSpan> spans;
    // The cells of the row above, by their first column.
    std::vector<std::size_t> above;
    for (int r = 0; r < int(rows.size()); ++r) {
        const QStringList& texts = rows[std::size_t(r)];
        std::vector<std::size_t> current;
        // Within a row, a run of equal neighbouring texts becomes one cell spanning those columns.
        for (int c = 0; c < int(texts.size());) {
            int end = c + 1;
            while (end < int(texts.size()) && texts[end] == texts[c])
                ++end;
            const HeaderSpan cell{r, c, 1, end - c, texts[c]};
            bool joined = false;
            for (std::size_t i : above) {
                HeaderSpan& up = spans[i];
                // A cell joins the one above only when it covers the same columns with the same
                // text and that cell ends at the row above. For example, "Total" over columns 2 to
                // 3 in rows 0 and 1 becomes one cell with a row span of 2.
                if (up.column == cell.column && up.columnSpan == cell.columnSpan && up.text == cell.text
                    && up.row + up.rowSpan == r) {
                    ++up.rowSpan;
                    current.push_back(i);
                    joined = true;
                    break;
                }
            }
            if (!joined) {
                current.push_back(spans.size());
                spans.push_back(cell);
            }
            c = end;
        }
        // Only cells present in this row can be extended by the next row, so a vertical merge
        // needs unbroken rows.
        above = std::move(current);
    }
    return spans;
}

// The header of several rows: each merged cell painted as one header
// section over the columns and rows it covers.
class DataGrid::SpannedHeader : public QHeaderView {
public:
    explicit SpannedHeader(QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
        // Narrow columns (one letter each) are as narrow as asked.
        setMinimumSectionSize(1);
    }

    void setRows(std::vector<QStringList> rows)
    {
        rows_ = std::move(rows);
        spans_ = mergeEqualNeighbours(rows_);
        updateGeometry();
        viewport()->update();
    }
    const std::vector<QStringList>& rows() const { return rows_; }

    QSize sizeHint() const override
    {
        const QSize base = QHeaderView::sizeHint();
        // The height is one header row per text row, with at least one.
        return {base.width(), rowHeight() * std::max<int>(1, int(rows_.size()))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(viewport());
        const int height = rowHeight();
        for (const HeaderSpan& span : spans_) {
            // The visible columns the cell covers.
            int left = -1;
            int right = -1;
            // Hidden or zero-width columns are skipped, so a cell is drawn from its first to its
            // last visible column.
            for (int c = span.column; c < span.column + span.columnSpan && c < count(); ++c) {
                if (isSectionHidden(c) || sectionSize(c) == 0)
                    continue;
                const int x = sectionViewportPosition(c);
                if (left < 0)
                    left = x;
                right = x + sectionSize(c);
            }
            // A cell whose columns are all hidden is not drawn.
            if (left < 0)
                continue;
            QStyleOptionHeader option;
            initStyleOption(&option);
            option.rect = QRect(left, span.row * height, right - left, span.rowSpan * height);
            option.text = span.text;
            option.textAlignment = Qt::AlignCenter;
            option.position = QStyleOptionHeader::Middle;
            style()->drawControl(QStyle::CE_Header, &option, &painter, this);
        }
    }

private:
    int rowHeight() const { return fontMetrics().height() + 8; }

    std::vector<QStringList> rows_;
    std::vector<HeaderSpan> spans_;
};

void DataGrid::setHeaderRows(std::vector<QStringList> rows)
{
    if (!spanned_) {
        // Widths and hidden states are saved first, because setHorizontalHeader replaces them with
        // the new header's defaults.
        std::vector<std::pair<int, bool>> columns;
        for (int c = 0; c < model_->columnCount(); ++c)
            columns.emplace_back(columnWidth(c), isColumnHidden(c));
        // The spanned header is created only once; later calls just replace its rows.
        spanned_ = new SpannedHeader(this);
        setHorizontalHeader(spanned_);
        // The new header starts from its defaults: the columns' own again.
        for (int c = 0; c < int(columns.size()); ++c) {
            const auto [width, hidden] = columns[std::size_t(c)];
            if (hidden)
                setColumnHidden(c, true);
            else
                setColumnWidth(c, width);
        }
    }
    spanned_->setRows(std::move(rows));
    // Each cell of the header shows its whole text: a column under a text
    // of its own is as wide as the text, and the last visible column of a
    // merged cell takes what its columns lack.
    for (const HeaderSpan& span : mergeEqualNeighbours(spanned_->rows())) {
        // The widths of the visible columns under the cell, and which of them is last.
        int width = 0;
        int last = -1;
        for (int c = span.column; c < span.column + span.columnSpan && c < model_->columnCount(); ++c)
            if (!isColumnHidden(c) && columnWidth(c) > 0) {
                width += columnWidth(c);
                last = c;
            }
        const int needed = captionWidth(span.text.trimmed());
        // For example, a merged caption needing 150 pixels over visible columns of 60 and 50
        // widens the last column from 50 to 90.
        if (last >= 0 && width < needed)
            setColumnWidth(last, columnWidth(last) + needed - width);
    }
}

const std::vector<QStringList>& DataGrid::headerRows() const
{
    static const std::vector<QStringList> none;
    // Without a spanned header, a static empty list is returned, so the reference never dangles.
    return spanned_ ? spanned_->rows() : none;
}

GridFooter::GridFooter(DataGrid* grid, QWidget* parent)
    : QWidget(parent)
    , grid_(grid)
{
    // Any column resize, header layout change or horizontal scroll realigns the boxes.
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, &GridFooter::arrange);
    connect(grid->horizontalHeader(), &QHeaderView::geometriesChanged, this, &GridFooter::arrange);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &GridFooter::arrange);
    grid->installEventFilter(this);
}

void GridFooter::place(int column, QWidget* box)
{
    // The footer takes each box as a child, and the boxes are kept in the order they were placed.
    box->setParent(this);
    boxes_.emplace_back(column, box);
    updateGeometry();
    arrange();
}

QSize GridFooter::sizeHint() const
{
    int height = 0;
    for (const auto& [column, box] : boxes_)
        height = std::max(height, box->sizeHint().height());
    // The height is that of the tallest box; the width follows the grid's hint.
    return {grid_->sizeHint().width(), height};
}

void GridFooter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void GridFooter::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    arrange();
}

bool GridFooter::eventFilter(QObject* watched, QEvent* event)
{
    // The footer watches the grid itself, because moving or resizing the grid shifts the columns
    // without a header signal.
    if (watched == grid_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        arrange();
    return QWidget::eventFilter(watched, event);
}

void GridFooter::arrange()
{
    const QWidget* viewport = grid_->viewport();
    for (const auto& [column, box] : boxes_) {
        // A box under a hidden column is not moved and keeps its last geometry.
        if (grid_->isColumnHidden(column))
            continue;
        // The column's left edge, from the grid's viewport into the footer.
        const QPoint left = mapFromGlobal(viewport->mapToGlobal(QPoint(grid_->columnViewportPosition(column), 0)));
        box->setGeometry(left.x(), 0, grid_->columnWidth(column), height());
    }
}

void headerBand(DataGrid* grid)
{
    QHeaderView* header = grid->horizontalHeader();
    header->setObjectName(QStringLiteral("Cabecalho"));
    header->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: rgb(168, 199, 165); border: none; "
                                         "padding: 2px 4px; }"));
    // The grid's columns show their whole captions already.
    int width = 0;
    // The sum of the visible columns' widths, which setColumnWidth already made wide enough for
    // their captions.
    for (int c = 0; c < grid->gridModel()->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            width += grid->columnWidth(c);
    // The minimum width covers the visible columns, the vertical scrollbar, both frame edges and 4
    // more pixels.
    grid->setMinimumWidth(width + grid->verticalScrollBar()->sizeHint().width() + 2 * grid->frameWidth() + 4);
}

} // namespace lumiro::ui
