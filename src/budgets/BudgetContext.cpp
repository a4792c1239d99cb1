/*
 * Keeps the shown budget and signals each change; also gives the rights key the budget windows
 * check.
 */
#include "BudgetContext.h"

#include "core/TextIds.h"

namespace lumiro::budgets {

BudgetContext::BudgetContext(QObject* parent)
    : QObject(parent)
{
}

void BudgetContext::setBudget(const ShownBudget& budget)
{
    budget_ = budget;
    emit changed();
}

QString rightsKey()
{
    return QStringLiteral("Orcamento");
}

} // namespace lumiro::budgets
