/*
 * Builds the trial balance and the income statement of an exercise from the rows of results().
 * trialBalance() appends to them each heading's expenses paid and revenues collected in the
 * period, the bank accounts' balances when asked, and a closing row. trialBalanceListing() writes
 * every row into the table's fixed columns, kind included, and sets layOut() as the layout.
 * layOut() later reads those table rows back and sorts them into the report's sections by their
 * kind column, summing the subtotals there. Reports 3 (with banks) and 4 (without) share this
 * code.
 */
#include "TrialBalance.h"

#include "processing/ProcessingRecords.h"

#include "banking/Ledger.h"

#include "core/CondominiumChoice.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::yearend {

std::vector<ResultRow> headingRows(db::Database& db, const QString& codCondominio, const ReportPeriod& period,
                                   bool revenues)
{
    // Budget rows are told from other processings by this code, matched against each document's
    // processing type.
    const QString orcamento = processing::codigo(processing::TipoProcessamento::Orcamento);
    std::vector<ResultRow> rows;
    // Stored amounts are whole ten-thousandths: the plain sum of the
    // headings' documents, none rounded.
    db.forEach(QStringLiteral("SELECT r.CodRubrica, r.Nome, d.TipoProc, CAST(SUM(d.Valor) AS BIGINT) AS soma "
                              "FROM TDespesa d INNER JOIN TRubrica r ON d.CodRubrica = r.CodRubrica "
                              "WHERE d.CodCondominio = ? AND d.E = %1 AND d.DtPag >= ? AND d.DtPag <= ? "
                              "GROUP BY r.CodRubrica, r.Nome, d.TipoProc "
                              "ORDER BY r.Nome, r.CodRubrica, CASE WHEN d.TipoProc = '%2' THEN 0 ELSE 1 END, d.TipoProc")
                   .arg(revenues ? 1 : 0)
                   .arg(orcamento),
               {codCondominio, period.start, period.end}, [&](const db::Row& r) {
                   ResultRow row;
                   // The stored processing type is trimmed before the comparison, so padding does
                   // not make a budget row count as another kind.
                   const bool budget = r.text(u"TipoProc").trimmed() == orcamento;
                   row.kind = revenues ? (budget ? kind::ReceitaOrcamento : kind::ReceitaOutra)
                                       : (budget ? kind::DespesaOrcamento : kind::DespesaOutra);
                   row.rotulo = r.text(u"Nome");
                   // A null sum becomes zero, so heading rows always carry an amount.
                   row.valor = r.isNull(u"soma") ? Money() : r.money(u"soma");
                   rows.push_back(std::move(row));
                   return true;
               });
    return rows;
}

