#pragma once

#include "budgets/BudgetReports.h"

#include "core/Session.h"

#include <QDialog>

class QCheckBox;
class QRadioButton;

namespace lumiro::budgets {
class BudgetContext;
}

namespace lumiro::budgets::ui {

// frmListOrc, "Imprimir orçamento": prints the budget the budget window
// shows in one of five layouts (reports 80 to 84, BudgetReports.h), "Detalhada
// por zonas" chosen at opening, optionally with the per-zone table of
// reserve fund and insurance. Opened modally by the budget window, which
// stays blocked until it closes; it stays open for another print.
class BudgetPrintWindow : public QDialog {
    Q_OBJECT
public:
    BudgetPrintWindow(Session& session, BudgetContext* context, QWidget* parent = nullptr);

    // The report of the layout chosen.
    report::ReportNumber<BudgetReportOptions> chosenReport() const;
    // Prints the budget in the layout chosen; nothing when the condominium
    // or the exercise is missing or the exercise has no budget (the reason
    // is shown). False when nothing was shown.
    bool imprimir();

private:
    Session& session_;
    BudgetContext* context_;
    QRadioButton* detalhada_;
    QRadioButton* agrupada_;
    QRadioButton* fraccao_;
    QRadioButton* resumida_;
    QRadioButton* quadro_;
    QCheckBox* incluirFRSeg_;
};

} // namespace lumiro::budgets::ui
