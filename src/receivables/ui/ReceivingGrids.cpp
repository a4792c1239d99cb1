/*
 * Builds and drives the two marking grids of the receiving window: open notices and usable
 * credits, each with a footer of total boxes. show() loads the lists and keeps a copy in listas_,
 * so grid row r stands for listed notice or credit r. User input arrives through the event filter:
 * key presses edit the mark cell in place (typed), and double clicks toggle it (toggle). Leaving a
 * mark cell, either by changing the current cell or by focus leaving the grid, validates it
 * through leave(), leAviso and leCredito. Every change ends in recount(), which sums the marks,
 * fills the footer boxes and emits totalsChanged for the window.
 */
#include "ReceivingGrids.h"

#include "core/Dates.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/Leaving.h"
#include "core/ui/MessageBox.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace lumiro::receivables::ui {

using lumiro::ui::DataGrid;
using lumiro::ui::GridFooter;

namespace {

// Column widths below are given in twips and divided by this to get pixels. Integer division
// applies, e.g. the condominium column's 550 / 15 gives 36 pixels.
constexpr int kTwips = 15;

// Total boxes are display-only and right-aligned so their amounts line up under the grid's amount
// columns.
QLineEdit* totalBox(QWidget* parent, const QString& name)
{
    QLineEdit* box = lumiro::ui::shownBox(parent, name);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

// What a mark cell holds for the totals: its amount, with the notice's sign;
// none when blank or no amount.
std::optional<Money> avisoMarcado(const QString& texto, Money debito)
{
    // The third argument here is true, while leAviso passes the setup's permiteRecibosNegativos.
    // The totals therefore count any amount the cell reads as, and whether a negative is allowed
    // is decided only when the cell is left. A refused reading counts as no mark.
    const Reading<std::optional<Money>> r = leLiquidar(texto, debito, true);
    return r ? r.value() : std::nullopt;
}

std::optional<Money> creditoMarcado(const QString& texto)
{
    // A blank or whitespace-only cell adds nothing to the totals.
    if (texto.trimmed().isEmpty())
        return std::nullopt;
    // The amount is read against the rules of the credit box, caixaCreditar().
    const Reading<Money> r = validators::readAmount(texto, caixaCreditar());
    // An unreadable or negative amount also counts as no mark, so it never lowers the totals.
    if (!r || r.value().isNegative())
        return std::nullopt;
    return r.value();
}

} // namespace

ReceivingGrids::ReceivingGrids(Session& session, QWidget* window)
    : QObject(window)
    , session_(session)
    , window_(window)
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    auto t = [&session](int id) { return session.text(id); };
    // Column 0 has no caption and zero width. It carries the row's key (codAviso here, codCredito
    // below) out of sight. The two date columns carry a display mask.
    avisos_ = new DataGrid({{QString(), 0},
                            {t(txt::Cond), 550 / kTwips, left},
                            {t(txt::Fraccao), 1800 / kTwips, left},
                            {t(txt::NDoc), 600 / kTwips, right},
                            {t(txt::Processamento), 1900 / kTwips, left},
                            {t(txt::Entidade), 1800 / kTwips, left},
                            {t(txt::DtEmissao), 1000 / kTwips, centre, QStringLiteral("00-00-0000")},
                            {t(txt::DtVenc), 1000 / kTwips, centre, QStringLiteral("00-00-0000")},
                            {t(txt::PorLiquidar), 1000 / kTwips, right},
                            {t(txt::ALiquidar), 1000 / kTwips, right}},
                           window);
    avisos_->setObjectName(QStringLiteral("Quadro"));
    creditos_ = new DataGrid({{QString(), 0},
                              {t(txt::Condominio), 3800 / kTwips, left},
                              {t(txt::NDoc), 850 / kTwips, right},
                              {t(txt::Entidade), 3600 / kTwips, left},
                              {t(txt::PorCreditar), 1200 / kTwips, right},
                              {t(txt::ACreditar), 1200 / kTwips, right}},
                             window);
    creditos_->setObjectName(QStringLiteral("Quadro2"));
    // Both grids select single cells and never open an editor. The mark cell changes only through
    // typed() and toggle(), so each change is followed by recount(). Keys are filtered on the
    // grid. Double clicks are filtered on the viewport, because mouse events reach the viewport
    // and not the grid.
    for (DataGrid* grid : {avisos_, creditos_}) {
        lumiro::ui::headerBand(grid);
        grid->setSelectionBehavior(QAbstractItemView::SelectItems);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
        // Leaving a mark cell for another cell reads it.
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, grid](const QModelIndex& current, const QModelIndex& previous) {
                    // Only moving off the mark column counts as leaving. A move into the mark
                    // cell, or between other columns, reads nothing.
                    const int mark = grid == avisos_ ? int(AvisoLiquidar) : int(CreditoUsar);
                    if (previous.isValid() && previous.column() == mark && previous != current)
                        leave(grid, previous.row());
                });
        // So does leaving the grid; a refusal keeps the focus there.
        lumiro::ui::onLeave(grid, [this, grid] {
            // With no current row there is nothing to read and the focus may go. Otherwise
            // leave()'s result decides whether the focus stays.
            const int row = grid->currentIndex().row();
            return row < 0 || leave(grid, row);
        });
    }
    avisos_->setMinimumHeight(160);
    creditos_->setMinimumHeight(90);

    valorAtraso_ = totalBox(window, QStringLiteral("txtValorAtraso"));
    valorPagar_ = totalBox(window, QStringLiteral("txtValorPagar"));
    credito_ = totalBox(window, QStringLiteral("txtCredito"));
    valorCreditar_ = totalBox(window, QStringLiteral("txtvalorCreditar"));
    // Each footer places its widgets under given grid columns: under the notices, the "Total"
    // label sits below the due date, the overdue total below the open debit, and the amount to
    // settle below the mark column.
    avisosFooter_ = new GridFooter(avisos_, window);
    auto* total = new QLabel(t(txt::Total), window);
    total->setObjectName(QStringLiteral("lblTotal"));
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    avisosFooter_->place(AvisoVencimento, total);
    avisosFooter_->place(AvisoDebito, valorAtraso_);
    avisosFooter_->place(AvisoLiquidar, valorPagar_);
    creditosFooter_ = new GridFooter(creditos_, window);
    auto* creditos = new QLabel(t(txt::Creditos_10590), window);
    creditos->setObjectName(QStringLiteral("lblCreditos"));
    creditos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    creditosFooter_->place(CreditoEntidade, creditos);
    creditosFooter_->place(CreditoSaldo, credito_);
    creditosFooter_->place(CreditoUsar, valorCreditar_);
}

