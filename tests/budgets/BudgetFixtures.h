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

inline QDate d(const char* ddmmyyyy)
{
    return QDate::fromString(QString::fromLatin1(ddmmyyyy), QStringLiteral("dd-MM-yyyy"));
}

struct CondominiumSpec {
    QString codigo = QStringLiteral("C1");
    QString nome = QStringLiteral("Edifício Sol");
    QString estado = QStringLiteral("2");
    int exercicio = 2024;
    db::Value pagOrcamento = 5;
    db::Value pagFR = 5;
    QString fr = QStringLiteral("M");
};

inline void addCondominium(db::Database& db, const CondominiumSpec& c = {})
{
    insertCondominium(db, condominiumRow(c.codigo, c.nome, c.estado)
                              .set(QStringLiteral("Exercicio"), c.exercicio)
                              .set(QStringLiteral("PagOrcamento"), c.pagOrcamento)
                              .set(QStringLiteral("PagFR"), c.pagFR)
                              .set(QStringLiteral("FR"), c.fr),
                      false);
}

inline std::int64_t addZone(db::Database& db, const QString& cod, const QString& nome, Money permilagem = {})
{
    return zoneRow(cod, nome).set(QStringLiteral("Permilagem"), permilagem).insert(db, QStringLiteral("CodZona"));
}

// A zone with its weights: per-mille, fraction count and auxiliary keys.
struct ZoneSpec {
    QString nome;
    Money permilagem;
    int nFraccoes = 0;
    Money aux1 = {};
    Money aux2 = {};
};
inline std::int64_t addZone(db::Database& db, const QString& cod, const ZoneSpec& z)
{
    return zoneRow(cod, z.nome)
        .set(QStringLiteral("Permilagem"), z.permilagem)
        .set(QStringLiteral("NFraccoes"), z.nFraccoes)
        .set(QStringLiteral("PermilagemAux1"), z.aux1)
        .set(QStringLiteral("PermilagemAux2"), z.aux2)
        .insert(db, QStringLiteral("CodZona"));
}

// A fraction of a zone; its quotas follow the budget ("A") unless told.
struct FractionFixture {
    QString codigo;
    std::int64_t zona = 0;
    Money permilagem;
    Money aux1 = {};
    Money aux2 = {};
    db::Value actualOrc = QStringLiteral("A");
    db::Value actualFR = QStringLiteral("A");
    db::Value quotaOrc = {};
    db::Value quotaFR = {};
};
inline void addFraction(db::Database& db, const QString& cod, const FractionFixture& f)
{
    fractionRow(cod, f.codigo, f.zona)
        .set(QStringLiteral("Nome"), QStringLiteral("Fracção ") + f.codigo.trimmed())
        .set(QStringLiteral("Permilagem"), f.permilagem)
        .set(QStringLiteral("PermilagemAux1"), f.aux1)
        .set(QStringLiteral("PermilagemAux2"), f.aux2)
        .set(QStringLiteral("ActualOrc"), f.actualOrc)
        .set(QStringLiteral("ActualFR"), f.actualFR)
        .set(QStringLiteral("QuotaOrc"), f.quotaOrc)
        .set(QStringLiteral("QuotaFR"), f.quotaFR)
        .insert(db);
}

inline std::int64_t addBudget(db::Database& db, const QString& cod, int periodo, const QDate& inicio, const QDate& fim)
{
    return RowBuilder(QStringLiteral("TOrcamento"))
        .set(QStringLiteral("CodCondominio"), cod)
        .set(QStringLiteral("Periodo"), QString::number(periodo))
        .set(QStringLiteral("DtInicio"), inicio)
        .set(QStringLiteral("DtFim"), fim)
        .insert(db, QStringLiteral("CodOrcamento"));
}

// A calendar-year budget.
inline std::int64_t addBudget(db::Database& db, const QString& cod, int periodo)
{
    return addBudget(db, cod, periodo, QDate(periodo, 1, 1), QDate(periodo, 12, 31));
}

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

inline std::int64_t addHeading(db::Database& db, const QString& nome, db::Value nOrdem = {})
{
    return RowBuilder(QStringLiteral("TRubrica"))
        .set(QStringLiteral("Nome"), nome)
        .set(QStringLiteral("NOrdem"), nOrdem)
        .insert(db, QStringLiteral("CodRubrica"));
}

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

inline void addNotice(db::Database& db, const QString& cod, const QDate& emissao, int mes, int ano)
{
    RowBuilder(QStringLiteral("TAviso"))
        .set(QStringLiteral("CodCondominio"), cod)
        .set(QStringLiteral("DtEmissao"), emissao)
        .set(QStringLiteral("Mes"), QString::number(mes))
        .set(QStringLiteral("Ano"), QString::number(ano))
        .insert(db, QStringLiteral("CodAviso"));
}

inline void addExpense(db::Database& db, const QString& cod, int exercicio, const QDate& data)
{
    RowBuilder(QStringLiteral("TDespesa"))
        .set(QStringLiteral("CodCondominio"), cod)
        .set(QStringLiteral("Exercicio"), QString::number(exercicio))
        .set(QStringLiteral("DtDesp"), data)
        .insert(db, QStringLiteral("CodDespesa"));
}

inline void addReceipt(db::Database& db, const QString& cod, const QDate& data)
{
    RowBuilder(QStringLiteral("TRecibo"))
        .set(QStringLiteral("CodCondominio"), cod)
        .set(QStringLiteral("Data"), data)
        .insert(db, QStringLiteral("CodRecibo"));
}

inline int count(db::Database& db, const QString& table, std::int64_t orc)
{
    return int(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CodOrcamento = ?").arg(table), {orc}).toInt());
}

using test::failOn;
using test::stopFailing;

} // namespace lumiro::test::budgets
