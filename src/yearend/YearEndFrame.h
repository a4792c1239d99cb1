#pragma once

#include "listings/Listing.h"

#include "core/CondominiumChoice.h"
#include "core/Money.h"
#include "core/Reading.h"
#include "core/db/Database.h"
#include "core/report/ReportOptions.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

// What every year-end report of a condominium shares: the amounts of its
// formula fields, its title with the exercise or the period's years, the
// period text, and the report period drawn from the exercise's budget.
// Each year-end report is a listing of the listings' frame
// (listings/Listing.h); year-end may use the listings' logic, never the
// reverse.
namespace lumiro::yearend {

// An amount as the reports print it in a text: two decimals (half away),
// a decimal comma and a blank between every group of three digits,
// "-" before a negative amount: "12 345 678,90".
QString formatarValor(const Money& value);
// The same from an amount's text (a decimal comma; "." groups thousands),
// kept between single quotes when it came between them; an empty text is
// "0,00". nullopt for a text that is not an amount.
std::optional<QString> formatarValor(const QString& text);

// The fields of the window a report's refusal focuses: the condominium
// (also for a missing exercise) and the end box.
inline constexpr int kCondominioField = 1;
inline constexpr int kAteField = 2;

// Which year the title shows ("Mostrar no cabeçalho dos relatórios").
enum class TitleYear { Exercicio = 0, Intervalo = 1, SemAno = 2 };

// The report's title: `withYear` and the exercise ("... de 2025"), or the
// period's years ("... de 2024/2025"; one year when the period lies in one
// calendar year), or `withoutYear`.
QString reportTitle(TitleYear option, const QString& withYear, const QString& withoutYear, int exercicio,
                    const QDate& start, const QDate& end);

// "Período: 01-01-2025 a 31-12-2025" in the user's language.
QString periodText(const QDate& start, const QDate& end, int languageOffset);

// The budget dates of a condominium's exercise, as the window shows them;
// none when the exercise has no budget (an unknown condominium, exercise 0).
struct BudgetDates {
    QDate start;   // invalid when stored Null
    QDate end;
    std::int64_t codOrcamento = 0;
};
std::optional<BudgetDates> budgetDates(db::Database& db, const QString& codCondominio, int exercicio);

// The report period of an exercise: from the budget's start to `ate` (the
// end box) or, without it, to the budget's end. A missing budget date is
// taken from `defaults`. Refused: no budget (11609), an end outside the
// budget, both days included (10650).
struct ReportPeriod {
    QDate start;
    QDate end;
};
Reading<ReportPeriod> reportPeriod(db::Database& db, const QString& codCondominio, int exercicio,
                                   const std::optional<QDate>& ate, const ReportPeriod& defaults = {});
// The dates the reports of an exercise's documents take for a budget date
// not stored: from 01-01-1900 to 31-12-2100.
inline ReportPeriod openBudgetDates()
{
    return {QDate(1900, 1, 1), QDate(2100, 12, 31)};
}
// The same from the budget's dates already read.
Reading<ReportPeriod> reportPeriod(const BudgetDates& budget, const std::optional<QDate>& ate,
                                   const ReportPeriod& defaults = {});

// The months of a period, both ends counted: the calendar months from the
// month of `start` to the month of `end`, one less when the day of `start`
// comes after the day of `end` (10-02-2024 to 09-02-2025 is 12 months,
// 01-01-2024 to 30-09-2024 is 9). Budgets are prorated by it.
int monthsCounted(const QDate& start, const QDate& end);

// The checks of "Imprimir", in order: no condominium (11761), an end box
// neither empty nor a date (10647: the box is then emptied), and for a
// report of an exercise an exercise box that is not a year (12103). 0 when
// the report may run.
int printRefusal(const QString& condominio, const QString& ateBox, const QString& exercicioBox, bool ofExercise);

// The condominium a report of an exercise runs for. Refused without a
// condominium or an exercise (12103), and as its box refuses an unknown or
// inactive one; the refusal focuses the condominium.
std::variant<CondominiumAcceptance, listings::Refusal> exerciseCondominium(db::Database& db, const QString& condominio,
                                                                           int exercicio);
// A report period's refusal as the window shows it: an end outside the
// budget (10650) empties and focuses the end box.
listings::Refusal periodRefusal(int textId);

// The options every report of an exercise takes by name: "condominio",
// "exercicio", "ate" (dd-mm-yyyy) and "titulo" (exercicio, intervalo,
// semAno), for a request with those members.
template <typename Request>
report::OptionFields<Request> exerciseOptions()
{
    report::OptionFields<Request> f;
    f.field("condominio", &Request::condominio)
        .field("exercicio", &Request::exercicio)
        .field("ate", &Request::ate)
        .choice("titulo", &Request::titulo,
                {{"exercicio", TitleYear::Exercicio}, {"intervalo", TitleYear::Intervalo}, {"semAno", TitleYear::SemAno}});
    return f;
}

} // namespace lumiro::yearend
