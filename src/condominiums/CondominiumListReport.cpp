/*
 * Builds the values of the condominium list report. condominiumListValues reads TCondominio,
 * filtered by the option's state codes and ordered by the settings row's `Ordenacao`, and turns
 * each row into a tabulation line while summing zones and fractions. condominiumListReport puts
 * those values under the title in the requested language. registerReports makes the report
 * reachable as number 30, with the "states" and "detalhada" options bound to
 * CondominiumListOptions.
 */
#include "CondominiumListReport.h"

#include "core/EstadoCondominio.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/Database.h"
#include "core/report/Tabulation.h"

#include <stdexcept>

namespace lumiro::condominiums {

namespace {

// The stored key is trimmed and upper-cased first, so " n" gives name order. "C", blank or any
// unknown key falls back to code order, and every clause breaks ties on CodCondominio.
QString orderBy(const QString& ordenacao)
{
    // Sort orders come from this fixed list, never from stored text.
    const QString key = ordenacao.trimmed().toUpper();
    if (key == QLatin1String("N"))
        return QStringLiteral(" ORDER BY Nome, CodCondominio");
    if (key == QLatin1String("Z"))
        return QStringLiteral(" ORDER BY NZonas, CodCondominio");
    if (key == QLatin1String("F"))
        return QStringLiteral(" ORDER BY NFraccoes, CodCondominio");
    if (key == QLatin1String("P"))
        return QStringLiteral(" ORDER BY Permilagem, CodCondominio");
    return QStringLiteral(" ORDER BY CodCondominio");
}

} // namespace

report::Values condominiumListValues(db::Database& db, const CondominiumListOptions& options, int languageOffset)
{
    QString sql = QStringLiteral(
        "SELECT CodCondominio, Nome, NZonas, NFraccoes, Permilagem, Exercicio, Estado, Morada, NContribuinte "
        "FROM TCondominio");
    db::Params params;
    // An empty state list adds no WHERE clause and lists every condominium. Each code is checked
    // and bound as a parameter, one "?" per code; for "2","3" the clause reads " WHERE Estado IN
    // (?, ?)". An unknown code throws before any query runs.
    if (!options.states.isEmpty()) {
        QStringList marks;
        for (const QString& s : options.states) {
            if (!estados::isKnownCode(s))
                throw std::invalid_argument("unknown condominium state");
            marks << QStringLiteral("?");
            params.push_back(s);
        }
        sql += QStringLiteral(" WHERE Estado IN (%1)").arg(marks.join(QStringLiteral(", ")));
    }
    sql += orderBy(SetupRow::read(db).ordenacao());

    report::Tabulation table;
    // The totals are kept as 64-bit sums beside the tabulation and are written as separate values
    // after the rows.
    std::int64_t zones = 0;
    std::int64_t fractions = 0;
    db.forEach(sql, params, [&](const db::Row& r) {
        report::Values row;
        row.set(QStringLiteral("CodCondominio"), r.text(u"CodCondominio"));
        row.set(QStringLiteral("Nome"), r.text(u"Nome"));
        row.set(QStringLiteral("NZonas"), r.integer(u"NZonas"));
        row.set(QStringLiteral("NFraccoes"), r.integer(u"NFraccoes"));
        row.set(QStringLiteral("Permilagem"), r.money(u"Permilagem"));
        // A null Exercicio stays an empty text rather than becoming "0".
        row.set(QStringLiteral("Exercicio"), r.isNull(u"Exercicio") ? QString() : QString::number(r.integer(u"Exercicio")));
        // The stored state code is shown as its state name in the report's language, not as the
        // code.
        row.set(QStringLiteral("Estado"), texto(estados::nameText(estados::fromCode(r.text(u"Estado"))), languageOffset));
        row.set(QStringLiteral("Morada"), r.text(u"Morada"));
        row.set(QStringLiteral("NContribuinte"), r.text(u"NContribuinte"));
        // A blank or whitespace-only tax number counts as absent, so the layout can leave it out
        // of the detailed lines.
        row.set(QStringLiteral("temNContribuinte"), !r.text(u"NContribuinte").trimmed().isEmpty());
        zones += r.integer(u"NZonas");
        fractions += r.integer(u"NFraccoes");
        table.add(row);
        return true;
    });

    report::Values v;
    // The tabulation writes its rows into the values first; the detail flag and the two totals are
    // added beside them.
    table.writeTo(v);
    v.set(QStringLiteral("detalhada"), options.detalhada);
    v.set(QStringLiteral("totalZonas"), zones);
    v.set(QStringLiteral("totalFraccoes"), fractions);
    return v;
}

report::BuiltReport condominiumListReport(db::Database& db, const CondominiumListOptions& options, int languageOffset)
{
    report::BuiltReport built;
    built.title = texto(txt::Condominios_10449, languageOffset); // "Condomínios"
    built.values = condominiumListValues(db, options, languageOffset);
    return built;
}

void registerReports(report::ReportRegistry& registry)
{
    registry.add(
        kCondominiumListReport,
        [](db::Database& db, const CondominiumListOptions& options, const report::ReportContext& context) {
            return condominiumListReport(db, options, context.languageOffset);
        },
        report::OptionFields<CondominiumListOptions>()
            .field("states", &CondominiumListOptions::states)
            .field("detalhada", &CondominiumListOptions::detalhada));
}

} // namespace lumiro::condominiums
