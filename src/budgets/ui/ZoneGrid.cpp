/*
 * Shows a budget's zones one per row: the name, the per-mille, two amounts, a mark for each budget
 * month, the reserve fund's value and payment, a mark for each reserve month, and the zone code in
 * a zero-width last column. setZones writes the rows, and zoneMarks reads the month marks back.
 * Month cells change only while setEditing allows it, either one at a time by double-click or
 * through a right-click menu. That menu applies to the block dragged out with the left button,
 * which the viewport's event filter tracks in start_ and end_.
 */
#include "ZoneGrid.h"

#include "core/TextIds.h"
#include "core/Texts.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

namespace lumiro::budgets::ui {

namespace {

using lumiro::ui::DataGrid;

// Widths in pixels of the legacy widths in twips.
constexpr int px(int twips)
{
    // Integer division: 1500 twips give 100 pixels and 250 give 16, to which the month columns add
    // 2.
    return twips / 15;
}

std::vector<DataGrid::Column> zoneColumns()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    const QString amount = QStringLiteral("99999,99");
    std::vector<DataGrid::Column> c;
    c.push_back({QString(), px(1500), left});
    c.push_back({QString(), px(700), centre, DataGrid::perMilleSample()});
    c.push_back({QString(), px(800), right, amount});
    c.push_back({QString(), px(820), right, amount});
    for (int i = 0; i < MonthMask::kMonths; ++i)
        c.push_back({QString(), px(250) + 2, centre});
    c.push_back({QString(), px(800), right, amount});
    c.push_back({QString(), px(380), centre});
    for (int i = 0; i < MonthMask::kMonths; ++i)
        c.push_back({QString(), px(250) + 2, centre});
    // The zero width hides the zone code, which zoneAt reads back.
    c.push_back({QString(), 0});
    return c;
}

bool isBudgetMonth(int column)
{
    // A half-open range starting at FirstBudgetMonth, one column per month of MonthMask.
    return column >= ZoneGrid::FirstBudgetMonth && column < ZoneGrid::FirstBudgetMonth + MonthMask::kMonths;
}

bool isReserveMonth(int column)
{
    return column >= ZoneGrid::FirstReserveMonth && column < ZoneGrid::FirstReserveMonth + MonthMask::kMonths;
}

// One entry of the grid's right-click menu.
struct MenuCommand {
    const char* objectName;
    int caption; // without its accelerator
    ZoneGrid::BlockCommand command;
};

const MenuCommand kMenu[] = {
    {"MenuSeleccionar", txt::SeleccionarTudo, ZoneGrid::BlockCommand::SeleccionarTudo},
    {"MenuLimpar", txt::LimparTudo_12905, ZoneGrid::BlockCommand::LimparTudo},
    {"MenuInverter", txt::InverterSeleccoes, ZoneGrid::BlockCommand::InverterSeleccoes},
};

} // namespace

ZoneGrid::ZoneGrid(int languageOffset, QWidget* parent)
    : DataGrid(zoneColumns(), parent)
    , languageOffset_(languageOffset)
    , menu_(new QMenu(this))
{
    setObjectName(QStringLiteral("Quadro1"));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // An empty list numbers the month headers 1, 2 and so on until real initials are set.
    setMonthHeaders({});
    menu_->setObjectName(QStringLiteral("MenuGrid"));
    for (const MenuCommand& c : kMenu) {
        // Each caption's first letter is its accelerator.
        QAction* a = menu_->addAction(QLatin1Char('&') + texto(c.caption, languageOffset_));
        a->setObjectName(QString::fromLatin1(c.objectName));
        connect(a, &QAction::triggered, this, [this, command = c.command] {
            // The block used is the one last dragged with the mouse, not the view's current
            // selection.
            applyToBlock(command, start_, end_);
            // The current cell returns to the one clicked last.
            if (clicked_.isValid())
                setCurrentIndex(clicked_);
        });
    }
    // Mouse events reach the table's viewport rather than the table itself, so the filter is
    // installed there.
    viewport()->installEventFilter(this);
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!index.isValid())
            return;
        // A double-click on the reserve value asks the owner to open the reserve window for that
        // row. Any other cell goes to toggle, which ignores cells outside the editable month
        // columns.
        if (index.column() == ValorFR)
            emit reserveFundRequested(index.row());
        else
            toggle(index.row(), index.column());
    });
}

void ZoneGrid::setMonthHeaders(const QStringList& initials)
{
    const QString zona = texto(txt::Zona, languageOffset_);
    const QString orcamento = texto(txt::Orcamento, languageOffset_);
    const QString fundo = texto(txt::FundoDeReserva, languageOffset_);
    const QString meses = texto(txt::Meses_11322, languageOffset_);
    const QString prop = texto(txt::ValProp, languageOffset_);
    const QString equit = texto(txt::ValEquit, languageOffset_);
    const QString valor = texto(txt::Valor, languageOffset_);
    const QString pe = texto(txt::PE, languageOffset_);
    QStringList months;
    for (int i = 0; i < MonthMask::kMonths; ++i)
        months << (initials.size() == MonthMask::kMonths ? initials[i] : QString::number(i + 1));

    // There are three header rows: the top names the budget and reserve groups, the middle holds
    // their subtitles and "months", and the bottom holds the month names. The zone and per-mille
    // titles are repeated in each row.
    QStringList top{zona, QStringLiteral("%")}, middle{zona, QStringLiteral("%"), prop, equit},
        bottom{zona, QStringLiteral("%"), prop, equit};
    // Each group covers its two value columns plus its months, hence 2 + kMonths titles for each.
    for (int i = 0; i < 2 + MonthMask::kMonths; ++i)
        top << orcamento;
    for (int i = 0; i < 2 + MonthMask::kMonths; ++i)
        top << fundo;
    middle += QStringList(MonthMask::kMonths, meses);
    middle << valor << pe;
    middle += QStringList(MonthMask::kMonths, meses);
    bottom += months;
    bottom << valor << pe;
    bottom += months;
    // Each row gets one empty title for the hidden code column, so all three rows match the column
    // count.
    for (QStringList* row : {&top, &middle, &bottom})
        *row << QString();
    setHeaderRows({top, middle, bottom});
}

