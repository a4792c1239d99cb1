#pragma once

#include "processing/InsuranceStep.h"
#include "processing/RunResults.h"

#include "core/CondominiumChoice.h"
#include "core/Session.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace lumiro::processing {

enum class RunMode { Individual, Batch };

// A row of the window's batch grid.
using BatchRow = BatchCondominium;

// What the user asked: the month of one condominium or of the marked rows.
struct RunRequest {
    RunMode mode = RunMode::Individual;
    QString condominio;           // the condominium box as typed or chosen (acceptCondominium reads it)
    std::vector<BatchRow> lote;   // the batch grid (also searched by an individual run's insurance pass)
    int mes = 0;                  // 1..12; 0 when the month box is empty
    int ano = 0;                  // 0 when the year box is empty
    QString descricaoOrcamento;   // the descriptions typed for the month's budget,
    QString descricaoFundoReserva; // reserve-fund and insurance processings
    QString descricaoSeguro;
    bool imprimir = false;        // print the notices after the run
};

// A question put to the user before anything is written; the answer is true
// for Yes (Confirm) or OK (QuotasNotLaunched).
struct RunQuestion {
    enum class Kind {
        Confirm,            // "Confirma?" (Yes/No), when the settings ask to confirm executions
        QuotasNotLaunched,  // a budget's shares were not launched into the quotas (warning, OK/Cancel)
    };
    Kind kind = Kind::Confirm;
    QString text;
};
using AskUser = std::function<bool(const RunQuestion&)>;

// Told once the run's transaction has begun (0 of the total) and after each
// condominium of the run has been billed whole; returning false cancels the
// run: its transaction rolls back and nothing of it stays.
using RunProgress = std::function<bool(int done, int total)>;

enum class RunOutcome {
    Refused,    // a check refused the run: nothing was written
    Cancelled,  // the user said No or Cancel, or cancelled the run while it worked: nothing was written
    Done,       // the run went through (whatever it billed) and was committed
};

// The box that gets the focus after a refusal.
enum class RunFocus { None, Condominio, Mes };

struct RunResult {
    RunOutcome outcome = RunOutcome::Refused;
    int estado = NadaProcessado;             // EstadoProcessamento at the end
    std::vector<RunStep> steps;              // messages and actions, in order
    RunFocus focus = RunFocus::None;
    // Individual runs: the condominium box as the run read it (an accepted
    // condominium's "code - name", or the refusal that empties the box).
    std::optional<CondominiumAcceptance> condominio;
    std::vector<BatchGridRow> lote;          // frmProcLote: one row per selected condominium of a batch
    std::vector<RefusedRow> recusados;       // frmElimProcLote: condominiums not processed
};

// The periodic processing run: one month of the budgets, reserve funds and
// insurance of one condominium or of the marked condominiums of a batch
// becomes processing rows and payment notices. The checks come first, in
// their order, and refuse or let the user cancel before anything is written;
// then one transaction covers the whole run, individual or batch, over both
// databases: condominium after condominium in code order, the budgets in
// force on its issue date are billed zone by zone and the insurance step
// bills its fractions left without notices; then the month's totals are set
// and it commits. Each condominium's row, then its counters row, then the
// budgets billed are held before its month is found unprocessed, and the
// checks of the budget in force are made again under them (another program
// may have deleted the budget since: the same refusal, nothing written).
// So two programs never bill one month of one condominium twice, and a
// budget's deletion either waits for the run and finds its processings, or
// runs first and the run is refused.
//
// A numbering anomaly throws NumberingError (13500) and an engine failure
// db::DbError; either way nothing of the run stays and the log entry is
// closed. The window reports them with location 1000.
class PeriodicRun {
public:
    PeriodicRun(Session& session, InsuranceStep& insurance);
    RunResult run(const RunRequest& request, const AskUser& ask, const RunProgress& progress = {});

private:
    Session& session_;
    InsuranceStep& insurance_;
};

} // namespace lumiro::processing
