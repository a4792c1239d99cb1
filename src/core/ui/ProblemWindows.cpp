#include "ProblemWindows.h"

#include "core/ui/FrmProblemas.h"

#include <QApplication>
#include <QCursor>

namespace lumiro::ui {

void mostraProblemas(QWidget* parent, const startup::ProblemDocuments& found, int languageOffset,
                     const ImprimeProblemas& printer)
{
    if (!found.documents.empty()) {
        FrmProblemas window(found.documents, languageOffset, parent);
        window.exec();
    }
    if (!found.expenses.empty()) {
        // The opening may be showing a busy pointer: the user reads this list.
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        FrmProblemasRecibos window(found.expenses, languageOffset, printer, escolheFicheiroCsv, parent);
        window.exec();
        QApplication::restoreOverrideCursor();
    }
}

} // namespace lumiro::ui
