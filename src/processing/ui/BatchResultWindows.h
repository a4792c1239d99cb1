#pragma once

#include "core/Session.h"
#include "core/ui/DataGrid.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

// The two result windows of the batch runs of charge processing: the grid
// of a batch run (frmProcLote) and the list of condominiums with a state
// text (frmElimProcLote: those a run did not process, or the outcome of each
// deletion). Both are modeless, have no command of their own and are closed
// by the user.
namespace lumiro::processing::ui {

// Paints a grid's header strip as the header band of the working windows
// (red 168, green 199, blue 165), names it "Cabecalho" and widens the grid
// to show every column.
void headerBand(lumiro::ui::DataGrid* grid);

// frmProcLote, "Processamento em lote": one row per condominium of the batch
// with eight columns (condominium, notices, issue date, due date, budget,
// reserve fund, insurance, total).
class FrmProcLote : public QWidget {
    Q_OBJECT
public:
    explicit FrmProcLote(Session& session, QWidget* parent = nullptr);
    lumiro::ui::DataGrid* grid() const { return grid_; }
    void setRows(std::vector<QStringList> rows);

private:
    lumiro::ui::DataGrid* grid_;
};

// frmElimProcLote, captioned "Eliminar processamento" until its user gives
// it another caption: the condominium's code and a state text.
class FrmElimProcLote : public QWidget {
    Q_OBJECT
public:
    struct Row {
        QString codigo;
        QString estado;
    };
    explicit FrmElimProcLote(Session& session, QWidget* parent = nullptr);
    lumiro::ui::DataGrid* grid() const { return grid_; }
    void setRows(const std::vector<Row>& rows);
    void clear() { setRows({}); }

private:
    lumiro::ui::DataGrid* grid_;
};

} // namespace lumiro::processing::ui
