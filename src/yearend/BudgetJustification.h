#pragma once

#include "yearend/YearEndFrame.h"

#include "listings/Listing.h"

#include "core/Money.h"
#include "core/report/ReportRegistry.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The budget justification of a condominium's exercise: for every heading
// of every zone, what was budgeted for the report period against what its
// documents amount to in the period and what of that was paid or collected
// by the period's end. Expenses count positive, revenues negative.
namespace lumiro::yearend {

// The layout chosen: one group per zone, headings over every zone, or the
// headings budgeted as common grouped over the zones before each zone's own.
enum class JustificationLayout { PorZonas = 0, SemZonas = 1, DespesasComuns = 2 };

struct JustificationRequest {
    QString condominio{};              // its code
    int exercicio = 0;
    std::optional<QDate> ate{};        // the end box; none: the budget's end
    JustificationLayout layout = JustificationLayout::SemZonas;
    bool somenteOrcamento = true;      // only documents of budget runs ("O")
    bool despesas = true;
    bool receitas = true;              // neither ticked: both
    bool separar = false;              // expenses and revenues in two parts
    bool valoresZero = false;          // headings with three zero amounts shown
    TitleYear titulo = TitleYear::Exercicio;
};

// The report a layout prints: 68 by zones, 71 without zones, 69 common
// expenses grouped, 70 the same for budget runs only.
int justificationReport(JustificationLayout layout, bool somenteOrcamento);

// One row: a heading in a zone.
struct JustificationRow {
    QString rubrica;            // the heading's name
    std::int64_t codRubrica = 0;
    int ordem = 0;              // the heading's place in listings
    std::int64_t zona = 0;
    QString nomeZona;
    Money orcamento;            // budgeted for the period
    Money real;                 // the zone's shares of the period's documents
    Money pago;                 // the part of them paid by the period's end
    std::int64_t chave = 0;     // 0 for a heading budgeted as common, else the zone
    char parte = 0;             // 'D' or 'R' when expenses and revenues are apart
};

struct JustificationRows {
    ReportPeriod period;
    int mesesOrcamento = 0;     // months of the budget
    int mesesCalcular = 0;      // months of the report period
    std::int64_t codOrcamento = 0;
    bool despesas = true;       // the kinds covered (both when none was asked)
    bool receitas = true;
    std::vector<JustificationRow> rows;
};

// The rows of an exercise, with every document of the period read once.
// Refused: no budget (11609), a budget without its start (10645) or without
// an end after it (10644), an end box outside the budget (10650).
Reading<JustificationRows> justificationRows(db::Database& db, const QString& codCondominio,
                                             const JustificationRequest& request);

// The listing: refused without a condominium or an exercise (12103), an
// unknown or inactive condominium, and as justificationRows() refuses; the
// rows go to Tabela1 (Campo1 heading, Campo2 zone name, Campo3 budget,
// Campo4 actual, Campo5 paid, Campo6 heading order, Campo10 group key,
// Campo11 zone, Campo12 "D" or "R" when apart).
listings::ListingOutcome justificationListing(db::Database& db, const JustificationRequest& request,
                                              const listings::ListingContext& context);

// Registers reports 68, 69, 70 and 71, each with its own layout. Options:
// "condominio", "exercicio", "ate", "despesas", "receitas", "separar",
// "valoresZero", "titulo" (exercicio, intervalo, semAno) and, for 68 and
// 71, "somenteOrcamento".
void registerJustificationReports(report::ReportRegistry& registry);

} // namespace lumiro::yearend
