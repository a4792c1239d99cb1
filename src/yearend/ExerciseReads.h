#pragma once

#include "yearend/YearEndFrame.h"

#include "core/Money.h"
#include "core/db/Database.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

// What the exercise reports read of a condominium's documents, each kind by
// one grouped query: every stored amount rounded to cents (half even), then
// added per group. The analysis and the results of the exercise pick their
// figures out of these groups.
namespace lumiro::yearend {

// Where a date falls against the report period.
enum Span { Antes = 0, Periodo = 1, Depois = 2, Nenhuma = 3 };

// The SQL of a date column's span (a Span), with two values to bind: the
// period's start and end. `column` is the program's own.
QString spanSql(const QString& column);

// The processings of a condominium as the exercise reports sort them.
struct AnalysisProcessing {
    std::int64_t codigo = 0;
    QString tipo;          // one letter of the processing kinds
    QString descricao;
    QString exercicio;     // as stored
    bool pluriAnual = false;
};

struct ExerciseReads {
    // Notices by kind, processing and span of issue.
    std::map<std::tuple<QString, std::int64_t, int>, Money> avisos;
    // Receipt lines paying notices, by the notice's kind, processing and
    // span of issue, and the receipt's span.
    std::map<std::tuple<QString, std::int64_t, int, int>, Money> linhas;
    std::map<int, Money> linhasCredito;   // credit uses, by the receipt's span
    std::map<int, Money> creditos;        // credits, by span
    // Expenses (false) and revenues (true) by kind, processing, span of the
    // document and span of payment.
    std::map<std::tuple<bool, QString, std::int64_t, int, int>, Money> documentos;
    std::vector<AnalysisProcessing> processamentos;   // by code
    Money saldoInicial, saldoInicialFR;               // the zones' opening balances

    // The processing of a code, none when it does not exist.
    const AnalysisProcessing* processamento(std::int64_t codigo) const;
};

ExerciseReads readExercise(db::Database& db, const QString& codCondominio, const ReportPeriod& period);

// The same groups for each zone of the condominium (every zone has its
// reads, with its own opening balances): a notice, its receipt lines and a
// credit count in the zone of their fraction, an expense or revenue with
// its share for each zone. A document outside every zone of the
// condominium (its fraction without one, no share for one) is in none.
std::map<std::int64_t, ExerciseReads> readExerciseByZone(db::Database& db, const QString& codCondominio,
                                                         const ReportPeriod& period);

// A fraction's code as documents match it: letter case aside.
QString fractionKey(const QString& code);

// The sum of the groups whose key meets `pred` (called with the key's
// parts), none when no group does: a sum over no rows is Null.
template <typename Map, typename Pred>
std::optional<Money> sumOfGroups(const Map& map, Pred pred)
{
    std::optional<Money> m;
    for (const auto& [key, value] : map)
        if (std::apply(pred, key))
            m = m.value_or(Money()) + value;
    return m;
}

// The same, no group counting as 0.
template <typename Map, typename Pred>
Money sumIf(const Map& map, Pred pred)
{
    return sumOfGroups(map, pred).value_or(Money());
}

// The group of one span in a map by span, none when it has no rows.
inline std::optional<Money> groupOf(const std::map<int, Money>& bySpan, Span span)
{
    const auto it = bySpan.find(span);
    return it == bySpan.end() ? std::nullopt : std::optional<Money>(it->second);
}
// The same, no rows counting as 0.
inline Money inSpan(const std::map<int, Money>& bySpan, Span span)
{
    return groupOf(bySpan, span).value_or(Money());
}

} // namespace lumiro::yearend
