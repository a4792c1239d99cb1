#pragma once

#include "processing/PeriodicRun.h"

#include "core/CondominiumChoice.h"
#include "core/MessageKind.h"
#include "core/Session.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

// Deleting processings: the month of a periodic run for one condominium or a
// batch (frmElimProces), and a one-off or penalty processing alone (the
// processing maintenance list). A deletion takes the processings' notices
// with them, and the expenses and revenues attached to them (TDespesa.CodProc)
// with their zone lines and their share of their bank movements. It is
// refused while a notice has been received, and rolled back whole when a
// document's bank movement is reconciled and the settings row does not allow
// changing such documents (ActDespMovConf).
namespace lumiro::processing {

// What the deletion window asks.
struct DeletionRequest {
    RunMode mode = RunMode::Individual;
    QString condominio;          // the condominium box as typed or chosen (acceptCondominium reads it)
    std::vector<BatchRow> lote;  // the batch grid
    int mes = 0;                 // 1..12; 0 when no month is chosen
    int ano = 0;                 // 0 when the year box is empty
};

// A question put to the user before anything is deleted; the answer is true
// for OK (Warning) or Yes (Confirm).
struct DeletionQuestion {
    enum class Kind {
        Warning,  // text 10890: everything attached goes too (OK/Cancel)
        Confirm,  // text 10485 "Confirma eliminar processamento?" when the settings ask (Yes/No, No the default)
    };
    Kind kind = Kind::Warning;
    QString text;
};
using AskDeletion = std::function<bool(const DeletionQuestion&)>;

struct DeletionMessage {
    QString text;
    MessageKind kind = MessageKind::Warning;
};

enum class DeletionFocus { None, Condominio, Mes };

struct DeletionResult {
    bool deleted = false;                      // processings were deleted and committed
    std::vector<DeletionMessage> messages;     // shown in order, after the batch window
    DeletionFocus focus = DeletionFocus::None;
    // The condominium box as the deletion read it (an accepted condominium's
    // "code - name", or the refusal that empties the box).
    std::optional<CondominiumAcceptance> condominio;
    // Batch: the rows of frmElimProcLote (the active condominiums, each with
    // its outcome), shown before the messages.
    bool showBatch = false;
    std::vector<RefusedRow> lote;
    // An engine failure: nothing of the deletion stays; the window reports it
    // after showing the rest.
    std::exception_ptr failure;
};

// The status line of the deletion window (MostrarMesAno): text 10804
// "Eliminação do processamento do mês de", the month's name, text 10677
// "de" and the year; empty while the month or the year (0) is missing.
QString deletionMonthStatus(const QString& monthName, int ano, int languageOffset);

class ProcessingDeletion {
public:
    explicit ProcessingDeletion(Session& session);

    // EliminarProcessamento. The checks in order: the warning, the
    // condominium box (an empty box passes), the condominium of a single
    // deletion, the month and year, the settings' confirmation. A single
    // deletion is refused when a notice of the month has been received
    // (11379) or the month has no processing (11389); otherwise every
    // processing of the month, in CodProcessamento order, goes with its
    // notices and documents, the condominium's expense, revenue and notice
    // counters become the highest numbers still stored (0 when none), and
    // 11803 says so. A batch goes through the marked rows in grid order in
    // one transaction: a condominium without processings that month or with a
    // received notice is skipped with its reason in the batch window, the
    // others are deleted as a single one ("Processamento eliminado!"). Only
    // the counters of the condominiums deleted are touched; with nothing
    // deleted the batch says so instead of reporting success. A reconciled
    // movement (11339) or an engine failure rolls everything back, and the
    // batch rows of the condominiums deleted before say their deletion was
    // undone.
    // `working` is told once the checks have passed, before the work.
    DeletionResult eliminarProcessamento(const DeletionRequest& request, const AskDeletion& ask,
                                         const std::function<void()>& working = {});

    // EliminarProcessamentoPontual: the processing `codProcessamento` alone
    // (a one-off or penalty processing, which has no month), after the
    // settings' confirmation. Refused when one of its notices has been
    // received (11377) or when it is no longer stored (11904). It goes with
    // its notices and documents in one transaction; only the notice counter
    // is set back. 11803 says it is done.
    DeletionResult eliminarProcessamentoPontual(std::int64_t codProcessamento, const AskDeletion& ask,
                                                const std::function<void()>& working = {});

private:
    Session& session_;
};

} // namespace lumiro::processing