std::vector<ResultRow> bankRows(db::Database& db, const QString& codCondominio, const ReportPeriod& period,
                                int languageOffset)
{
    struct Account {
        std::int64_t codigo;
        QString banco, conta;
        int tipo;
    };
    std::vector<Account> accounts;
    // Accounts of type 4 are left out entirely; ordering by code gives the same account order at
    // both days.
    for (const db::Row& r : db.query(QStringLiteral("SELECT c.CodConta, c.Banco, c.Conta, c.CodTipoConta FROM TContaCondom cc "
                                                    "INNER JOIN contas.TConta c ON cc.CodConta = c.CodConta "
                                                    "WHERE cc.CodCondominio = ? AND c.CodTipoConta <> 4 ORDER BY c.CodConta"),
                                     {codCondominio}))
        accounts.push_back({r.integer(u"CodConta"), r.text(u"Banco"), r.text(u"Conta"), int(r.integer(u"CodTipoConta"))});
    std::vector<ResultRow> rows;
    // Emits one row per account at `dia`, then a current-management total from types 1 and 2 and a
    // reserve-fund total from type 3; other types get a row but count in neither total.
    const auto day = [&](const QDate& dia, int accountKind, int correnteKind, int reservaKind) {
        Money corrente, reserva;
        for (const Account& a : accounts) {
            ResultRow row;
            row.kind = accountKind;
            row.rotulo = a.banco;
            row.conta = a.conta;
            row.tipoConta = a.tipo;
            row.valor = banking::Ledger::saldoContaData(db, a.codigo, dia);
            if (a.tipo == 1 || a.tipo == 2)
                corrente += *row.valor;
            else if (a.tipo == 3)
                reserva += *row.valor;
            rows.push_back(std::move(row));
        }
        for (const auto& [total, k, label] : {std::tuple{corrente, correnteKind, txt::GestaoCorrente_11071},
                                              std::tuple{reserva, reservaKind, txt::FundoDeReserva}}) {
            // A zero total gets no row, so layOut() finds that total unset and prints it blank.
            if (total == Money())
                continue;
            ResultRow row;
            row.kind = k;
            row.rotulo = texto(label, languageOffset);
            row.valor = total;
            rows.push_back(std::move(row));
        }
    };
    // The opening balances are taken on the day before the start, so the period's first day's
    // movements fall in the period.
    day(period.start.addDays(-1), kind::BancoInicio, kind::BancosInicioCorrente, kind::BancosInicioFR);
    day(period.end, kind::BancoFim, kind::BancosFimCorrente, kind::BancosFimFR);
    return rows;
}

Reading<Results> trialBalance(db::Database& db, const TrialBalanceRequest& request, int languageOffset)
{
    // A refusal from results() is returned as it came.
    Reading<Results> read = results(db, request.condominio, request.exercicio, request.ate, languageOffset);
    if (!read)
        return read;
    Results out = read.value();
    // Expenses come before revenues; the bank rows, when asked, follow them and the closing row is
    // always last.
    for (const bool revenues : {false, true})
        for (ResultRow& row : headingRows(db, request.condominio, out.period, revenues))
            out.rows.push_back(std::move(row));
    if (request.bancos)
        for (ResultRow& row : bankRows(db, request.condominio, out.period, languageOffset))
            out.rows.push_back(std::move(row));
    out.rows.push_back(ResultRow{.kind = kind::Fecho});
    return out;
}

