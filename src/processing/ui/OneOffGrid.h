#pragma once

#include "processing/OneOffDistribution.h"

#include "core/Session.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QMouseEvent;
class QWidget;

namespace lumiro::ui {
class DataGrid;
class MarkColumn;
} // namespace lumiro::ui

namespace lumiro::processing::ui {

// The fraction grid "Quadro" of the one-off processing window: zone,
// fraction, name, weight, amount and the (hidden) mark of each row, under
// the header band. While marking is on (new mode): a double click on an
// amount, once a total is typed, marks or unmarks its row; the pop-up of the
// mark column marks, clears or inverts rows; a row that loses its mark loses
// its amount, and marksChanged() asks the window to spread the total again;
// an amount is typed into the current row's amount cell (oneoff::kAmountCell)
// and Enter moves to the next row's amount. A click on a heading sorts the
// rows, in every mode.
class OneOffGrid : public QObject {
    Q_OBJECT
public:
    enum Column { Zona = 0, Fraccao = 1, Nome = 2, Peso = 3, Valor = 4, Marca = 5 };

    // `totalTyped` tells whether the total box holds a text.
    OneOffGrid(Session& session, QWidget* parent, std::function<bool()> totalTyped);

    lumiro::ui::DataGrid* grid() const { return grid_; }
    void setMarking(bool on) { marking_ = on; }

    std::vector<oneoff::GridRow> rows() const;
    void setRows(const std::vector<oneoff::GridRow>& rows);

    // MostrarFraccoesPontual: the condominium's fractions (of one zone),
    // every row marked and without amount, ordered by the bold heading
    // (the zone's and the name's keep the query's order).
    void fill(const QString& codCondominio, std::optional<std::int64_t> codZona, oneoff::Base base);
    // RepartirValores with the total box's text.
    void distribute(const QString& codCondominio, oneoff::Base base, const QString& total);

signals:
    void marksChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void marksApplied();
    bool refusesDoubleClick(QMouseEvent* mouse) const;

    Session& session_;
    QWidget* parent_;
    std::function<bool()> totalTyped_;
    lumiro::ui::DataGrid* grid_;
    lumiro::ui::MarkColumn* marks_;
    std::vector<bool> marksBefore_;
    bool marking_ = true;
};

} // namespace lumiro::processing::ui
