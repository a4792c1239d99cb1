/*
 * Turns the marked rows of the circulars' grid into print filters and builds each print's values.
 * circularRefusal checks a request before circularPrints splits it into CircularOptions, either
 * one grouped print or one per fraction, each naming fraction codes and payer codes.
 * circularValues then reads the condominium's fractions with their current owner or tenant and
 * builds one circular per requested code whose addressee is still among those codes.
 * registerCircularReport fills the same options from the command line.
 */
#include "Circulars.h"

#include "core/TextIds.h"
#include "core/TextProcedures.h"
#include "core/Texts.h"
#include "core/db/Database.h"
#include "core/report/ReportOptions.h"
#include "core/report/StandardValues.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace lumiro::correspondence {

int circularRefusal(const CircularRequest& request)
{
    // The condominium is checked first, so a request missing both the condominium and the marks
    // gets the condominium text.
    if (request.condominio.trimmed().isEmpty())
        return txt::CondominioEDePreenchimentoObrigatorio;
    if (request.marcadas.empty())
        return txt::SeleccioneUmaFraccao;
    return 0;
}

std::vector<CircularOptions> circularPrints(const CircularRequest& request)
{
    // The base carries the trimmed condominium and addressee kind with empty lists; each print
    // copies it.
    const CircularOptions base{request.condominio.trimmed(), request.entidade, {}, {}};
    std::vector<CircularOptions> out;
    if (request.agrupar) {
        // The first marked fraction of each addressee stands for the others.
        CircularOptions grouped = base;
        // insert().second is false for a payer already seen. Example, grouped: rows A(7), B(7),
        // C(9), D(0) give one print with fractions A and C and addressees 7 and 9, while D is
        // skipped for having no addressee. Not grouped, the same rows give three prints: A/7, B/7
        // and C/9.
        std::set<std::int64_t> taken;
        for (const FractionRow& row : request.marcadas) {
            const std::int64_t payer = addresseeOf(row, request.entidade);
            if (payer == 0 || !taken.insert(payer).second)
                continue;
            grouped.fraccoes << row.codFraccao;
            grouped.destinatarios.push_back(payer);
        }
        // No print is returned when no marked fraction has an addressee.
        if (!grouped.fraccoes.isEmpty())
            out.push_back(std::move(grouped));
        return out;
    }
    for (const FractionRow& row : request.marcadas) {
        const std::int64_t payer = addresseeOf(row, request.entidade);
        if (payer == 0)
            continue;
        CircularOptions one = base;
        one.fraccoes << row.codFraccao;
        one.destinatarios.push_back(payer);
        out.push_back(std::move(one));
    }
    return out;
}

report::Values circularValues(db::Database& db, const CircularOptions& options, int languageOffset)
{
    const QString code = options.condominio.trimmed();
    report::Values v = report::documentValues(db, code, languageOffset);
    const auto condominium = db.queryOne(QStringLiteral("SELECT Nome FROM TCondominio WHERE CodCondominio = ?"), {code});
    // With no condominium row, the name is empty.
    const QString nomeCondominio = condominium ? condominium->text(u"Nome") : QString();
    v.set(QStringLiteral("nomeCondominio"), nomeCondominio);

    // The condominium's fractions by their code, trimmed as a command line
    // gives it.
    struct Fraction {
        QString codigo;
        QString nome;
        std::int64_t payer;
    };
    QHash<QString, Fraction> fractions;
    // Only one of two fixed column names is ever put into the SQL text, chosen by the addressee
    // kind.
    const QString payerColumn = options.entidade == Addressee::Inquilino ? QStringLiteral("CodInquilino")
                                                                         : QStringLiteral("CodProprietario");
    db.forEach(QStringLiteral("SELECT CodFraccao, Nome, %1 AS Pagador FROM TFraccao WHERE CodCondominio = ?").arg(payerColumn),
               {code}, [&fractions](const db::Row& r) {
                   // The key is trimmed so padded codes from a command line still match; the
                   // stored code is kept for the output.
                   fractions.insert(r.text(u"CodFraccao").trimmed(),
                                    {r.text(u"CodFraccao"), r.text(u"Nome"), r.isNull(u"Pagador") ? 0 : r.integer(u"Pagador")});
                   return true;
               });

    std::vector<report::Values> circulars;
    QSet<QString> done;
    // A code is skipped when the condominium has no such fraction or it was already printed, so a
    // repeated code gives one circular.
    for (const QString& wanted : options.fraccoes) {
        const QString key = wanted.trimmed();
        const auto it = fractions.constFind(key);
        if (it == fractions.constEnd() || done.contains(key))
            continue;
        const std::int64_t payer = it->payer;
        // The payer is the one read now, so a fraction whose owner or tenant changed since the
        // grid was marked drops out unless the new payer is also listed.
        if (payer == 0 || std::find(options.destinatarios.begin(), options.destinatarios.end(), payer) == options.destinatarios.end())
            continue;
        const std::optional<textos::Destinatario> d = textos::preencheDestinatario(db, payer, false);
        if (!d)
            continue;
        // A code is marked done only once its addressee is found, after every skip.
        done.insert(key);
        report::Values c;
        c.set(QStringLiteral("destinatario"), d->nome);
        c.set(QStringLiteral("morada"), d->morada);
        c.set(QStringLiteral("saudacao"), textos::saudacao(d->forma));
        c.set(QStringLiteral("fraccao"), it->codigo.trimmed());
        c.set(QStringLiteral("nomeFraccao"), it->nome);
        c.set(QStringLiteral("nomeCondominio"), nomeCondominio);
        // primeira is true on the first circular actually built, not on the first code requested.
        c.set(QStringLiteral("primeira"), circulars.empty());
        circulars.push_back(std::move(c));
    }
    v.setList(QStringLiteral("circulares"), std::move(circulars));
    return v;
}

void registerCircularReport(report::ReportRegistry& registry)
{
    registry.add(
        kCircularReport,
        [](db::Database& db, const CircularOptions& options, const report::ReportContext& context) {
            report::BuiltReport built;
            built.title = texto(txt::Circulares, context.languageOffset);
            built.values = circularValues(db, options, context.languageOffset);
            return built;
        },
        report::OptionFields<CircularOptions>()
            .field("condominio", &CircularOptions::condominio)
            .choice("entidade", &CircularOptions::entidade, {{"P", Addressee::Proprietario}, {"I", Addressee::Inquilino}})
            .field("fraccoes", &CircularOptions::fraccoes)
            .custom("destinatarios", [](CircularOptions& o, const QString& value) {
                o.destinatarios = readPayerCodes(value, QStringLiteral("destinatarios"));
            }));
}

} // namespace lumiro::correspondence
