/*
 * Finds the owners to convene for an assembly, stages them in TCriterios, reads them back, and
 * builds the values that report 43 prints. convocados() reads one grouped row per owner, together
 * with his proxy when one exists. stageConvocados writes the list in Campo order, and
 * stagedConvocados returns it in that same order. convocationValues merges the document header
 * with the assembly values, then takes either the list passed in the options or a fresh
 * convocados() query. registerConvocationReport binds that builder and its command-line option
 * names to report 43.
 */
#include "Convocations.h"

#include "correspondence/AssemblyReports.h"
#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/Database.h"
#include "core/report/StandardValues.h"
#include "core/report/WorkTables.h"

#include <set>

namespace lumiro::correspondence {

Convocados convocados(db::Database& db, const QString& condominium)
{
    Convocados out;
    // Proxy codes already convened: a later owner with the same proxy adds no letter, so each
    // proxy's one convocation names the first owner in fraction order.
    std::set<std::int64_t> proxies;
    // Payer codes already given a letter; a repeated code is skipped rather than convened twice.
    std::set<std::int64_t> owners;
    // Ordering by each owner's lowest fraction code, then by payer code, gives a fixed order even
    // when two owners share the same first fraction; the proxy bookkeeping below depends on this
    // order.
    db.forEach(QStringLiteral("SELECT P.CodPagador, P.Nome, P.Morada, P.MoradaFact, P.Conjuge, "
                              "coalesce(P.CodProcurador, 0) AS CodProcurador, R.CodProcurador AS Procurador, "
                              "R.Nome AS NomeProcurador, R.Morada AS MoradaProcurador, MIN(F.CodFraccao) AS Primeira "
                              "FROM TFraccao F INNER JOIN TPagador P ON F.CodProprietario = P.CodPagador "
                              "LEFT JOIN TProcurador R ON R.CodProcurador = P.CodProcurador "
                              "WHERE F.CodCondominio = ? "
                              "GROUP BY P.CodPagador, P.Nome, P.Morada, P.MoradaFact, P.Conjuge, P.CodProcurador, "
                              "R.CodProcurador, R.Nome, R.Morada "
                              "ORDER BY Primeira, P.CodPagador"),
               {condominium.trimmed()}, [&](const db::Row& r) {
                   const QString nome = r.text(u"Nome");
                   const std::int64_t proxy = r.integer(u"CodProcurador");
                   // A non-zero code whose left join found no TProcurador row (Procurador null)
                   // falls through, so that owner is convened at his own address and also listed
                   // in semProcurador; for example, CodProcurador 7 with no proxy 7 does this.
                   if (proxy != 0 && !r.isNull(u"Procurador")) {
                       // One convocation per proxy, naming the first owner.
                       if (proxies.insert(proxy).second)
                           out.convocados.push_back({r.text(u"MoradaProcurador"), r.text(u"NomeProcurador"),
                                                     nome.left(40) + QStringLiteral("\nAo c. de")});
                       return true;
                   }
                   if (proxy != 0)
                       out.semProcurador << nome;
                   if (!owners.insert(r.integer(u"CodPagador")).second)
                       return true;
                   QString morada;
                   // The spouse's name goes on its own line above the address, and only when it is
                   // not blank after trimming.
                   if (!r.text(u"Conjuge").trimmed().isEmpty())
                       morada = r.text(u"Conjuge") + QLatin1Char('\n');
                   // The billing address wins unless it is blank after trimming; otherwise Morada
                   // is used as stored, untrimmed.
                   morada += r.text(u"MoradaFact").trimmed().isEmpty() ? r.text(u"Morada") : r.text(u"MoradaFact");
                   out.convocados.push_back({morada, nome, QString()});
                   return true;
               });
    return out;
}

void stageConvocados(report::WorkTables& tables, const QString& condominium, std::int64_t assembly,
                     const std::vector<Convocado>& convocados)
{
    // The table is emptied first so rows from an earlier staging cannot mix with this list.
    tables.clear(report::WorkTable::TCriterios);
    std::vector<db::Params> rows;
    rows.reserve(convocados.size());
    for (const Convocado& c : convocados)
        rows.push_back({c.morada, condominium.trimmed(), c.nome, c.aoCuidado.isEmpty() ? db::Value() : db::Value(c.aoCuidado),
                        assembly});
    tables.insertRows(report::WorkTable::TCriterios,
                      {QStringLiteral("Campo1"), QStringLiteral("Campo2"), QStringLiteral("Campo3"),
                       QStringLiteral("Campo4"), QStringLiteral("Campo8")},
                      rows);
}

// Reads back Campo1, Campo3 and Campo4 as address, name and care-of; Campo2 and Campo8 are not
// read.
std::vector<Convocado> stagedConvocados(report::WorkTables& tables)
{
    std::vector<Convocado> out;
    for (const db::Row& r : tables.rows(report::WorkTable::TCriterios))
        out.push_back({r.text(u"Campo1"), r.text(u"Campo3"), r.text(u"Campo4")});
    return out;
}

report::Values convocationValues(db::Database& db, const ConvocationOptions& options, int languageOffset)
{
    // The header is keyed on the trimmed condominium, while assemblyValues receives the code as
    // given.
    report::Values v = report::documentValues(db, options.condominio.trimmed(), languageOffset);
    report::Values assembly = assemblyValues(db, options.condominio, options.assembleia);
    QString morada = assembly.text(QStringLiteral("moradaCondominio"));
    // CRLF is replaced before lone LF, so "Rua A\r\nPorto" becomes "Rua A  Porto"; in the opposite
    // order the CR would survive before the two blanks.
    morada.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
    morada.replace(QLatin1Char('\n'), QStringLiteral("  "));
    assembly.set(QStringLiteral("moradaCondominio"), morada);
    v.merge(assembly);
    // An invalid or zero date in the options prints today's date.
    const QDate day = dates::isZeroOrEmpty(options.dataCarta) ? QDate::currentDate() : options.dataCarta;
    v.set(QStringLiteral("localCarta"), options.localCarta);
    v.set(QStringLiteral("dataCarta"), day);
    // tipoEnvio indexes this array, matching TipoEnvio 0 to 2; 3 (NaoImprimir) or any out-of-range
    // value gives temEnvio false and an empty delivery line.
    static const int kinds[] = {txt::RegistadaComAvisoDeRecepcao, txt::EntregueEmMao, txt::Registada};
    const bool delivery = options.tipoEnvio >= 0 && options.tipoEnvio < int(std::size(kinds));
    v.set(QStringLiteral("temEnvio"), delivery);
    v.set(QStringLiteral("envio"), delivery ? texto(kinds[options.tipoEnvio], languageOffset) : QString());
    const std::vector<Convocado> list =
        options.convocados ? *options.convocados : convocados(db, options.condominio).convocados;
    std::vector<report::Values> letters;
    for (const Convocado& c : list) {
        report::Values letter;
        letter.set(QStringLiteral("nome"), c.nome);
        letter.set(QStringLiteral("morada"), c.morada);
        letter.set(QStringLiteral("aoCuidado"), c.aoCuidado);
        letter.set(QStringLiteral("temAoCuidado"), !c.aoCuidado.isEmpty());
        // Only the first letter gets primeira true, because the list is still empty when it is
        // built.
        letter.set(QStringLiteral("primeira"), letters.empty());
        letters.push_back(std::move(letter));
    }
    v.setList(QStringLiteral("convocatorias"), std::move(letters));
    return v;
}

void registerConvocationReport(report::ReportRegistry& registry)
{
    registry.add(
        kConvocationReport,
        [](db::Database& db, const ConvocationOptions& o, const report::ReportContext& c) {
            report::BuiltReport b;
            b.title = texto(txt::Convocatorias, c.languageOffset);
            b.values = convocationValues(db, o, c.languageOffset);
            return b;
        },
        report::OptionFields<ConvocationOptions>()
            .field("condominio", &ConvocationOptions::condominio)
            .field("assembleia", &ConvocationOptions::assembleia)
            .field("local", &ConvocationOptions::localCarta)
            .field("data", &ConvocationOptions::dataCarta)
            .field("envio", &ConvocationOptions::tipoEnvio));
}

} // namespace lumiro::correspondence
