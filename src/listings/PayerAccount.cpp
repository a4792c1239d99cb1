/*
 * Builds the current-account listings of one payer. It checks the payer and the optional
 * condominium, then fills the report's tabela1 with one row per notice, credit or receipt line of
 * the payer, and lays those rows out in groups by condominium and then fraction. openRows fills
 * the rows for the current account and the values outstanding, and paidRows fills them for the
 * values paid. The two use different column sets, so the condominium sits in Campo13 for the first
 * and in Campo12 for the second, and every reader of the rows follows the same convention. The
 * names of documents, receipts, condominiums and fractions gathered while reading go into a shared
 * AccountNames, which the deferred layout still uses after the listing returns.
 */
#include "PayerAccount.h"

#include "listings/AccountFigures.h"
#include "listings/AccountRows.h"

#include "core/CondominiumChoice.h"
#include "core/EstadoCondominio.h"
#include "core/TextIds.h"
#include "core/report/Tabulation.h"

#include <algorithm>
#include <map>
#include <memory>

namespace lumiro::listings {

// Maps the listing choice to its report number. Only the values outstanding have two forms, so
// `detalhada` is ignored for the other two choices.
int payerAccountReport(AccountListing listagem, bool detalhada)
{
    switch (listagem) {
    case AccountListing::ContaCorrente: return 37;
    case AccountListing::PorLiquidar: return detalhada ? 12 : 11;
    case AccountListing::Liquidados: return 94;
    }
    // Reached only for a value outside the enumeration's three, which falls back to the current
    // account's number.
    return 37;
}

namespace {
namespace FILE_LOCAL {

// Row markers written to Campo1 and Campo2: A a notice, C a credit, R a receipt line. A
// paid-values row with C in both columns is the credit itself rather than a use of it.
const QString kA = QStringLiteral("A");
const QString kC = QStringLiteral("C");
const QString kR = QStringLiteral("R");

// Notices and credits: the columns of Tabela1 they fill.
const QStringList kOpenColumns{QStringLiteral("Campo1"),  QStringLiteral("Campo3"),  QStringLiteral("Campo11"),
                               QStringLiteral("Campo12"), QStringLiteral("Campo13"), QStringLiteral("Campo14"),
                               QStringLiteral("Campo15")};
// Payments: the condominium in Campo12 and the fraction in Campo13.
const QStringList kPaidColumns{QStringLiteral("Campo1"),  QStringLiteral("Campo2"),  QStringLiteral("Campo10"),
                               QStringLiteral("Campo11"), QStringLiteral("Campo12"), QStringLiteral("Campo13"),
                               QStringLiteral("Campo14"), QStringLiteral("Campo15"), QStringLiteral("Campo16"),
                               QStringLiteral("Campo17")};

// The documents of `table` (aliased D) of the payer, in the chosen
// condominium, without inactive condominiums when asked: the FROM and WHERE
// of their query.
QString scoped(const PayerAccountRequest& r, const QString& code, const QString& table, const QString& payerColumn,
               bool excluirInactivos, db::Params& params)
{
    QString sql = table + QStringLiteral(" D");
    // The condominium table is joined only when inactive condominiums must be dropped, since only
    // then is K named. The alias D is fixed, so callers select and filter D.-prefixed columns.
    if (excluirInactivos)
        sql += QStringLiteral(" INNER JOIN TCondominio K ON D.CodCondominio = K.CodCondominio");
    // Parameters are appended in the order their placeholders appear: payer, then state, then
    // condominium code.
    sql += QStringLiteral(" WHERE ") + payerColumn + QStringLiteral(" = ?");
    params.emplace_back(r.pagador);
    if (excluirInactivos) {
        sql += QStringLiteral(" AND K.Estado <> ?");
        params.emplace_back(estados::code(EstadoCondominio::Inactivo));
    }
    // A blank code means every condominium of the payer.
    if (!code.isEmpty()) {
        sql += QStringLiteral(" AND D.CodCondominio = ?");
        params.emplace_back(code);
    }
    return sql;
}

void openRows(db::Database& db, const PayerAccountRequest& r, const QString& code, const ListingContext& context,
              WorkRows& rows, AccountNames& names)
{
    // The values outstanding select notices by due date; the current account selects them by issue
    // date.
    const bool porLiquidar = r.listagem == AccountListing::PorLiquidar;
    // Documents dated up to the end, or up to today without one.
    const Period dated{r.period.start, r.period.end.value_or(context.today)};
    const DocumentScope scope{.condominio = code, .pagador = r.pagador};

    // The part paid of a notice that still owes: its lines on receipts of the period.
    DocumentScope owing = scope;
    // Only notices still owing get a sum of their payment lines. paidPart then combines that sum
    // with the notice's stored Valor and Debito.
    owing.owingOnly = true;
    const Sums paid = noticePayments(db, owing, r.period, context.today);
    db::Params params;
    QString where = scoped(r, code, QStringLiteral("TAviso"), QStringLiteral("D.CodPagador"), r.excluirInactivos, params);
    dated.addConditions(where, params, porLiquidar ? QStringLiteral("D.DtVencimento") : QStringLiteral("D.DtEmissao"));
    db.forEach(QStringLiteral("SELECT D.CodAviso, D.CodFraccao, D.CodCondominio, D.DtEmissao, D.CodPagador, D.Debito, "
                              "D.Valor, D.NAviso, D.Descricao FROM ")
                   + where + QStringLiteral(" ORDER BY D.CodAviso"),
               params, [&](const db::Row& a) {
                   const std::int64_t cod = a.integer(u"CodAviso");
                   // Campo3 holds the paid part, passed through money::printed. Following
                   // kOpenColumns' order, the notice's code goes to Campo11, its fraction to
                   // Campo12, its condominium to Campo13, its issue date to Campo14 and its payer
                   // to Campo15.
                   rows.add({kA, money::printed(paidPart(a.money(u"Valor"), a.money(u"Debito"), paid.of(cod))), cod,
                             a.text(u"CodFraccao"), a.text(u"CodCondominio"), a.date(u"DtEmissao"),
                             a.integer(u"CodPagador")});
                   // The number, description and full stored value are kept for layOut, which
                   // prints that value as the notice's total.
                   names.avisos[cod] = {a.text(u"NAviso"), a.text(u"Descricao"), a.money(u"Valor")};
                   return true;
               });
    // Progress after the notices, the first of three steps.
    context.step(1, 3);
    // Leaving out credits returns before they are queried, so no credit rows or names exist for
    // the layout.
    if (r.excluirCreditos)
        return;

    // Credits by their own date: what is left of each in the period, or its balance.
    const Sums used = creditUses(db, scope, r.period, context.today);
    // The notice query's parameters are cleared and `where` is rebuilt, so the credit query's
    // placeholders and values start afresh.
    params.clear();
    where = scoped(r, code, QStringLiteral("TCredito"), QStringLiteral("D.CodPagador"), r.excluirInactivos, params);
    dated.addConditions(where, params, QStringLiteral("D.Data"));
    db.forEach(QStringLiteral("SELECT D.CodCredito, D.CodFraccao, D.CodCondominio, D.Data, D.CodPagador, D.Valor, "
                              "D.Credito, D.NCredito, D.Descricao FROM ")
                   + where + QStringLiteral(" ORDER BY D.CodCredito"),
               params, [&](const db::Row& c) {
                   const std::int64_t cod = c.integer(u"CodCredito");
                   // The values outstanding show each credit's stored Credito. The current account
                   // shows what creditLeftInPeriod leaves of its Valor after the period's uses.
                   const Money value = porLiquidar ? c.money(u"Credito")
                                                   : creditLeftInPeriod(c.money(u"Valor"), used.of(cod));
                   rows.add({kC, money::printed(value), cod, c.text(u"CodFraccao"), c.text(u"CodCondominio"),
                             c.date(u"Data"), c.integer(u"CodPagador")});
                   names.creditos[cod] = {c.text(u"NCredito"), c.text(u"Descricao"), c.money(u"Valor")};
                   return true;
               });
}

// The end of the values paid without an "até".
QDate paidUntil()
{
    // Upper bound for receipt and credit dates when the period has no end, so an open period
    // reaches past today.
    return QDate(2900, 12, 31);
}

void paidRows(db::Database& db, const PayerAccountRequest& r, const QString& code, const ListingContext& context,
              WorkRows& rows, AccountNames& names)
{
    // Receipt lines of the payer's receipts, paying notices, then using credits.
    for (const QString& tipo : {kA, kC}) {
        const bool aviso = tipo == kA;
        db::Params params{tipo, r.pagador};
        QString where = QStringLiteral("L.TipoDoc = ? AND R.CodPagador = ?");
        // The condominium and state conditions test the document's condominium. TCondominio K is
        // joined in every pass, so K.Estado can always be tested.
        if (!code.isEmpty()) {
            where += QStringLiteral(" AND D.CodCondominio = ?");
            params.emplace_back(code);
        }
        if (r.excluirInactivos) {
            where += QStringLiteral(" AND K.Estado <> ?");
            params.emplace_back(estados::code(EstadoCondominio::Inactivo));
        }
        // Receipt lines are filtered by their receipt's own date R.Data, with paidUntil() closing
        // an open end.
        r.period.addConditions(where, params, QStringLiteral("R.Data"), paidUntil());
        db.forEach(QStringLiteral("SELECT L.CodRecibo, L.CodDoc, L.Valor, R.NRecibo, R.Data, R.CodPagador, D.CodCondominio, "
                                  "D.CodFraccao, D.%2 AS Numero, D.Descricao FROM TLinhasRecibo L "
                                  "INNER JOIN TRecibo R ON L.CodRecibo = R.CodRecibo "
                                  "INNER JOIN %1 D ON L.CodDoc = D.%3 "
                                  "INNER JOIN TCondominio K ON D.CodCondominio = K.CodCondominio WHERE ")
                           .arg(aviso ? QStringLiteral("TAviso") : QStringLiteral("TCredito"),
                                aviso ? QStringLiteral("NAviso") : QStringLiteral("NCredito"),
                                aviso ? QStringLiteral("CodAviso") : QStringLiteral("CodCredito"))
                       + where + QStringLiteral(" ORDER BY L.CodRecibo, L.CodDoc"),
                   params, [&](const db::Row& l) {
                       const std::int64_t doc = l.integer(u"CodDoc");
                       const Money value = money::printed(l.money(u"Valor"));
                       // Columns follow kPaidColumns. A credit use is stored with its sign
                       // flipped, so a use of 20.00 is -20.00 in Campo10. The document's code goes
                       // to Campo11 for a notice or Campo17 for a credit, and the other column is
                       // left null.
                       rows.add({tipo, kR, aviso ? value : -value, aviso ? db::Value(doc) : db::Value(),
                                 l.text(u"CodCondominio"), l.text(u"CodFraccao"), l.date(u"Data"), l.integer(u"CodRecibo"),
                                 l.integer(u"CodPagador"), aviso ? db::Value() : db::Value(doc)});
                       (aviso ? names.avisos : names.creditos)[doc] = {l.text(u"Numero"), l.text(u"Descricao"), Money()};
                       names.recibos[l.integer(u"CodRecibo")] = l.text(u"NRecibo");
                       return true;
                   });
        // Steps 1 and 2 of 3, after the notice pass and the credit pass.
        context.step(aviso ? 1 : 2, 3);
    }
    // The payer's credits themselves.
    db::Params params;
    // The credits themselves are read by their own date with the same paidUntil() bound. They are
    // marked C in both Campo1 and Campo2, so layOut tells them from a credit's uses.
    QString where = scoped(r, code, QStringLiteral("TCredito"), QStringLiteral("D.CodPagador"), r.excluirInactivos, params);
    r.period.addConditions(where, params, QStringLiteral("D.Data"), paidUntil());
    db.forEach(QStringLiteral("SELECT D.CodCredito, D.CodCondominio, D.CodFraccao, D.Data, D.CodPagador, D.Valor, "
                              "D.NCredito, D.NRecibo, D.Descricao FROM ")
                   + where + QStringLiteral(" ORDER BY D.CodCredito"),
               params, [&](const db::Row& c) {
                   const std::int64_t cod = c.integer(u"CodCredito");
                   rows.add({kC, kC, money::printed(c.money(u"Valor")), db::Value(), c.text(u"CodCondominio"),
                             c.text(u"CodFraccao"), c.date(u"Data"), db::Value(), c.integer(u"CodPagador"), cod});
                   names.creditos[cod] = {c.text(u"NCredito"), c.text(u"Descricao"), Money()};
                   return true;
               });
}

// Turns tabela1's rows into report values: one line per row, grouped by condominium then fraction.
// The values paid get one amount column; the other listings get value, paid and debt.
report::Values layOut(const PayerAccountRequest& r, const AccountNames& names, const std::vector<db::Row>& tabela1)
{
    const bool liquidados = r.listagem == AccountListing::Liquidados;
    const bool porLiquidar = r.listagem == AccountListing::PorLiquidar;
    std::vector<AccountLine> lines;
    int ordem = 0;
    for (const db::Row& row : tabela1) {
        AccountLine l;
        // The row's reading position, recorded before the lines are sorted.
        l.ordem = ordem++;
        l.data = row.date(u"Campo14");
        const bool credito = row.text(u"Campo1") == kC;
        std::int64_t doc = 0;
        report::Values& t = l.texts;
        // The paid and open column sets put condominium and fraction in swapped columns, so each
        // branch reads them from its own.
        if (liquidados) {
            l.condominio = row.text(u"Campo12");
            l.fraccao = row.text(u"Campo13");
            doc = credito ? row.integer(u"Campo17") : row.integer(u"Campo11");
            const bool novoCredito = row.text(u"Campo2") == kC;
            t.set(QStringLiteral("recibo"), novoCredito ? QString() : names.receipt(row.integer(u"Campo15")));
            // A receipt line that uses a credit is a credit row that is not the credit itself.
            t.set(QStringLiteral("usoCredito"), credito && !novoCredito);
            t.set(QStringLiteral("novoCredito"), novoCredito);
            l.amounts = {row.money(u"Campo10")};
        } else {
            l.condominio = row.text(u"Campo13");
            l.fraccao = row.text(u"Campo12");
            doc = row.integer(u"Campo11");
            const Money campo3 = row.money(u"Campo3");
            if (credito) {
                // A credit fills only the paid and debt columns, with the debt negated. A credit
                // of 30.00 shows 0, 30.00 and -30.00, which lowers the balance.
                l.amounts = {Money(), campo3, -campo3};
            } else {
                const AccountDocument* aviso = names.document(false, doc);
                const Money valor = aviso ? money::printed(aviso->valor) : Money();
                // A notice of 50.00 with 20.00 paid shows 50.00, 20.00 and a debt of 30.00. A
                // notice missing from the names gets a zero value.
                l.amounts = {valor, campo3, valor - campo3};
            }
            // The values outstanding leave out what is settled.
            if (porLiquidar && l.amounts[2] == Money())
                continue;
            t.set(QStringLiteral("anterior"), false);
        }
        // A document missing from the names prints a blank number and description.
        const AccountDocument* d = names.document(credito, doc);
        t.set(QStringLiteral("data"), l.data);
        t.set(QStringLiteral("credito"), credito);
        t.set(QStringLiteral("numero"), d ? d->numero : QString());
        t.set(QStringLiteral("descricao"), d ? d->descricao : QString());
        lines.push_back(std::move(l));
    }
    sortLines(lines, false, true);

    // The values paid have the single column valor; the other listings have valor, pago and
    // divida.
    report::Tabulation tab(liquidados ? QStringList{QStringLiteral("valor")}
                                      : QStringList{QStringLiteral("valor"), QStringLiteral("pago"), QStringLiteral("divida")});
    // Two grouping levels, condominium then fraction, matching the two group keys given with each
    // line below.
    tab.setLevels({{}, {}});
    // The running balance saldo of the debt column is added at the second level only for the open
    // listings.
    if (!liquidados)
        tab.addLevelBalance(QStringLiteral("saldo"), QStringLiteral("divida"), QString(), Money(), 1);
    // Each group's header, made once.
    std::map<QString, report::Values> condominiumHeaders;
    std::map<QString, report::Values> fractionHeaders;
    // Each line's texts are moved into the tabulation, so `lines` must not be read after this
    // loop.
    for (AccountLine& l : lines) {
        tab.add(std::move(l.texts), l.amounts,
                {{l.condominio, condominiumHeader(condominiumHeaders, l.condominio, names.condominios)},
                 {l.fraccao, fractionHeader(fractionHeaders, l.condominio, l.fraccao, names)}});
    }
    report::Values v;
    tab.writeTo(v);
    v.set(QStringLiteral("detalhada"), r.detalhada);
    return v;
}

} // namespace FILE_LOCAL
} // namespace

ListingOutcome listaContaCorrenteCondomino(db::Database& db, const PayerAccountRequest& request,
                                           const ListingContext& context)
{
    // Checks run in order: payer given, payer found, then condominium accepted. The first failure
    // is returned with the box it focuses.
    if (request.pagador == 0)
        return Refusal{txt::CondominoEDePreenchimentoObrigatorio, int(PayerAccountField::Pagador)};
    const std::optional<db::Row> payer =
        db.queryOne(QStringLiteral("SELECT Nome FROM TPagador WHERE CodPagador = ?"), {request.pagador});
    if (!payer)
        return Refusal{txt::RegistoInexistente, int(PayerAccountField::Pagador)};
    QString code;
    QString item;
    // A blank condominium box leaves `code` and `item` empty. That means every condominium, and no
    // condominium in the heading.
    if (!request.condominio.trimmed().isEmpty()) {
        const CondominiumAcceptance condominium = acceptCondominium(db, request.condominio);
        if (!condominium.accepted())
            return Refusal{condominium.refusalText, int(PayerAccountField::Condominio)};
        code = condominium.codigo;
        item = condominium.item();
    }

    const bool liquidados = request.listagem == AccountListing::Liquidados;
    // Shared, so the layout closure below keeps the names alive after this function returns.
    auto names = std::make_shared<AccountNames>();
    ListingReport report = accountReport(payerAccountReport(request.listagem, request.detalhada),
                                         liquidados ? FILE_LOCAL::kPaidColumns : FILE_LOCAL::kOpenColumns);
    // Both readers take the same arguments, so one function pointer selects the listing's reader.
    const auto read = liquidados ? FILE_LOCAL::paidRows : FILE_LOCAL::openRows;
    // When readSteps returns false, the listing ends as Cancelled with no report.
    if (!readSteps(context, 3, [&] { read(db, request, code, context, report.tabela1, *names); }))
        return Cancelled{};
    // An empty values-paid listing still prints; the other two listings refuse.
    if (!liquidados && report.tabela1.empty())
        return Refusal{txt::NaoExistemAvisosNemCreditosPara, int(PayerAccountField::None)};
    // The condominium codes of the rows, read from the column each reader filled, select the
    // condominiums and fractions whose names are read.
    const std::vector<db::Value> places =
        columnValues(report.tabela1, liquidados ? QStringLiteral("Campo12") : QStringLiteral("Campo13"));
    names->readCondominiums(db, places);
    names->readFractions(db, places);

    report.values.set(QStringLiteral("pagador"), payer->text(u"Nome"));
    report.values.set(QStringLiteral("condominio"), item);
    report.values.set(QStringLiteral("temCondominio"), !item.isEmpty());
    // The values paid print no period.
    report.values.set(QStringLiteral("periodo"),
                      liquidados ? QString() : periodText(request.period, kUpToToday, context.today, context.languageOffset));
    // The request is copied into the closure, so the layout keeps the choices as they were when
    // the listing was made.
    report.layout = [request, names](const std::vector<db::Row>& tabela1, const std::vector<db::Row>&) {
        return FILE_LOCAL::layOut(request, *names, tabela1);
    };
    return report;
}

void registerPayerAccountReports(report::ReportRegistry& registry)
{
    using Request = PayerAccountRequest;
    // A factory rather than one object, so each registered number gets its own field set.
    auto fields = [] {
        report::OptionFields<Request> f;
        f.field("pagador", &Request::pagador)
            .field("condominio", &Request::condominio)
            .field("excluirInactivos", &Request::excluirInactivos)
            .field("excluirCreditos", &Request::excluirCreditos);
        accountListingFields(f);
        return f;
    };
    // All four numbers run the same function; the listing it makes comes from the request's
    // listagem and detalhada, not from the number.
    for (int number : {37, 11, 12, 94})
        registerListing<Request>(registry, report::ReportNumber<Request>{number}, &listaContaCorrenteCondomino, fields());
}

} // namespace lumiro::listings
