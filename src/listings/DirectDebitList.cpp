/*
 * Builds the direct-debit list. It checks the date box, then selects the notices due up to that
 * day whose payer has a non-blank bank and account number, optionally of one bank. Their debts are
 * tabulated by payer, with the payer's name, bank and account number as each group's header.
 * Registration binds the "banco" and "ate" options to the request, so the report also runs from
 * the command line.
 */
#include "DirectDebitList.h"

#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/report/Tabulation.h"

namespace lumiro::listings {

ListingOutcome listaDebitoConta(db::Database& db, const DirectDebitRequest& request, const ListingContext&)
{
    // A box that does not read as a date is refused as invalid. One that reads but gives no valid
    // day is refused as required. Both refusals focus the date box.
    const Reading<QDate> ate = dates::readBox(request.ate);
    if (!ate)
        return Refusal{txt::DataInvalida, int(DirectDebitField::Ate)};
    if (!ate.value().isValid())
        return Refusal{txt::DataEDePreenchimentoObrigatorio, int(DirectDebitField::Ate)};

    // Both text columns are checked after TRIM, so a bank or account number made only of blanks
    // leaves the payer out. The two placeholders take, in order, the Money() compared with Debito
    // and the last due date.
    QString where = QStringLiteral("A.Debito <> ? AND P.Banco IS NOT NULL AND TRIM(P.Banco) <> '' "
                                   "AND P.NIB IS NOT NULL AND TRIM(P.NIB) <> '' AND A.DtVencimento <= ?");
    db::Params params{Money(), ate.value()};
    const QString banco = request.banco.trimmed();
    // Only the request's bank is trimmed; the column is compared as stored, so a stored bank with
    // stray spaces does not match.
    if (!banco.isEmpty()) {
        where += QStringLiteral(" AND P.Banco = ?");
        params.emplace_back(banco);
    }
    report::Tabulation tab({QStringLiteral("debito")});
    // Ordering by name and then payer code keeps each payer's notices together and in due-date
    // order, even when two payers share a name.
    db.forEach(QStringLiteral("SELECT A.CodPagador, P.Nome, P.Banco, P.NIB, A.CodCondominio, A.CodFraccao, A.NAviso, "
                              "A.DtVencimento, A.Debito FROM TAviso A INNER JOIN TPagador P ON A.CodPagador = P.CodPagador "
                              "WHERE ")
                   + where + QStringLiteral(" ORDER BY P.Nome, A.CodPagador, A.DtVencimento, A.CodAviso"),
               params, [&](const db::Row& r) {
                   report::Values v;
                   v.set(QStringLiteral("condominio"), r.text(u"CodCondominio"));
                   v.set(QStringLiteral("fraccao"), r.text(u"CodFraccao"));
                   v.set(QStringLiteral("aviso"), r.text(u"NAviso"));
                   v.set(QStringLiteral("vencimento"), r.date(u"DtVencimento"));
                   report::Values header;
                   header.set(QStringLiteral("pagador"), r.text(u"Nome"));
                   header.set(QStringLiteral("banco"), r.text(u"Banco"));
                   header.set(QStringLiteral("nib"), r.text(u"NIB"));
                   tab.add(std::move(v), {r.money(u"Debito")}, r.text(u"CodPagador"), header);
                   return true;
               });

    ListingReport report;
    report.number = 53;
    report.captionText = txt::DebitoEmConta;
    report.values.set(QStringLiteral("mensagem1"), dates::format(ate.value()));
    tab.writeTo(report.values);
    return report;
}

void registerDirectDebitReport(report::ReportRegistry& registry)
{
    using Request = DirectDebitRequest;
    report::OptionFields<Request> f;
    f.field("banco", &Request::banco).field("ate", &Request::ate);
    registerListing<Request>(registry, report::ReportNumber<Request>{53}, &listaDebitoConta, std::move(f));
}

} // namespace lumiro::listings