void ReceivingGrids::show(const ListasRecebimento& listas)
{
    // The copy keeps row order, so marcasAvisos and leAviso can index listas_.avisos with the grid
    // row.
    listas_ = listas;
    std::vector<QStringList> avisos;
    for (const AvisoAberto& a : listas_.avisos)
        avisos.push_back({QString::number(a.codAviso), a.condominio, a.fraccao, QString::number(a.nAviso),
                          a.processamento, a.entidade, dates::format(a.dtEmissao), dates::format(a.dtVencimento),
                          a.debito.format(2, false), QString()});
    avisos_->setRows(std::move(avisos));
    std::vector<QStringList> creditos;
    for (const CreditoAberto& c : listas_.creditos)
        creditos.push_back({QString::number(c.codCredito), c.condominio, QString::number(c.nCredito), c.entidade,
                            c.credito.format(2, false), QString()});
    creditos_->setRows(std::move(creditos));
    // The overdue total is the sum of every listed debit, marked or not. It changes only when
    // lists are shown.
    valorAtraso_->setText(textoTotal(listas_.totalDebitos()));
    recount();
}

// Only the notices go. The credits grid stays as it was, and the total boxes are neither recounted
// nor cleared here.
void ReceivingGrids::clearNotices()
{
    listas_.avisos.clear();
    listas_.condominiosListados.clear();
    avisos_->setRows({});
}

