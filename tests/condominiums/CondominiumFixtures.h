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

// A condominium with its counter row, in the shape the record writes them.
inline void addCondominium(db::Database& db, const QString& code, const QString& name,
                           const QString& estado = QStringLiteral("2"))
{
    RowBuilder(QStringLiteral("TCondominio"))
        .set(QStringLiteral("CodCondominio"), code)
        .set(QStringLiteral("Nome"), name)
        .set(QStringLiteral("Estado"), estado)
        .set(QStringLiteral("Exercicio"), 2024)
        .insert(db);
    RowBuilder(QStringLiteral("TContador")).set(QStringLiteral("CodCondominio"), code).insert(db);
}

inline std::int64_t addZone(db::Database& db, const QString& code, const QString& name)
{
    return RowBuilder(QStringLiteral("TZona"))
        .set(QStringLiteral("CodCondominio"), code)
        .set(QStringLiteral("Nome"), name)
        .insert(db, QStringLiteral("CodZona"));
}

inline void addFraction(db::Database& db, const QString& code, const QString& fraction, std::int64_t zone,
                        Money permilagem, std::int64_t companhia = 0)
{
    RowBuilder(QStringLiteral("TFraccao"))
        .set(QStringLiteral("CodFraccao"), fraction)
        .set(QStringLiteral("CodCondominio"), code)
        .set(QStringLiteral("CodZona"), zone)
        .set(QStringLiteral("Permilagem"), permilagem)
        .set(QStringLiteral("CodCompanhia"), companhia)
        .insert(db);
}

} // namespace lumiro::test
