/*
 * Fills a table grid that only shows rows from heading and cell texts, and pads toolbar captions
 * so they line up on the right; the two functions do not depend on each other.
 */
#include "ProblemGridSupport.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableWidget>

namespace lumiro::ui {

void fillReadOnlyGrid(QTableWidget& grid, const QStringList& headings, const std::vector<QStringList>& rows,
                      const std::vector<Qt::Alignment>& alignment)
{
    grid.clear();
    grid.setColumnCount(int(headings.size()));
    grid.setHorizontalHeaderLabels(headings);
    grid.setRowCount(int(rows.size()));
    grid.verticalHeader()->hide();
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    // Headings take only two alignments: a centred column gets a centred heading and any other is
    // left-aligned; columns past the alignment list keep their default.
    for (int c = 0; c < headings.size() && std::size_t(c) < alignment.size(); ++c)
        if (QTableWidgetItem* h = grid.horizontalHeaderItem(c))
            h->setTextAlignment(alignment[std::size_t(c)] == Qt::AlignCenter ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    for (int r = 0; r < int(rows.size()); ++r) {
        const QStringList& cells = rows[std::size_t(r)];
        // A row with fewer cells than headings leaves its last cells empty; cells past the
        // headings are dropped.
        for (int c = 0; c < headings.size() && c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (std::size_t(c) < alignment.size())
                item->setTextAlignment(alignment[std::size_t(c)] | Qt::AlignVCenter);
            grid.setItem(r, c, item);
        }
    }
}

QStringList alignedToolbarCaptions(const QStringList& captions)
{
    qsizetype longest = 0;
    for (const QString& c : captions)
        longest = std::max(longest, c.size());
    QStringList out;
    // Example: "Gravar" and "Eliminar" give a longest of 8, so "Gravar" gets four blanks and
    // "Eliminar" two.
    for (const QString& c : captions)
        out << QString(longest + 2 - c.size(), QLatin1Char(' ')) + c;
    return out;
}

} // namespace lumiro::ui
