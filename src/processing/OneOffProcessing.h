#pragma once

#include "processing/OneOffDistribution.h"
#include "processing/ProcessingRecords.h"

#include "core/MessageKind.h"
#include "core/Money.h"
#include "core/Records.h"
#include "core/Session.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

// One-off processing: a total charged once, or spread over months of the
// exercise, to chosen fractions of one condominium, as notices to their
// owners and tenants. The checks of a press of "Processar", the dates of the
// spread months and the three writers; the loading and change of a stored
// one-off processing.
namespace lumiro::processing::oneoff {

enum class Emissao {
    Unico,     // issued once, on the typed dates
    Repartido, // spread over the marked months of the exercise
};

enum class Geracao {
    UmProcessamento, // one processing holding every month's notices
    Varios,          // one processing per month
};

// The kinds a one-off processing may bill, in the order of the kind box,
// with their captions: "Orçamento", "Fundo Reserva", "Seguro",
// "Extraordinário", "Penas pecuniárias", "Juros de Mora".
struct KindEntry {
    TipoProcessamento tipo;
    int texto;
};
const std::array<KindEntry, 6>& kindEntries();
// Only an extraordinary charge may be multi-year.
inline bool allowsPluriAnual(TipoProcessamento tipo) { return tipo == TipoProcessamento::Extraordinario; }

// The month grid of the spread mode: twelve rows, each with the calendar
// month it stands for (numbered from the exercise's first month) and its mark.
struct MonthGrid {
    std::array<int, 12> meses{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::array<bool, 12> marcados{};

    bool anyMarked() const;
};

// The condominium's days from issue to due date (DiaVenc); nullopt when it
// has none.
std::optional<int> dueDays(db::Database& db, const QString& codCondominio);

// The month grid numbered from the first month of the condominium's budget
// for the exercise; nullopt when the exercise has no budget.
std::optional<MonthGrid> exerciseMonths(db::Database& db, const QString& codCondominio, std::optional<int> exercicio);
// The same for the condominium's stored exercise (TCondominio.Exercicio).
std::optional<MonthGrid> exerciseMonths(db::Database& db, const QString& codCondominio);

// A spread month and the dates of its notices.
struct SpreadMonth {
    int mes = 0;
    int ano = 0;
    QDate emissao;
    QDate vencimento;
};

// The issue date of a spread month: day `dia` of the month, or its last day
// when it is shorter (day 31 in April gives 30 April).
QDate spreadIssueDate(int ano, int mes, int dia);
// The marked months in grid order: row j stands for month m0 + j of year
// `ano` (m0 the month of row 0), a month past December falling in the next
// year; the due date is the issue date plus `diasVencimento` days.
std::vector<SpreadMonth> spreadMonths(const MonthGrid& grid, int ano, int dia, int diasVencimento);

// What the window holds when "Processar" is pressed in new mode.
struct OneOffRequest {
    QString codCondominio;               // the accepted condominium; empty when none
    Emissao emissao = Emissao::Unico;
    Geracao geracao = Geracao::UmProcessamento;
    QDate dataEmissao;                   // "Único": the typed dates (invalid when empty)
    QDate dataVencimento;
    std::optional<TipoProcessamento> tipo; // none chosen
    QString valor;                       // the total box's text
    QString descricao;
    bool pluriAnual = false;
    int diaEmissao = 0;                  // "Repartido": the issue day of every month
    int diasVencimento = 0;              // and the days from issue to due date
    MonthGrid meses;
    std::vector<GridRow> linhas;         // the fraction grid
    bool imprimir = false;               // print the notices after writing
};

// What the press asks and tells, in its order, and the printing it asks for.
class OneOffPrompts {
public:
    virtual ~OneOffPrompts() = default;
    virtual void tell(const QString& text, MessageKind kind) = 0;
    // A Yes/No question; true for Yes.
    virtual bool ask(const QString& text, bool defaultNo) = 0;
    // Prints the notices of a processing just committed.
    virtual void print(std::int64_t codProcessamento) = 0;
};

enum class OneOffOutcome {
    Stopped,   // a check stopped the press: nothing written, the window keeps what it holds
    Cancelled, // the confirmation was answered No: nothing written
    Written,   // every processing was written
    Failed,    // a writer failed (`failure`): its open transaction rolled back
};

// The box a stop puts the focus on.
enum class OneOffFocus { None, DataEmissao, DataEmissaoSelected };

struct OneOffResult {
    OneOffOutcome outcome = OneOffOutcome::Stopped;
    OneOffFocus focus = OneOffFocus::None;
    // The grid's sum taken as the total (the total box shows it).
    std::optional<QString> novoValor;
    std::vector<std::int64_t> processamentos; // written and committed, in order
    std::exception_ptr failure;               // to be reported with location "821"
    // "Gerar vários" failed after some months were committed: what to tell
    // after the failure (the months stored, or that none was).
    QString mesesGravados;

    // The window clears itself after the writer, whatever its outcome.
    bool clearsWindow() const { return outcome != OneOffOutcome::Stopped; }
};

// "Processar" in new mode, after the window's check of the grid's amounts:
// the required fields, the budget of the exercise (which bounds the issue
// dates and gives the spread months), the order of the notice dates
// (SeqDtAviso), the grid's sum against the total, the shares that have no
// payer, then the writer of the mode. A refusal is told and stops the press
// with nothing written. Each writer asks "Confirma?" when the settings ask to
// confirm insertions; "Único" and "Gerar um processamento" write in one
// transaction, "Gerar vários" in one per month. Notices are numbered by the
// condominium's notice counter (a numbering anomaly fails the writer).
OneOffResult processar(Session& session, const OneOffRequest& request, OneOffPrompts& prompts);

// The grid's amounts must read as numbers before anything else: the id of
// the warning "Por favor insira apenas números nos valores da grelha.", or 0
// when they do.
int gridNumberRefusal(const std::vector<GridRow>& rows);

// A stored processing as the window shows it for change or consult.
struct StoredOneOff {
    QString condominio;                  // code, " - " and name; empty when the condominium is gone
    QDate data;
    QDate dataVenc;
    QString valor;                       // rounded to cents, as typed ("1000", "33,33")
    std::optional<TipoProcessamento> tipo;
    bool pluriAnual = false;
    QString descricao;
    std::vector<GridRow> linhas;         // one row per notice: zone, fraction, name, Permilagem, amount
    QString zona;                        // the zone of every row when they share one
};

// The processing and its notices; nullopt when it is not stored.
std::optional<StoredOneOff> carregarProcessamento(db::Database& db, std::int64_t codProcessamento);
// Saves what a change may change: the description (trimmed) and the
// multi-year flag. Missing when the processing is no longer stored; refused
// first, nothing written, without the alter right on "Processamento" (the
// list of processings opens a processing for change with it).
records::Result gravarAlteracao(Session& session, std::int64_t codProcessamento, const QString& descricao,
                                bool pluriAnual);

} // namespace lumiro::processing::oneoff
