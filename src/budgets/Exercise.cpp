/*
 * Finds a condominium's current exercise in TCondominio and its budget through
 * DalOrcamento::budgetOf. It also builds the refusal text for a date that falls outside a budget's
 * period.
 */
#include "Exercise.h"

#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::budgets {

// The exercise is stored as text: " 2024 " gives 2024, while text that is not a number gives none.
std::optional<int> currentExercise(db::Database& db, const QString& codCondominio)
{
    const std::optional<db::Row> row = db.queryOne(
        QStringLiteral("SELECT Exercicio FROM TCondominio WHERE CodCondominio = ?"), {codCondominio.trimmed()});
    if (!row || row->isNull(u"Exercicio"))
        return std::nullopt;
    bool numeric = false;
    const int ano = row->text(u"Exercicio").trimmed().toInt(&numeric);
    return numeric ? std::optional<int>(ano) : std::nullopt;
}

ExerciseDates exerciseDates(db::Database& db, const QString& codCondominio, std::optional<int> exercicio)
{
    if (!exercicio)
        return {};
    return {DalOrcamento::budgetOf(db, codCondominio, *exercicio)};
}

ExerciseDates currentExerciseDates(db::Database& db, const QString& codCondominio)
{
    return exerciseDates(db, codCondominio, currentExercise(db, codCondominio));
}

// Gives empty text when there is no budget.
QString ExerciseDates::outside(int firstLine, int between, int languageOffset, QChar separator) const
{
    return budget ? outsidePeriod(firstLine, between, budget->dtInicio, budget->dtFim, languageOffset, separator)
                  : QString();
}

// The result is the first line, then the separator, then the between text and the two formatted
// dates joined by the txt::E text.
QString outsidePeriod(int firstLine, int between, const QDate& inicio, const QDate& fim, int languageOffset,
                      QChar separator)
{
    return texto(firstLine, languageOffset) + separator + texto(between, languageOffset) + QLatin1Char(' ')
           + dates::format(inicio) + QLatin1Char(' ') + texto(txt::E, languageOffset) + QLatin1Char(' ')
           + dates::format(fim);
}

} // namespace lumiro::budgets
