/*
 * Builds the values of the collective insurance report for one condominium and registers that
 * report. collectiveInsuranceValues reads the condominium's name and then one item for each active
 * policy paired with each of its active updates. Each item carries the company, the dates, the
 * payment basis as a translated label, the billed months as translated names, and the amounts
 * rounded to cents. collectiveInsuranceReport adds a translated title to those values.
 * registerReports adds that builder to the registry, reading the "condominio" option, and then
 * registers the budget reports.
 */
#include "InsuranceReport.h"

#include "BudgetReports.h"
#include "budgets/Policies.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/Database.h"

namespace lumiro::budgets {

namespace {
namespace FILE_LOCAL {

// Looked up by the loop's month index m, so position 0 gives txt::Janeiro and position 11 gives
// txt::Dezembro.
const int kMonthNames[12] = {txt::Janeiro, txt::Fevereiro, txt::Marco, txt::Abril, txt::Maio, txt::Junho,
                             txt::Julho, txt::Agosto, txt::Setembro, txt::Outubro, txt::Novembro, txt::Dezembro};

} // namespace FILE_LOCAL
} // namespace

report::Values collectiveInsuranceValues(db::Database& db, const QString& codCondominio, int languageOffset)
{
    // Binds the language offset once, so every label below is fetched in the report's language.
    const auto t = [languageOffset](int id) { return texto(id, languageOffset); };
    const QString code = codCondominio.trimmed();
    report::Values v;
    const auto condominium = db.queryOne(QStringLiteral("SELECT Nome FROM TCondominio WHERE CodCondominio = ?"), {code});
    // Without a TCondominio row the value is just the trimmed code, with no name and no " - "
    // separator.
    v.set(QStringLiteral("condominio"), condominium ? condominium->text(u"Nome") + QStringLiteral(" - ") + code : code);

    QString months;
    // Appends ", s.<column>" for each of MonthMask's column names, so that the row carries the
    // policy's month flags for MonthMask::fromColumns to read back.
    for (const QString& m : MonthMask::columnNames())
        months += QStringLiteral(", s.") + m;
    // The condominium's active policies, each with its active update.
    const QString sql = QStringLiteral("SELECT c.Nome AS Companhia, s.NApolice, s.DtInicio, s.DtFim, s.Pagamento")
                        + months
                        + QStringLiteral(", a.Obrigat, a.Capital, a.Premio, a.DtInicio AS ActInicio, a.dtFim AS ActFim, "
                                         "a.DtVencimento FROM TSeguro s "
                                         "JOIN TActSeguro a ON a.CodSeguro = s.CodSeguro "
                                         "LEFT JOIN TCompanhia c ON c.CodCompanhia = s.CodCompanhia "
                                         "WHERE s.CodCondominio = ? AND s.Activa = ? AND a.Activo = ? "
                                         "ORDER BY s.CodSeguro, a.CodActSeguro");
    std::vector<report::Values> items;
    // The inner join with TActSeguro means a policy with no active update gives no item, and a
    // policy with two active updates gives two. The left join keeps a policy whose company row is
    // gone, with an empty Companhia. The two true parameters fill Activa and Activo.
    db.forEach(sql, {code, true, true}, [&](const db::Row& r) {
        report::Values item;
        item.set(QStringLiteral("Companhia"), r.text(u"Companhia"));
        item.set(QStringLiteral("NApolice"), r.text(u"NApolice"));
        item.set(QStringLiteral("DtInicio"), r.date(u"DtInicio"));
        item.set(QStringLiteral("DtFim"), r.date(u"DtFim"));
        // Any basis but "E" is proportional.
        item.set(QStringLiteral("Calculo"),
                 t(r.text(u"Pagamento").trimmed().toUpper() == QLatin1String("E") ? txt::Equitativo : txt::Proporcional));
        QStringList ticked;
        const MonthMask billed = MonthMask::fromColumns(r);
        // A month appears only if its flag is set; with no month set, Meses is an empty string.
        for (int m = 0; m < MonthMask::kMonths; ++m)
            if (billed[m])
                ticked << t(FILE_LOCAL::kMonthNames[m]);
        item.set(QStringLiteral("Meses"), ticked.join(QStringLiteral(", ")));
        // Half-even to two decimals: 12,345 becomes 12,34 and 12,355 becomes 12,36.
        item.set(QStringLiteral("Obrigat"), r.money(u"Obrigat").roundHalfEven(2));
        item.set(QStringLiteral("Capital"), r.money(u"Capital").roundHalfEven(2));
        item.set(QStringLiteral("Premio"), r.money(u"Premio").roundHalfEven(2));
        item.set(QStringLiteral("ActInicio"), r.date(u"ActInicio"));
        item.set(QStringLiteral("ActFim"), r.date(u"ActFim"));
        item.set(QStringLiteral("Vencimento"), r.date(u"DtVencimento"));
        items.push_back(std::move(item));
        return true;
    });
    v.setList(QStringLiteral("apolices"), std::move(items));

    return v;
}

report::BuiltReport collectiveInsuranceReport(db::Database& db, const QString& codCondominio, int languageOffset)
{
    report::BuiltReport built;
    built.title = texto(txt::CapitalSeguroEPremioDasFraccoes, languageOffset);
    // The values are built with the same language offset as the title, so the whole report uses
    // one language.
    built.values = collectiveInsuranceValues(db, codCondominio, languageOffset);
    return built;
}

void registerReports(report::ReportRegistry& registry)
{
    // The lambda adapts the registry's call to collectiveInsuranceReport, taking the condominium
    // from the parsed options and the language from the context.
    registry.add(
        kCollectiveInsuranceReport,
        [](db::Database& db, const report::CondominiumReportOptions& options, const report::ReportContext& context) {
            return collectiveInsuranceReport(db, options.condominio, context.languageOffset);
        },
        report::OptionFields<report::CondominiumReportOptions>().field("condominio",
                                                                       &report::CondominiumReportOptions::condominio));
    // The budget reports are added after this one, into the same registry.
    registerBudgetReports(registry);
}

} // namespace lumiro::budgets
