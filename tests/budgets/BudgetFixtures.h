/*
 * Inline helpers that write a condominium's budget rows straight into the database for the budget
 * tests. They cover fractions with defaults filled in, calendar or dated budgets, zone rows,
 * headings with each zone's value, processing runs and expenses, plus a row count per budget. The
 * helpers that return std::int64_t return the inserted key. A test chains them: the budget key
 * goes into addZoneRow and addBudgetHeading, and the heading key goes into addBudgetHeading.
 * Parsing helpers turn comma-decimal amounts and dd-MM-yyyy texts into values.
 */
#pragma once

// A condominium's budgets as the budget windows leave them, and the
// documents that lock their dates: runs, notices, expenses and receipts.
#include "core/Money.h"
#include "core/db/Database.h"
#include "support/Fixtures.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

namespace lumiro::test::budgets {

// "10,15" as an amount.
inline Money eur(const char* text)
{
    return *Money::parse(QString::fromUtf8(text));
}

// For example, d("31-12-2024") gives 31 December 2024. Under Qt's rules, a text in any other
// layout yields an invalid QDate.
inline QDate d(const char* ddmmyyyy)
{
    return QDate::fromString(QString::fromLatin1(ddmmyyyy), QStringLiteral("dd-MM-yyyy"));
}

using test::addBudget;
using test::addCondominium;
using test::addFraction;
using test::addNotice;
using test::addReceipt;
using test::addZone;
using test::CondominiumSpec;
using test::FractionSpec;
using test::ZoneSpec;

// A fraction whose quotas follow the budget ("A") unless told, named after
// its code ("Fracção 1"), with no fixed quotas (Null).
inline void addBudgetFraction(db::Database& db, const QString& cod, FractionSpec f)
{
    // Fills a field only when the caller left it unset, so a spec that names the fraction or
    // chooses its quota mode keeps its own values.
    const auto given = [](Given& field, db::Value value) {
        if (!field)
            field = std::move(value);
    };
    // The code is trimmed first, so a padded code "   1" gives the name "Fracção 1".
    given(f.nome, QStringLiteral("Fracção ") + f.codigo.trimmed());
    given(f.actualOrc, QStringLiteral("A"));
    given(f.actualFR, QStringLiteral("A"));
    given(f.quotaOrc, db::Value());
    given(f.quotaFR, db::Value());
    addFraction(db, cod, f);
}

// A budget whose period is the year it starts in.
inline std::int64_t addBudget(db::Database& db, const QString& cod, int periodo, const QDate& inicio, const QDate& fim)
{
    // The period is stored as text: 2024 becomes "2024".
    return addBudget(db, cod, BudgetSpec{.periodo = QString::number(periodo), .inicio = inicio, .fim = fim});
}

// A calendar-year budget.
inline std::int64_t addBudget(db::Database& db, const QString& cod, int periodo)
{
    // For example, periodo 2024 spans 01-01-2024 to 31-12-2024.
    return addBudget(db, cod, periodo, QDate(periodo, 1, 1), QDate(periodo, 12, 31));
}

// The month strings are stored exactly as given. The reserve fund value and payment default to
// null. Returns the CodOrcZona key.
inline std::int64_t addZoneRow(db::Database& db, std::int64_t orc, std::int64_t zona, const QString& mesesOrc,
                               const QString& mesesFR, db::Value valorFR = {}, db::Value pagamentoFR = {})
{
    return RowBuilder(QStringLiteral("TOrcZona"))
        .set(QStringLiteral("CodOrcamento"), orc)
        .set(QStringLiteral("CodZona"), zona)
        .set(QStringLiteral("MesesOrc"), mesesOrc)
        .set(QStringLiteral("MesesFR"), mesesFR)
        .set(QStringLiteral("ValorFR"), valorFR)
        .set(QStringLiteral("PagamentoFR"), pagamentoFR)
        .insert(db, QStringLiteral("CodOrcZona"));
}

// The order number defaults to null. Returns the CodRubrica key for use in budget heading rows.
inline std::int64_t addHeading(db::Database& db, const QString& nome, db::Value nOrdem = {})
{
    return RowBuilder(QStringLiteral("TRubrica"))
        .set(QStringLiteral("Nome"), nome)
        .set(QStringLiteral("NOrdem"), nOrdem)
        .insert(db, QStringLiteral("CodRubrica"));
}

// One zone's value for a heading in a budget, with Reparticao always "A". The key is not returned,
// so a test that needs the row finds it by budget, zone and heading.
inline void addBudgetHeading(db::Database& db, std::int64_t orc, std::int64_t zona, std::int64_t rubrica, Money valor,
                             const QString& pagamento)
{
    RowBuilder(QStringLiteral("TOrcRubrica"))
        .set(QStringLiteral("CodOrcamento"), orc)
        .set(QStringLiteral("CodZona"), zona)
        .set(QStringLiteral("CodRubrica"), rubrica)
        .set(QStringLiteral("Valor"), valor)
        .set(QStringLiteral("Pagamento"), pagamento)
        .set(QStringLiteral("Reparticao"), QStringLiteral("A"))
        .insert(db, QStringLiteral("CodOrcRubrica"));
}

// A periodic run of a month (`tipo` "O", "F" or "S"), or a one-off run
// dated `data` when the month is 0.
inline void addRun(db::Database& db, const QString& cod, int exercicio, const QString& tipo, int mes, int ano,
                   std::int64_t nProc = 0, const QDate& data = {})
{
    // A zero month or year is written as null rather than 0.
    RowBuilder(QStringLiteral("TProcessamento"))
        .set(QStringLiteral("CodCondominio"), cod)
        .set(QStringLiteral("Exercicio"), QString::number(exercicio))
        .set(QStringLiteral("TipoProc"), tipo)
        .set(QStringLiteral("Mes"), mes ? db::Value(mes) : db::Value())
        .set(QStringLiteral("Ano"), ano ? db::Value(ano) : db::Value())
        .set(QStringLiteral("NProc"), nProc)
        .set(QStringLiteral("Data"), data)
        .insert(db, QStringLiteral("CodProcessamento"));
}

// An expense with only its condominium, year and date set.
inline void addExpense(db::Database& db, const QString& cod, int exercicio, const QDate& data)
{
    RowBuilder(QStringLiteral("TDespesa"))
        .set(QStringLiteral("CodCondominio"), cod)
        .set(QStringLiteral("Exercicio"), QString::number(exercicio))
        .set(QStringLiteral("DtDesp"), data)
        .insert(db, QStringLiteral("CodDespesa"));
}

inline int count(db::Database& db, const QString& table, std::int64_t orc)
{
    // The table name is spliced into the SQL, so it must be a table that has a CodOrcamento
    // column. The budget code is bound as a parameter, and the count is narrowed to int.
    return int(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CodOrcamento = ?").arg(table), {orc}).toInt());
}

using test::failOn;
using test::stopFailing;

} // namespace lumiro::test::budgets
