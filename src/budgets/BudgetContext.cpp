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

records::Refusal refusalWithoutRight(Session& session, rights::Right right)
{
    const auto row = rights::readRow(session.db(), session.userCode, rightsKey());
    if (!row)
        return records::Refusal(txt::RegistoInexistente);
    return rights::has(*row, right) ? records::Refusal() : records::Refusal(txt::OUtilizadorNaoTemPermissaoPara_11555);
}

} // namespace lumiro::budgets
