#include "BlockListModel.h"

#include <QFont>

namespace lumiro::ui {

BlockListModel::BlockListModel(db::Database& db, lists::ListQuery query, RowTexts texts, QObject* parent)
    : QAbstractTableModel(parent), db_(db), query_(std::move(query)), texts_(std::move(texts))
{
}

BlockListModel::~BlockListModel() = default;

void BlockListModel::setHeaders(const QStringList& headers)
{
    beginResetModel();
    headers_ = headers;
    endResetModel();
}

void BlockListModel::setAlignments(std::vector<Qt::Alignment> alignments)
{
    alignments_ = std::move(alignments);
}

void BlockListModel::setOrder(const lists::SortOrder& order, int boldColumn)
{
    // The reader is made first: an order it refuses leaves the rows shown.
    auto reader = std::make_unique<lists::BlockReader>(db_, query_, order, blockSize_);
    std::vector<QStringList> rows;
    for (const db::Row& r : reader->next())
        rows.push_back(texts_(r));
    beginResetModel();
    reader_ = std::move(reader);
    rows_ = std::move(rows);
    bold_ = boldColumn;
    failed_ = false;
    endResetModel();
    if (!headers_.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(headers_.size()) - 1);
}

QString BlockListModel::text(int row, int column) const
{
    if (row < 0 || row >= int(rows_.size()))
        return {};
    return rows_[std::size_t(row)].value(column);
}

int BlockListModel::blocksRead() const
{
    return reader_ ? reader_->blocksRead() : 0;
}

bool BlockListModel::atEnd() const
{
    return !reader_ || failed_ || reader_->atEnd();
}

int BlockListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int BlockListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(headers_.size());
}

QVariant BlockListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && std::size_t(index.column()) < alignments_.size())
        return int(alignments_[std::size_t(index.column())]);
    return {};
}

QVariant BlockListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return headers_.value(section);
    if (role == Qt::FontRole) {
        QFont f;
        f.setBold(section == bold_);
        return f;
    }
    return {};
}

bool BlockListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !atEnd();
}

void BlockListModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    std::vector<QStringList> rows;
    try {
        for (const db::Row& r : reader_->next())
            rows.push_back(texts_(r));
    } catch (const db::DbError& e) {
        failed_ = true;
        emit readFailed(e);
        return;
    }
    if (rows.empty())
        return;
    const int first = int(rows_.size());
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    for (QStringList& r : rows)
        rows_.push_back(std::move(r));
    endInsertRows();
}

} // namespace lumiro::ui
