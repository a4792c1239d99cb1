#pragma once

#include "budgets/BudgetRules.h"

#include "core/Records.h"
#include "core/Session.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// A budget's own row in the budget window: which date boxes edit mode
// unlocks, the checks of a date box when it is left, the save of the dates
// and month marks (Gravar_Dados) and the deletion of the whole budget.
//
// Dates move only where nothing depends on them: the neighbouring budgets,
// and processings, notices, expenses and receipts dated after the end.
namespace lumiro::budgets {

enum class DateField { None, Inicio, Fim };

// The texts of the two date boxes (dd-mm-yyyy, "__-__-____" when empty).
struct PeriodBoxes {
    QString inicio;
    QString fim;
};

// The documents of the condominium dated after `after`, in this order:
// processings of the exercise of a later month, notices of a later month or
// issued later, expenses and revenues of the exercise dated later, receipts
// dated later. The refusal text of the first kind found; 0 when none.
int laterDocuments(db::Database& db, const QString& codCondominio, int exercicio, const QDate& after);

// Which date boxes edit mode unlocks for the exercise's budget ending on
// `fim`: none while documents are dated after it; with a next budget none;
// with only a previous one the end; with neither the end, and the start
// while the exercise was never processed.
struct DateLocks {
    bool inicio = false;
    bool fim = false;
};
DateLocks editLocks(db::Database& db, const QString& codCondominio, int exercicio, const QDate& fim);

// The check of a date box when it is left (ValidarPeriodo). A refusal
// focuses its field; "more than a year" (txt::ADiferencaEntreAsDatasNao)
// also gives the box being left back the text it had when it got the focus.
records::Refusal checkLeaving(db::Database& db, const QString& codCondominio, int exercicio,
                              const PeriodBoxes& boxes, DateField leaving);

// One zone row of the grid as the save writes it.
struct ZoneMarks {
    std::int64_t codZona = 0;
    QString nome;
    MonthMask mesesOrc;
    MonthMask mesesFR;
};

struct SaveRequest {
    QString codCondominio;
    int exercicio = 0;             // the exercise shown
    std::int64_t codOrcamento = 0; // its budget
    PeriodBoxes period;
    std::vector<ZoneMarks> zones;
};

struct SaveOutcome {
    enum class Kind {
        Saved,
        Refused,        // a check or the user's rights: nothing written
        LaterDocuments, // documents dated after the new end: nothing written, edit mode ends
        ZoneMissing,    // a zone of the grid is gone: nothing written
        BudgetMissing,  // the budget is gone: nothing written
    };
    Kind kind = Kind::Saved;
    records::Refusal refusal;   // the warning of every kind but Saved
    QString zoneName;           // ZoneMissing: the zone, after the warning
    bool otherExercise = false; // Saved: not the condominium's current exercise (the headings cannot change)

    bool saved() const { return kind == Kind::Saved; }
    static SaveOutcome refusedWith(records::Refusal why, Kind kind = Kind::Refused)
    {
        SaveOutcome o;
        o.kind = kind;
        o.refusal = why;
        return o;
    }
};

// Gravar_Dados's checks, in order: both dates given, each a date, at most a
// year, the end not before the start, the start not before the previous
// budget's end, then (altering) no documents dated after the new end.
SaveOutcome checkSave(db::Database& db, const SaveRequest& request);

// Altering a shown budget, or the last step of creating one (the creation
// checked the insert right and runs in its own transaction; documents dated
// later belong to later exercises and are not looked for).
enum class SaveKind { Alteration, Creation };

// Gravar_Dados: the user's alter right (altering; the insert right for the
// last step of a creation), then in one transaction the condominium's row,
// its counters row and the budget's row held, the checks run under them
// (another workstation may have stored a document since the window
// checked), every zone row's month masks (a missing TOrcZona row added),
// the budget's dates, and the end of the previous exercise's budget moved
// to the day before the start when it ended on it. A zone or the budget gone
// undoes it all. Database failures roll back and reach the caller.
SaveOutcome gravarDados(Session& session, const SaveRequest& request, SaveKind kind = SaveKind::Alteration);

// Deletes the exercise's budget with its zone rows, headings and shares
// through the record writer, with the user's delete right. `condominio` is the
// condominium box's text (its bare code or the list's "code - name"): an
// unknown condominium or one that is not active is refused, however it is
// named. Refused too while a run other than an insurance run ("S") names the
// budget: the condominium's row is held before the budget's, as the periodic
// run holds them, so a run billing the budget at that moment is waited for
// and seen.
records::Result eliminaOrcamento(Session& session, const QString& condominio, int exercicio);

// The budget window's form: the budget shown (its condominium's code and
// key), the exercise and the condominium's text as their boxes hold them,
// the date boxes and the grid's zone rows.
struct BudgetForm {
    QString codCondominio;
    std::int64_t codOrcamento = 0;
    int exercicio = 0;
    QString condominio;
    QString inicio;
    QString fim;
    std::vector<ZoneMarks> zones;

    SaveRequest request() const { return {codCondominio, exercicio, codOrcamento, {inicio, fim}, zones}; }
};

// The budget of the budget window as the record frame drives it
// (records::Record): its dates and month marks checked and saved
// (Gravar_Dados), the whole budget deleted. The check's and the save's
// outcome is kept for the window, which tells each kind its own way. A
// budget is shown by its condominium and exercise, never by a list's key.
class BudgetRecord {
public:
    using Form = BudgetForm;
    using Field = DateField;

    explicit BudgetRecord(Session& session) : session_(&session) {}

    std::optional<BudgetForm> read(const QString&) const { return std::nullopt; }
    BudgetForm cleared(records::Mode, const BudgetForm&) const { return {}; }
    // The save's checks (checkSave); the refusal of any outcome but saved.
    records::Refusal validate(records::Mode mode, BudgetForm& form);
    // The save: done with the budget's key; a budget gone is missing.
    records::Result save(records::Mode mode, const BudgetForm& form);
    records::Result remove(const BudgetForm& form) const;

    // The last check's or save's outcome.
    const SaveOutcome& outcome() const { return outcome_; }

private:
    Session* session_;
    SaveOutcome outcome_;
};

} // namespace lumiro::budgets
