#pragma once

#include "banking/MovementCommands.h"
#include "banking/Movements.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/ui/ListGrid.h"
#include "core/ui/RegisterWindow.h"

#include <QWidget>

#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;

namespace lumiro::ui {
class DateRangeFilter;
class FieldFilter;
}

namespace lumiro::banking::ui {

class BalancesBox;
class MovementWindow;

// The movements window ("frmMovimentos"): the movements of one account in a
// period, of a heading, through a filter, manual ones only, with the book
// balance, the reconciled total, the balance at a day and the total of the
// rows; it opens the movement record, deletes every movement of the account
// and prints report 77. The rules live in Movements, MovementCommands and
// MovementsReport.
class MovementsWindow : public lumiro::ui::RegisterWindow {
    Q_OBJECT
public:
    enum Command { Inserir = 0, Alterar = 1, Eliminar = 2, Imprimir = 3 };

    MovementsWindow(Session& session, std::optional<rights::RightsRow> rights, QWidget* parent = nullptr);

    // ConsultaMovimentosBancarios: the grid and the four figures again.
    void consulta() { readList(); }
    bool readList() override;
    // The toolbar's commands, "Eliminar todos os movimentos" and "Ver".
    void inserir();
    void alterar();
    void eliminar();
    void imprimir();
    void eliminarTodos();
    void ver();
    // A double click on a row: consults its movement.
    void consultar(int row);

    QAction* command(int c) const
    {
        return c >= 0 && c < int(commands_.size()) ? commands_[std::size_t(c)] : nullptr;
    }
    QAction* eliminarTodosCommand() const { return todos_; }
    MovementWindow* record() const;
    // The account chosen; 0 for none.
    std::int64_t conta() const;

signals:
    // The four figures of the last query are shown.
    void figuresShown();

private:
    MovementsSelection selection() const;
    void fillAccounts();
    // The window's state for a command on `row`; `listed`: the row is there.
    MovementsState state(int row, bool listed) const;
    // The command's check: its refusal shown, its question asked; true when
    // it goes on. Without a state: the current row's.
    bool allowed(MovementCommand command, const MovementsState& state);
    bool allowed(MovementCommand command);
    void showFigures(const MovementFigures& r);
    // The figures of a listing with rows, once the grid's first screen is
    // painted: the labels stay blank until then. A later query drops them.
    void figuresLater(const MovementsSelection& s, const MovementsListing& listing);

    std::vector<QAction*> commands_;
    QAction* todos_ = nullptr;
    QAction* ver_ = nullptr;
    QComboBox* condominio_ = nullptr;
    QComboBox* banco_ = nullptr;
    QComboBox* rubrica_ = nullptr;
    lumiro::ui::DateRangeFilter* datas_ = nullptr;
    QCheckBox* manuais_ = nullptr;
    QComboBox* ordenacao_ = nullptr;
    lumiro::ui::FieldFilter* filtro_ = nullptr;
    BalancesBox* saldos_ = nullptr;
    QLabel* total_ = nullptr;
};

} // namespace lumiro::banking::ui
