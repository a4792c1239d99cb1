#pragma once

#include "receivables/Allocation.h"
#include "receivables/ReceivingLists.h"

#include "core/Money.h"
#include "core/Session.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

class QLineEdit;
class QModelIndex;
class QWidget;

namespace lumiro::ui {
class DataGrid;
class GridFooter;
} // namespace lumiro::ui

namespace lumiro::receivables::ui {

// The two grids of the receiving window: the open notices ("Quadro") and
// the usable credits ("Quadro2"), each with its totals underneath. The user
// marks the amount of a notice to settle in "A liquidar" and of a credit to
// use in "A creditar": a double click copies the open amount into the cell
// or clears it; digits, "," and "." (typed as ",") are added at the end of
// the current mark cell, Backspace takes the last one off and Enter moves to
// the next row's cell. A mark is read when its cell is left (another cell,
// Enter on the last row, or the grid): an amount the notice or credit cannot
// take is refused with its warning and the cell emptied. Every change of a
// mark recounts the totals.
class ReceivingGrids : public QObject {
    Q_OBJECT
public:
    enum AvisoColumn {
        AvisoChave = 0, AvisoCondominio, AvisoFraccao, AvisoNumero, AvisoProcessamento, AvisoEntidade,
        AvisoEmissao, AvisoVencimento, AvisoDebito, AvisoLiquidar
    };
    enum CreditoColumn { CreditoChave = 0, CreditoCondominio, CreditoNumero, CreditoEntidade, CreditoSaldo, CreditoUsar };

    ReceivingGrids(Session& session, QWidget* window);

    lumiro::ui::DataGrid* avisos() const { return avisos_; }
    lumiro::ui::DataGrid* creditos() const { return creditos_; }
    // The totals under each grid, to be laid out right under it.
    lumiro::ui::GridFooter* avisosFooter() const { return avisosFooter_; }
    lumiro::ui::GridFooter* creditosFooter() const { return creditosFooter_; }

    // Shows the lists of a choice, no marks.
    void show(const ListasRecebimento& listas);
    // Lists nothing more: the notices only (a choice that cannot list).
    void clearNotices();
    // Both grids and every total empty.
    void clear();

    // The marks as read now, by row: an amount, or none for a blank cell or
    // one that is no amount.
    std::vector<std::optional<Money>> marcasAvisos() const;
    std::vector<std::optional<Money>> marcasCreditos() const;
    const std::vector<AvisoAberto>& avisosListados() const { return listas_.avisos; }
    const std::vector<CreditoAberto>& creditosListados() const { return listas_.creditos; }
    Totais totais() const;
    // Clears the mark of a notice's row (the totals recounted).
    void desmarcaAviso(int row);
    // Reads the mark of a row as when its cell is left; false when refused.
    bool leAviso(int row);
    bool leCredito(int row);

signals:
    // The marks changed: the totals are recounted.
    void totalsChanged(const lumiro::receivables::Totais& totais);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    lumiro::ui::DataGrid* makeGrid(const std::vector<std::pair<int, int>>& captions, const QString& name,
                                   int markColumn);
    void toggle(lumiro::ui::DataGrid* grid, int row);
    bool leave(lumiro::ui::DataGrid* grid, int row);
    void recount();

    Session& session_;
    QWidget* window_;
    lumiro::ui::DataGrid* avisos_ = nullptr;
    lumiro::ui::DataGrid* creditos_ = nullptr;
    lumiro::ui::GridFooter* avisosFooter_ = nullptr;
    lumiro::ui::GridFooter* creditosFooter_ = nullptr;
    QLineEdit* valorAtraso_ = nullptr;
    QLineEdit* valorPagar_ = nullptr;
    QLineEdit* credito_ = nullptr;
    QLineEdit* valorCreditar_ = nullptr;
    ListasRecebimento listas_;
    bool leaving_ = false;
};

} // namespace lumiro::receivables::ui
