#pragma once

#include "core/CsvFile.h"
#include "core/MessageKind.h"
#include "core/TextIds.h"

#include <QString>

#include <functional>

class QTableView;
class QWidget;

namespace lumiro::ui {

// Asks for the file to export to; an empty text means the user cancelled.
using CsvTargetChooser = std::function<QString(QWidget* parent)>;

// The file dialog "Destino - Seleccione o ficheiro de destino" for CSV files
// (`orSpreadsheet`: a spreadsheet's name, or any file, for the same text).
// A file of that name is replaced without asking.
QString escolheFicheiroCsv(QWidget* parent, int languageOffset = 0, bool orSpreadsheet = false);

// What the user is told once a CSV file was written, by how the write went.
// A text may name the file as "<ficheiro>".
struct CsvWriteTexts {
    int written = 0; // shown as information
    int inUse = 0;   // the file exists and cannot be written
    MessageKind inUseKind = MessageKind::Error;
    int failed = 0; // shown as an error
};
// An export of rows: "Exportação concluída!", the destination open (an
// error), or `failed`.
constexpr CsvWriteTexts exportTexts(int failed)
{
    return {txt::ExportacaoConcluida, txt::OFicheiroDeDestinoEncontraSe, MessageKind::Error, failed};
}
// A file every text names: `written`, the file protected against writing (a
// warning), or the file that could not be written.
constexpr CsvWriteTexts namedFileTexts(int written)
{
    return {written, txt::OFicheiroFicheiroEncontraSeProtegido, MessageKind::Warning,
            txt::NaoFoiPossivelGravarOFicheiro};
}
// What the written message adds: lines after its text, and its kind.
struct CsvWritten {
    QString more{};
    MessageKind kind = MessageKind::Information;
};
// Tells the user how writing the CSV file `path` went. A cancelled export
// writes nothing and calls nothing.
void reportCsvWrite(QWidget* parent, csv::WriteResult result, const QString& path, const CsvWriteTexts& texts,
                    int languageOffset, const CsvWritten& written = {});

// Writes the data rows of `grid` (every visible column, left to right) to a
// CSV file the user chooses, owner-only, under the title line and the header
// line given, each visible column's cells of its kind in `kinds`, and tells
// the user how it went. Cancelling writes and shows nothing.
void exportaGrelhaCSV(QWidget* parent, const QTableView& grid, const QString& title, const QString& header,
                      const csv::Kinds& kinds, const CsvTargetChooser& choose, int languageOffset);

} // namespace lumiro::ui
