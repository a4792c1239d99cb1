#pragma once

#include "processing/PenaltyContext.h"
#include "processing/PenaltyTable.h"

#include "core/Session.h"

#include <QDate>
#include <QDialog>
#include <QPointer>

#include <vector>

class QPushButton;

namespace lumiro::ui {
class DataGrid;
class MarkColumn;
} // namespace lumiro::ui

namespace lumiro::processing::ui {

// frmPenalizQuadro, "Cálculo de penalizações": one row per fraction and
// payer with the default interest, compensatory interest and pecuniary
// penalty due at the context's date, their total and the payer's available
// credit, every row marked ("Lançar") to start with; the payer's code rides
// in a hidden last column. "Criar avisos" (the insert right of
// "Processamento") asks, creates the notices of the marked rows, each for
// its own payer, tells the outcome, asks an opener that is a PenaltyOpener
// to list its notices again and closes the table. Modal from the penalties
// window, modeless from the receiving window. Closing it by any way enables
// again an opener that disabled itself for it.
class PenaltyTableWindow : public QDialog {
    Q_OBJECT
public:
    // Grid columns; the last one is hidden.
    enum Column { Cond, Fraccao, Pagador, JurosMora, JurosComp, PenasPec, Total, CredDisp, Lancar, CodPagador };

    // `opener`: the window that opened the table (never its parent: a
    // disabled opener would disable it); `openerBlocked`: it disabled itself
    // for the table. `today` dates the credit of a payer chosen in the
    // receiving window (the current date when invalid).
    PenaltyTableWindow(Session& session, PenaltyContext context, QWidget* opener = nullptr, bool openerBlocked = false,
                       const QDate& today = QDate());
    ~PenaltyTableWindow() override;

    const PenaltyContext& context() const { return context_; }
    lumiro::ui::DataGrid* grid() const { return grid_; }
    lumiro::ui::MarkColumn* marks() const { return marks_; }

    // LancarPenalizacoes: the "Criar avisos" button.
    void criarAvisos();

protected:
    void done(int result) override;

private:
    void preenche();
    void termina();

    Session& session_;
    PenaltyContext context_;
    QPointer<QWidget> opener_;
    bool openerBlocked_;
    QDate today_;
    std::vector<PenaltyRow> rows_;
    lumiro::ui::DataGrid* grid_ = nullptr;
    lumiro::ui::MarkColumn* marks_ = nullptr;
};

} // namespace lumiro::processing::ui
