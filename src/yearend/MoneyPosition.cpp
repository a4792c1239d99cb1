/*
 * Works out where a condominium's money sits on a given day. bankBalances() reads each linked
 * account's ledger balance at that day and files it under the account's type. cash() adds the
 * zones' opening balances, receipts, credits and paid revenues, takes away paid expenses, and
 * subtracts the bank total it is given, each sum rounded half away from zero on its own. Callers
 * therefore get bankBalances() for the same day first.
 */
#include "MoneyPosition.h"

#include "listings/Sums.h"

#include "banking/Ledger.h"

namespace lumiro::yearend {

using listings::Sum;
using listings::sumOf;

BankBalances bankBalances(db::Database& db, const QString& codCondominio, const QDate& dia)
{
    BankBalances b;
    const std::vector<db::Row> links =
        db.query(QStringLiteral("SELECT cc.CodConta, c.CodTipoConta FROM TContaCondom cc "
                                "INNER JOIN contas.TConta c ON cc.CodConta = c.CodConta "
                                "WHERE cc.CodCondominio = ? ORDER BY cc.CodConta"),
                 {codCondominio});
    for (const db::Row& r : links) {
        const std::int64_t tipo = r.integer(u"CodTipoConta");
        // Types outside 1 to 3 are skipped, so their balances reach no field.
        if (tipo < 1 || tipo > 3)
            continue;
        // The ledger is asked account by account, and balances of the same type add up. For
        // example, two current accounts of 300 and 200 give aOrdem 500.
        const Money saldo = banking::Ledger::saldoContaData(db, r.integer(u"CodConta"), dia);
        (tipo == 1 ? b.aOrdem : tipo == 2 ? b.aPrazo : b.poupanca) += saldo;
    }
    return b;
}

Money cash(db::Database& db, const QString& codCondominio, const QDate& dia, const BankBalances& banks)
{
    const auto fixed = [&](const QString& from, const QString& column, const QString& where) {
        return sumOf(db, {.from = from,
                          .column = column,
                          .where = where,
                          .params = {codCondominio, dia},
                          .rounding = listings::Rounding::HalfAway});
    };
    // Opening balances carry no date, so every zone counts whatever the day.
    const auto zones = [&](const QString& column) {
        return sumOf(db, {.from = QStringLiteral("TZona"),
                          .column = column,
                          .where = QStringLiteral("TZona.CodCondominio = ?"),
                          .params = {codCondominio},
                          .rounding = listings::Rounding::HalfAway});
    };
    // The three placeholders are bound in order: condominium, payment day limit and document day
    // limit. paid() fills E with 1 for revenues and 0 for expenses.
    const QString documents = QStringLiteral("TDespesa.CodCondominio = ? AND TDespesa.DtPag IS NOT NULL "
                                             "AND TDespesa.DtPag <= ? AND TDespesa.DtDesp <= ? AND TDespesa.E = %1");
    const auto paid = [&](bool revenue) {
        return sumOf(db, {.from = QStringLiteral("TDespesa"),
                          .column = QStringLiteral("TDespesa.Valor"),
                          .where = documents.arg(revenue ? 1 : 0),
                          .params = {codCondominio, dia, dia},
                          .rounding = listings::Rounding::HalfAway});
    };
    // Example: openings of 1000, receipts of 500, no credits, revenues of 100, expenses of 300 and
    // 1200 in banks leave 100 of cash. The result is negative when the banks hold more than the
    // rest adds up to.
    return zones(QStringLiteral("TZona.SaldoInicial")) + zones(QStringLiteral("TZona.SaldoInicialFR"))
           + fixed(QStringLiteral("TRecibo"), QStringLiteral("TRecibo.Valor"),
                   QStringLiteral("TRecibo.CodCondominio = ? AND TRecibo.Data <= ?"))
           + fixed(QStringLiteral("TCredito"), QStringLiteral("TCredito.Valor"),
                   QStringLiteral("TCredito.CodCondominio = ? AND TCredito.Data <= ?"))
           + paid(true) - paid(false) - banks.total();
}

} // namespace lumiro::yearend
