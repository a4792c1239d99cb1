/*
 * Exports a table view to CSV and tells the user how the write went. exportaGrelhaCSV asks the
 * chooser for a path and collects the display text of every visible cell, row by row. It then has
 * csv::gridFile build the file and csv::writeFile write it, and passes the result to
 * reportCsvWrite. reportCsvWrite picks the message text and kind for that result and substitutes
 * the path.
 */
#include "GridCsvExport.h"

#include "core/CsvFile.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/MessageBox.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileDialog>
#include <QTableView>

namespace lumiro::ui {

QString escolheFicheiroCsv(QWidget* parent, int languageOffset, bool orSpreadsheet)
{
    QStringList filters{texto(txt::FicheirosDeDadosCsv, languageOffset)};
    if (orSpreadsheet)
        filters << texto(txt::FicheirosExcelXls, languageOffset) << texto(txt::TodosOsFicheiros, languageOffset);
    return QFileDialog::getSaveFileName(parent, texto(txt::DestinoSeleccioneOFicheiroDeDestino, languageOffset),
                                        QString(), filters.join(QStringLiteral(";;")), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

void exportaGrelhaCSV(QWidget* parent, const QTableView& grid, const QString& title, const QString& header,
                      const csv::Kinds& kinds, const CsvTargetChooser& choose, int languageOffset)
{
    // A null chooser counts as a cancel: nothing is read, written or shown.
    const QString path = choose ? choose(parent) : QString();
    if (path.isEmpty())
        return;
    std::vector<QStringList> rows;
    // A view with no model still reaches the write, with no rows.
    if (const QAbstractItemModel* model = grid.model()) {
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                if (!grid.isColumnHidden(c))
                    cells << model->index(r, c).data(Qt::DisplayRole).toString();
            rows.push_back(cells);
        }
    }
    reportCsvWrite(parent, csv::writeFile(path, csv::gridFile(title, header, rows, kinds)), path,
                   exportTexts(txt::OcorreuUmErroNaCriacaoDos), languageOffset);
}

void reportCsvWrite(QWidget* parent, csv::WriteResult result, const QString& path, const CsvWriteTexts& texts,
                    int languageOffset, const CsvWritten& written)
{
    const auto shown = [&](int text) {
        // Every "<ficheiro>" in the text becomes the path in the platform's native separators.
        return texto(text, languageOffset).replace(QStringLiteral("<ficheiro>"), QDir::toNativeSeparators(path));
    };
    switch (result) {
    case csv::WriteResult::Written: {
        QString text = shown(texts.written);
        // The extra lines follow on a new line. This message's kind comes from `written`, while
        // the other two results take their kind from `texts`.
        if (!written.more.isEmpty())
            text += QLatin1Char('\n') + written.more;
        mostraMensagem(parent, text, written.kind, languageOffset);
        break;
    }
    case csv::WriteResult::InUse:
        mostraMensagem(parent, shown(texts.inUse), texts.inUseKind, languageOffset);
        break;
    case csv::WriteResult::Failed:
        mostraMensagem(parent, shown(texts.failed), MessageKind::Error, languageOffset);
        break;
    }
}

} // namespace lumiro::ui
