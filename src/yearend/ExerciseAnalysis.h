#pragma once

#include "yearend/ExerciseReads.h"
#include "yearend/YearEndFrame.h"

#include "listings/Listing.h"

#include "core/Money.h"
#include "core/report/ReportRegistry.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The exercise analysis of a condominium: what was issued, received, spent
// and paid in the exercise, by kind of charge and by processing, then what
// was still open from earlier exercises; and its cash and economic analysis
// (where the money stood at the start, what the exercise added, where it
// stood at the end), for current management and the reserve fund.
namespace lumiro::yearend {

struct AnalysisRequest {
    QString condominio{};            // its code
    int exercicio = 0;
    std::optional<QDate> ate{};      // the end box; none: the budget's end
    TitleYear titulo = TitleYear::Exercicio;
    bool analiseCaixa = true;        // the cash analysis shown
    bool analiseEcon = false;        // the economic analysis shown
    bool comBalanco = false;         // the balance rows after it (report 54)
    bool porZonas = false;           // analysis (1) by the zones
};

// A row of the table: its label (a kind, a processing's description) or,
// on headings and totals, its title; the amounts issued, received, spent,
// paid and the balance (received less issued), none on headings.
struct AnalysisRow {
    QString rotulo;
    QString titulo;
    std::optional<Money> emitido, recebido, despesas, pagas, saldo;
    // Its kind, as the table by zones lays its rows out: 0 headings, totals
    // and the exercise's credits; 1 the exercise's details and the
    // multi-year processings; 2 the other rows of earlier exercises.
    int tipo = 0;
    bool reserva = false;   // the reserve fund's row of the exercise
};

// A side (current management or reserve fund) of one analysis.
struct Position {
    Money inicial;    // at the start
    Money exercicio;  // added by the exercise
    Money fim() const { return inicial + exercicio; }
};

struct AnalysisFigures {
    Position caixaCorrente, caixaFR;            // cash: received less paid
    Position economicoCorrente, economicoFR;    // economic: issued less spent
};

struct ExerciseAnalysis {
    ReportPeriod period;
    std::vector<AnalysisRow> rows;
    AnalysisFigures figures;
};

// A processing with a row of its own in the exercise block: an
// extraordinary, interest or penalty processing of the exercise.
bool exerciseRow(const AnalysisProcessing& p, int exercicio);
// A multi-year extraordinary processing of an earlier exercise, with a row
// of its own among the earlier exercises.
bool multiYearRow(const AnalysisProcessing& p, int exercicio);
// Whether the documents and notices of the processing dated before the
// start count in the current management of earlier exercises: a
// processing that is not multi-year. A document of a processing with a row
// of its own in the exercise block counts in that row only (`document`).
bool earlierCurrentManagement(const AnalysisProcessing& p, int exercicio, bool document);

// Receipts of the period for notices issued after its end: payments in
// advance. Those of every kind but the reserve fund count in the year's
// cash of current management; the reserve fund's in its own.
struct AdvancePayments {
    Money corrente;
    Money fundoReserva;
    Money total() const { return corrente + fundoReserva; }
};
AdvancePayments advancePayments(const ExerciseReads& reads);

// The period of the analysis: from the budget's start (1900 when not
// stored) to the end box or the budget's end (2100 when not stored).
// Refused: no budget (11609), an end box outside the budget (10650).
Reading<ReportPeriod> analysisPeriod(db::Database& db, const QString& codCondominio, int exercicio,
                                     const std::optional<QDate>& ate);

// The analysis of an exercise over its period. `languageOffset` for the
// row labels.
Reading<ExerciseAnalysis> exerciseAnalysis(db::Database& db, const QString& codCondominio, int exercicio,
                                           const std::optional<QDate>& ate, int languageOffset);

// The analysis of one zone: a blank row, then the rows of the analysis
// restricted to the zone; its cash and economic positions, the year's cash
// of current management summed from every receipt, payment and credit of
// the period by its own day.
struct ZoneBlock {
    std::int64_t codZona = 0;
    QString nome;
    std::vector<AnalysisRow> rows;
    AnalysisFigures figures;
};
// Every zone of the condominium by name, each with its block (rows and
// figures zero where it has no documents); refused as exerciseAnalysis().
struct ZoneAnalysis {
    ReportPeriod period;
    std::vector<ZoneBlock> zonas;
};
Reading<ZoneAnalysis> zoneAnalysis(db::Database& db, const QString& codCondominio, int exercicio,
                                   const std::optional<QDate>& ate, int languageOffset);

// The listing: refused without a condominium or an exercise (12103), an
// unknown or inactive condominium, and as exerciseAnalysis() refuses. The
// rows go to Tabela1 (Campo1 label, Campo2 title, Campo3 to Campo7 the
// amounts), the balance rows of analysis (2) to TCriterios.
listings::ListingOutcome analysisListing(db::Database& db, const AnalysisRequest& request,
                                         const listings::ListingContext& context);

// Registers reports 2 (analysis (1)) and 54 (analysis (2)). Options:
// "condominio", "exercicio", "ate", "titulo" (exercicio, intervalo, semAno),
// "analiseCaixa", "analiseEcon".
void registerAnalysisReports(report::ReportRegistry& registry);

} // namespace lumiro::yearend
