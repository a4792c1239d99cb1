#pragma once

#include "core/Session.h"
#include "core/ui/ResultWindow.h"

#include <QString>

#include <vector>

// The two result windows of the batch runs of charge processing: the grid
// of a batch run (frmProcLote) and the list of condominiums with a state
// text (frmElimProcLote: those a run did not process, or the outcome of each
// deletion).
namespace lumiro::processing::ui {

// frmProcLote, "Processamento em lote": one row per condominium of the batch
// with eight columns (condominium, notices, issue date, due date, budget,
// reserve fund, insurance, total).
class FrmProcLote : public lumiro::ui::ResultWindow {
    Q_OBJECT
public:
    explicit FrmProcLote(Session& session, QWidget* parent = nullptr);
};

// frmElimProcLote, captioned "Eliminar processamento" until its user gives
// it another caption: the condominium's code and a state text.
class FrmElimProcLote : public lumiro::ui::ResultWindow {
    Q_OBJECT
public:
    struct Row {
        QString codigo;
        QString estado;
    };
    explicit FrmElimProcLote(Session& session, QWidget* parent = nullptr);
    void setRows(const std::vector<Row>& rows);
    void clear() { setRows(std::vector<Row>{}); }
};

} // namespace lumiro::processing::ui
