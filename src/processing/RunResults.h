#pragma once

#include "core/MessageKind.h"
#include "core/Money.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The end of a periodic run: the totals of the month's processings, the
// result grids and the messages that tell the user the outcome.
namespace lumiro::processing {

// EstadoProcessamento: the outcome of a run. 1 overrides 2 and 3, which
// are kept only while nothing was billed.
enum EstadoProcessamento : int {
    NadaProcessado = 0,  // nothing billed
    Processado = 1,      // a processing row written or a fraction billed
    JaProcessado = 2,    // the month was processed before
    DataRecusada = 3,    // a condominium was refused for the date of its notices
};

// A row of the batch result grid (frmProcLote).
struct BatchGridRow {
    QString codigo;
    std::optional<int> avisos;          // notices written in the budget pass
    QDate emissao;
    QDate vencimento;
    std::optional<Money> orcamento;     // budget notices
    std::optional<Money> fundoReserva;  // reserve-fund notices
    std::optional<Money> seguro;        // insurance notices
    std::optional<Money> total;         // set at the end: the three amounts, an empty one counting 0

    // The eight cells as shown: code, notices, issue date as day-month-year
    // without leading zeros, due date dd-mm-yyyy, then the amounts with a
    // decimal comma (empty cells stay empty).
    QStringList cells() const;
};

// A row of the list of condominiums not processed (frmElimProcLote).
struct RefusedRow {
    QString codigo;
    QString estado;
};

// One thing the window does at the end of a run, in order.
struct RunStep {
    enum class Kind {
        Message,       // a message box of `messageKind` with `text`
        ShowRefusals,  // the list of condominiums not processed, captioned with text 11812
        PrintNotices,  // the notices of the run are printed
    };
    Kind kind = Kind::Message;
    QString text;
    MessageKind messageKind = MessageKind::Warning;

    static RunStep message(const QString& text, MessageKind kind) { return {Kind::Message, text, kind}; }
};

// ActualizarValorProcessamentos: every processing of the month (of every
// condominium and kind) that has notices gets as Valor the sum of their
// values. Processings without notices keep theirs. Runs inside the run's
// transaction; only rows whose total differs are written, so that a run
// never holds the rows of another condominium's earlier run locked.
void actualizarValorProcessamentos(db::Database& db, int mes, int ano);
// The same for one processing: its Valor becomes the sum of the notices it
// holds (0 when it holds none), inside the writer's transaction.
void actualizarValorProcessamento(db::Database& db, std::int64_t codProcessamento);

// What ConcluirProcessamento tells the user after the commit, in order.
struct Conclusion {
    bool individual = true;
    QString codCondominio;   // individual run
    int mes = 0;
    int ano = 0;
    int estado = NadaProcessado;
    bool refusals = false;   // the run refused a condominium
    bool imprimir = false;   // the user asked for the notices to be printed
};
// Batch grid totals (column 7) are set on `grid`; the steps are returned:
// an individual run that billed nothing while the month has a processing of
// the condominium says 11320 first; refusals show their list; then the
// outcome: 11397, (printing and) 11321, 10908, or nothing for refusals.
std::vector<RunStep> concluirProcessamento(db::Database& db, const Conclusion& c, std::vector<BatchGridRow>& grid,
                                          int languageOffset);

} // namespace lumiro::processing
