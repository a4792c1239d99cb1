#pragma once

#include "banking/Ledger.h"
#include "banking/Movements.h"
#include "banking/MovementsReport.h"
#include "core/Records.h"
#include "core/Session.h"

#include <QDate>
#include <QString>

#include <cstdint>

// What the commands of the movements window do before they act: refused
// with a message, asked first, or go on (the record opened, the list read,
// the report built).
namespace lumiro::banking {

enum class MovementCommand { Ver, Inserir, Alterar, Eliminar, Consultar, Imprimir, EliminarTodos };

// Where the window stands when a command is given.
struct MovementsState {
    std::int64_t conta = 0; // the account chosen; 0 for none
    // The command's row is there: the grid lists rows (a double click: the
    // row clicked holds a movement).
    bool row = false;
    QString origem{};       // that row's origin ("MR", "LM", a document's)
    bool conferido = false; // that row is reconciled (it has a value date)
};

// Deleting every movement of an account.
struct AccountClearing {
    Outcome outcome;
    bool accountGone = false; // the account was deleted meanwhile: nothing else happened
};

class MovementCommands {
public:
    // Only a movement typed in the bank windows opens in the record to alter,
    // delete or consult it; a reconciled one is altered or deleted only when
    // the user confirms. Every command but deleting a movement wants an
    // account chosen.
    static records::CommandCheck check(MovementCommand command, const MovementsState& state, int languageOffset);
    // Every movement of the account deleted, unless it is gone.
    static AccountClearing deleteAll(Session& session, std::int64_t conta);
    // Report 77 of what the window selects, in its order.
    static MovementsReportOptions reportOptions(const MovementsSelection& selection, bool porDataValor,
                                                const QDate& hoje);
};

} // namespace lumiro::banking
