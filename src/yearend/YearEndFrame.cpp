/*
 * Shared pieces of the year-end reports: amount text, the title and period lines, the report
 * period taken from the exercise's budget, and the refusals the window shows. budgetDates reads
 * the budget through DalOrcamento. The database overload of reportPeriod refuses only when there
 * is no budget, then hands the dates to the BudgetDates overload, which fills missing dates from
 * the defaults and cuts the period at the end box. printRefusal checks the window's boxes without
 * touching the database. exerciseCondominium and periodRefusal turn refusals into listing refusals
 * that name the field to focus.
 */
#include "YearEndFrame.h"

#include "budgets/DalOrcamento.h"

#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::yearend {

QString formatarValor(const Money& value)
{
    // Every '.' in the text from Money::format becomes a blank, so the separators between groups
    // of digits print as spaces.
    return value.format(2, true).replace(QLatin1Char('.'), QLatin1Char(' '));
}

std::optional<QString> formatarValor(const QString& text)
{
    // A quote anywhere in the text marks it as quoted, and all quotes are removed before parsing,
    // so "'1.234,5'" is parsed as 1.234,5 and its result is put back between quotes.
    const bool quoted = text.contains(QLatin1Char('\''));
    QString t = text;
    t.remove(QLatin1Char('\''));
    t = t.trimmed();
    QString out;
    if (t.isEmpty()) {
        out = formatarValor(Money());
    } else {
        const std::optional<Money> value = Money::parse(t);
        // A text that does not parse gives nullopt before any quotes are added back.
        if (!value)
            return std::nullopt;
        out = formatarValor(*value);
    }
    return quoted ? QStringLiteral("'") + out + QStringLiteral("'") : out;
}

QString reportTitle(TitleYear option, const QString& withYear, const QString& withoutYear, int exercicio,
                    const QDate& start, const QDate& end)
{
    switch (option) {
    case TitleYear::Exercicio: return withYear + QLatin1Char(' ') + QString::number(exercicio);
    case TitleYear::Intervalo: {
        QString years = QString::number(start.year());
        // An invalid end, or one in the start's year, keeps a single year: 01-10-2024 to
        // 30-09-2025 gives "2024/2025", and 01-01-2025 to 31-12-2025 gives "2025".
        if (end.isValid() && end.year() != start.year())
            years += QLatin1Char('/') + QString::number(end.year());
        return withYear + QLatin1Char(' ') + years;
    }
    // SemAno, and any value outside the enum, falls through to withoutYear.
    case TitleYear::SemAno: break;
    }
    return withoutYear;
}

QString periodText(const QDate& start, const QDate& end, int languageOffset)
{
    return texto(txt::Periodo_11709, languageOffset) + QLatin1Char(' ') + dates::format(start) + QLatin1Char(' ')
           + texto(txt::A, languageOffset) + QLatin1Char(' ') + dates::format(end);
}

std::optional<BudgetDates> budgetDates(db::Database& db, const QString& codCondominio, int exercicio)
{
    // A blank code or an exercise of 0 or less returns none without a query.
    if (codCondominio.trimmed().isEmpty() || exercicio <= 0)
        return std::nullopt;
    const auto budget = budgets::DalOrcamento::budgetOf(db, codCondominio.trimmed(), exercicio);
    if (!budget)
        return std::nullopt;
    return BudgetDates{budget->dtInicio, budget->dtFim, budget->codOrcamento};
}

Reading<ReportPeriod> reportPeriod(db::Database& db, const QString& codCondominio, int exercicio,
                                   const std::optional<QDate>& ate, const ReportPeriod& defaults)
{
    const std::optional<BudgetDates> budget = budgetDates(db, codCondominio, exercicio);
    if (!budget)
        return Reading<ReportPeriod>::refused(txt::OrcamentoInexistenteNesteExercicio);
    return reportPeriod(*budget, ate, defaults);
}

Reading<ReportPeriod> reportPeriod(const BudgetDates& budget, const std::optional<QDate>& ate,
                                   const ReportPeriod& defaults)
{
    // Each date falls back to the defaults on its own. With the default {} both bounds may stay
    // invalid, and then no bound is checked.
    const QDate start = budget.start.isValid() ? budget.start : defaults.start;
    const QDate end = budget.end.isValid() ? budget.end : defaults.end;
    // An invalid end date counts as no end. The bounds are inclusive: with a budget of 01-01-2025
    // to 31-12-2025, an end of 31-12-2025 is accepted and 01-01-2026 is refused.
    if (ate && ate->isValid()) {
        if ((start.isValid() && *ate < start) || (end.isValid() && *ate > end))
            return Reading<ReportPeriod>::refused(txt::DataInvalidaEstaForaDoExercicio);
        return ReportPeriod{start, *ate};
    }
    return ReportPeriod{start, end};
}

int monthsCounted(const QDate& start, const QDate& end)
{
    // For 01-10-2024 to 31-03-2025: 12 + 3 - 10 + 1 = 6, and day 1 is not after day 31, so 6.
    // Nothing is clamped, so an end before the start gives 0 or less.
    const int months = (end.year() - start.year()) * 12 + end.month() - start.month() + 1;
    return start.day() > end.day() ? months - 1 : months;
}

int printRefusal(const QString& condominio, const QString& ateBox, const QString& exercicioBox, bool ofExercise)
{
    // The checks run in this order and the first failure wins. The condominium is checked only for
    // being blank.
    if (condominio.trimmed().isEmpty())
        return txt::PorFavorPreenchaOCondominio;
    if (!dates::readBox(ateBox))
        return txt::DataInvalida;
    if (ofExercise) {
        bool ok = false;
        // An empty or non-numeric exercise box fails toInt and is refused. Its value is not
        // range-checked here.
        exercicioBox.trimmed().toInt(&ok);
        if (!ok)
            return txt::TodosOsCamposSaoDePreenchimento;
    }
    return 0;
}

std::variant<CondominiumAcceptance, listings::Refusal> exerciseCondominium(db::Database& db, const QString& condominio,
                                                                           int exercicio)
{
    // A missing exercise is also reported on the condominium field, so the window focuses the
    // condominium box.
    if (condominio.trimmed().isEmpty() || exercicio <= 0)
        return listings::Refusal{txt::TodosOsCamposSaoDePreenchimento, kCondominioField};
    CondominiumAcceptance condominium = acceptCondominium(db, condominio);
    if (!condominium.accepted())
        return listings::Refusal{condominium.refusalText, kCondominioField};
    return condominium;
}

listings::Refusal periodRefusal(int textId)
{
    // Only the out-of-exercise refusal names the end box. Any other text gets field 0, and no box
    // is focused.
    return listings::Refusal{textId, textId == txt::DataInvalidaEstaForaDoExercicio ? kAteField : 0};
}

} // namespace lumiro::yearend
