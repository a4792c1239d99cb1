/*
 * Builds the values of an account's movements report and registers it, by number, with the bank's
 * other reports. values reads the account, works out the period, the opening balance and the
 * heading filter, and hands its query to writeMovements. writeMovements tabulates each row into
 * debit or credit with a running balance. The registered report fills "hoje" from the print time
 * before calling values, and turns a refusal into an exception through accountReport.
 */
#include "MovementsReport.h"

#include "banking/Choices.h"
#include "banking/Ledger.h"
#include "banking/AccountsListing.h"
#include "banking/Movements.h"
#include "banking/StatementReport.h"
#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/report/Tabulation.h"

#include <stdexcept>

namespace lumiro::banking {

void MovementsReport::writeMovements(db::Database& db, const QString& sql, const db::Params& params, Money opening,
                                     const QString& conta, const QString& condominio, report::Values& v)
{
    // Debito and Credito are totalled. Saldo starts at opening and moves by each row: for example,
    // opening 100,00 and a movement of -30,00 put 30,00 under Debito and leave Saldo at 70,00.
    report::Tabulation table({QStringLiteral("Debito"), QStringLiteral("Credito")});
    table.addBalance(QStringLiteral("Saldo"), QStringLiteral("Credito"), QStringLiteral("Debito"), opening);
    db.forEach(sql, params, [&table](const db::Row& r) {
        report::Values row;
        row.set(QStringLiteral("DataMov"), r.date(u"DataMov"));
        row.set(QStringLiteral("DataValor"), r.date(u"DataValor"));
        row.set(QStringLiteral("Descricao"), r.text(u"Descricao"));
        const Money valor = r.money(u"Valor");
        row.set(QStringLiteral("eDebito"), valor.isNegative());
        // Each amount lands in one column only, as a positive number; zero counts as a credit.
        table.add(row, {valor.isNegative() ? -valor : Money(), valor.isNegative() ? Money() : valor});
        return true;
    });
    table.writeTo(v);
    v.set(QStringLiteral("condominio"), condominio);
    v.set(QStringLiteral("temCondominio"), !condominio.isEmpty());
    v.set(QStringLiteral("conta"), conta);
    v.set(QStringLiteral("saldoInicial"), opening);
    // With no rows, the closing balance is taken as the opening one.
    v.set(QStringLiteral("saldoFinal"), table.rowCount() > 0 ? table.balance(QStringLiteral("Saldo")) : opening);
}

MovementsReportData MovementsReport::values(db::Database& db, const MovementsReportOptions& o, int offset)
{
    MovementsReportData data;
    const std::optional<db::Row> account = db.queryOne(
        QStringLiteral("SELECT Banco, Conta, CodTipoConta FROM contas.TConta WHERE CodConta = ?"), {o.conta});
    if (!account) {
        data.refusal = txt::ContaInexistente;
        return data;
    }
    const QDate start = o.desde.isValid() ? o.desde : Movements::firstDay();
    const QDate end = o.ate.isValid() ? o.ate : o.hoje;
    // Balance at the end of the day before the period, so "desde" 01-03 takes the balance on the
    // last day of February. Without "desde" the period starts in 1900, so the opening is 0.
    const Money opening = o.desde.isValid() ? Ledger::saldoContaData(db, o.conta, o.desde.addDays(-1)) : Money();

    const QString condominio = Choices::condominioDaConta(db, o.conta, account->integer(u"CodTipoConta"));

    // Both orders below end on nid, so movements that tie on their dates always print in the same
    // order.
    QString sql = QStringLiteral("SELECT DataMov, DataValor, Descricao, Valor FROM contas.TMovimentos "
                                 "WHERE nidConta = ? AND DataMov >= ? AND DataMov <= ?");
    db::Params params{o.conta, start, end};
    // An unknown or blank heading name adds no condition, so every heading is printed; the
    // movements window refuses such a name instead.
    if (const std::optional<std::int64_t> rubrica = Choices::rubricaDeNome(db, o.rubrica)) {
        sql += QStringLiteral(" AND nidRubrica = ?");
        params.push_back(*rubrica);
    }
    // Movements without a value date come last in the value-date order.
    sql += o.porDataValor
               ? QStringLiteral(" ORDER BY CASE WHEN DataValor IS NULL THEN 1 ELSE 0 END, DataValor, DataMov, nid")
               : QStringLiteral(" ORDER BY DataMov, nid");

    report::Values& v = data.values;
    writeMovements(db, sql, params, opening, Choices::accountText(account->text(u"Banco"), account->text(u"Conta")),
                   condominio, v);
    // Reads "De <start> a <end>" with "desde", and "Até <end>" without it.
    v.set(QStringLiteral("periodo"),
          o.desde.isValid() ? texto(txt::De_10676, offset) + QLatin1Char(' ') + dates::format(start) + QLatin1Char(' ') +
                                  texto(txt::A, offset) + QLatin1Char(' ') + dates::format(end)
                            : texto(txt::Ate_10276, offset) + QLatin1Char(' ') + dates::format(end));
    return data;
}

report::BuiltReport accountReport(int refusal, report::Values values, int titleId, int languageOffset)
{
    // A non-zero refusal aborts the build with its text in the given language.
    if (refusal != 0)
        throw std::invalid_argument(texto(refusal, languageOffset).toStdString());
    return {texto(titleId, languageOffset), std::move(values), {}};
}

void registerReports(report::ReportRegistry& registry)
{
    registerStatementReport(registry);
    registerAccountsListingReport(registry);
    registry.add(
        kMovementsReport,
        [](db::Database& db, MovementsReportOptions options, const report::ReportContext& context) {
            // Without a given "hoje", the report's today is the day it is printed, which also ends
            // a period without "até".
            if (!options.hoje.isValid())
                options.hoje = context.printedAt.date();
            MovementsReportData data = MovementsReport::values(db, options, context.languageOffset);
            return accountReport(data.refusal, std::move(data.values), txt::MovimentosBancarios, context.languageOffset);
        },
        report::OptionFields<MovementsReportOptions>()
            .field("conta", &MovementsReportOptions::conta)
            .field("desde", &MovementsReportOptions::desde)
            .field("ate", &MovementsReportOptions::ate)
            .field("rubrica", &MovementsReportOptions::rubrica)
            .field("porDataValor", &MovementsReportOptions::porDataValor));
}

} // namespace lumiro::banking
