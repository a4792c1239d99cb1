/*
 * Builds the values of the condominium expense and revenue listings and registers reports 56, 57
 * and 58. Each listing grows a WHERE clause in a Condicoes, whose placeholders and bound values
 * stay in the same order: first the common conditions, then the dates. The summary and the
 * detailed listings add their dates in different ways. The summary reads every document with its
 * zone lines in one key-ordered pass and groups the rows back into documents. The detailed listing
 * reads the documents, then reads their zone lines with the same clause and values. Both reports
 * share one option layout and take today's date from the print time.
 */
#include "ExpenseListings.h"

#include "budgets/BudgetView.h"

#include "core/Dates.h"
#include "core/Money.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <algorithm>
#include <map>

namespace lumiro::expenses {

namespace {
namespace FILE_LOCAL {

// The WHERE clause and its values, built condition by condition.
struct Condicoes {
    // The parts and their values grow in lockstep, so the n-th "?" of sql() binds the n-th entry
    // of valores.
    QStringList partes;
    db::Params valores;
    // A part without "?" passes no values, such as "d.DtPag IS NULL".
    void add(const QString& parte, db::Params v = {})
    {
        partes << parte;
        for (db::Value& x : v)
            valores.push_back(std::move(x));
    }
    // condicoesComuns always adds two parts, so callers that start from it never end a query with
    // a bare "WHERE ".
    QString sql() const { return partes.join(QStringLiteral(" AND ")); }
};

// What every listing selects: the condominium, the mode, the third party
// and the heading chosen.
Condicoes condicoesComuns(const FiltroListagem& f)
{
    Condicoes c;
    // The code is trimmed here and in cabecalho's name query, so surrounding blanks in the option
    // still find the condominium.
    c.add(QStringLiteral("d.CodCondominio = ?"), {f.condominio.trimmed()});
    c.add(QStringLiteral("d.E = ?"), {f.receitas});
    // Only an absent optional drops the condition; a present 0 is still bound and compared.
    if (f.fornecedor)
        c.add(QStringLiteral("d.CodFornecedor = ?"), {*f.fornecedor});
    if (f.rubrica)
        c.add(QStringLiteral("d.CodRubrica = ?"), {*f.rubrica});
    return c;
}

bool soEmitidas(const FiltroListagem& f)
{
    // "Por liquidar" always restricts the document date, whatever the box says.
    return f.liquidacao == Liquidacao::PorLiquidar || f.soEmitidas;
}

// The summary's dates: the period closed by 01-01-1900 and today.
void datasResumo(Condicoes& c, const FiltroListagem& f, const QDate& hoje)
{
    // The summary always has both bounds. With both boxes empty and hoje 15-03, the range runs
    // from 01-01-1900 to 15-03.
    const QDate de = f.de.isValid() ? f.de : QDate(1900, 1, 1);
    const QDate ate = f.ate.isValid() ? f.ate : hoje;
    const auto emitidas = [&] { c.add(QStringLiteral("d.DtDesp >= ? AND d.DtDesp <= ?"), {de, ate}); };
    switch (f.liquidacao) {
    case Liquidacao::Todas:
        emitidas();
        break;
    case Liquidacao::Posteriormente:
        // Paid after the end of the period, or after today when "Até" is empty; the document date
        // counts only with the box ticked.
        c.add(QStringLiteral("d.DtPag > ?"), {ate});
        if (soEmitidas(f))
            emitidas();
        break;
    case Liquidacao::NoIntervalo:
        // The payment date must fall in the closed period; the document date is added only when
        // soEmitidas holds.
        c.add(QStringLiteral("d.DtPag >= ? AND d.DtPag <= ?"), {de, ate});
        if (soEmitidas(f))
            emitidas();
        break;
    case Liquidacao::PorLiquidar:
        // Unpaid documents, always limited by their document date.
        c.add(QStringLiteral("d.DtPag IS NULL"));
        emitidas();
        break;
    }
}

// The detailed listings' dates: a date left empty adds no bound.
void datasListagem(Condicoes& c, const FiltroListagem& f)
{
    // Unlike the summary, there are no default bounds. "Posteriormente" with an empty "Até" and
    // the box unticked adds no date condition at all, so unpaid documents are listed as well.
    const bool emitidas = soEmitidas(f);
    if (f.de.isValid()) {
        if (f.liquidacao == Liquidacao::Todas || emitidas)
            c.add(QStringLiteral("d.DtDesp >= ?"), {f.de});
        // Only "No intervalo" gives the payment date a lower bound; "Posteriormente" is bounded
        // only by "Até".
        if (f.liquidacao == Liquidacao::NoIntervalo)
            c.add(QStringLiteral("d.DtPag >= ?"), {f.de});
    }
    if (f.ate.isValid()) {
        if (f.liquidacao == Liquidacao::Todas || emitidas)
            c.add(QStringLiteral("d.DtDesp <= ?"), {f.ate});
        if (f.liquidacao == Liquidacao::Posteriormente)
            c.add(QStringLiteral("d.DtPag > ?"), {f.ate});
        if (f.liquidacao == Liquidacao::NoIntervalo)
            c.add(QStringLiteral("d.DtPag <= ?"), {f.ate});
    }
    if (f.liquidacao == Liquidacao::PorLiquidar)
        c.add(QStringLiteral("d.DtPag IS NULL"));
}

// What every listing shows above its rows.
report::Values cabecalho(db::Database& db, const FiltroListagem& f, const QDate& hoje, int lang)
{
    report::Values v;
    const std::optional<db::Row> c =
        db.queryOne(QStringLiteral("SELECT Nome FROM TCondominio WHERE CodCondominio = ?"), {f.condominio.trimmed()});
    // An unknown condominium code gives an empty name rather than failing.
    v.set(QStringLiteral("condominio"), c ? c->text(u"Nome") : QString());
    // The raw dates are passed on, so an empty "De" reads as "Até …" even though the summary's
    // query starts at 01-01-1900.
    v.set(QStringLiteral("periodo"), textoPeriodo(f.de, f.ate, hoje, lang));
    v.set(QStringLiteral("titulo"), tituloListagem(f.liquidacao, f.receitas, lang));
    v.set(QStringLiteral("nota"), texto(txt::AListagemResumidaNaoAtendeAo, lang));
    return v;
}

} // namespace FILE_LOCAL
} // namespace

CaixaEmitidas caixaEmitidas(Liquidacao liquidacao)
{
    switch (liquidacao) {
    case Liquidacao::Posteriormente:
    case Liquidacao::NoIntervalo:
        // nullopt leaves the tick as the user set it.
        return {true, std::nullopt};
    case Liquidacao::PorLiquidar:
        return {false, true};
    case Liquidacao::Todas:
        break;
    }
    return {false, false};
}

QString tipoProcDaPosicao(int posicao)
{
    static const char* const kTipos[] = {"O", "F", "S", "E"};
    // A position outside 0..3, such as -1 or 4, gives an empty kind, which listagemValues treats
    // as any kind.
    return posicao >= 0 && posicao < 4 ? QString::fromLatin1(kTipos[posicao]) : QString();
}

QString tituloListagem(Liquidacao liquidacao, bool receitas, int lang)
{
    if (!receitas) {
        switch (liquidacao) {
        case Liquidacao::Todas: return texto(txt::ListagemDeDespesas, lang);
        case Liquidacao::Posteriormente: return texto(txt::ListagemDeDespesasLiquidadas, lang);
        case Liquidacao::NoIntervalo: return texto(txt::ListagemDeDespesasLiquidadasNoIntervalo, lang);
        case Liquidacao::PorLiquidar: return texto(txt::ListagemDeDespesasPorLiquidar, lang);
        }
    }
    // The revenues' titles: the listing's and the state's name after " - ".
    const QString base = texto(txt::ListagemDeReceitasExtraordinarias, lang);
    // Revenue titles share one base text and append the state's name after " - ".
    switch (liquidacao) {
    case Liquidacao::Todas: break;
    case Liquidacao::Posteriormente: return base + QStringLiteral(" - ") + texto(txt::LiquidadasPosteriormenteAoIntervaloDe, lang);
    case Liquidacao::NoIntervalo: return base + QStringLiteral(" - ") + texto(txt::LiquidadasNoIntervaloDeDatas, lang);
    case Liquidacao::PorLiquidar: return base + QStringLiteral(" - ") + texto(txt::PorLiquidar, lang);
    }
    // "Todas" uses the base text alone.
    return base;
}

QString textoPeriodo(const QDate& de, const QDate& ate, const QDate& hoje, int lang)
{
    // An empty "Até" shows today. For example, de 01-01 and an empty ate with hoje 15-03 gives "De
    // 01-01 Até 15-03", in the date format of dates::format.
    const QString fim = dates::format(ate.isValid() ? ate : hoje);
    if (de.isValid())
        return texto(txt::De_10676, lang) + QLatin1Char(' ') + dates::format(de) + QLatin1Char(' ')
            + texto(txt::Ate_12238, lang) + QLatin1Char(' ') + fim;
    // Without a start date, a different "Até" text leads the period.
    return texto(txt::Ate_10276, lang) + QLatin1Char(' ') + fim;
}

report::Values resumoValues(db::Database& db, const FiltroListagem& f, const QDate& hoje, int lang)
{
    report::Values v = FILE_LOCAL::cabecalho(db, f, hoje, lang);
    FILE_LOCAL::Condicoes c = FILE_LOCAL::condicoesComuns(f);
    FILE_LOCAL::datasResumo(c, f, hoje);

    // The zone sections follow name order; the sort is stable, so zones with equal names keep the
    // order zonesOf returns.
    std::vector<budgets::ZoneLine> zonas = budgets::zonesOf(db, f.condominio);
    std::stable_sort(zonas.begin(), zonas.end(), [](const budgets::ZoneLine& a, const budgets::ZoneLine& b) {
        return text::compare(a.nome, b.nome) < 0;
    });
    // z is the condominium's zone count, which decides whether a document is common to every zone.
    const std::size_t z = zonas.size();

    // Each document with its zone lines, the document's first.
    std::map<std::int64_t, Money> comuns;                             // by heading
    std::map<std::int64_t, std::map<std::int64_t, Money>> porZona;    // by zone, then heading
    std::map<std::int64_t, QString> nomes;                            // the headings' names
    struct Documento {
        std::int64_t cod = 0, rubrica = 0;
        Money valor;
        std::vector<std::pair<std::int64_t, Money>> linhas;
    } actual;
    // Closes the open document. cod 0 means none is open yet, so the call made before the first
    // row does nothing.
    const auto fecha = [&] {
        if (actual.cod == 0)
            return;
        // With 3 zones, a document of 30 with 3 lines adds 30 to Contas Gerais under its heading,
        // using its own value rather than the sum of its lines. With 2 lines, each line goes to
        // its zone. With no lines, it adds nothing while the condominium has zones, but counts as
        // common when it has none.
        if (actual.linhas.size() == z)
            comuns[actual.rubrica] += actual.valor.roundHalfEven(2);
        else
            for (const auto& [zona, valor] : actual.linhas)
                porZona[zona][actual.rubrica] += valor.roundHalfEven(2);
    };
    // The LEFT JOIN keeps documents without lines as one row with a null CodZona. Ordering by
    // CodDespesa keeps a document's rows adjacent, which the grouping in the callback needs.
    db.forEach(QStringLiteral("SELECT d.CodDespesa, d.CodRubrica, d.Valor, r.Nome AS NomeRubrica, l.CodZona, "
                              "l.Valor AS ValorLinha FROM TDespesa d "
                              "LEFT JOIN TRubrica r ON r.CodRubrica = d.CodRubrica "
                              "LEFT JOIN TLinhasDespesa l ON l.CodDespesa = d.CodDespesa WHERE ")
                   + c.sql() + QStringLiteral(" ORDER BY d.CodDespesa"),
               c.valores, [&](const db::Row& r) {
                   const std::int64_t cod = r.integer(u"CodDespesa");
                   // A new key closes the previous document before opening the next one with its
                   // heading and value.
                   if (cod != actual.cod) {
                       fecha();
                       actual = {cod, r.integer(u"CodRubrica"), r.money(u"Valor"), {}};
                       // emplace keeps the first name seen for a heading.
                       nomes.emplace(actual.rubrica, r.text(u"NomeRubrica"));
                   }
                   // A null CodZona comes from the LEFT JOIN and adds no line.
                   if (!r.isNull(u"CodZona"))
                       actual.linhas.emplace_back(r.integer(u"CodZona"), r.money(u"ValorLinha"));
                   return true;
               });
    // The last document has no following key to close it, so it is closed here.
    fecha();

    // The headings of a section in their codes' order, a total of 0 left out.
    Money total;
    // Appends one section. std::map walks the headings in code order, and every section's subtotal
    // is added into total.
    const auto seccao = [&](const QString& nome, const std::map<std::int64_t, Money>& totais) {
        report::Values& s = v.append(QStringLiteral("seccoes"));
        s.set(QStringLiteral("nome"), nome);
        Money subtotal;
        for (const auto& [rubrica, valor] : totais) {
            subtotal += valor;
            // A heading whose total is zero still counts in the subtotal but prints no line.
            if (valor.isZero())
                continue;
            report::Values& linha = s.append(QStringLiteral("linhas"));
            // Every heading in a totals map was named when its document opened, so this lookup
            // finds an existing name.
            linha.set(QStringLiteral("rubrica"), nomes[rubrica]);
            linha.set(QStringLiteral("valor"), valor);
        }
        s.list(QStringLiteral("linhas"));
        s.set(QStringLiteral("subtotal"), subtotal);
        total += subtotal;
    };
    seccao(texto(txt::ContasGerais, lang), comuns);
    // Zones without documents use this empty map, so each zone still prints a section with
    // subtotal 0.
    static const std::map<std::int64_t, Money> kNenhum;
    for (const budgets::ZoneLine& zona : zonas) {
        const auto it = porZona.find(zona.codZona);
        seccao(zona.nome, it == porZona.end() ? kNenhum : it->second);
    }
    v.set(QStringLiteral("total"), total);
    return v;
}

report::Values listagemValues(db::Database& db, const FiltroListagem& f, bool zonas, const QDate& hoje, int lang)
{
    report::Values v = FILE_LOCAL::cabecalho(db, f, hoje, lang);
    v.set(QStringLiteral("zonas"), zonas);
    v.set(QStringLiteral("receitas"), f.receitas);
    FILE_LOCAL::Condicoes c = FILE_LOCAL::condicoesComuns(f);
    // The processing kind filters only the detailed listings.
    if (!f.tipoProc.isEmpty())
        c.add(QStringLiteral("d.TipoProc = ?"), {f.tipoProc});
    FILE_LOCAL::datasListagem(c, f);
    const QString numero = f.receitas ? QStringLiteral("d.NReceita") : QStringLiteral("d.NDespesa");
    // The document key ends each order so that equal dates and numbers still come back in a fixed
    // order.
    const QString ordem = f.ordem == OrdemListagem::Data
        ? QStringLiteral("d.DtDesp, ") + numero + QStringLiteral(", d.CodDespesa")
        : numero + QStringLiteral(", d.CodDespesa");

    // Maps a document key to its index in documentos, so the zone lines of the second query can
    // find their document.
    std::map<std::int64_t, std::size_t> posicao; // a document's place among "documentos"
    std::vector<report::Values>& documentos = v.list(QStringLiteral("documentos"));
    Money total;
    db.forEach(QStringLiteral("SELECT d.CodDespesa, ") + numero
                   + QStringLiteral(" AS Numero, d.DtDesp, d.DtVenc, d.DtPag, d.Valor, d.Descricao, d.NDocumento, "
                                    "d.TipoProc, f.Nome AS NomeTerceiro, r.Nome AS NomeRubrica FROM TDespesa d "
                                    "LEFT JOIN TFornecedor f ON f.CodFornecedor = d.CodFornecedor "
                                    "LEFT JOIN TRubrica r ON r.CodRubrica = d.CodRubrica WHERE ")
                   + c.sql() + QStringLiteral(" ORDER BY ") + ordem,
               c.valores, [&](const db::Row& r) {
                   report::Values d;
                   d.set(QStringLiteral("numero"), r.integer(u"Numero"));
                   d.set(QStringLiteral("data"), r.date(u"DtDesp"));
                   d.set(QStringLiteral("terceiro"), r.text(u"NomeTerceiro"));
                   d.set(QStringLiteral("rubrica"), r.text(u"NomeRubrica"));
                   d.set(QStringLiteral("descricao"), r.text(u"Descricao"));
                   d.set(QStringLiteral("nDocumento"), r.text(u"NDocumento"));
                   d.set(QStringLiteral("vencimento"), r.date(u"DtVenc"));
                   d.set(QStringLiteral("pagamento"), r.date(u"DtPag"));
                   d.set(QStringLiteral("tipoProc"), r.text(u"TipoProc").trimmed());
                   // Each value is rounded to the cent before it is added, so the total is the sum
                   // of the printed values.
                   const Money valor = r.money(u"Valor").roundHalfEven(2);
                   d.set(QStringLiteral("valor"), valor);
                   total += valor;
                   // The index is taken before push_back, so it equals the new document's place.
                   posicao.emplace(r.integer(u"CodDespesa"), documentos.size());
                   documentos.push_back(std::move(d));
                   return true;
               });
    // The zone lines are queried only for the zoned report and only when there are documents to
    // attach them to.
    if (zonas && !documentos.empty()) {
        for (report::Values& d : documentos)
            d.list(QStringLiteral("linhas"));
        // The INNER JOIN under the alias d lets the same clause and values apply to the lines.
        // Lines come ordered by document, then zone name, then zone code.
        db.forEach(QStringLiteral("SELECT l.CodDespesa, z.Nome, l.Valor FROM TLinhasDespesa l "
                                  "INNER JOIN TDespesa d ON d.CodDespesa = l.CodDespesa "
                                  "LEFT JOIN TZona z ON z.CodZona = l.CodZona WHERE ")
                       + c.sql() + QStringLiteral(" ORDER BY l.CodDespesa, z.Nome, l.CodZona"),
                   c.valores, [&](const db::Row& r) {
                       const auto it = posicao.find(r.integer(u"CodDespesa"));
                       // A line whose document is not among those listed is skipped.
                       if (it == posicao.end())
                           return true;
                       report::Values& linha = documentos[it->second].append(QStringLiteral("linhas"));
                       linha.set(QStringLiteral("zona"), r.text(u"Nome"));
                       // Line values are rounded on their own and do not enter the total.
                       linha.set(QStringLiteral("valor"), r.money(u"Valor").roundHalfEven(2));
                       return true;
                   });
    }
    v.set(QStringLiteral("contagem"), std::int64_t(documentos.size()));
    v.set(QStringLiteral("total"), total);
    return v;
}

void registerListagens(report::ReportRegistry& registry)
{
    // Builds a fresh field table for each registration, since every add takes its own.
    // "liquidacao" maps "0" to "3" onto the four states, and "ordem" maps "0" to date and "1" to
    // number.
    const auto campos = [] {
        return report::OptionFields<FiltroListagem>()
            .field("condominio", &FiltroListagem::condominio)
            .field("receitas", &FiltroListagem::receitas)
            .field("fornecedor", &FiltroListagem::fornecedor)
            .field("rubrica", &FiltroListagem::rubrica)
            .choice("liquidacao", &FiltroListagem::liquidacao,
                    {{"0", Liquidacao::Todas}, {"1", Liquidacao::Posteriormente}, {"2", Liquidacao::NoIntervalo},
                     {"3", Liquidacao::PorLiquidar}})
            .field("emitidas", &FiltroListagem::soEmitidas)
            .field("processamento", &FiltroListagem::tipoProc)
            .field("de", &FiltroListagem::de)
            .field("ate", &FiltroListagem::ate)
            .choice("ordem", &FiltroListagem::ordem, {{"0", OrdemListagem::Data}, {"1", OrdemListagem::Lancamento}});
    };
    // A fixed print time gives a fixed today; otherwise the current date is used.
    const auto hojeDe = [](const report::ReportContext& context) {
        return context.printedAt.isValid() ? context.printedAt.date() : QDate::currentDate();
    };
    registry.add(
        kResumoDespesas,
        [hojeDe](db::Database& db, const FiltroListagem& f, const report::ReportContext& context) {
            report::BuiltReport built;
            built.title = tituloListagem(f.liquidacao, f.receitas, context.languageOffset);
            built.values = resumoValues(db, f, hojeDe(context), context.languageOffset);
            return built;
        },
        campos());
    // One closure serves both detailed reports, and zonas is captured by value: 57 without zone
    // lines, 56 with them.
    for (const auto& [numero, zonas] : {std::pair{kListagemSemZonas, false}, std::pair{kListagemComZonas, true}})
        registry.add(
            numero,
            [hojeDe, zonas](db::Database& db, const FiltroListagem& f, const report::ReportContext& context) {
                report::BuiltReport built;
                built.title = tituloListagem(f.liquidacao, f.receitas, context.languageOffset);
                built.values = listagemValues(db, f, zonas, hojeDe(context), context.languageOffset);
                return built;
            },
            campos());
}

} // namespace lumiro::expenses
