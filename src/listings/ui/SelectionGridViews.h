#pragma once

#include "listings/SelectionGrids.h"

#include "core/Session.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace lumiro::ui {
class DataGrid;
class MarkColumn;
} // namespace lumiro::ui

namespace lumiro::listings::ui {

// The fractions grid of the current-account window ("Quadro"): the
// fractions of the chosen condominium, every one marked after a fill, in
// the order of the bold heading. A click on a heading reads the fractions
// again in its order, marking every one. The codes read for a listing are
// the stored ones, blanks included.
class FractionsGrid : public QObject {
    Q_OBJECT
public:
    FractionsGrid(QWidget* parent, Session& session);

    lumiro::ui::DataGrid* grid() const { return grid_; }
    lumiro::ui::MarkColumn* marks() const { return marks_; }

    // The fractions of condominium `code` (none for an empty code).
    void fill(const QString& code);
    // The marked fractions' stored codes, in grid order.
    QStringList markedCodes() const;
    FractionOrder order() const { return order_; }

private:
    void show();

    Session& session_;
    lumiro::ui::DataGrid* grid_;
    lumiro::ui::MarkColumn* marks_;
    FractionOrder order_ = FractionOrder::Fraccao;
    QString code_;
    std::vector<FractionRow> rows_;
};

// The processings grid ("Quadro1"): the processings of a condominium's
// exercise, none marked after a fill. A click on "Data", "Vencimento" or
// "Valor processado" reads them again (the marks cleared) before sorting;
// the other headings sort the rows as they stand, each with its mark.
class ProcessingsGrid : public QObject {
    Q_OBJECT
public:
    ProcessingsGrid(QWidget* parent, Session& session);

    lumiro::ui::DataGrid* grid() const { return grid_; }
    lumiro::ui::MarkColumn* marks() const { return marks_; }

    // The processings of condominium `code` in `exercicio`.
    void fill(const QString& code, int exercicio);
    // The marked processings' codes, in grid order.
    std::vector<std::int64_t> markedCodes() const;
    ProcessingOrder order() const { return order_; }

private:
    void sortBy(ProcessingOrder order);
    void keepMarks();
    void show();

    Session& session_;
    lumiro::ui::DataGrid* grid_;
    lumiro::ui::MarkColumn* marks_;
    ProcessingOrder order_ = ProcessingOrder::Processamento;
    QString code_;
    int exercicio_ = 0;
    std::vector<ProcessingRow> rows_;
};

} // namespace lumiro::listings::ui