void ReceivingGrids::clear()
{
    // Resets everything. The total boxes are left blank rather than zero, and no totalsChanged is
    // emitted.
    listas_ = {};
    avisos_->setRows({});
    creditos_->setRows({});
    for (QLineEdit* box : {valorAtraso_, valorPagar_, credito_, valorCreditar_})
        box->clear();
}

std::vector<std::optional<Money>> ReceivingGrids::marcasAvisos() const
{
    std::vector<std::optional<Money>> out;
    // Stops at the shorter of grid rows and listed notices, since each mark is read against its
    // own notice's debit.
    for (int r = 0; r < avisos_->rowCount() && std::size_t(r) < listas_.avisos.size(); ++r)
        out.push_back(avisoMarcado(avisos_->text(r, AvisoLiquidar), listas_.avisos[std::size_t(r)].debito));
    return out;
}

std::vector<std::optional<Money>> ReceivingGrids::marcasCreditos() const
{
    std::vector<std::optional<Money>> out;
    // A credit mark is read without its credit, so every grid row gives one entry.
    for (int r = 0; r < creditos_->rowCount(); ++r)
        out.push_back(creditoMarcado(creditos_->text(r, CreditoUsar)));
    return out;
}

Totais ReceivingGrids::totais() const
{
    // The credits available to the sum are all listed credits, marked or not.
    return somaTotais(marcasAvisos(), marcasCreditos(), listas_.totalCreditos());
}

// Fills the three mark-driven boxes. The signal lets the window update its own total and, unless
// kept, the amount paid.
void ReceivingGrids::recount()
{
    const Totais t = totais();
    valorPagar_->setText(textoTotal(t.aLiquidar));
    valorCreditar_->setText(textoTotal(t.aCreditar));
    credito_->setText(textoTotal(t.creditos));
    emit totalsChanged(t);
}

// Used when a notice's mark must be dropped from outside. The cell is emptied directly, with no
// reading and no warning.
void ReceivingGrids::desmarcaAviso(int row)
{
    avisos_->gridModel()->setText(row, AvisoLiquidar, QString());
    recount();
}

bool ReceivingGrids::leAviso(int row)
{
    // A row outside the listed notices is accepted as it is.
    if (row < 0 || std::size_t(row) >= listas_.avisos.size())
        return true;
    bool permite = false;
    // If the setup cannot be read, the mark is accepted unread and left in the cell.
    if (!lumiro::ui::runAction(window_, session_, QStringLiteral("Recebimentos"),
                               [&] { permite = SetupRow::read(session_.db()).permiteRecibosNegativos(); }))
        return true;
    const Reading<std::optional<Money>> r =
        leLiquidar(avisos_->text(row, AvisoLiquidar), listas_.avisos[std::size_t(row)].debito, permite);
    // On refusal the cell is emptied and the totals recounted before the warning is shown, so the
    // totals never include a refused amount while the message is up.
    if (!r) {
        avisos_->gridModel()->setText(row, AvisoLiquidar, QString());
        recount();
        lumiro::ui::mostraMensagem(window_, session_, r.refusal(), MessageKind::Warning);
        return false;
    }
    recount();
    return true;
}

bool ReceivingGrids::leCredito(int row)
{
    // Unlike a notice, a credit needs no setup read: its mark is checked only against the credit's
    // open balance.
    if (row < 0 || std::size_t(row) >= listas_.creditos.size())
        return true;
    const Reading<std::optional<Money>> r =
        leCreditar(creditos_->text(row, CreditoUsar), listas_.creditos[std::size_t(row)].credito);
    if (!r) {
        creditos_->gridModel()->setText(row, CreditoUsar, QString());
        recount();
        lumiro::ui::mostraMensagem(window_, session_, r.refusal(), MessageKind::Warning);
        return false;
    }
    recount();
    return true;
}

