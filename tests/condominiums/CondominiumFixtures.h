#pragma once

#include "condominiums/CondominiumForm.h"
#include "core/db/Database.h"
#include "support/Fixtures.h"

#include <QString>

namespace lumiro::test {

// A form that passes every check: budget year 2024, monthly quotas, 10 %
// reserve fund, notices on day 5 due in 8 days.
inline condominiums::CondominiumForm validForm(const QString& code, const QString& name)
{
    condominiums::CondominiumForm f;
    f.codigo = code;
    f.nome = name;
    f.exercicio = QStringLiteral("2024");
    f.pagOrcamento = 0;
    f.pagFR = 1;
    f.fr = 0;
    f.frPerc = QStringLiteral("10,00");
    f.emisAviso = QStringLiteral("5_");
    f.diaVenc = QStringLiteral("8__");
    return f;
}

// A fraction whose owner pays the whole of every charge, the collective
// insurance included.
inline FractionSpec ownerPaysAll(FractionSpec f)
{
    const Money all = Money::fromUnits(100);
    f.percOrcProp = all;
    f.percFrProp = all;
    f.percSegProp = all;
    f.percExtrProp = all;
    f.pagaSegColect = true;
    return f;
}

} // namespace lumiro::test
