#include "GridCsvExport.h"

#include "core/CsvFile.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/MessageBox.h"

#include <QAbstractItemModel>
#include <QFileDialog>
#include <QTableView>

namespace lumiro::ui {

QString escolheFicheiroCsv(QWidget* parent, int languageOffset)
{
    // The file of that name is replaced without asking, as the export says.
    return QFileDialog::getSaveFileName(parent, texto(txt::DestinoSeleccioneOFicheiroDeDestino, languageOffset),
                                        QString(), texto(txt::FicheirosDeDadosCsv, languageOffset), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

void exportaGrelhaCSV(QWidget* parent, const QTableView& grid, const QString& title, const QString& header,
                      const csv::Kinds& kinds, const CsvTargetChooser& choose, int languageOffset)
{
    const QString path = choose ? choose(parent) : QString();
    if (path.isEmpty())
        return;
    std::vector<QStringList> rows;
    if (const QAbstractItemModel* model = grid.model()) {
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                if (!grid.isColumnHidden(c))
                    cells << model->index(r, c).data(Qt::DisplayRole).toString();
            rows.push_back(cells);
        }
    }
    switch (csv::writeFile(path, csv::gridFile(title, header, rows, kinds))) {
    case csv::WriteResult::Written:
        mostraMensagem(parent, texto(txt::ExportacaoConcluida, languageOffset), MessageKind::Information,
                       languageOffset);
        break;
    case csv::WriteResult::InUse:
        mostraMensagem(parent, texto(txt::OFicheiroDeDestinoEncontraSe, languageOffset), MessageKind::Error,
                       languageOffset);
        break;
    case csv::WriteResult::Failed:
        mostraMensagem(parent, texto(txt::OcorreuUmErroNaCriacaoDos, languageOffset), MessageKind::Error,
                       languageOffset);
        break;
    }
}

} // namespace lumiro::ui
