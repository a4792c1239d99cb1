#pragma once

#include "budgets/BudgetContext.h"
#include "budgets/FractionSplit.h"

#include "core/Session.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace lumiro::budgets::ui {

class ValueGrid;

// frmOrcFraccoes (a heading in a zone, opened by a double click on a value
// of the budgeted headings list) and frmOrcFRFrac (a zone's reserve fund,
// opened by a double click on the zone's reserve fund in the budget
// window): the zone's fractions with their weight and share. A double
// click chooses or drops a fraction and splits the zone's value again over
// the chosen ones; shares may be typed. "Confirmar" (only for the
// condominium's current exercise) stores them once they add up to the
// zone's value; "Sair" leaves without saving.
class FractionSplitWindow : public QDialog {
    Q_OBJECT
public:
    enum Column { Fraccao = 0, Descricao = 1, Perm = 2, Valor = 3, Codigo = 4 };

    // `valueCaption`: the share column's header (the heading's name, or
    // "F.R."); `zoneValue`: the zone's value as its opener shows it.
    FractionSplitWindow(Session& session, BudgetContext* context, FractionSplit split, const QString& zoneName,
                        const QString& zoneValue, const QString& valueCaption, QWidget* parent = nullptr);

    ValueGrid* grid() const { return quadro_; }
    QPushButton* confirmButton() const { return confirmar_; }
    const FractionSplit& split() const { return split_; }

    // Double click on a row.
    void toggle(int row);
    // "Confirmar".
    void confirmar();

private:
    void showCells();

    Session& session_;
    BudgetContext* context_;
    FractionSplit split_;
    ValueGrid* quadro_ = nullptr;
    QPushButton* confirmar_ = nullptr;
    QPushButton* sair_ = nullptr;
};

} // namespace lumiro::budgets::ui
