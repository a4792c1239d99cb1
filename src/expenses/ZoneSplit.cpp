/*
 * Splits a document's value over its condominium's zone grid and reads the budget figures the
 * expense record shows. reparte fills each row's share text from per-mille, fraction counts, or
 * per-zone figures built by orcamentoPorZona and facturadoPorZona, rounding each share on its own.
 * Before a save, verificaSomaZonas reads the marked shares back with budgets::cellsTotal. When
 * they miss the value, it asks the caller whether to change the value or correct the first marked
 * share. The other functions read a heading's budget, spending, budgeted headings, income tax flag
 * and a processing's kind.
 */
#include "ZoneSplit.h"

#include "expenses/ExpenseRecords.h"

#include "budgets/DalOrcamento.h"
#include "budgets/ZoneSplit.h"

#include "core/TextIds.h"
#include "core/Texts.h"

#include <map>

namespace lumiro::expenses {

Metodo metodoDoCodigo(const QString& code)
{
    // The code is trimmed and upper-cased, so a stored code with spaces or lower case still
    // matches its reparticao constant. Anything unmatched, blank included, falls to per-mille.
    const QString c = code.trimmed().toUpper();
    if (c == reparticao::Orcamento)
        return Metodo::Orcamento;
    if (c == reparticao::Processamento)
        return Metodo::Facturacao;
    if (c == reparticao::Fraccoes)
        return Metodo::Equitativa;
    if (c == reparticao::Manual)
        return Metodo::Manual;
    return Metodo::Proporcional;
}

QString codigoDoMetodo(Metodo metodo)
{
    switch (metodo) {
    case Metodo::Orcamento: return reparticao::Orcamento;
    case Metodo::Facturacao: return reparticao::Processamento;
    case Metodo::Equitativa: return reparticao::Fraccoes;
    case Metodo::Manual: return reparticao::Manual;
    case Metodo::Proporcional: break;
    }
    return reparticao::Permilagem;
}

Grelha grelhaDoCondominio(db::Database& db, const QString& codCondominio)
{
    Grelha g;
    for (const ZonaDespesa& z : zonasDoCondominio(db, codCondominio))
        g.push_back({z.codZona, z.permilagem, z.fraccoes, true, QString(), z.nome});
    return g;
}

namespace {

std::int64_t orcamentoDoExercicio(db::Database& db, const QString& codCondominio, const QString& exercicio)
{
    bool ok = false;
    // The exercise is read as a year. Text that is not an integer gives 0, which every caller
    // takes as no budget.
    const int ano = exercicio.trimmed().toInt(&ok);
    return ok ? budgets::DalOrcamento::codOrcamento(db, codCondominio.trimmed(), ano) : 0;
}

// The share of `valor` that `peso` carries of `total`, as the grid shows it.
QString parte(Money valor, Money peso, Money total)
{
    // For example, a value of 100 split by weight 333 of a total 1000 gives 33.3, shown as
    // "33,30".
    return kValorZona.shown(money::share(valor, peso, total, money::Rounding::HalfAway));
}

const QString& zero()
{
    static const QString z = kValorZona.shown(Money());
    return z;
}

// Shares by a weight of each marked row; the rows not marked get "0,00".
template <typename Weight>
void porPeso(Grelha& g, const std::optional<Money>& valor, Weight weight)
{
    // Only the marked rows' weights enter the total. With weights 600 and 400 marked, 200 unmarked
    // and a value of 50, the shares are 30,00, 20,00 and 0,00. Three equal marked rows splitting
    // 100 get 33,33 each, one cent short, which verificaSomaZonas later catches.
    Money total;
    for (const ZonaGrelha& z : g)
        if (z.marcada)
            total += weight(z);
    for (ZonaGrelha& z : g)
        z.valor = z.marcada && valor ? parte(*valor, weight(z), total) : zero();
}

Money somaDe(const std::vector<ValorZona>& v)
{
    Money s;
    for (const ValorZona& x : v)
        s += x.valor;
    return s;
}

// Each figure's zone marked with its share of the value; the other zones
// unmarked and empty. A figure whose zone has no row is skipped.
void porFiguras(Grelha& g, const std::vector<ValorZona>& figuras, const std::optional<Money>& valor)
{
    const Money total = somaDe(figuras);
    for (ZonaGrelha& z : g) {
        // Every row is cleared first, so a zone with no figure ends unmarked with an empty cell
        // instead of keeping an earlier share.
        z.marcada = false;
        z.valor.clear();
    }
    for (const ValorZona& f : figuras)
        for (ZonaGrelha& z : g)
            if (z.codZona == f.codZona) {
                z.marcada = true;
                z.valor = valor ? parte(*valor, f.valor, total) : zero();
            }
}

void marcaTodas(Grelha& g)
{
    for (ZonaGrelha& z : g)
        z.marcada = true;
}

std::vector<ValorZona> porZona(const std::map<std::int64_t, Money>& somas)
{
    std::vector<ValorZona> out;
    // The map keeps zones in ascending key order, so the figures come out by CodZona, one entry
    // per zone.
    for (const auto& [zona, valor] : somas)
        out.push_back({zona, valor});
    return out;
}

} // namespace

std::vector<ValorZona> orcamentoPorZona(db::Database& db, const QString& codCondominio, const QString& exercicio,
                                        std::int64_t codRubrica)
{
    const std::int64_t orcamento = orcamentoDoExercicio(db, codCondominio, exercicio);
    std::map<std::int64_t, Money> somas;
    // A year that does not parse, no budget for that year, or no heading chosen gives no figures.
    if (orcamento == 0 || codRubrica == 0)
        return {};
    db.forEach(QStringLiteral("SELECT o.CodZona, o.Valor FROM TOrcRubrica o INNER JOIN TZona z ON z.CodZona = o.CodZona "
                              "WHERE o.CodOrcamento = ? AND o.CodRubrica = ?"),
               {orcamento, codRubrica}, [&somas](const db::Row& r) {
                   // The zone's entry is created even when Valor is null, so a budgeted zone with
                   // no amount still appears, with zero.
                   Money& s = somas[r.integer(u"CodZona")];
                   if (!r.isNull(u"Valor"))
                       s += r.money(u"Valor");
                   return true;
               });
    return porZona(somas);
}

std::vector<ValorZona> facturadoPorZona(db::Database& db, std::int64_t codProcessamento)
{
    std::map<std::int64_t, Money> somas;
    db.forEach(QStringLiteral("SELECT a.CodZona, a.Valor FROM TAviso a INNER JOIN TZona z ON z.CodZona = a.CodZona "
                              "WHERE a.CodProc = ?"),
               {codProcessamento}, [&somas](const db::Row& r) {
                   Money& s = somas[r.integer(u"CodZona")];
                   // Each notice rounds half to even before it is added, so 10.125 adds 10.12 and
                   // 10.135 adds 10.14.
                   if (!r.isNull(u"Valor"))
                       s += r.money(u"Valor").roundHalfEven(2);
                   return true;
               });
    return porZona(somas);
}

Resultado reparte(Grelha& g, const Reparticao& r)
{
    switch (r.metodo) {
    case Metodo::Orcamento:
        if (r.orcamento.empty())
            break;
        // When not limited to budgeted headings, every zone is marked and split by per-mille. When
        // limited, only the budgeted zones get shares, weighted by their budget lines.
        if (!r.soOrcamentadas) {
            marcaTodas(g);
            porPeso(g, r.valor, [](const ZonaGrelha& z) { return z.permilagem; });
        } else {
            porFiguras(g, r.orcamento, r.valor);
        }
        break;
    case Metodo::Facturacao:
        if (!r.facturado)
            break;
        // A processing that billed nothing in total, or in no zone, cannot weight the split, so
        // the grid falls back to per-mille and the caller is told.
        if (somaDe(*r.facturado).isZero()) {
            marcaTodas(g);
            porPeso(g, r.valor, [](const ZonaGrelha& z) { return z.permilagem; });
            return Resultado::SemFacturacao;
        }
        porFiguras(g, *r.facturado, r.valor);
        break;
    case Metodo::Proporcional: porPeso(g, r.valor, [](const ZonaGrelha& z) { return z.permilagem; }); break;
    case Metodo::Equitativa:
        // A fraction count becomes a Money weight, so a zone of 3 fractions weighs three times one
        // of 1.
        porPeso(g, r.valor, [](const ZonaGrelha& z) { return Money::fromUnits(z.fraccoes); });
        break;
    case Metodo::Manual: break;
    }
    return Resultado::Repartido;
}

namespace {

// The shares of the marked rows, an unmarked row's as an empty cell.
QStringList partesMarcadas(const Grelha& g)
{
    // There is one cell per grid row, so cell i stays grid row i when acertaZonas copies the cells
    // back.
    QStringList cells;
    for (const ZonaGrelha& z : g)
        cells << (z.marcada ? z.valor : QString());
    return cells;
}

} // namespace

std::optional<Money> somaZonas(const Grelha& g)
{
    const budgets::CellsTotal t = budgets::cellsTotal(partesMarcadas(g));
    if (t.unreadable >= 0)
        return std::nullopt;
    return t.sum;
}

bool acertaZonas(Grelha& g, Money valor)
{
    QStringList cells = partesMarcadas(g);
    // An unreadable cell, or no cell to correct, refuses before the grid is touched. Only marked
    // rows take their corrected cell back.
    if (budgets::cellsTotal(cells).unreadable >= 0 || !budgets::correctFirstCell(cells, valor))
        return false;
    for (std::size_t i = 0; i < g.size(); ++i)
        if (g[i].marcada)
            g[i].valor = cells[int(i)];
    return true;
}

QString perguntaReparticao(Money soma, int languageOffset)
{
    return texto(txt::AReparticoesDeValores, languageOffset) + soma.asTyped()
        + texto(txt::NaoCoincideComOValorTotal, languageOffset) + QLatin1Char('\n')
        + texto(txt::ComoDesejaActualizar, languageOffset);
}

int verificaSomaZonas(Grelha& grelha, QString& valor, const std::function<AcertoZonas(Money soma)>& escolhe)
{
    const QString texto = valor.trimmed();
    // An empty value box skips the check, whatever the shares hold.
    if (texto.isEmpty())
        return 0;
    const std::optional<Money> soma = somaZonas(grelha);
    const std::optional<Money> total = Money::parse(texto);
    if (!soma || !total)
        return txt::ValorInvalido;
    if (*soma == *total)
        return 0;
    // For example, three shares of 33,33 against 100 ask with 99,99. ActTotal writes the sum's
    // typed text into the value, and ActZonas makes the first marked readable share 33,34.
    switch (escolhe(*soma)) {
    case AcertoZonas::ActTotal:
        valor = soma->asTyped();
        return 0;
    case AcertoZonas::ActZonas:
        if (acertaZonas(grelha, *total))
            return 0;
        break;
    case AcertoZonas::Cancelar:
        break;
    }
    return txt::DocumentoNaoLancado;
}

Orcamentado orcamentado(db::Database& db, const QString& codCondominio, const QString& exercicio,
                        std::int64_t codRubrica)
{
    Orcamentado o;
    const std::int64_t orcamento = orcamentoDoExercicio(db, codCondominio, exercicio);
    if (orcamento == 0 || codRubrica == 0)
        return o;
    // The lines grouped by their notes; the first group in the order of the
    // notes is the one shown.
    const std::optional<db::Row> r = db.queryOne(
        QStringLiteral("SELECT COALESCE(Obs, '') AS Notas, SUM(Valor) AS Total FROM TOrcRubrica "
                       "WHERE CodOrcamento = ? AND CodRubrica = ? GROUP BY COALESCE(Obs, '') ORDER BY 1")
            + db.dialect().limit(1),
        {orcamento, codRubrica});
    // With no lines for the heading in the budget, temLinhas stays false and the value stays zero.
    if (!r)
        return o;
    o.temLinhas = true;
    o.valor = r->isNull(u"Total") ? Money() : r->money(u"Total");
    o.notas = r->text(u"Notas");
    return o;
}

Money dispendido(db::Database& db, const QString& codCondominio, const QString& exercicio, std::int64_t codRubrica)
{
    Money gasto;
    // Rows are grouped by E, and E rows subtract, so expenses of 500 and revenues of 120 give 380.
    db.forEach(QStringLiteral("SELECT E, SUM(Valor) AS Total FROM TDespesa WHERE CodCondominio = ? AND Exercicio = ? "
                              "AND CodRubrica = ? GROUP BY E"),
               {codCondominio.trimmed(), exercicio.trimmed(), codRubrica}, [&gasto](const db::Row& r) {
                   if (!r.isNull(u"Total"))
                       gasto += r.boolean(u"E") ? -r.money(u"Total") : r.money(u"Total");
                   return true;
               });
    return gasto;
}

std::vector<Escolha> rubricasOrcamentadas(db::Database& db, const QString& codCondominio, const QString& exercicio,
                                          bool receita)
{
    std::vector<Escolha> out;
    const std::int64_t orcamento = orcamentoDoExercicio(db, codCondominio, exercicio);
    if (orcamento == 0)
        return out;
    // The column name comes from one of two literals. EXISTS keeps only headings with at least one
    // line in the budget, and the code breaks ties between equal names.
    db.forEach(QStringLiteral("SELECT r.CodRubrica, r.Nome FROM TRubrica r WHERE r.%1 = ? AND EXISTS "
                              "(SELECT 1 FROM TOrcRubrica o WHERE o.CodOrcamento = ? AND o.CodRubrica = r.CodRubrica) "
                              "ORDER BY r.Nome, r.CodRubrica")
                   .arg(receita ? QStringLiteral("RECEITA") : QStringLiteral("DESPESA")),
               {true, orcamento}, [&out](const db::Row& r) {
                   out.push_back({r.integer(u"CodRubrica"), r.text(u"Nome")});
                   return true;
               });
    return out;
}

bool rubricaComIRS(db::Database& db, std::int64_t codRubrica)
{
    const std::optional<db::Row> r =
        db.queryOne(QStringLiteral("SELECT IRS FROM TRubrica WHERE CodRubrica = ?"), {codRubrica});
    return r && r->boolean(u"IRS");
}

std::optional<QString> tipoDoProcessamentoGuardado(db::Database& db, std::int64_t codProcessamento)
{
    const std::optional<db::Row> r = db.queryOne(
        QStringLiteral("SELECT TipoProc FROM TProcessamento WHERE CodProcessamento = ?"), {codProcessamento});
    // A missing row gives nullopt, which tipoDoProcessamento turns into the same empty text as an
    // empty stored kind.
    if (!r)
        return std::nullopt;
    return r->text(u"TipoProc").trimmed();
}

QString tipoDoProcessamento(db::Database& db, std::int64_t codProcessamento)
{
    return tipoDoProcessamentoGuardado(db, codProcessamento).value_or(QString());
}

} // namespace lumiro::expenses
