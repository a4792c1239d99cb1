#pragma once

#include "core/Money.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace lumiro::budgets {

// DAL_ORCAMENTO: the queries on a condominium's budgets (TOrcamento) by
// exercise. An exercise is a year; TOrcamento.Periodo holds it as four-digit
// text and is compared as text. Database failures reach the caller.
class DalOrcamento {
public:
    // A budget row (TOrcamento).
    struct Budget {
        std::int64_t codOrcamento = 0;
        QString codCondominio;
        QString periodo; // the exercise, as stored
        QDate dtInicio;
        QDate dtFim;
        bool valLancado = false;
        Money valProp, valEquit, valFRProp, valFREquit;

        bool inForce(const QDate& d) const { return dtInicio <= d && d <= dtFim; }
    };

    // The budget of an exercise: the condominium's first budget of that
    // exercise by CodOrcamento (should two rows name one exercise, the one
    // written first is its budget); none when the exercise has none.
    static std::optional<Budget> budgetOf(db::Database& db, const QString& codCondominio, int exercicio);
    // The budgets of a condominium (of every condominium when `codCondominio`
    // is empty), by condominium, then start date and CodOrcamento.
    static std::vector<Budget> budgets(db::Database& db, const QString& codCondominio = {});
    // The budget of an exercise among a condominium's budgets as budgets()
    // reads them: the same budget budgetOf() finds.
    static const Budget* budgetOf(const std::vector<Budget>& budgets, const QString& periodo);

    // TOrcamento.Periodo of an exercise (also TProcessamento.Exercicio and
    // TDespesa.Exercicio): "2008".
    static QString periodo(int exercicio) { return QString::number(exercicio); }

    // Whether the condominium has a budget, or one for `exercicio` when given.
    static bool existeOrcamentos(db::Database& db, const QString& codCondominio,
                                 std::optional<int> exercicio = std::nullopt);
    // The number of the condominium's budgets.
    static int numOrcamentos(db::Database& db, const QString& codCondominio);
    // The first and the last exercise with a budget ("2008"); empty when
    // the condominium has none.
    static QString primeiroPeriodo(db::Database& db, const QString& codCondominio);
    static QString ultimoPeriodo(db::Database& db, const QString& codCondominio);
    // The end date of the exercise's budget; the zero date (30-12-1899) when
    // the exercise has no budget.
    static QDate datafim(db::Database& db, const QString& codCondominio, int exercicio);
    // Sets the end date of the exercise's budget.
    static void updateDataFim(db::Database& db, const QDate& dtFim, const QString& codCondominio, int exercicio);
    // The first day after the last month already billed in the exercise (the
    // last one when none is given): one-off runs by their date, periodic runs
    // by their month, the condominium's notices up to the budget's end by
    // their issue date. The day after the budget's end when nothing is
    // billed or a billed month runs past it; the zero date when the
    // condominium has no budget.
    static QDate dataMinPossivel(db::Database& db, const QString& codCondominio,
                                 std::optional<int> exercicio = std::nullopt);

    // The start and the end of the exercise's budget; nullopt when the
    // exercise has none (the neighbours of an exercise).
    static std::optional<QDate> startOf(db::Database& db, const QString& codCondominio, int exercicio);
    static std::optional<QDate> endOf(db::Database& db, const QString& codCondominio, int exercicio);

    // The code of the exercise's budget (budgetOf); 0 when the exercise has none.
    static std::int64_t codOrcamento(db::Database& db, const QString& codCondominio, int exercicio);
};

} // namespace lumiro::budgets
