#pragma once

#include "budgets/DalOrcamento.h"

#include <QChar>
#include <QDate>
#include <QString>

#include <optional>

// A condominium works in one exercise at a time (TCondominio.Exercicio), and
// the documents of an exercise are dated within its budget's period. Every
// writer of a dated document and every window that starts from the current
// exercise reads it here.
namespace lumiro::budgets {

// The condominium's current exercise; none when the condominium is unknown
// or its exercise is blank.
std::optional<int> currentExercise(db::Database& db, const QString& codCondominio);

// The budget that bounds the dates of an exercise's documents.
struct ExerciseDates {
    std::optional<DalOrcamento::Budget> budget; // none: the exercise has no budget

    bool hasBudget() const { return budget.has_value(); }
    // Whether a date lies in the budget's period (never without a budget).
    bool holds(const QDate& d) const { return budget && budget->inForce(d); }
    // The refusal of a date outside the period: the document's line, then
    // "<between> dd-mm-yyyy e dd-mm-yyyy" after `separator`. Only with a budget.
    QString outside(int firstLine, int between, int languageOffset, QChar separator = QLatin1Char('\n')) const;
};

// The budget of `exercicio` (none when no exercise is given).
ExerciseDates exerciseDates(db::Database& db, const QString& codCondominio, std::optional<int> exercicio);
// The budget of the condominium's current exercise.
ExerciseDates currentExerciseDates(db::Database& db, const QString& codCondominio);

// The refusal of a date outside [inicio, fim], as ExerciseDates::outside
// words it, for a caller that holds the period's bounds only.
QString outsidePeriod(int firstLine, int between, const QDate& inicio, const QDate& fim, int languageOffset,
                      QChar separator = QLatin1Char('\n'));

} // namespace lumiro::budgets
