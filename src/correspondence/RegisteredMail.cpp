/*
 * Builds the registered-mail reports (collective, individual, and acknowledgement of receipt) for
 * the marked fractions of one condominium. A request is checked by registeredMailRefusal and
 * turned into options whose addressees are the distinct payers of the marked fractions.
 * registeredMailValues then reads every fraction of the condominium and lists those payers'
 * fractions: one entry per fraction, or one per payer when grouped. registerRegisteredMailReports
 * registers six report numbers, one per kind and grouping, and each forces its grouping onto the
 * options it receives.
 */
#include "RegisteredMail.h"

#include "core/TextCompare.h"
#include "core/TextIds.h"
#include "core/TextProcedures.h"
#include "core/Texts.h"
#include "core/db/Database.h"
#include "core/report/ReportOptions.h"
#include "core/report/StandardValues.h"

#include <algorithm>
#include <map>
#include <optional>

namespace lumiro::correspondence {

report::ReportNumber<RegisteredMailOptions> registeredMailReport(RegisteredKind kind, bool agrupar)
{
    switch (kind) {
    // Each kind has a pair of numbers, the grouped one higher by one: Individual gives 47, or 48
    // when grouped.
    case RegisteredKind::Colectivo: return {agrupar ? 46 : 45};
    case RegisteredKind::Individual: return {agrupar ? 48 : 47};
    case RegisteredKind::AvisoRecepcao: return {agrupar ? 50 : 49};
    }
    // Reached only for a value outside the enumerators; it falls back to the ungrouped collective
    // report.
    return {45};
}

int registeredMailRefusal(const RegisteredMailRequest& request)
{
    // The checks run in order, and the first failure's text id is returned; 0 means the request is
    // accepted.
    if (request.condominio.trimmed().isEmpty())
        return txt::CondominioEDePreenchimentoObrigatorio;
    if (request.marcadas.empty())
        return txt::SeleccioneUmaFraccao;
    // The options are built only to see whether any marked fraction has a payer.
    if (registeredMailOptions(request).destinatarios.empty())
        return txt::NaoExistemRegistosQueSatisfacamAs;
    return 0;
}

RegisteredMailOptions registeredMailOptions(const RegisteredMailRequest& request)
{
    RegisteredMailOptions o{request.condominio.trimmed(), request.entidade, {}, request.agrupar, request.avisoRecepcao,
                            request.encaminhamento};
    for (const FractionRow& row : request.marcadas) {
        const std::int64_t payer = addresseeOf(row, request.entidade);
        // A zero code is skipped. Each payer enters once, in the order of its first marked
        // fraction.
        if (payer != 0 && std::find(o.destinatarios.begin(), o.destinatarios.end(), payer) == o.destinatarios.end())
            o.destinatarios.push_back(payer);
    }
    return o;
}

report::Values registeredMailValues(db::Database& db, const RegisteredMailOptions& options, int languageOffset)
{
    const QString code = options.condominio.trimmed();
    report::Values v = report::documentValues(db, code, languageOffset);
    const auto condominium = db.queryOne(QStringLiteral("SELECT Nome FROM TCondominio WHERE CodCondominio = ?"), {code});
    // An unknown condominium code gives an empty name.
    v.set(QStringLiteral("nomeCondominio"), condominium ? condominium->text(u"Nome") : QString());
    v.set(QStringLiteral("prioritario"), options.encaminhamento == Routing::Prioritario);
    v.set(QStringLiteral("normal"), options.encaminhamento == Routing::Normal);
    v.set(QStringLiteral("economico"), options.encaminhamento == Routing::Economico);
    v.set(QStringLiteral("avisoRecepcao"), options.avisoRecepcao);

    // Every fraction of the condominium whose owner (tenant) is an addressee.
    struct Entry {
        std::int64_t payer;
        textos::Destinatario addressee;
        QStringList fraccoes;
    };
    std::vector<Entry> entries;
    std::map<std::int64_t, std::optional<textos::Destinatario>> addressees;
    // The chosen entity decides which column of the fraction is its payer.
    const QString payerColumn = options.entidade == Addressee::Inquilino ? QStringLiteral("CodInquilino")
                                                                         : QStringLiteral("CodProprietario");
    // Fractions come in code order, so a grouped payer's list is in code order too.
    db.forEach(QStringLiteral("SELECT CodFraccao, %1 AS Pagador FROM TFraccao WHERE CodCondominio = ? ORDER BY CodFraccao")
                   .arg(payerColumn),
               {code}, [&](const db::Row& r) {
                   const std::int64_t payer = r.isNull(u"Pagador") ? 0 : r.integer(u"Pagador");
                   // Fractions without a payer, or whose payer is not an addressee, are skipped.
                   if (payer == 0
                       || std::find(options.destinatarios.begin(), options.destinatarios.end(), payer)
                              == options.destinatarios.end())
                       return true;
                   auto it = addressees.find(payer);
                   if (it == addressees.end())
                       it = addressees.emplace(payer, std::nullopt).first;
                   const QString fraction = r.text(u"CodFraccao").trimmed();
                   // Grouped, a payer's later fractions join its first entry: payer 12 with
                   // fractions A and C gives one entry "A, C". Ungrouped, each fraction is an
                   // entry of its own.
                   if (options.agrupar) {
                       const auto e = std::find_if(entries.begin(), entries.end(),
                                                   [payer](const Entry& x) { return x.payer == payer; });
                       if (e != entries.end()) {
                           e->fraccoes << fraction;
                           return true;
                       }
                   }
                   entries.push_back({payer, {}, {fraction}});
                   return true;
               });
    for (auto& [payer, addressee] : addressees)
        addressee = textos::preencheDestinatario(db, payer, false);
    // A payer whose addressee could not be filled in loses all of its entries.
    std::erase_if(entries, [&](const Entry& e) { return !addressees[e.payer]; });
    for (Entry& e : entries)
        e.addressee = *addressees[e.payer];
    // Ordered by addressee name, then by payer code. The sort is stable, so one payer's ungrouped
    // fractions keep their code order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (const int c = text::compare(a.addressee.nome, b.addressee.nome))
            return c < 0;
        return a.payer < b.payer;
    });

    std::vector<report::Values> items;
    for (const Entry& e : entries) {
        report::Values item;
        // Numbering starts at 1 in sorted order, and "primeira" is true only for the first item.
        item.set(QStringLiteral("numero"), std::int64_t(items.size() + 1));
        item.set(QStringLiteral("destinatario"), e.addressee.nome);
        item.set(QStringLiteral("morada"), e.addressee.morada);
        item.set(QStringLiteral("fraccoes"), e.fraccoes.join(QStringLiteral(", ")));
        item.set(QStringLiteral("primeira"), items.empty());
        items.push_back(std::move(item));
    }
    v.setList(QStringLiteral("registos"), std::move(items));
    return v;
}

