/*
 * Lists the debts of the chosen active condominiums by their age at the period's end, as the
 * detailed report 5 or the summary report 6. verAntiguidadeDividas picks the condominiums.
 * ageingRows reads into the work rows the notices due in the period, the credits of the period
 * and, with a start date, older notices paid in it, recording their names in AccountNames. The
 * report's layout closure later runs layOut on the stored rows. layOut turns each row into amounts
 * and an age, sorts the lines and tabulates them by condominium, payer and fraction.
 */
#include "DebtAgeing.h"

#include "listings/AccountFigures.h"
#include "listings/AccountRows.h"
#include "listings/CurrentAccountsLists.h"
#include "listings/ListingFilters.h"
#include "listings/Period.h"

#include "core/CondominiumChoice.h"
#include "core/EstadoCondominio.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/report/Tabulation.h"

#include <algorithm>
#include <map>
#include <memory>

namespace lumiro::listings {

// Days overdue are counted from the due date to `at`. For example, a due date of 1 March with `at`
// on 15 April gives 45 days, which falls in Ate60. A count of zero or less, or an invalid due
// date, is not yet due.
AgeBucket ageBucket(const QDate& vencimento, const QDate& at)
{
    const qint64 days = vencimento.isValid() ? vencimento.daysTo(at) : 0;
    if (days <= 0)
        return AgeBucket::NaoVencido;
    if (days <= 30)
        return AgeBucket::Ate30;
    if (days <= 60)
        return AgeBucket::Ate60;
    if (days <= 90)
        return AgeBucket::Ate90;
    if (days <= 180)
        return AgeBucket::Ate180;
    return AgeBucket::Mais180;
}

namespace {
namespace FILE_LOCAL {

// Kind letters for Campo1 (notice or credit), and the marker in Campo2 that sets an older notice
// apart from a notice of the period.
const QString kA = QStringLiteral("A");
const QString kC = QStringLiteral("C");
const QString kAntigo = QStringLiteral("Antigo");

// The columns the work rows fill, in the order rows.add gives them: kind, marker, amount, document
// code, fraction, condominium, date and payer.
const QStringList kColumns{QStringLiteral("Campo1"),  QStringLiteral("Campo2"),  QStringLiteral("Campo3"),
                           QStringLiteral("Campo11"), QStringLiteral("Campo12"), QStringLiteral("Campo13"),
                           QStringLiteral("Campo14"), QStringLiteral("Campo15")};

// The amounts of a row: the notice's value, its paid part, what it still
// owes (a credit's balance as a deduction), the credit's balance, what an
// older notice received in the period, and the open part by age.
const QStringList kAmounts{QStringLiteral("valor"),    QStringLiteral("pago"), QStringLiteral("divida"),
                           QStringLiteral("creditos"), QStringLiteral("anterior"), QStringLiteral("b0"),
                           QStringLiteral("b1"),       QStringLiteral("b2"),   QStringLiteral("b3"),
                           QStringLiteral("b4"),       QStringLiteral("b5")};
// Index in kAmounts of b0. Adding an AgeBucket's value gives that bucket's column, so the last six
// entries must follow AgeBucket's order.
constexpr std::size_t kFirstBucket = 5;
// The name of each age, in the order of AgeBucket.
constexpr int kBucketTexts[kAgeBuckets] = {txt::NaoVencido,  txt::Ate30Dias,    txt::De31A60Dias,
                                           txt::De61A90Dias, txt::De91A180Dias, txt::MaisDe180Dias};

// The rows of the chosen condominiums, each kind read once for all of
// them; false when the user cancelled.
bool ageingRows(db::Database& db, const QStringList& condominiums, const AgeingRequest& r, const QDate& start,
                const QDate& end, const ListingContext& context, WorkRows& rows, AccountNames& names)
{
    const DocumentScope scope{.condominios = condominiums};
    // Here progress runs through steps 1 to 3 of four. The caller reports steps 0 and 4.
    constexpr int kSteps = 4;
    // Notices due in the period, their paid part from their lines of any
    // date: only a notice still owing needs them (paidPart()).
    const Sums paid =
        noticePayments(db, DocumentScope{.condominios = condominiums, .owingOnly = true, .due = Period{r.inicio, end}});
    db::Params params;
    QString where = inCodes(QStringLiteral("CodCondominio"), condominiums, params);
    // Notices with a Debito of 0 are left out only when later payments are not excluded.
    if (!r.excluirPagPosteriores)
        where += QStringLiteral(" AND Debito <> 0");
    Period{r.inicio, end}.addConditions(where, params, QStringLiteral("DtVencimento"));
    db.forEach(QStringLiteral("SELECT CodAviso, CodFraccao, CodCondominio, DtVencimento, CodPagador, Debito, Valor, NAviso, "
                              "Descricao FROM TAviso WHERE ")
                   + where + QStringLiteral(" ORDER BY CodAviso"),
               params, [&](const db::Row& a) {
                   const std::int64_t cod = a.integer(u"CodAviso");
                   // Campo3 holds the notice's paid part as printed. layOut subtracts it from the
                   // notice's value to get the open amount.
                   rows.add({kA, db::Value(), money::printed(paidPart(a.money(u"Valor"), a.money(u"Debito"), paid.of(cod))),
                             cod, a.text(u"CodFraccao"), a.text(u"CodCondominio"), a.date(u"DtVencimento"),
                             a.integer(u"CodPagador")});
                   // A notice's value is read back in layOut from names, not from the row.
                   names.avisos[cod] = {a.text(u"NAviso"), a.text(u"Descricao"), a.money(u"Valor")};
                   return true;
               });
    // A false step means the user cancelled. The caller then returns Cancelled whatever rows were
    // already added.
    if (!context.step(1, kSteps))
        return false;
    // Credits of the period with their current balance.
    params.clear();
    where = inCodes(QStringLiteral("CodCondominio"), condominiums, params);
    Period{r.inicio, end}.addConditions(where, params, QStringLiteral("Data"));
    db.forEach(QStringLiteral("SELECT CodCredito, CodFraccao, CodCondominio, Data, CodPagador, Credito, NCredito, Descricao "
                              "FROM TCredito WHERE ")
                   + where + QStringLiteral(" ORDER BY CodCredito"),
               params, [&](const db::Row& c) {
                   const std::int64_t cod = c.integer(u"CodCredito");
                   rows.add({kC, db::Value(), money::printed(c.money(u"Credito")), cod, c.text(u"CodFraccao"),
                             c.text(u"CodCondominio"), c.date(u"Data"), c.integer(u"CodPagador")});
                   // Credits keep no value in names, because their amount is the balance written
                   // to Campo3.
                   names.creditos[cod] = {c.text(u"NCredito"), c.text(u"Descricao"), Money()};
                   return true;
               });
    if (!context.step(2, kSteps))
        return false;
    // Older notices paid in the period, with what they received in it.
    if (!r.inicio)
        return true;
    // `start` equals r.inicio here, since the caller takes the request's start whenever one is
    // given.
    const Period period{start, end};
    const Sums paidInPeriod = noticePayments(db, scope, period);
    olderNoticesPaidIn(db, scope, start, period, !r.excluirPagPosteriores, [&](const db::Row& a) {
        const std::int64_t cod = a.integer(u"CodAviso");
        // For an older notice, Campo3 is only what it received within the period, not its whole
        // paid part.
        rows.add({kA, kAntigo, money::printed(paidInPeriod.of(cod)), cod, a.text(u"CodFraccao"),
                  a.text(u"CodCondominio"), a.date(u"DtVencimento"), a.integer(u"CodPagador")});
        names.avisos[cod] = {a.text(u"NAviso"), a.text(u"Descricao"), a.money(u"Valor")};
    });
    return context.step(3, kSteps);
}

report::Values layOut(const AgeingRequest& r, const QDate& fim, const AccountNames& names,
                      const std::vector<db::Row>& tabela1, int languageOffset)
{
    // Age names are looked up once in the report's language and then reused for every row.
    QString bucketTexts[kAgeBuckets];
    for (int b = 0; b < kAgeBuckets; ++b)
        bucketTexts[b] = texto(kBucketTexts[b], languageOffset);
    std::vector<AccountLine> lines;
    int ordem = 0;
    for (const db::Row& row : tabela1) {
        AccountLine l;
        l.ordem = ordem++;
        l.condominio = row.text(u"Campo13");
        l.fraccao = row.text(u"Campo12");
        // A Null payer becomes code 0, so all such lines share one payer header.
        l.codPagador = row.isNull(u"Campo15") ? 0 : row.integer(u"Campo15");
        l.pagador = names.payer(l.codPagador);
        l.data = row.date(u"Campo14");
        const bool credito = row.text(u"Campo1") == kC;
        const bool antigo = row.text(u"Campo2") == kAntigo;
        // Notices of the period, then credits, then older notices.
        l.kind = credito ? 1 : antigo ? 2 : 0;
        const std::int64_t doc = row.integer(u"Campo11");
        const Money campo3 = row.money(u"Campo3");
        l.amounts.assign(std::size_t(kAmounts.size()), Money());
        // May be null. The number and description then stay blank, and a notice's value is 0.
        const AccountDocument* d = names.document(credito, doc);
        report::Values& t = l.texts;
        if (credito) {
            // A credit's balance counts negatively in divida and positively in creditos. For
            // example, a balance of 30 gives -30 and 30.
            l.amounts[2] = -campo3;
            l.amounts[3] = campo3;
        } else if (antigo) {
            // An older notice fills only anterior, with no age and no open part.
            l.amounts[4] = campo3;
        } else {
            // For example, a notice of 150,00 with 40,00 paid has 110,00 open. That amount goes
            // into divida and into its age's column, which is b2 when the notice fell due 45 days
            // before the end.
            const Money valor = d ? money::printed(d->valor) : Money();
            const Money open = valor - campo3;
            const AgeBucket bucket = ageBucket(l.data, fim);
            l.amounts[0] = valor;
            l.amounts[1] = campo3;
            l.amounts[2] = open;
            l.amounts[kFirstBucket + std::size_t(bucket)] = open;
            // A fully paid notice shows no age text, though its age column still receives 0.
            if (open != Money())
                t.set(QStringLiteral("idade"), bucketTexts[int(bucket)]);
        }
        t.set(QStringLiteral("data"), l.data);
        t.set(QStringLiteral("credito"), credito);
        t.set(QStringLiteral("antigo"), antigo);
        t.set(QStringLiteral("aviso"), !credito && !antigo);
        t.set(QStringLiteral("fraccao"), l.fraccao.trimmed());
        t.set(QStringLiteral("numero"), d ? d->numero : QString());
        t.set(QStringLiteral("descricao"), d ? d->descricao : QString());
        lines.push_back(std::move(l));
    }
    // Grouping by payer implies sorting by payer, and it removes the fraction level.
    const bool porPagador = r.ordenarPagador || r.agruparPagador;
    const bool porFraccao = !r.agruparPagador;
    sortLines(lines, porPagador, porFraccao);

    report::Tabulation tab(kAmounts);
    // Three grouping levels, matching the three keys each add supplies: condominium, payer and
    // fraction.
    tab.setLevels({{}, {}, {}});
    // Each group's header, made once.
    std::map<QString, report::Values> condominiumHeaders;
    std::map<std::int64_t, report::Values> payerHeaders;
    std::map<QString, report::Values> fractionHeaders;
    report::Values withFraction;
    withFraction.set(QStringLiteral("temFraccao"), porFraccao);
    for (AccountLine& l : lines) {
        // A payer's header is built the first time its code appears and is reused for later lines.
        auto p = payerHeaders.find(l.codPagador);
        if (p == payerHeaders.end()) {
            report::Values h;
            h.set(QStringLiteral("temPagador"), porPagador);
            h.set(QStringLiteral("pagador"), l.pagador);
            p = payerHeaders.emplace(l.codPagador, std::move(h)).first;
        }
        // When payer or fraction is not a level, its key is blank, so every line falls into one
        // group at that level.
        tab.add(std::move(l.texts), l.amounts,
                {{l.condominio, condominiumHeader(condominiumHeaders, l.condominio, names.condominios)},
                 {porPagador ? QString::number(l.codPagador) : QString(), p->second},
                 {porFraccao ? l.fraccao : QString(),
                  fractionHeader(fractionHeaders, l.condominio, l.fraccao, names, withFraction)}});
    }
    report::Values v;
    tab.writeTo(v);
    return v;
}

} // namespace FILE_LOCAL
} // namespace

// Builds the condominium filter from the request, reads the rows and then the names they need, and
// leaves the layout to a closure that runs later on the stored rows. It refuses an unknown
// manager, a search that finds no active condominium, and an empty result.
ListingOutcome verAntiguidadeDividas(db::Database& db, const AgeingRequest& request, const ListingContext& context)
{
    // Only active condominiums, the chosen one or a manager's.
    db::Params params{estados::code(EstadoCondominio::Activo)};
    QString where = QStringLiteral("Estado = ?");
    if (!request.condominio.trimmed().isEmpty()) {
        where += QStringLiteral(" AND CodCondominio = ?");
        // The code is not checked here. An unknown or inactive one simply finds no condominium and
        // leads to the refusal below.
        params.emplace_back(condominiumCode(request.condominio));
    }
    if (!request.gestor.trimmed().isEmpty()) {
        const std::optional<QString> gestor = managerCode(db, request.gestor);
        if (!gestor)
            return Refusal{txt::RegistoInexistente, int(AgeingField::Gestor)};
        where += QStringLiteral(" AND CodGestor = ?");
        params.emplace_back(*gestor);
    }
    QStringList condominiums;
    db.forEach(QStringLiteral("SELECT CodCondominio FROM TCondominio WHERE ") + where + QStringLiteral(" ORDER BY CodCondominio"),
               params, [&condominiums](const db::Row& r) {
                   condominiums << r.text(u"CodCondominio");
                   return true;
               });
    if (condominiums.empty())
        return Refusal{txt::NaoExisteNenhumCondominioNestasCondicoes, int(AgeingField::Condominio)};

    // Without an end, the debts up to today, and their age at today.
    const QDate start = request.inicio.value_or(noStart());
    const QDate end = request.fim.value_or(context.today);
    // The names are shared with the layout closure, which runs after this call returns. The shared
    // pointer keeps them alive until then.
    auto names = std::make_shared<AccountNames>();
    // The summary form is report 6 and the detailed form report 5. Both use the same columns.
    ListingReport report = accountReport(request.resumida ? 6 : 5, FILE_LOCAL::kColumns);
    if (!context.step(0, 4)
        || !FILE_LOCAL::ageingRows(db, condominiums, request, start, end, context, report.tabela1, *names))
        return Cancelled{};
    // Empty means no notice, credit or older notice was found for the chosen condominiums.
    if (report.tabela1.empty())
        return Refusal{txt::NaoExistemAvisosNemCreditosPara, int(AgeingField::None)};
    // Names are read after the rows, so payers are looked up only for the codes found in Campo15.
    const std::vector<db::Value> codes(condominiums.begin(), condominiums.end());
    names->readCondominiums(db, codes);
    names->readFractions(db, codes);
    names->readPayers(db, report.tabela1, QStringLiteral("Campo15"));
    if (!context.step(4, 4))
        return Cancelled{};

    report.values.set(QStringLiteral("inicio"), start);
    report.values.set(QStringLiteral("fim"), end);
    // The period text uses the request's own start, so an open start is shown as open rather than
    // as a date.
    report.values.set(QStringLiteral("periodo"),
                      periodText(Period{request.inicio, end}, kOpenPeriod, context.today, context.languageOffset));
    report.values.set(QStringLiteral("gestor"), request.gestor.trimmed());
    const int language = context.languageOffset;
    // The request, the end date and the language are copied into the closure, because it runs
    // after this function has returned.
    report.layout = [request, end, names, language](const std::vector<db::Row>& tabela1, const std::vector<db::Row>&) {
        return FILE_LOCAL::layOut(request, end, *names, tabela1, language);
    };
    return report;
}

void registerAgeingReports(report::ReportRegistry& registry)
{
    using Request = AgeingRequest;
    // A fresh set of options is built for each of the two registrations.
    auto fields = [] {
        report::OptionFields<Request> f;
        f.field("condominio", &Request::condominio)
            .field("gestor", &Request::gestor)
            .field("inicio", &Request::inicio)
            .field("fim", &Request::fim)
            .field("excluirPagPosteriores", &Request::excluirPagPosteriores)
            .choice("ordenar", &Request::ordenarPagador, {{"fraccao", false}, {"pagador", true}})
            .field("agruparPagador", &Request::agruparPagador);
        return f;
    };
    // Both reports share one body and differ only in resumida, which is set on a copy so the
    // incoming request stays as given.
    for (const bool resumida : {false, true})
        registerListing<Request>(
            registry, report::ReportNumber<Request>{resumida ? 6 : 5},
            [resumida](db::Database& db, const Request& request, const ListingContext& context) {
                Request r = request;
                r.resumida = resumida;
                return verAntiguidadeDividas(db, r, context);
            },
            fields());
}

} // namespace lumiro::listings
