/*
 * Two selection grids over a DataGrid with a MarkColumn. Each fill reads rows from the database
 * into rows_, show turns rows_ into text rows for the grid, and markedCodes pairs the MarkColumn's
 * marks by index with rows_. A heading click arrives as sortRequested. It then either reads the
 * rows again in the new order or, for some processing orders, sorts rows_ in place.
 */
#include "SelectionGridViews.h"

#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/ui/DataGrid.h"
#include "core/ui/MarkColumn.h"

namespace lumiro::listings::ui {

using lumiro::ui::DataGrid;
using lumiro::ui::MarkColumn;

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Widths as the window was designed, in twips.
int px(int twips)
{
    // Integer division truncates: 1600 twips gives 106 pixels, and 650 gives 43.
    return twips / 15;
}

} // namespace

FractionsGrid::FractionsGrid(QWidget* parent, Session& session)
    : QObject(parent)
    , session_(session)
{
    grid_ = new DataGrid({{session.text(txt::Zona), px(1600), kLeft},
                          {session.text(txt::Fraccao), px(700), kCentre},
                          {session.text(txt::Descricao_10696), px(1700), kLeft},
                          {session.text(txt::Proprietario), px(3000), kLeft},
                          {session.text(txt::Inquilino), px(3000), kLeft},
                          {session.text(txt::Seleccionada), px(650), kCentre}},
                         parent);
    grid_->setObjectName(QStringLiteral("Quadro"));
    grid_->setSortColumn(1);
    // Column 5 is the last column, "Seleccionada", where show writes the mark text.
    marks_ = new MarkColumn(grid_, 5, session.languageOffset);
    connect(grid_, &DataGrid::sortRequested, this, [this](int column) {
        // The grid column is cast straight to FractionOrder, then the current condominium is read
        // again in that order, and show writes the mark into every row again.
        order_ = FractionOrder(column);
        fill(code_);
    });
}

void FractionsGrid::fill(const QString& code)
{
    code_ = code;
    // rows_ is replaced before show, so markedCodes pairs marks with the rows now in the grid.
    rows_ = mostraFraccoes(session_.db(), code, order_);
    show();
}

void FractionsGrid::show()
{
    std::vector<QStringList> rows;
    rows.reserve(rows_.size());
    for (const FractionRow& r : rows_)
        rows.push_back({r.zona, r.codFraccao, r.nome, r.proprietario, r.inquilino, MarkColumn::mark()});
    grid_->setRows(std::move(rows));
}

QStringList FractionsGrid::markedCodes() const
{
    QStringList codes;
    const std::vector<bool> marked = marks_->marks();
    // Both sizes bound the loop, so a mark list shorter or longer than rows_ never indexes past
    // either.
    for (std::size_t i = 0; i < marked.size() && i < rows_.size(); ++i)
        if (marked[i])
            codes << rows_[i].codFraccao;
    return codes;
}

ProcessingsGrid::ProcessingsGrid(QWidget* parent, Session& session)
    : QObject(parent)
    , session_(session)
{
    // Column 0 has an empty heading and width 0 and carries the processing code, so every later
    // grid column is one past its ProcessingOrder value.
    grid_ = new DataGrid({{QString(), 0},
                          {session.text(txt::Processamento), px(5000), kLeft},
                          {session.text(txt::Data), px(1000), kCentre},
                          {session.text(txt::Vencimento), px(1000), kCentre},
                          {session.text(txt::ValorProcessado), px(1500), kRight},
                          {session.text(txt::ValorAvisos), px(1500), kRight},
                          {session.text(txt::Sel), px(700), kCentre}},
                         parent);
    grid_->setObjectName(QStringLiteral("Quadro1"));
    // There is one flag per column, and the code column gets false.
    grid_->setOrdering({false, true, true, true, true, true, true});
    grid_->setSortColumn(1);
    marks_ = new MarkColumn(grid_, 6, session.languageOffset);
    // The -1 skips the code column: a click on grid column 2 ("Data") gives ProcessingOrder(1).
    connect(grid_, &DataGrid::sortRequested, this, [this](int column) { sortBy(ProcessingOrder(column - 1)); });
}

void ProcessingsGrid::fill(const QString& code, int exercicio)
{
    code_ = code;
    exercicio_ = exercicio;
    rows_ = mostraProcessamentos(session_.db(), code, exercicio, order_);
    // Sorting here as well means both paths into show end in sortProcessings.
    sortProcessings(rows_, order_);
    show();
}

void ProcessingsGrid::keepMarks()
{
    // show rebuilds the mark column from marcado alone, so without this copy a sort would drop the
    // marks set by hand.
    const std::vector<bool> marked = marks_->marks();
    for (std::size_t i = 0; i < marked.size() && i < rows_.size(); ++i)
        rows_[i].marcado = marked[i];
}

void ProcessingsGrid::sortBy(ProcessingOrder order)
{
    order_ = order;
    // Orders that need a fresh read go through fill, which replaces rows_ and with it the marks.
    // The others keep the marks, sort in place and redraw.
    if (reloadsProcessings(order)) {
        fill(code_, exercicio_);
        return;
    }
    keepMarks();
    sortProcessings(rows_, order);
    show();
}

void ProcessingsGrid::show()
{
    std::vector<QStringList> rows;
    rows.reserve(rows_.size());
    for (const ProcessingRow& r : rows_)
        rows.push_back({QString::number(r.codProcessamento), r.descricao, dates::format(r.data),
                        dates::format(r.dataVenc), r.valor ? r.valor->format(2) : QString(), r.valorAvisos.format(2),
                        r.marcado ? MarkColumn::mark() : QString()});
    grid_->setRows(std::move(rows));
}

std::vector<std::int64_t> ProcessingsGrid::markedCodes() const
{
    std::vector<std::int64_t> codes;
    const std::vector<bool> marked = marks_->marks();
    for (std::size_t i = 0; i < marked.size() && i < rows_.size(); ++i)
        if (marked[i])
            codes.push_back(rows_[i].codProcessamento);
    return codes;
}

} // namespace lumiro::listings::ui