// Showing a warning moves the focus, which fires the leave handlers (currentChanged or onLeave)
// again. While leaving_ is set those nested calls accept at once, and the flag is cleared
// afterwards so the next real leave is read.
bool ReceivingGrids::leave(DataGrid* grid, int row)
{
    // A warning shown by one reading does not start another.
    if (leaving_)
        return true;
    leaving_ = true;
    const bool ok = grid == avisos_ ? leAviso(row) : leCredito(row);
    leaving_ = false;
    return ok;
}

void ReceivingGrids::toggle(DataGrid* grid, int row)
{
    // Double clicks outside the grid's rows do nothing.
    if (row < 0 || row >= grid->rowCount())
        return;
    const int mark = grid == avisos_ ? int(AvisoLiquidar) : int(CreditoUsar);
    const int open = grid == avisos_ ? int(AvisoDebito) : int(CreditoSaldo);
    // The mark cell is made current first, so a later move away from it is treated as leaving this
    // cell.
    grid->setCurrentIndex(grid->gridModel()->index(row, mark));
    const QString cell = grid->text(row, mark);
    // A blank cell (whitespace only counts as blank) takes the open amount's text; anything else
    // is cleared. E.g. with "125,00" open, one double click marks "125,00" and the next clears it.
    // The mark is then read at once.
    grid->gridModel()->setText(row, mark, cell.trimmed().isEmpty() ? grid->text(row, open) : QString());
    leave(grid, row);
}

// Handles keys only while the current cell is a mark cell. Returning false lets the grid treat the
// key normally; true consumes it.
bool ReceivingGrids::typed(DataGrid* grid, QKeyEvent* key)
{
    const int mark = grid == avisos_ ? int(AvisoLiquidar) : int(CreditoUsar);
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid() || current.column() != mark)
        return false;
    const int row = current.row();
    const QString cell = grid->text(row, mark);
    // On the last row Enter reads the cell where it stands. On other rows, moving to the next
    // row's mark cell triggers the reading through currentChanged.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (row + 1 >= grid->rowCount())
            leave(grid, row);
        else
            grid->setCurrentIndex(grid->gridModel()->index(row + 1, mark));
        return true;
    }
    // Backspace is consumed even on an empty cell. Like typing, it recounts but does not read the
    // mark until the cell is left.
    if (key->key() == Qt::Key_Backspace) {
        if (!cell.isEmpty()) {
            grid->gridModel()->setText(row, mark, cell.left(cell.size() - 1));
            recount();
        }
        return true;
    }
    const QString text = key->text();
    // Arrows, Tab and other keys without one printable character go on to the grid, so the user
    // can still move about.
    if (text.size() != 1 || !text.at(0).isPrint())
        return false; // moving about the grid
    const QChar c = text.at(0);
    // Any other printable character is swallowed, so the cell holds only digits and separators.
    if (!c.isDigit() && c != QLatin1Char(',') && c != QLatin1Char('.'))
        return true;
    // A notice's amount holds at most 10 characters; a credit's has no
    // limit of its own.
    if (grid == avisos_ && cell.size() >= caixaLiquidar().maxLength)
        return true;
    // A '.' is stored as ','. E.g. typing 1, 2, '.', 5 gives "12,5", and the totals are recounted
    // after each key.
    grid->gridModel()->setText(row, mark, cell + (c == QLatin1Char('.') ? QChar(QLatin1Char(',')) : c));
    recount();
    return true;
}

bool ReceivingGrids::eventFilter(QObject* watched, QEvent* event)
{
    // Key presses on a grid and double clicks on its viewport are always consumed, even a double
    // click that hits no cell.
    for (DataGrid* grid : {avisos_, creditos_}) {
        if (watched == grid && event->type() == QEvent::KeyPress)
            return typed(grid, static_cast<QKeyEvent*>(event));
        if (watched == grid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
            const QModelIndex index = grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (index.isValid())
                toggle(grid, index.row());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lumiro::receivables::ui
