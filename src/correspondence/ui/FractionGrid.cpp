/*
 * Wraps a DataGrid and its MarkColumn for one condominium's fractions. Each fill turns FractionRow
 * or DebtorRow values into row texts, with a hidden index in column 0 and a mark in the last
 * column, and keeps the rows in rows_ in the same order. When the mark label is the chosen sort,
 * the texts and rows_ are reordered together. Marks are read back by row position, so rows_ must
 * stay aligned with the grid's rows.
 */
#include "FractionGrid.h"

#include "core/TextIds.h"
#include "core/ui/DataGrid.h"
#include "core/ui/MarkColumn.h"

#include <QAction>
#include <QMenu>

namespace lumiro::correspondence::ui {

namespace {

using lumiro::ui::DataGrid;

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

int pixels(int twips)
{
    // Widths are given in twips at 15 twips per pixel, with integer division: 1280 twips gives 85
    // pixels.
    return twips / 15;
}

std::vector<DataGrid::Column> columnsOf(const Session& s, FractionGrid::Kind kind)
{
    // Column 0 holds the row's place in the grid's rows, hidden.
    std::vector<DataGrid::Column> c{DataGrid::Column{{}, 0}};
    const QString zona = s.text(txt::Zona), frac = s.text(txt::Frac), descricao = s.text(txt::Descricao_10696),
                  prop = s.text(txt::Proprietario), inq = s.text(txt::Inquilino);
    switch (kind) {
    case FractionGrid::Kind::Debtors:
        c.insert(c.end(), {{zona, pixels(1280), kLeft},
                           {frac, pixels(540), kRight},
                           {descricao, pixels(1350), kLeft},
                           {prop, pixels(1860), kLeft},
                           {inq, pixels(1860), kLeft},
                           {s.text(txt::Valor), pixels(800), kRight, QStringLiteral("99.999,99")},
                           {s.text(txt::Sel), pixels(400), kCentre}});
        break;
    case FractionGrid::Kind::Fractions:
        c.insert(c.end(), {{zona, pixels(1600), kLeft},
                           {frac, pixels(750), kCentre},
                           {descricao, pixels(1500), kLeft},
                           {prop, pixels(3000), kLeft},
                           {inq, pixels(3000), kLeft},
                           {s.text(txt::Sel), pixels(600), kCentre}});
        break;
    case FractionGrid::Kind::Registered:
        // The registered-mail grid's mark keeps its short title.
        c.insert(c.end(), {{zona, pixels(1395), kLeft},
                           {frac, pixels(540), kCentre},
                           {descricao, pixels(1500), kLeft},
                           {prop, pixels(2040), kLeft},
                           {inq, pixels(2040), kLeft},
                           {QStringLiteral("Sel"), pixels(405), kCentre}});
        break;
    }
    return c;
}

QStringList texts(int index, const FractionRow& f)
{
    // The six leading cells in column order; callers append the amount (debtors only) and then the
    // mark.
    return {QString::number(index), f.zona, f.codFraccao, f.descricao, f.proprietario, f.inquilino};
}

} // namespace

FractionGrid::FractionGrid(QWidget* parent, Session& session, Kind kind, const QString& name)
    : QObject(parent)
    , session_(session)
    , kind_(kind)
{
    grid_ = new DataGrid(columnsOf(session, kind), parent);
    grid_->setObjectName(name);
    // No label starts bold.
    grid_->setSortColumn(-1);
    lumiro::ui::headerBand(grid_);
    marks_ = new lumiro::ui::MarkColumn(grid_, markColumn(), session.languageOffset);
    // The pop-up menu's captions of these grids.
    const int captions[] = {txt::Seleccionar, txt::Limpar, txt::InverterSeleccoes,
                            txt::SeleccionarTudo, txt::LimparTudo_12905, txt::InverterTudo};
    const QList<QAction*> actions = marks_->menu()->actions();
    // Only the first six menu actions are renamed, and only as many as the menu has.
    for (int i = 0; i < actions.size() && i < 6; ++i)
        actions[i]->setText(session.text(captions[i]));
    connect(grid_, &DataGrid::sortRequested, this, [this] { emit sortRequested(); });
}

int FractionGrid::markColumn() const
{
    // The debtors' amount sits in column 6, which pushes their mark to 7; the other kinds have the
    // mark in 6.
    return kind_ == Kind::Debtors ? 7 : 6;
}

FractionSort FractionGrid::sort() const
{
    // Column 0 is the hidden index, so the labels are counted from the first visible column.
    const int label = grid_->sortColumn() - 1;
    return kind_ == Kind::Debtors ? sortOfDebtorLabel(label) : sortOfLabel(label);
}

void FractionGrid::setFractions(std::vector<FractionRow> rows)
{
    rows_ = std::move(rows);
    std::vector<QStringList> out;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        out.push_back(texts(int(i), rows_[i]) << lumiro::ui::MarkColumn::mark());
    show(std::move(out));
}

void FractionGrid::setDebtors(const std::vector<DebtorRow>& rows)
{
    rows_.clear();
    std::vector<QStringList> out;
    for (const DebtorRow& d : rows) {
        // The index is read before push_back, so it equals this row's position in rows_.
        out.push_back(texts(int(rows_.size()), d.fraction) << debtText(d) << lumiro::ui::MarkColumn::mark());
        rows_.push_back(d.fraction);
    }
    show(std::move(out));
}

void FractionGrid::show(std::vector<QStringList> texts)
{
    // Only the mark sort reorders rows here; every other order is left as the rows were given.
    if (sort() == FractionSort::Marca) {
        // Sorted on the mark column once filled.
        std::vector<bool> m;
        for (const QStringList& t : texts)
            m.push_back(t.at(markColumn()) == lumiro::ui::MarkColumn::mark());
        std::vector<QStringList> sortedTexts;
        std::vector<FractionRow> sortedRows;
        for (const int i : markOrder(m)) {
            sortedTexts.push_back(texts[std::size_t(i)]);
            // The hidden index is renumbered to the new position so that it keeps matching rows_.
            sortedTexts.back()[0] = QString::number(sortedRows.size());
            sortedRows.push_back(rows_[std::size_t(i)]);
        }
        texts = std::move(sortedTexts);
        rows_ = std::move(sortedRows);
    }
    grid_->setRows(std::move(texts));
}

std::vector<bool> FractionGrid::marked() const
{
    return marks_->marks();
}

void FractionGrid::setMarks(const std::vector<bool>& marks)
{
    // Marks beyond the grid's rows are ignored, and rows past the vector's end keep their marks.
    for (std::size_t i = 0; i < marks.size() && int(i) < grid_->rowCount(); ++i)
        marks_->setMarked(int(i), marks[i]);
}

std::vector<FractionRow> FractionGrid::markedFractions() const
{
    std::vector<FractionRow> out;
    const std::vector<bool> m = marked();
    // Stops at the shorter of the marks and the rows, and keeps the grid's order.
    for (std::size_t i = 0; i < m.size() && i < rows_.size(); ++i)
        if (m[i])
            out.push_back(rows_[i]);
    return out;
}

} // namespace lumiro::correspondence::ui
