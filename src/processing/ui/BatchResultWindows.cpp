#include "BatchResultWindows.h"

#include "core/TextIds.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>

namespace lumiro::processing::ui {

using lumiro::ui::DataGrid;

namespace {

// Twips of the window's design to pixels (15 twips a pixel on a 96 dpi screen).
int twips(int t)
{
    return t / 15;
}

DataGrid* resultGrid(QWidget* window, const std::vector<DataGrid::Column>& columns)
{
    auto* grid = new DataGrid(columns, window);
    grid->setObjectName(QStringLiteral("Quadro"));
    grid->horizontalHeader()->setSectionsClickable(false);
    headerBand(grid);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(grid);
    return grid;
}

} // namespace

void headerBand(DataGrid* grid)
{
    QHeaderView* header = grid->horizontalHeader();
    header->setObjectName(QStringLiteral("Cabecalho"));
    header->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: rgb(168, 199, 165); border: none; "
                                         "padding: 2px 4px; }"));
    // The grid's columns show their whole captions already.
    int width = 0;
    for (int c = 0; c < grid->gridModel()->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            width += grid->columnWidth(c);
    grid->setMinimumWidth(width + grid->verticalScrollBar()->sizeHint().width() + 2 * grid->frameWidth() + 4);
}

FrmProcLote::FrmProcLote(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmProcLote"));
    setWindowTitle(session.text(txt::ProcessamentoEmLote));
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QString amount = QStringLiteral("999.999,99");
    grid_ = resultGrid(this, {{session.text(txt::Condominio), 60, left, QStringLiteral("XXXX")},
                              {session.text(txt::NAvisos), 60, right},
                              {session.text(txt::DtEmissao), 80, left, QStringLiteral("00-00-0000")},
                              {session.text(txt::Vencim), 80, left, QStringLiteral("00-00-0000")},
                              {session.text(txt::Orcamento), 80, right, amount},
                              {session.text(txt::FReserva_10988), 80, right, amount},
                              {session.text(txt::Seguro), 80, right, amount},
                              {session.text(txt::Total), 80, right, amount}});
    resize(minimumWidth() + 24, 320);
}

void FrmProcLote::setRows(std::vector<QStringList> rows)
{
    grid_->setRows(std::move(rows));
}

FrmElimProcLote::FrmElimProcLote(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmElimProcLote"));
    setWindowTitle(session.text(txt::EliminarProcessamento));
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    grid_ = resultGrid(this, {{session.text(txt::Cond), twips(700), left, QStringLiteral("XXXX")},
                              {session.text(txt::Estado), twips(8500), left}});
    // A state text is shown whole: its row is as tall as its lines.
    grid_->setWordWrap(true);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    resize(twips(700) + twips(8500) + 40, 300);
}

void FrmElimProcLote::setRows(const std::vector<Row>& rows)
{
    std::vector<QStringList> cells;
    cells.reserve(rows.size());
    for (const Row& r : rows)
        cells.push_back({r.codigo, r.estado});
    grid_->setRows(std::move(cells));
}

} // namespace lumiro::processing::ui
