/*
 * Builds the reserve-fund declaration from a tab's request or from report options.
 * declarationRefusal checks the request, declarationOptions turns it into options, and
 * declarationValues reads the year's reserve-fund notices that are partly or wholly paid for the
 * chosen fractions. It then groups those notices by payer and sorts the declarations by addressee
 * name, then payer code. registerDeclarationReport ties that builder to the report number and its
 * command-line fields. declarationOptions relies on the refusal check having passed, since it
 * converts the year without checking it.
 */
#include "ReserveFundDeclaration.h"

#include "core/Money.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"
#include "core/TextProcedures.h"
#include "core/Texts.h"
#include "core/db/Database.h"
#include "core/report/ReportOptions.h"
#include "core/report/StandardValues.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>

namespace lumiro::correspondence {

int declarationRefusal(const DeclarationRequest& request)
{
    if (request.condominio.trimmed().isEmpty())
        return txt::CondominioEDePreenchimentoObrigatorio;
    if (request.fraccoes.isEmpty())
        return txt::SeleccioneUmaFraccao;
    // Built once and shared by every call. After trimming, only exactly four digits pass: "0042"
    // with spaces around it passes, while "42" or "00a2" fail.
    static const QRegularExpression year(QStringLiteral("^[0-9]{4}$"));
    if (!year.match(request.exercicio.trimmed()).hasMatch())
        return txt::ValorInvalido;
    return 0;
}

DeclarationOptions declarationOptions(const DeclarationRequest& request)
{
    // Both texts are trimmed here. The year's toInt is safe only after declarationRefusal has
    // passed; text that is not a number would silently give 0.
    return {request.condominio.trimmed(), request.fraccoes, request.exercicio.trimmed().toInt(), request.pagadores};
}

report::Values declarationValues(db::Database& db, const DeclarationOptions& options, int languageOffset)
{
    // The trimmed code feeds both the document header and the query parameter, so padding in the
    // options cannot make them disagree.
    const QString code = options.condominio.trimmed();
    report::Values v = report::documentValues(db, code, languageOffset);
    v.set(QStringLiteral("anoEntrega"), texto(txt::AnoDeEntregaEfectuada, languageOffset) + QLatin1Char(' ')
                                            + QString::number(options.ano));

    // Fraction codes are trimmed on both sides, here and on each row, so padded stored codes still
    // match the chosen ones.
    QSet<QString> chosen;
    for (const QString& f : options.fraccoes)
        chosen.insert(f.trimmed());
    struct Line {
        std::int64_t payer;
        report::Values values;
        Money pago;
    };
    std::vector<Line> lines;
    // The row order (fraction, emission date, notice number, notice code) is kept inside each
    // payer's declaration, because grouping below appends lines in the order they arrive. "Valor
    // <> Debito" drops the notices still wholly owed.
    db.forEach(QStringLiteral("SELECT TAviso.CodFraccao, TAviso.CodPagador, TAviso.NAviso, TAviso.DtEmissao, TAviso.Valor, "
                              "TAviso.Debito, TAviso.Descricao, TFraccao.CodProprietario, TFraccao.CodInquilino "
                              "FROM TAviso INNER JOIN TProcessamento ON TProcessamento.CodProcessamento = TAviso.CodProc "
                              "INNER JOIN TFraccao ON TFraccao.CodCondominio = TAviso.CodCondominio "
                              "AND TFraccao.CodFraccao = TAviso.CodFraccao "
                              "WHERE TAviso.CodCondominio = ? AND TAviso.TipoProc = 'F' AND TProcessamento.Ano = ? "
                              "AND TAviso.Valor <> TAviso.Debito "
                              "ORDER BY TAviso.CodFraccao, TAviso.DtEmissao, TAviso.NAviso, TAviso.CodAviso"),
               {code, options.ano}, [&](const db::Row& r) {
                   if (!chosen.contains(r.text(u"CodFraccao").trimmed()))
                       return true;
                   // Null payer, owner or tenant codes become 0 before the payer rule compares
                   // them.
                   const std::int64_t payer = r.isNull(u"CodPagador") ? 0 : r.integer(u"CodPagador");
                   const std::int64_t owner = r.isNull(u"CodProprietario") ? 0 : r.integer(u"CodProprietario");
                   const std::int64_t tenant = r.isNull(u"CodInquilino") ? 0 : r.integer(u"CodInquilino");
                   if (!payerTaken(options.pagadores, payer, owner, tenant))
                       return true;
                   const Money valor = r.money(u"Valor");
                   // What was paid is the value less what is still owed: a notice of 100 with 30
                   // owed shows 70 paid.
                   const Money pago = valor - r.money(u"Debito");
                   report::Values line;
                   line.set(QStringLiteral("fraccao"), r.text(u"CodFraccao").trimmed());
                   line.set(QStringLiteral("aviso"), r.integer(u"NAviso"));
                   line.set(QStringLiteral("descricao"), r.text(u"Descricao"));
                   line.set(QStringLiteral("emissao"), r.date(u"DtEmissao"));
                   line.set(QStringLiteral("valor"), valor);
                   line.set(QStringLiteral("pago"), pago);
                   lines.push_back({payer, std::move(line), pago});
                   return true;
               });

    // One declaration per payer, by name.
    struct Declaration {
        std::int64_t payer;
        textos::Destinatario addressee;
        std::vector<report::Values> lines;
        Money total;
    };
    std::vector<Declaration> declarations;
    // Maps each payer code to its declaration's position, so the addressee is looked up only on
    // that payer's first notice and later notices append to the same entry.
    std::map<std::int64_t, std::size_t> index;
    for (Line& l : lines) {
        auto it = index.find(l.payer);
        if (it == index.end()) {
            const std::optional<textos::Destinatario> d = textos::preencheDestinatario(db, l.payer, false);
            // A payer whose addressee cannot be filled still gets a declaration, with an empty
            // name and address.
            declarations.push_back({l.payer, d.value_or(textos::Destinatario{}), {}, Money()});
            it = index.emplace(l.payer, declarations.size() - 1).first;
        }
        Declaration& d = declarations[it->second];
        d.lines.push_back(std::move(l.values));
        // The total is the sum of the paid amounts of that payer's lines.
        d.total = d.total + l.pago;
    }
    // Names are compared with text::compare; equal names fall back to the payer code, which is
    // unique per declaration, so the order is fully determined.
    std::stable_sort(declarations.begin(), declarations.end(), [](const Declaration& a, const Declaration& b) {
        if (const int c = text::compare(a.addressee.nome, b.addressee.nome))
            return c < 0;
        return a.payer < b.payer;
    });
    std::vector<report::Values> out;
    for (Declaration& d : declarations) {
        report::Values item;
        item.set(QStringLiteral("destinatario"), d.addressee.nome);
        item.set(QStringLiteral("morada"), d.addressee.morada);
        item.setList(QStringLiteral("linhas"), std::move(d.lines));
        item.set(QStringLiteral("total"), d.total);
        // Only the first declaration gets true, because out is empty only before the first push.
        item.set(QStringLiteral("primeira"), out.empty());
        out.push_back(std::move(item));
    }
    v.setList(QStringLiteral("declaracoes"), std::move(out));
    return v;
}

void registerDeclarationReport(report::ReportRegistry& registry)
{
    // The builder titles the report in the context's language. The option fields map the
    // command-line names onto DeclarationOptions, with "pagadores" taken from three fixed words.
    registry.add(
        kDeclarationReport,
        [](db::Database& db, const DeclarationOptions& options, const report::ReportContext& context) {
            report::BuiltReport built;
            built.title = texto(txt::DeclaracaoFReserva, context.languageOffset);
            built.values = declarationValues(db, options, context.languageOffset);
            return built;
        },
        report::OptionFields<DeclarationOptions>()
            .field("condominio", &DeclarationOptions::condominio)
            .field("fraccoes", &DeclarationOptions::fraccoes)
            .field("ano", &DeclarationOptions::ano)
            .choice("pagadores", &DeclarationOptions::pagadores,
                    {{"todas", Payers::Todas}, {"actuais", Payers::Actuais}, {"anteriores", Payers::Anteriores}}));
}

} // namespace lumiro::correspondence
