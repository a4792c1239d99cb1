/*
 * Gathers the figures of the account statement and registers them as report 62. The registered
 * callback fills a missing hoje from the print time and calls values. values reads the account and
 * builds one row filter from the chosen date basis and state. It then sums the movements before
 * the period into an opening balance and hands the period's rows to
 * MovementsReport::writeMovements; periodo adds the period's heading text.
 */
#include "StatementReport.h"

#include "banking/Choices.h"
#include "banking/Movements.h"
#include "banking/MovementsReport.h"
#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <stdexcept>

namespace lumiro::banking {

QString StatementReport::periodo(const QDate& desde, const QDate& ate, const QDate& hoje, int offset)
{
    const QChar blank(QLatin1Char(' '));
    if (desde.isValid() && ate.isValid())
        return texto(txt::De_10676, offset) + blank + dates::format(desde) + blank + texto(txt::Ate_12238, offset) +
               blank + dates::format(ate);
    if (desde.isValid())
        return texto(txt::De_10676, offset) + blank + dates::format(desde) + blank + texto(txt::A, offset) + blank +
               dates::format(hoje);
    // Both a lone ate and no dates at all reach this line, with hoje standing in for a missing
    // end.
    return texto(txt::Ate_10276, offset) + blank + dates::format(ate.isValid() ? ate : hoje);
}

StatementData StatementReport::values(db::Database& db, const StatementOptions& o, int offset)
{
    StatementData data;
    const std::optional<db::Row> account = db.queryOne(
        QStringLiteral("SELECT Banco, Conta, CodTipoConta FROM contas.TConta WHERE CodConta = ?"), {o.conta});
    if (!account) {
        data.refusal = txt::ContaInexistente;
        return data;
    }
    // Missing bounds become Movements' first day and the given hoje, so the queries below always
    // receive two dates.
    const QDate start = o.desde.isValid() ? o.desde : Movements::firstDay();
    const QDate end = o.ate.isValid() ? o.ate : o.hoje;

    const QString condominio = Choices::condominioDaConta(db, o.conta, account->integer(u"CodTipoConta"));

    // The movements chosen, before the date condition.
    const QString base = o.baseado == StatementDate::Valor ? QStringLiteral("DataValor") : QStringLiteral("DataMov");
    QString chosen = QStringLiteral("nidConta = ?");
    if (o.baseado == StatementDate::Valor || o.estado == StatementState::Conferidos)
        chosen += QStringLiteral(" AND DataValor IS NOT NULL");
    else if (o.estado == StatementState::PorConferir)
        chosen += QStringLiteral(" AND DataValor IS NULL");

    // The same filter and date column with "< start" give the balance carried into the period, and
    // the first row's balance continues from it.
    const Money opening =
        db.scalar(QStringLiteral("SELECT SUM(Valor) FROM contas.TMovimentos WHERE %1 AND %2 < ?").arg(chosen, base),
                  {o.conta, start})
            .toMoney();
    // By value date, movements without one sort after the rest; only a movement-date statement
    // that lists unreconciled movements can contain them.
    const QString order = o.ordem == StatementDate::Valor
                              ? QStringLiteral("CASE WHEN DataValor IS NULL THEN 1 ELSE 0 END, DataValor, DataMov, nid")
                              : QStringLiteral("DataMov, nid");
    report::Values& v = data.values;
    // Both bounds are inclusive. The clauses inserted with arg are the fixed texts built above,
    // while the account and dates go in as bound values.
    MovementsReport::writeMovements(db,
                                    QStringLiteral("SELECT DataMov, DataValor, Descricao, Valor FROM contas.TMovimentos "
                                                   "WHERE %1 AND %2 >= ? AND %2 <= ? ORDER BY %3")
                                        .arg(chosen, base, order),
                                    {o.conta, start, end}, opening,
                                    Choices::accountText(account->text(u"Banco"), account->text(u"Conta")),
                                    condominio, v);
    v.set(QStringLiteral("periodo"), periodo(o.desde, o.ate, o.hoje, offset));
    return data;
}

void registerStatementReport(report::ReportRegistry& registry)
{
    // One mapping serves both baseado and ordem: "M" for movement date and "V" for value date.
    const std::initializer_list<std::pair<const char*, StatementDate>> dates = {{"M", StatementDate::Movimento},
                                                                               {"V", StatementDate::Valor}};
    registry.add(
        kStatementReport,
        [](db::Database& db, StatementOptions o, const report::ReportContext& context) {
            // A hoje the caller left unset becomes the print date, so the default end and the
            // period text use that day.
            if (!o.hoje.isValid())
                o.hoje = context.printedAt.date();
            StatementData data = StatementReport::values(db, o, context.languageOffset);
            return accountReport(data.refusal, std::move(data.values), txt::ExtractoDeConta, context.languageOffset);
        },
        report::OptionFields<StatementOptions>()
            .field("conta", &StatementOptions::conta)
            .field("desde", &StatementOptions::desde)
            .field("ate", &StatementOptions::ate)
            .choice("baseado", &StatementOptions::baseado, dates)
            .choice("ordem", &StatementOptions::ordem, dates)
            .choice("movimentos", &StatementOptions::estado,
                    {{"0", StatementState::Conferidos}, {"1", StatementState::PorConferir}, {"2", StatementState::Todos}}));
}

} // namespace lumiro::banking
