#pragma once

#include "banking/Movements.h"
#include "core/MessageKind.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/ui/ListGrid.h"
#include "core/ui/RecordOpener.h"
#include "core/ui/RegisterWindow.h"

#include <QWidget>

#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;

namespace lumiro::ui {
class AfterFirstScreen;
class FieldFilter;
class MaskedBox;
}

namespace lumiro::banking::ui {

class MovementWindow;

// The movements window ("frmMovimentos"): the movements of one account in a
// period, of a heading, through a filter, manual ones only, with the book
// balance, the reconciled total, the balance at a day and the total of the
// rows; it opens the movement record, deletes every movement of the account
// and prints report 77. The rules live in Movements and MovementsReport.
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

    QAction* command(int c) const;
    QAction* eliminarTodosCommand() const { return todos_; }
    MovementWindow* record() const;
    // The account chosen; 0 for none.
    std::int64_t conta() const;

signals:
    // The four figures of the last query are shown.
    void figuresShown();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MovementsSelection selection() const;
    void fillAccounts();
    // The movement of the current row may be opened; else the warning.
    bool openable(int refusalText, MessageKind kind);
    void showFigures(const MovementFigures& r);
    // The figures of a listing with rows, once the grid's first screen is
    // painted: the labels stay blank until then. A later query drops them.
    void figuresLater(const MovementsSelection& s, const MovementsListing& listing);
    // A failed query: its number and description in a warning; the grid
    // keeps what it showed.
    void queryFailed(const std::exception& e);

    std::vector<QAction*> commands_;
    QAction* todos_ = nullptr;
    QAction* ver_ = nullptr;
    QComboBox* condominio_ = nullptr;
    QComboBox* banco_ = nullptr;
    QComboBox* rubrica_ = nullptr;
    lumiro::ui::MaskedBox* desde_ = nullptr;
    lumiro::ui::MaskedBox* ate_ = nullptr;
    QCheckBox* manuais_ = nullptr;
    QComboBox* ordenacao_ = nullptr;
    lumiro::ui::FieldFilter* filtro_ = nullptr;
    QLabel* contabilistico_ = nullptr;
    QLabel* conferido_ = nullptr;
    QLabel* em_ = nullptr;
    QLabel* saldoEm_ = nullptr;
    QLabel* total_ = nullptr;
    lumiro::ui::RecordOpener* opener_ = nullptr;
    lumiro::ui::AfterFirstScreen* figures_ = nullptr;
};

} // namespace lumiro::banking::ui
