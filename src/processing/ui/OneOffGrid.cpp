/*
 * Runs the grid of fractions for a one-off processing. Its six text columns (zone, fraction,
 * description, weight, amount and mark) are converted to and from GridRow. fill() and distribute()
 * compute rows from the database through runAction and write them back with setRows(), which also
 * records the marks that marksApplied() compares against. While marking_ is false, the amount cell
 * takes no keys and the right-click pop-up of the marks is blocked.
 */
#include "OneOffGrid.h"

#include "processing/ui/BatchResultWindows.h"

#include "core/TextIds.h"
#include "core/ui/AmountCell.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MarkColumn.h"

#include <QMouseEvent>

namespace lumiro::processing::ui {

using lumiro::ui::DataGrid;
using lumiro::ui::MarkColumn;
using namespace lumiro::processing::oneoff;

OneOffGrid::OneOffGrid(Session& session, QWidget* parent, std::function<bool()> totalTyped)
    : QObject(parent)
    , session_(session)
    , parent_(parent)
    , totalTyped_(std::move(totalTyped))
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The widths are twips converted to pixels (3600 twips give 240). The last column holds the
    // mark, with no title and zero width.
    grid_ = new DataGrid({{session.text(txt::Zona), 3600 / 15, left},
                          {session.text(txt::Fraccao), 800 / 15, left, QStringLiteral("XXXX")},
                          {session.text(txt::Descricao_10696), 3600 / 15, left},
                          {session.text(txt::Permilagem), 80, right, DataGrid::perMilleSample()},
                          {session.text(txt::Valor), 1200 / 15, right},
                          {QString(), 0}},
                         parent);
    grid_->setObjectName(QStringLiteral("Quadro"));
    headerBand(grid_);
    grid_->setMinimumHeight(220);
    marks_ = new MarkColumn(grid_, Marca, session_.languageOffset);
    connect(marks_, &MarkColumn::changed, this, &OneOffGrid::marksApplied);
    // Sorting goes through setRows, so the recorded marks follow the rows to their new places.
    connect(grid_, &DataGrid::sortRequested, this, [this](int column) {
        std::vector<GridRow> r = rows();
        sortRows(r, column);
        setRows(r);
    });
    // Nothing is spread again: the amount typed is the one billed.
    new lumiro::ui::AmountCell(grid_,
                               {.column = Valor, .rule = kAmountCell, .takesKeys = [this](int) { return marking_; }});
    // After the mark column's own filter: it sees only what passes here.
    grid_->viewport()->installEventFilter(this);
}

std::vector<GridRow> OneOffGrid::rows() const
{
    std::vector<GridRow> out;
    for (const QStringList& r : grid_->gridModel()->rows())
        out.push_back({r.value(Zona), r.value(Fraccao), r.value(Nome), r.value(Peso), r.value(Valor),
                       r.value(Marca) == MarkColumn::mark()});
    return out;
}

void OneOffGrid::setRows(const std::vector<GridRow>& rows)
{
    std::vector<QStringList> cells;
    for (const GridRow& r : rows)
        cells.push_back({r.zona, r.codFraccao, r.nome, r.peso, r.valor, r.marcado ? MarkColumn::mark() : QString()});
    grid_->setRows(std::move(cells));
    // The marks read here become the baseline for the next marksApplied().
    marksBefore_ = marks_->marks();
}

void OneOffGrid::fill(const QString& codCondominio, std::optional<std::int64_t> codZona, Base base)
{
    std::vector<GridRow> r;
    if (!lumiro::ui::runAction(parent_, session_, QStringLiteral("1267"),
                               [&] { r = fractionRows(session_.db(), codCondominio, codZona, base); }))
        return;
    // A sort on fraction, weight or amount is kept after a refill; with any other sort column, the
    // rows stay in the order fractionRows returned them.
    const int bold = grid_->sortColumn();
    if (bold == Fraccao || bold == Peso || bold == Valor)
        sortRows(r, bold);
    setRows(r);
}

void OneOffGrid::distribute(const QString& codCondominio, Base base, const QString& total)
{
    std::vector<GridRow> r = rows();
    // The rows are changed in place and shown only when the action succeeds; on failure the grid
    // keeps its old amounts.
    if (lumiro::ui::runAction(parent_, session_, QStringLiteral("1262"),
                              [&] { repartirValores(session_.db(), codCondominio, base, total, r); }))
        setRows(r);
}

void OneOffGrid::marksApplied()
{
    // A row that loses its mark loses its amount.
    const std::vector<bool> now = marks_->marks();
    // Rows are compared by position, up to the shorter list. A row that goes from marked to
    // unmarked has its amount emptied, while a newly marked row keeps its text.
    for (std::size_t r = 0; r < now.size() && r < marksBefore_.size(); ++r)
        if (marksBefore_[r] && !now[r])
            grid_->gridModel()->setText(int(r), Valor, QString());
    marksBefore_ = now;
    emit marksChanged();
}

bool OneOffGrid::refusesDoubleClick(QMouseEvent* mouse) const
{
    const QModelIndex index = grid_->indexAt(mouse->position().toPoint());
    // A double click passes only while marking, on a valid amount cell, and once totalTyped_
    // returns true. In every other case this returns true and the click is swallowed.
    return !marking_ || !index.isValid() || index.column() != Valor || !totalTyped_();
}

bool OneOffGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_->viewport()) {
        // Swallowed here, a refused double click never reaches the marks.
        if (event->type() == QEvent::MouseButtonDblClick)
            return refusesDoubleClick(static_cast<QMouseEvent*>(event));
        // The pop-up of the marks only while rows may be marked.
        if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) && !marking_
            && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lumiro::processing::ui