namespace {
namespace FILE_LOCAL {

// The table's columns, in the order trialBalanceListing() adds each row's values: label, account,
// amount, the four amounts of earlier exercises, fund, kind and account type. layOut() reads them
// back by these names, so all three must agree.
const QStringList kColumns = {QStringLiteral("Campo1"),  QStringLiteral("Campo2"),  QStringLiteral("Campo3"),
                              QStringLiteral("Campo4"),  QStringLiteral("Campo5"),  QStringLiteral("Campo6"),
                              QStringLiteral("Campo7"),  QStringLiteral("Campo12"), QStringLiteral("Campo15"),
                              QStringLiteral("Campo16")};

// A missing amount becomes a null value, not zero, so the report can tell none apart from zero.
db::Value amount(const std::optional<Money>& m)
{
    return m ? db::Value(*m) : db::Value();
}

// A null column is set as an empty string, so the report shows a blank instead of 0.
void setAmount(report::Values& v, const QString& name, const db::Row& r, const char16_t* column)
{
    if (r.isNull(column))
        v.set(name, QString());
    else
        v.set(name, r.money(column));
}

// The report from its rows read back: each section by kind with its
// subtotal, the income against the expenses, the balances, the banks.
report::Values layOut(const std::vector<db::Row>& tabela1, const std::vector<db::Row>&)
{
    report::Values v;
    Money receitas, anteriores, despesas, receitasRubrica, inicial, final;
    std::vector<const db::Row*> inicio, fim;
    for (const db::Row& r : tabela1) {
        const int k = int(r.integer(u"Campo15"));
        // Null amounts count as zero in the subtotals, while the printed item still shows blank
        // through setAmount().
        const Money valor = r.isNull(u"Campo3") ? Money() : r.money(u"Campo3");
        const auto item = [&](const char* list) -> report::Values& {
            report::Values& i = v.append(QString::fromLatin1(list));
            i.set(QStringLiteral("rotulo"), r.text(u"Campo1"));
            setAmount(i, QStringLiteral("valor"), r, u"Campo3");
            return i;
        };
        switch (k) {
        case kind::Receita:
            item("receitas");
            receitas += valor;
            break;
        case kind::Anteriores: {
            report::Values& i = item("anteriores");
            setAmount(i, QStringLiteral("divida"), r, u"Campo4");
            setAmount(i, QStringLiteral("despesasPorPagar"), r, u"Campo5");
            setAmount(i, QStringLiteral("despesasPagas"), r, u"Campo6");
            setAmount(i, QStringLiteral("emAberto"), r, u"Campo7");
            anteriores += valor;
            break;
        }
        case kind::AnterioresFR: item("anterioresFR"); break;
        case kind::DespesaOrcamento:
        case kind::DespesaOutra:
        case kind::ReceitaOrcamento:
        case kind::ReceitaOutra: {
            // A heading row fills one of its two columns, budget or other, and blanks the other.
            // Example: a DespesaOutra row of 50 sets "orcamento" empty and "outros" to 50, and
            // adds 50 to despesas.
            const bool despesa = k == kind::DespesaOrcamento || k == kind::DespesaOutra;
            report::Values& i = v.append(despesa ? QStringLiteral("despesas") : QStringLiteral("receitasRubrica"));
            i.set(QStringLiteral("rotulo"), r.text(u"Campo1"));
            const bool orcamento = k == kind::DespesaOrcamento || k == kind::ReceitaOrcamento;
            i.set(orcamento ? QStringLiteral("outros") : QStringLiteral("orcamento"), QString());
            i.set(orcamento ? QStringLiteral("orcamento") : QStringLiteral("outros"), valor);
            (despesa ? despesas : receitasRubrica) += valor;
            break;
        }
        case kind::SaldoInicialCorrente:
        case kind::SaldoInicialFR:
            item("saldosIniciais");
            inicial += valor;
            break;
        case kind::SaldoFinalCorrente:
        case kind::SaldoFinalFR:
            item("saldosFinais");
            final += valor;
            break;
        case kind::BancoInicio: inicio.push_back(&r); break;
        case kind::BancoFim: fim.push_back(&r); break;
        case kind::BancosInicioCorrente:
        case kind::BancosFimCorrente:
            v.set(k == kind::BancosInicioCorrente ? QStringLiteral("bancosInicioCorrente") : QStringLiteral("bancosFimCorrente"),
                  valor);
            break;
        case kind::BancosInicioFR:
        case kind::BancosFimFR:
            v.set(k == kind::BancosInicioFR ? QStringLiteral("bancosInicioFR") : QStringLiteral("bancosFimFR"), valor);
            break;
        default: break;
        }
    }
    // An account's two rows come in the same order at both days.
    for (std::size_t i = 0; i < inicio.size() && i < fim.size(); ++i) {
        report::Values& b = v.append(QStringLiteral("bancos"));
        b.set(QStringLiteral("banco"), inicio[i]->text(u"Campo1"));
        b.set(QStringLiteral("conta"), inicio[i]->text(u"Campo2"));
        b.set(QStringLiteral("inicio"), inicio[i]->money(u"Campo3"));
        b.set(QStringLiteral("fim"), fim[i]->money(u"Campo3"));
    }
    v.set(QStringLiteral("temBancos"), !inicio.empty());
    // Totals that bankRows() skipped as zero are set empty so the layout always finds all four
    // names.
    for (const char* name : {"bancosInicioCorrente", "bancosFimCorrente", "bancosInicioFR", "bancosFimFR"})
        if (v.text(QString::fromLatin1(name)).isEmpty())
            v.set(QString::fromLatin1(name), QString());
    v.set(QStringLiteral("totalReceitas"), receitas);
    v.set(QStringLiteral("totalAnteriores"), anteriores);
    v.set(QStringLiteral("totalDespesas"), despesas);
    v.set(QStringLiteral("totalReceitasRubrica"), receitasRubrica);
    // Example: receitas 1000, anteriores 200 and heading revenues 300 give totalEntradas 1500;
    // with expenses of 1100, diferenca is 400.
    v.set(QStringLiteral("totalEntradas"), receitas + anteriores + receitasRubrica);
    v.set(QStringLiteral("diferenca"), receitas + anteriores + receitasRubrica - despesas);
    v.set(QStringLiteral("totalInicial"), inicial);
    v.set(QStringLiteral("totalFinal"), final);
    return v;
}

} // namespace FILE_LOCAL
} // namespace

