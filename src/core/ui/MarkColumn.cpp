/*
 * Keeps the marks of one DataGrid column in one of two stores. A BlockListModel whose markColumn
 * is this column holds the marks itself; otherwise the column's text is the mark. byKey() picks
 * the store on every call, so it follows a model set on the grid later. The event filter records
 * the row under a mouse press in start_ and the row under a right-button release in end_, and the
 * pop-up menu's actions run apply on those two rows. Each change emits changed().
 */
#include "MarkColumn.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/BlockListModel.h"
#include "core/ui/DataGrid.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

namespace lumiro::ui {

namespace {

// One pop-up entry: the action's object name, the text id of its caption, and the command it runs.
struct MenuCommand {
    const char* objectName;
    int caption;
    marks::Command command;
};

// The order of this table is the menu's order; the first three entries are the range commands that
// apply tells apart.
const MenuCommand kMenu[] = {
    {"mnuSelecionar", txt::Selecionar, marks::Command::Selecionar},
    {"mnuLimparSeleccao", txt::LimparSeleccao, marks::Command::LimparSeleccao},
    {"mnuInverterSeleccao", txt::InverterSeleccao, marks::Command::InverterSeleccao},
    {"mnuSelecionarTudo", txt::SelecionarTudo, marks::Command::SelecionarTudo},
    {"mnuLimparTudo", txt::LimparTudo_12911, marks::Command::LimparTudo},
    {"mnuInverterTudo", txt::InverterTudo, marks::Command::InverterTudo},
};

} // namespace

MarkColumn::MarkColumn(DataGrid* grid, int column, int languageOffset, bool toggles)
    : QObject(grid)
    , grid_(grid)
    , column_(column)
    , menu_(new QMenu(grid))
{
    menu_->setObjectName(QStringLiteral("mnuMenuGrid"));
    for (const MenuCommand& c : kMenu) {
        QAction* a = menu_->addAction(texto(c.caption, languageOffset));
        a->setObjectName(QString::fromLatin1(c.objectName));
        // start_ and end_ are read when the action fires, not when it is connected, so each
        // command works on the latest gesture.
        connect(a, &QAction::triggered, this, [this, command = c.command] { apply(command, start_, end_); });
    }
    // Mouse events over the rows arrive at the viewport, not at the grid itself.
    grid_->viewport()->installEventFilter(this);
    if (toggles)
        connect(grid_, &DataGrid::rowActivated, this, [this](int row) { setMarked(row, !marked(row)); });
}

BlockListModel* MarkColumn::byKey() const
{
    auto* model = qobject_cast<BlockListModel*>(grid_->gridModel());
    // Any other model, or a BlockListModel marking another column, gives null and sends callers to
    // the text path.
    return model && model->markColumn() == column_ ? model : nullptr;
}

bool MarkColumn::marked(int row) const
{
    if (BlockListModel* model = byKey())
        return model->marked(row);
    // On the text path a row counts as marked only when its cell is exactly "X"; any other text,
    // empty included, counts as unmarked.
    return grid_->text(row, column_) == mark();
}

std::vector<bool> MarkColumn::marks() const
{
    std::vector<bool> out;
    for (int r = 0; r < grid_->rowCount(); ++r)
        out.push_back(marked(r));
    return out;
}

void MarkColumn::setMarked(int row, bool marked)
{
    // Out-of-range rows are ignored, and a locked row can still be cleared but never marked.
    if (row < 0 || row >= grid_->rowCount() || (marked && locked(row)))
        return;
    if (BlockListModel* model = byKey())
        model->setMarked(row, marked);
    else
        grid_->gridModel()->setText(row, column_, marked ? mark() : QString());
    emit changed();
}

void MarkColumn::apply(marks::Command command, int from, int to)
{
    const bool range = command == marks::Command::Selecionar || command == marks::Command::LimparSeleccao
                       || command == marks::Command::InverterSeleccao;
    // On this path the model applies the command by itself, and the locked_ function is not
    // consulted.
    if (BlockListModel* model = byKey()) {
        model->applyMarks(command, from, to);
        if (range)
            grid_->selectRow(to);
        emit changed();
        return;
    }
    // On the text path the marks are copied, one locked flag is built per row, and marks::apply
    // changes the copy; every cell is then rewritten, changed or not. An empty grid returns
    // without emitting changed().
    std::vector<bool> m = marks();
    if (m.empty())
        return;
    std::vector<bool> fixed;
    for (int r = 0; r < int(m.size()); ++r)
        fixed.push_back(locked(r));
    marks::apply(m, command, from, to, fixed);
    for (int r = 0; r < int(m.size()); ++r)
        grid_->gridModel()->setText(r, column_, m[std::size_t(r)] ? mark() : QString());
    if (range)
        grid_->selectRow(to);
    emit changed();
}

int MarkColumn::rowAt(int y) const
{
    // rowAt returns -1 below the last row, which is mapped to the last row; on an empty grid the
    // result stays -1.
    const int row = grid_->rowAt(y);
    // Below the last row: the last row.
    return row >= 0 ? row : grid_->rowCount() - 1;
}

bool MarkColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // A press of any button moves start_, so a range begins wherever the last press
            // landed.
            start_ = rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Pressing on row 2 and releasing the right button on row 5 gives start_ 2 and end_ 5,
            // and a range command then covers rows 2 to 5.
            if (mouse->button() == Qt::RightButton && grid_->rowCount() > 0) {
                end_ = rowAt(mouse->position().toPoint().y());
                // start_ is still -1 when no press over the viewport has been seen; the range is
                // then the release row alone.
                if (start_ < 0)
                    start_ = end_;
                menu_->popup(mouse->globalPosition().toPoint());
            }
        }
    }
    // Returning the base result lets every event go on to the grid as well.
    return QObject::eventFilter(watched, event);
}

} // namespace lumiro::ui
