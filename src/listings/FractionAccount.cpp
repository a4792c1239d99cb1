/*
 * Builds the account listings of chosen fractions of one condominium in three kinds: the
 * statement, the values still to settle and the values settled. The entry point checks the choice
 * and reads notice, credit and receipt rows into the report's Tabela1 through openRows or
 * paidRows, in three progress steps. It then reads fraction and payer names into an AccountNames
 * shared with the layout callback. Later, that callback turns the rows into sorted lines grouped
 * by fraction, optionally first by payer, with totals. The report number follows from the kind and
 * the flags, and registration puts typed fraction codes in stored form before every run.
 */
#include "FractionAccount.h"

#include "listings/AccountFigures.h"
#include "listings/AccountRows.h"

#include "core/CondominiumChoice.h"
#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/report/Tabulation.h"

#include <algorithm>
#include <memory>

namespace lumiro::listings {

// Maps the kind and flags to the report number. For example, PorLiquidar with detalhada and
// without grouping gives 9, and any grouped PorLiquidar gives 10 whatever detalhada says. The last
// return covers a value outside the enumerators.
int fractionAccountReport(AccountListing listagem, bool agruparEntidade, bool detalhada)
{
    switch (listagem) {
    case AccountListing::ContaCorrente: return agruparEntidade ? 36 : 35;
    case AccountListing::PorLiquidar: return agruparEntidade ? 10 : (detalhada ? 9 : 8);
    case AccountListing::Liquidados: return agruparEntidade ? 93 : (detalhada ? 89 : 90);
    }
    return 35;
}

namespace {
namespace FILE_LOCAL {

// These are the document kinds written to Campo1. kA and kC are also the TipoDoc values bound for
// receipt lines, and kC marks a new credit in Campo2 of settled rows.
const QString kA = QStringLiteral("A");
const QString kC = QStringLiteral("C");

// Notices and credits ("Conta corrente", "Valores por liquidar"): the
// columns of Tabela1 they fill.
const QStringList kOpenColumns{QStringLiteral("Campo1"),  QStringLiteral("Campo2"),  QStringLiteral("Campo3"),
                               QStringLiteral("Campo11"), QStringLiteral("Campo12"), QStringLiteral("Campo13"),
                               QStringLiteral("Campo14"), QStringLiteral("Campo15")};
// Payments ("Valores liquidados").
const QStringList kPaidColumns{QStringLiteral("Campo1"),  QStringLiteral("Campo2"),  QStringLiteral("Campo10"),
                               QStringLiteral("Campo11"), QStringLiteral("Campo17"), QStringLiteral("Campo12"),
                               QStringLiteral("Campo13"), QStringLiteral("Campo14"), QStringLiteral("Campo15"),
                               QStringLiteral("Campo16")};

// Fills the rows of the statement and of the values to settle: first notices with the part paid of
// each, then credits, then, for values to settle only, older notices paid in the period. Each
// row's values follow kOpenColumns: code to Campo11, fraction to Campo12, condominium to Campo13,
// date to Campo14 and payer to Campo15. layOut and the payer reading rely on that placement.
void openRows(db::Database& db, const FractionAccountRequest& r, const QString& code, const ListingContext& context,
              WorkRows& rows, AccountNames& names)
{
    const bool porLiquidar = r.listagem == AccountListing::PorLiquidar;
    const DocumentScope scope{code, r.fraccoes};
    const QDate start = r.period.from();
    const QDate end = r.period.to();

    // The part paid of each notice: its lines of any date.
    const Sums paid = noticePayments(db, scope);
    db::Params params{code};
    QString where = QStringLiteral("CodCondominio = ?");
    // Without excluirPagPosteriores, values to settle keep only notices whose Debito is not zero.
    // With it, settled notices stay too.
    if (porLiquidar && !r.excluirPagPosteriores)
        where += QStringLiteral(" AND Debito <> 0");
    where += QStringLiteral(" AND ") + inCodes(QStringLiteral("CodFraccao"), r.fraccoes, params);
    // Values to settle filter notices by due date; the statement filters them by issue date.
    Period{r.period.start, end}.addConditions(where, params, porLiquidar ? QStringLiteral("DtVencimento")
                                                                         : QStringLiteral("DtEmissao"));
    db.forEach(QStringLiteral("SELECT CodAviso, CodFraccao, CodCondominio, DtEmissao, CodPagador, Debito, Valor, "
                              "NAviso, Descricao FROM TAviso WHERE ")
                   + where + QStringLiteral(" ORDER BY CodAviso"),
               params, [&](const db::Row& a) {
                   const std::int64_t cod = a.integer(u"CodAviso");
                   // Campo3 holds the paid part. The notice's value goes into names so that layOut
                   // can take the debt as value minus paid part.
                   rows.add({kA, QString(), money::printed(paidPart(a.money(u"Valor"), a.money(u"Debito"), paid.of(cod))),
                             cod, a.text(u"CodFraccao"), a.text(u"CodCondominio"), a.date(u"DtEmissao"),
                             a.integer(u"CodPagador")});
                   names.avisos[cod] = {a.text(u"NAviso"), a.text(u"Descricao"), a.money(u"Valor")};
                   return true;
               });
    // The reading is announced to readSteps as three steps; this ends the first.
    context.step(1, 3);

    // Credits: what is left of each in the period, or its balance.
    const Sums used = creditUses(db, scope, Period{start, end});
    params = {code};
    where = QStringLiteral("CodCondominio = ? AND ") + inCodes(QStringLiteral("CodFraccao"), r.fraccoes, params);
    Period{r.period.start, end}.addConditions(where, params, QStringLiteral("Data"));
    db.forEach(QStringLiteral("SELECT CodCredito, CodFraccao, CodCondominio, Data, CodPagador, Valor, Credito, "
                              "NCredito, Descricao FROM TCredito WHERE ")
                   + where + QStringLiteral(" ORDER BY CodCredito"),
               params, [&](const db::Row& c) {
                   const std::int64_t cod = c.integer(u"CodCredito");
                   // Values to settle show each credit's stored Credito. The statement shows what
                   // creditLeftInPeriod leaves of its value after the uses read above.
                   const Money value = porLiquidar ? c.money(u"Credito")
                                                   : creditLeftInPeriod(c.money(u"Valor"), used.of(cod));
                   rows.add({kC, QString(), value, cod, c.text(u"CodFraccao"), c.text(u"CodCondominio"), c.date(u"Data"),
                             c.integer(u"CodPagador")});
                   names.creditos[cod] = {c.text(u"NCredito"), c.text(u"Descricao"), c.money(u"Valor")};
                   return true;
               });
    context.step(2, 3);

    // The statement ends after two steps.
    if (!porLiquidar)
        return;
    // Notices due before the start that received payments in the period,
    // with what they received: inside the period, up to today without an end.
    const Sums paidInPeriod = noticePayments(db, scope, r.period, context.today);
    // Campo2 "Antigo" marks these notices, and Campo3 holds what each received in the period.
    // Their value in names stays empty because layOut never reads it for such rows.
    olderNoticesPaidIn(db, scope, start, Period{start, end}, !r.excluirPagPosteriores, [&](const db::Row& a) {
        const std::int64_t cod = a.integer(u"CodAviso");
        rows.add({kA, QStringLiteral("Antigo"), paidInPeriod.of(cod), cod, a.text(u"CodFraccao"), a.text(u"CodCondominio"),
                  a.date(u"DtEmissao"), a.integer(u"CodPagador")});
        names.avisos[cod] = {a.text(u"NAviso"), a.text(u"Descricao"), Money()};
    });
}

// Fills the settled values: receipt lines of notices, receipt lines of credits, then the credits
// created in the period. Rows follow kPaidColumns. Here the condominium comes before the fraction
// (Campo12, Campo13), unlike openRows. The notice code is in Campo11, the credit code in Campo17,
// the receipt in Campo15 and the payer in Campo16.
void paidRows(db::Database& db, const FractionAccountRequest& r, const QString& code, const ListingContext& context,
              WorkRows& rows, AccountNames& names)
{
    // Without an end: up to 01-01-2100 after a start, else up to today.
    const QDate missingEnd = r.period.start ? noEnd() : context.today;
    for (const QString& tipo : {kA, kC}) {
        const bool aviso = tipo == kA;
        const QString table = aviso ? QStringLiteral("TAviso") : QStringLiteral("TCredito");
        db::Params params{code, tipo};
        // The fraction filter is built on the table's real name and later rewritten to the alias
        // D, since the query names that table only as D.
        QString where = QStringLiteral("TRecibo.CodCondominio = ? AND TLinhasRecibo.TipoDoc = ? AND ")
            + inCodes(table + QStringLiteral(".CodFraccao"), r.fraccoes, params);
        r.period.addConditions(where, params, QStringLiteral("TRecibo.Data"), missingEnd);
        // %1 is the document table, %2 its number column and %3 its key, so one query serves both
        // kinds.
        db.forEach(QStringLiteral("SELECT TRecibo.CodRecibo, TRecibo.NRecibo, TRecibo.Data, TLinhasRecibo.CodDoc, "
                                  "TLinhasRecibo.Valor, D.CodCondominio, D.CodFraccao, D.CodPagador, D.%2 AS Numero, "
                                  "D.Descricao FROM TRecibo INNER JOIN TLinhasRecibo ON TRecibo.CodRecibo = TLinhasRecibo.CodRecibo "
                                  "INNER JOIN %1 D ON TLinhasRecibo.CodDoc = D.%3 WHERE ")
                           .arg(table, aviso ? QStringLiteral("NAviso") : QStringLiteral("NCredito"),
                                aviso ? QStringLiteral("CodAviso") : QStringLiteral("CodCredito"))
                       + where.replace(table + QLatin1Char('.'), QStringLiteral("D."))
                       + QStringLiteral(" ORDER BY TRecibo.Data, TRecibo.CodRecibo"),
                   params, [&](const db::Row& l) {
                       const std::int64_t doc = l.integer(u"CodDoc");
                       const Money value = money::printed(l.money(u"Valor"));
                       // Credit lines enter with the opposite sign, e.g. a use of 20 is stored as
                       // -20. The document code goes to Campo11 for a notice or to Campo17 for a
                       // credit, and the other column is left null.
                       rows.add({tipo, QStringLiteral("R"), aviso ? value : -value, aviso ? db::Value(doc) : db::Value(),
                                 aviso ? db::Value() : db::Value(doc), l.text(u"CodCondominio"), l.text(u"CodFraccao"),
                                 l.date(u"Data"), l.integer(u"CodRecibo"), l.integer(u"CodPagador")});
                       (aviso ? names.avisos : names.creditos)[doc] = {l.text(u"Numero"), l.text(u"Descricao"), Money()};
                       names.recibos[l.integer(u"CodRecibo")] = l.text(u"NRecibo");
                       return true;
                   });
        // The two receipt passes end steps 1 and 2 of the three.
        context.step(aviso ? 1 : 2, 3);
    }
    db::Params params{code};
    QString where = QStringLiteral("CodCondominio = ? AND ") + inCodes(QStringLiteral("CodFraccao"), r.fraccoes, params);
    r.period.addConditions(where, params, QStringLiteral("Data"), missingEnd);
    // Credits created in the period become settled rows of their own. They have kC in Campo2, a
    // positive value, and neither a notice code nor a receipt.
    db.forEach(QStringLiteral("SELECT CodCredito, Valor, CodFraccao, CodCondominio, Data, CodPagador, NCredito, Descricao "
                              "FROM TCredito WHERE ")
                   + where + QStringLiteral(" ORDER BY Data, CodCredito"),
               params, [&](const db::Row& c) {
                   const std::int64_t cod = c.integer(u"CodCredito");
                   rows.add({kC, kC, money::printed(c.money(u"Valor")), db::Value(), cod, c.text(u"CodCondominio"),
                             c.text(u"CodFraccao"), c.date(u"Data"), db::Value(), c.integer(u"CodPagador")});
                   names.creditos[cod] = {c.text(u"NCredito"), c.text(u"Descricao"), Money()};
                   return true;
               });
}

// Turns Tabela1 into report values. Each row becomes an AccountLine with its read order, date,
// display texts and amounts in the listing's columns. The lines are then sorted and added under a
// fraction key, preceded by a payer key when grouping by entity.
report::Values layOut(const FractionAccountRequest& r, const QString& code, const AccountNames& names,
                      const std::vector<db::Row>& tabela1)
{
    const bool liquidados = r.listagem == AccountListing::Liquidados;
    std::vector<AccountLine> lines;
    int ordem = 0;
    for (const db::Row& row : tabela1) {
        AccountLine l;
        // A skipped credit has already taken its number here, so the numbers of the kept lines may
        // have gaps but keep the read order.
        l.ordem = ordem++;
        const QString kind = row.text(u"Campo1");
        const QString sub = row.text(u"Campo2");
        l.data = row.date(u"Campo14");
        report::Values& t = l.texts;
        t.set(QStringLiteral("data"), l.data);
        std::int64_t doc = 0;
        bool credito = false;
        if (!liquidados) {
            credito = kind == kC;
            if (credito && r.excluirCreditos)
                continue;
            l.fraccao = row.text(u"Campo12");
            l.codPagador = row.integer(u"Campo15");
            doc = row.integer(u"Campo11");
            const Money campo3 = row.money(u"Campo3");
            if (credito) {
                // A credit fills pago and subtracts the same amount from divida. For example, a
                // credit of 50 gives 0, 50, -50, lowering the fraction's debt.
                l.amounts = {Money(), campo3, -campo3};
            } else if (!sub.isEmpty()) {
                // A notice due before the period: what it received in it.
                l.amounts = {Money(), campo3, Money()};
            } else {
                // A notice of the period with value 100 and 30 paid gives 100, 30, 70. A notice
                // absent from names counts as value zero.
                const AccountDocument* aviso = names.document(false, doc);
                const Money valor = aviso ? aviso->valor : Money();
                l.amounts = {valor, campo3, valor - campo3};
            }
            t.set(QStringLiteral("anterior"), !sub.isEmpty());
        } else {
            l.fraccao = row.text(u"Campo13");
            l.codPagador = row.integer(u"Campo16");
            credito = kind == kC;
            // Notices carry their code in Campo11 and credits in Campo17, as paidRows writes them.
            doc = kind == kA ? row.integer(u"Campo11") : row.integer(u"Campo17");
            t.set(QStringLiteral("recibo"), names.receipt(row.integer(u"Campo15")));
            // Campo2 "R" marks a receipt line, and kC marks a credit created in the period.
            t.set(QStringLiteral("usoCredito"), credito && sub == QStringLiteral("R"));
            t.set(QStringLiteral("novoCredito"), credito && sub == kC);
            l.amounts = {row.money(u"Campo10")};
        }
        // A document absent from names leaves its number and description blank.
        const AccountDocument* d = names.document(credito, doc);
        t.set(QStringLiteral("credito"), credito);
        t.set(QStringLiteral("numero"), d ? d->numero : QString());
        t.set(QStringLiteral("descricao"), d ? d->descricao : QString());
        l.pagador = names.payer(l.codPagador);
        lines.push_back(std::move(l));
    }

    const bool porEntidade = r.agruparEntidade;
    sortLines(lines, porEntidade, true);

    // The settled listing has one amount column; the others have three, in the order of the
    // amounts set above.
    report::Tabulation tab(liquidados ? QStringList{QStringLiteral("valor")}
                                      : QStringList{QStringLiteral("valor"), QStringLiteral("pago"), QStringLiteral("divida")});
    std::vector<report::Tabulation::Level> levels;
    // With entity grouping, the payer level comes first and may break the page. The fraction level
    // is always the last.
    if (porEntidade)
        levels.push_back({.pageBreak = r.quebrarPagina});
    levels.push_back({});
    tab.setLevels(levels);
    if (!liquidados)
        tab.addLevelBalance(QStringLiteral("saldo"), QStringLiteral("divida"), QString(), Money(), int(levels.size()) - 1);
    for (AccountLine& l : lines) {
        std::vector<report::Tabulation::GroupKey> keys;
        if (porEntidade) {
            report::Values h;
            h.set(QStringLiteral("pagador"), l.pagador);
            // Payers are keyed by code, so two payers with the same name stay apart.
            keys.push_back({QString::number(l.codPagador), h});
        }
        report::Values h;
        h.set(QStringLiteral("fraccao"), l.fraccao.trimmed());
        h.set(QStringLiteral("nomeFraccao"), names.fraction(code, l.fraccao));
        if (porEntidade)
            h.set(QStringLiteral("pagador"), l.pagador);
        // The fraction key is the stored, padded code; only the header shows it trimmed.
        keys.push_back({l.fraccao, h});
        tab.add(std::move(l.texts), l.amounts, keys);
    }
    report::Values v;
    tab.writeTo(v);
    v.set(QStringLiteral("porEntidade"), porEntidade);
    // The values outstanding by payer are always listed document by document.
    v.set(QStringLiteral("detalhada"), r.detalhada || (r.listagem == AccountListing::PorLiquidar && porEntidade));
    v.set(QStringLiteral("liquidados"), liquidados);
    v.set(QStringLiteral("porLiquidar"), r.listagem == AccountListing::PorLiquidar);
    v.set(QStringLiteral("contaCorrente"), r.listagem == AccountListing::ContaCorrente);
    return v;
}

} // namespace FILE_LOCAL
} // namespace

// Entry point for all eight reports. names is shared, and request and code are captured by value,
// because the layout callback keeps them after this function returns.
ListingOutcome listaContaCorrenteFraccoes(db::Database& db, const FractionAccountRequest& request,
                                          const ListingContext& context)
{
    const std::variant<Refusal, CondominiumAcceptance> chosen = acceptFractionChoice(db, request);
    if (const auto* refused = std::get_if<Refusal>(&chosen))
        return *refused;
    const CondominiumAcceptance& condominium = std::get<CondominiumAcceptance>(chosen);
    const QString code = condominium.codigo;
    auto names = std::make_shared<AccountNames>();
    const bool liquidados = request.listagem == AccountListing::Liquidados;
    ListingReport report =
        accountReport(fractionAccountReport(request.listagem, request.agruparEntidade, request.detalhada),
                      liquidados ? FILE_LOCAL::kPaidColumns : FILE_LOCAL::kOpenColumns);
    // Both readers have the same signature, so the kind alone selects which one fills Tabela1.
    const auto read = liquidados ? FILE_LOCAL::paidRows : FILE_LOCAL::openRows;
    // A false result from readSteps is returned as a cancellation.
    if (!readSteps(context, 3, [&] { read(db, request, code, context, report.tabela1, *names); }))
        return Cancelled{};
    // If no step read anything, the listing is refused without a box to focus.
    if (report.tabela1.empty())
        return Refusal{txt::NaoExistemAvisosNemCreditosPara, int(FractionAccountField::None)};
    names->readFractions(db, code);
    // Names are read after the rows because the payer codes come from the rows. The payer column
    // differs between the two column sets.
    names->readPayers(db, report.tabela1, liquidados ? QStringLiteral("Campo16") : QStringLiteral("Campo15"));

    report.values.set(QStringLiteral("condominio"), condominium.item());
    report.values.set(QStringLiteral("periodo"),
                      periodText(request.period, liquidados ? kUpToToday : kOpenPeriod, context.today,
                                 context.languageOffset));
    report.layout = [request, code, names](const std::vector<db::Row>& tabela1, const std::vector<db::Row>&) {
        return FILE_LOCAL::layOut(request, code, *names, tabela1);
    };
    return report;
}

// Checks in order: a blank condominium box, a condominium that acceptCondominium refuses, then an
// empty fraction list. The first failure is returned with the box it focuses.
std::variant<Refusal, CondominiumAcceptance> acceptFractionChoice(db::Database& db, const FractionAccountRequest& request)
{
    if (request.condominio.trimmed().isEmpty())
        return Refusal{txt::CondominioEDePreenchimentoObrigatorio, int(FractionAccountField::Condominio)};
    CondominiumAcceptance condominium = acceptCondominium(db, request.condominio);
    if (!condominium.accepted())
        return Refusal{condominium.refusalText, int(FractionAccountField::Condominio)};
    if (request.fraccoes.isEmpty())
        return Refusal{txt::SeleccioneUmaFraccao, int(FractionAccountField::Fraccoes)};
    return condominium;
}

// Puts typed fraction codes in stored form: trimmed, then padded with leading spaces to four
// characters, so " 7 " becomes "   7". Longer codes are kept whole, because rightJustified does
// not truncate by default.
QStringList storedFractionCodes(const QStringList& typed)
{
    QStringList stored;
    for (const QString& f : typed)
        stored << f.trimmed().rightJustified(4, QLatin1Char(' '));
    return stored;
}

// Maps command-line options onto the request. "agrupar" takes fraccao or entidade, and
// accountListingFields adds further options.
report::OptionFields<FractionAccountRequest> fractionAccountFields()
{
    using Request = FractionAccountRequest;
    report::OptionFields<Request> f;
    f.field("condominio", &Request::condominio)
        .field("fraccoes", &Request::fraccoes)
        .choice("agrupar", &Request::agruparEntidade, {{"fraccao", false}, {"entidade", true}})
        .field("quebrar", &Request::quebrarPagina)
        .field("excluirCreditos", &Request::excluirCreditos)
        .field("excluirPagPosteriores", &Request::excluirPagPosteriores);
    accountListingFields(f);
    return f;
}

void registerFractionListing(report::ReportRegistry& registry, std::initializer_list<int> numbers,
                             FractionListing listing)
{
    using Request = FractionAccountRequest;
    // Each number runs the same listing on a copy of the request whose fraction codes have first
    // been put in stored form.
    for (int number : numbers)
        registerListing<Request>(
            registry, report::ReportNumber<Request>{number},
            [listing](db::Database& db, const Request& request, const ListingContext& context) {
                Request r = request;
                r.fraccoes = storedFractionCodes(r.fraccoes);
                return listing(db, r, context);
            },
            fractionAccountFields());
}

void registerFractionAccountReports(report::ReportRegistry& registry)
{
    // These eight numbers are exactly the values fractionAccountReport can return.
    registerFractionListing(registry, {35, 36, 8, 9, 10, 89, 90, 93}, &listaContaCorrenteFraccoes);
}

} // namespace lumiro::listings
