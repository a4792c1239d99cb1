#pragma once

#include "core/CsvFile.h"

#include <QString>

#include <functional>

class QTableView;
class QWidget;

namespace lumiro::ui {

// Asks for the file to export to; an empty text means the user cancelled.
using CsvTargetChooser = std::function<QString(QWidget* parent)>;

// The file dialog "Destino - Seleccione o ficheiro de destino" for CSV files.
QString escolheFicheiroCsv(QWidget* parent, int languageOffset = 0);

// Writes the data rows of `grid` (every visible column, left to right) to a
// CSV file the user chooses, owner-only, under the title line and the header
// line given, each visible column's cells of its kind in `kinds`, and tells
// the user how it went. Cancelling writes and shows nothing.
void exportaGrelhaCSV(QWidget* parent, const QTableView& grid, const QString& title, const QString& header,
                      const csv::Kinds& kinds, const CsvTargetChooser& choose, int languageOffset);

} // namespace lumiro::ui
