#pragma once

#include "expenses/ExpenseChecks.h"
#include "core/ui/GridCsvExport.h"
#include "expenses/ExpenseProblemReport.h"

#include <QDialog>

#include <functional>
#include <vector>

class QAction;
class QLabel;
class QTableWidget;
class QToolBar;

namespace lumiro {
struct Session;
}

namespace lumiro::expenses::ui {

// Prints the given problem documents (those the grid shows, in its order) as
// report 102 ("C_rProblemasDespesas"), previewed over `parent` with the title
// "Documentos com problemas". Throws PrintFailed when the report
// cannot be printed; any other exception is an unexpected error.
using ImprimeProblemas =
    std::function<void(QWidget* parent, const std::vector<ExpenseProblem>& rows)>;

// frmProblemasRecibos: the expense and revenue documents whose zone lines do
// not add up, that have none, or that have no charge run. Read-only; it can
// print its list and export it to a CSV file.
class FrmProblemasRecibos : public QDialog {
    Q_OBJECT
public:
    // Without a printer the print button stays disabled; without a chooser
    // the export asks for its file with the program's dialog.
    FrmProblemasRecibos(std::vector<ExpenseProblem> problems, int languageOffset,
                        ImprimeProblemas printer, lumiro::ui::CsvTargetChooser chooser = {},
                        QWidget* parent = nullptr);

    QTableWidget* quadro() const { return quadro_; }
    QAction* imprimir() const { return imprimir_; }
    QAction* exportar() const { return exportar_; }

    // The documents in the order the grid shows them.
    std::vector<ExpenseProblem> shownRows() const;

private:
    void print();
    void exportCsv();

    std::vector<ExpenseProblem> problems_;
    int languageOffset_;
    ImprimeProblemas printer_;
    lumiro::ui::CsvTargetChooser chooser_;
    QTableWidget* quadro_;
    QToolBar* manutencao_;
    QAction* imprimir_;
    QAction* exportar_;
    QLabel* lblAvisoDocs_;
};

// The expense and revenue documents with problems (report 102) in the
// preview window "Documentos com problemas".
bool mostraProblemasDespesas(QWidget* caller, Session& session, const std::vector<ExpenseProblemRow>& rows);

} // namespace lumiro::expenses::ui