void registerRegisteredMailReports(report::ReportRegistry& registry)
{
    const struct {
        RegisteredKind kind;
        int title;
    } kinds[] = {{RegisteredKind::Colectivo, txt::RegistosColectivos},
                 {RegisteredKind::Individual, txt::RegistosIndividuais},
                 {RegisteredKind::AvisoRecepcao, txt::AvisosDeRecepcao}};
    // Three kinds times two groupings gives six registrations.
    for (const auto& k : kinds)
        for (const bool agrupar : {false, true}) {
            const int title = k.title;
            registry.add(
                registeredMailReport(k.kind, agrupar),
                [title, agrupar](db::Database& db, RegisteredMailOptions options, const report::ReportContext& context) {
                    // The number decides the grouping its layout prints.
                    options.agrupar = agrupar;
                    report::BuiltReport built;
                    built.title = texto(title, context.languageOffset);
                    built.values = registeredMailValues(db, options, context.languageOffset);
                    return built;
                },
                report::OptionFields<RegisteredMailOptions>()
                    .field("condominio", &RegisteredMailOptions::condominio)
                    .choice("entidade", &RegisteredMailOptions::entidade,
                            {{"P", Addressee::Proprietario}, {"I", Addressee::Inquilino}})
                    .custom("destinatarios",
                            [](RegisteredMailOptions& o, const QString& value) {
                                // The option fields have no grouping entry, so only the report
                                // number decides it.
                                o.destinatarios = readPayerCodes(value, QStringLiteral("destinatarios"));
                            })
                    .field("aviso", &RegisteredMailOptions::avisoRecepcao)
                    .choice("encaminhamento", &RegisteredMailOptions::encaminhamento,
                            {{"prioritario", Routing::Prioritario}, {"normal", Routing::Normal},
                             {"economico", Routing::Economico}}));
        }
}

} // namespace lumiro::correspondence
