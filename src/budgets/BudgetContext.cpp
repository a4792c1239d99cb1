#include "BudgetContext.h"

#include "core/TextIds.h"

namespace lumiro::budgets {

namespace {

const QString kArgument = QStringLiteral("orcamento");

} // namespace

BudgetContext::BudgetContext(QObject* parent)
    : QObject(parent)
{
}

void BudgetContext::setBudget(const ShownBudget& budget)
{
    budget_ = budget;
    emit changed();
}

void BudgetContext::addTo(QVariantMap& arguments)
{
    arguments.insert(kArgument, QVariant::fromValue(static_cast<QObject*>(this)));
}

BudgetContext* BudgetContext::from(const QVariantMap& arguments)
{
    return qobject_cast<BudgetContext*>(arguments.value(kArgument).value<QObject*>());
}

QString rightsKey()
{
    return QStringLiteral("Orcamento");
}

} // namespace lumiro::budgets
