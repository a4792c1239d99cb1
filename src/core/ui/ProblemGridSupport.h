#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class QTableWidget;

namespace lumiro::ui {

// Screen pixels of a width given in twips (15 twips to a pixel at 96 dpi).
constexpr int twipsToPixels(int twips) { return twips / 15; }

// Fills a grid that only shows rows: headings, one row per entry, cells
// aligned per column, nothing editable.
void fillReadOnlyGrid(QTableWidget& grid, const QStringList& headings, const std::vector<QStringList>& rows,
                      const std::vector<Qt::Alignment>& alignment);

// Toolbar captions aligned to the right: each padded on the left with blanks
// to the length of the longest caption plus two.
QStringList alignedToolbarCaptions(const QStringList& captions);

} // namespace lumiro::ui