void ZoneGrid::setZones(const std::vector<ZoneLine>& zones)
{
    std::vector<QStringList> rows;
    rows.reserve(zones.size());
    for (const ZoneLine& z : zones) {
        QStringList cells{z.nome, plainText(z.permilagem), centsText(z.valProp), centsText(z.valEquit)};
        for (bool m : z.mesesOrc)
            cells << (m ? mark() : QString());
        // A zone whose reserve is not shown leaves both reserve cells empty.
        cells << (z.reserveShown ? centsText(z.valorFR) : QString()) << (z.reserveShown ? z.pagamentoFR : QString());
        for (bool m : z.mesesFR)
            cells << (m ? mark() : QString());
        cells << QString::number(z.codZona);
        rows.push_back(cells);
    }
    setRows(std::move(rows));
}

std::int64_t ZoneGrid::zoneAt(int row) const
{
    return text(row, CodZona).toLongLong();
}

std::vector<ZoneMarks> ZoneGrid::zoneMarks() const
{
    std::vector<ZoneMarks> out;
    for (int r = 0; r < rowCount(); ++r) {
        ZoneMarks z;
        z.codZona = zoneAt(r);
        // The name is trimmed, and the marks are compared after trimming, so padding in a cell
        // does not change what is read.
        z.nome = text(r, Zona).trimmed();
        for (int i = 0; i < MonthMask::kMonths; ++i) {
            z.mesesOrc.set(i, text(r, FirstBudgetMonth + i).trimmed() == mark());
            z.mesesFR.set(i, text(r, FirstReserveMonth + i).trimmed() == mark());
        }
        out.push_back(z);
    }
    return out;
}

void ZoneGrid::setEditing(bool editing, bool budgetFixed, bool reserveFixed)
{
    editing_ = editing;
    budgetFixed_ = budgetFixed;
    reserveFixed_ = reserveFixed;
}

bool ZoneGrid::monthEditable(int column) const
{
    if (!editing_)
        return false;
    // A month column is editable only while editing, and only in a group that is not fixed.
    return (isBudgetMonth(column) && !budgetFixed_) || (isReserveMonth(column) && !reserveFixed_);
}

void ZoneGrid::setMark(int row, int column, bool marked)
{
    gridModel()->setText(row, column, marked ? mark() : QString());
}

void ZoneGrid::toggle(int row, int column)
{
    // Out-of-range rows, and columns that are not editable months, are ignored.
    if (row < 0 || row >= rowCount() || !monthEditable(column))
        return;
    setMark(row, column, text(row, column).trimmed() != mark());
}

void ZoneGrid::applyToBlock(BlockCommand command, const QModelIndex& from, const QModelIndex& to)
{
    if (!from.isValid() || !to.isValid())
        return;
    // The corners are put in order, so a block dragged up or left works the same as one dragged
    // down or right.
    const int top = std::min(from.row(), to.row());
    const int bottom = std::max(from.row(), to.row());
    const int leftmost = std::min(from.column(), to.column());
    const int rightmost = std::max(from.column(), to.column());
    for (int r = top; r <= bottom; ++r)
        for (int c = leftmost; c <= rightmost; ++c) {
            // Non-month or fixed columns inside the block are skipped, so a block may start on the
            // zone names.
            if (!monthEditable(c))
                continue;
            const bool marked = text(r, c).trimmed() == mark();
            switch (command) {
            case BlockCommand::SeleccionarTudo: setMark(r, c, true); break;
            case BlockCommand::LimparTudo: setMark(r, c, false); break;
            case BlockCommand::InverterSeleccoes: setMark(r, c, !marked); break;
            }
        }
}

bool ZoneGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton) {
                // A left press starts a new one-cell block and remembers the cell as the one to
                // return to after a menu command.
                start_ = end_ = clicked_ = indexAt(mouse->position().toPoint());
            }
            break;
        case QEvent::MouseMove:
            // Dragging extends the block only while the mouse is over a cell; moving outside keeps
            // the last cell reached.
            if (mouse->buttons() & Qt::LeftButton) {
                const QModelIndex over = indexAt(mouse->position().toPoint());
                if (over.isValid())
                    end_ = over;
            }
            break;
        case QEvent::MouseButtonRelease:
            // The menu appears on a right release only while editing and while at least one month
            // group is not fixed; returning true keeps the release from reaching the table.
            if (mouse->button() == Qt::RightButton && editing_ && (!budgetFixed_ || !reserveFixed_)) {
                menu_->popup(mouse->globalPosition().toPoint());
                return true;
            }
            break;
        default:
            break;
        }
    }
    // Every other event goes on to DataGrid's own filter.
    return DataGrid::eventFilter(watched, event);
}

} // namespace lumiro::budgets::ui