listings::ListingOutcome trialBalanceListing(db::Database& db, const TrialBalanceRequest& request,
                                             const listings::ListingContext& context)
{
    const auto accepted = exerciseCondominium(db, request.condominio, request.exercicio);
    if (const auto* refusal = std::get_if<listings::Refusal>(&accepted))
        return *refusal;
    const CondominiumAcceptance& condominium = std::get<CondominiumAcceptance>(accepted);
    const int lang = context.languageOffset;
    TrialBalanceRequest own = request;
    // The accepted condominium's code replaces whatever the request held, so later reads use the
    // resolved code.
    own.condominio = condominium.codigo;
    const Reading<Results> read = trialBalance(db, own, lang);
    if (!read)
        return periodRefusal(read.refusal());
    const Results& r = read.value();

    listings::ListingReport report;
    // The number follows bancos: 3 with the bank section, 4 without.
    report.number = request.bancos ? 3 : 4;
    report.captionText = txt::AnaliseDoExercicio_10231;
    report.tabela1.columns = FILE_LOCAL::kColumns;
    for (const ResultRow& row : r.rows)
        report.tabela1.add({row.rotulo, row.conta.isEmpty() ? db::Value() : db::Value(row.conta),
                            FILE_LOCAL::amount(row.valor), FILE_LOCAL::amount(row.divida),
                            FILE_LOCAL::amount(row.despesasPorPagar), FILE_LOCAL::amount(row.despesasPagas),
                            FILE_LOCAL::amount(row.emAberto), row.fundo.isEmpty() ? db::Value() : db::Value(row.fundo),
                            db::Value(std::int64_t(row.kind)),
                            row.tipoConta ? db::Value(std::int64_t(*row.tipoConta)) : db::Value()});

    report::Values& v = report.values;
    // The same word serves both title forms passed to reportTitle(): a trial balance with banks,
    // an income statement without.
    const QString word = texto(request.bancos ? txt::Balancete : txt::DemonstracaoDeResultados, lang);
    v.set(QStringLiteral("condominio"), condominium.nome);
    v.set(QStringLiteral("tituloRelatorio"),
          reportTitle(request.titulo, word, word, request.exercicio, r.period.start, r.period.end));
    v.set(QStringLiteral("periodo"), periodText(r.period.start, r.period.end, lang));
    // These reports name the exercise that follows the one they close.
    v.set(QStringLiteral("exercicio"), request.exercicio + 1);
    // The layout runs later over the table rows written above, not over `r`.
    report.layout = FILE_LOCAL::layOut;
    return report;
}

void registerTrialBalanceReports(report::ReportRegistry& registry)
{
    using Request = TrialBalanceRequest;
    // Registers report 3 with bancos forced on and report 4 with it forced off, both with the
    // exercise options.
    for (const bool bancos : {true, false})
        listings::registerListing<Request>(
            registry, report::ReportNumber<Request>{bancos ? 3 : 4},
            [bancos](db::Database& db, const Request& request, const listings::ListingContext& context) {
                Request own = request;
                own.bancos = bancos;
                return trialBalanceListing(db, own, context);
            },
            exerciseOptions<Request>());
}

} // namespace lumiro::yearend
