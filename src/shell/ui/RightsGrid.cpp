/*
 * Table of access rights with five columns: the key, then one mark column each for consult, alter,
 * insert and delete. setRows writes an "X" for each granted right, and rows reads the table back.
 * toggle, run on a double click, flips one mark. With editing turned off, the double click is the
 * only way the user changes a mark.
 */
#include "RightsGrid.h"

#include <QHeaderView>

namespace lumiro::shell::ui {

RightsGrid::RightsGrid(const QStringList& captions, int keyWidth, int rightWidth, QWidget* parent)
    : QTableWidget(0, 5, parent)
{
    setHorizontalHeaderLabels(captions);
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColumnWidth(0, keyWidth);
    for (int c = 1; c <= 4; ++c)
        setColumnWidth(c, rightWidth);
    connect(this, &QTableWidget::cellDoubleClicked, this, &RightsGrid::toggle);
}

QString RightsGrid::mark(bool on)
{
    return on ? QStringLiteral("X") : QString();
}

void RightsGrid::setRows(const std::vector<RightsGridRow>& rows)
{
    // Dropping all rows first deletes the old items, so nothing from an earlier list survives.
    setRowCount(0);
    setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const RightsGridRow& row = rows[std::size_t(r)];
        setItem(r, 0, new QTableWidgetItem(row.key));
        // Same order as columns 1 to 4, and as rows reads them back.
        const bool marks[] = {row.rights.consultar, row.rights.alterar, row.rights.inserir, row.rights.eliminar};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(mark(marks[c]));
            item->setTextAlignment(Qt::AlignCenter);
            setItem(r, c + 1, item);
        }
    }
}

std::vector<RightsGridRow> RightsGrid::rows() const
{
    std::vector<RightsGridRow> out;
    for (int r = 0; r < rowCount(); ++r) {
        auto marked = [this, r](int c) {
            const QTableWidgetItem* i = item(r, c);
            // Any non-blank text counts as granted, not only "X". A missing item counts as not
            // granted.
            return i && !i->text().trimmed().isEmpty();
        };
        RightsGridRow row;
        row.key = item(r, 0) ? item(r, 0)->text() : QString();
        row.rights.consultar = marked(1);
        row.rights.alterar = marked(2);
        row.rights.inserir = marked(3);
        row.rights.eliminar = marked(4);
        out.push_back(row);
    }
    return out;
}

void RightsGrid::clearRows()
{
    setRowCount(0);
}

void RightsGrid::toggle(int row, int column)
{
    if (!isEnabled() || row < 0 || row >= rowCount() || column < 1 || column > 4)
        return;
    QTableWidgetItem* i = item(row, column);
    if (!i) {
        i = new QTableWidgetItem;
        i->setTextAlignment(Qt::AlignCenter);
        setItem(row, column, i);
    }
    // A blank cell becomes "X" and "X" becomes blank; a cell holding any other text also becomes
    // blank.
    i->setText(mark(i->text().trimmed().isEmpty()));
}

} // namespace lumiro::shell::ui
