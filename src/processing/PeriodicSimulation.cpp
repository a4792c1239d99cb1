/*
 * Builds the periodic-processing simulation for one condominium and exercise without changing any
 * data: it validates the request, resolves the condominium, and looks up the exercise's budget and
 * the active insurance update. For each fraction it then sums its budget, reserve-fund and premium
 * shares and divides each by its instalment count. cells formats one row for the grid, and
 * periodicSimulationWork flattens the whole result into criteria and table rows for printing.
 */
#include "PeriodicSimulation.h"

#include "budgets/DalOrcamento.h"
#include "budgets/Exercise.h"

#include "core/CondominiumChoice.h"
#include "core/MaskedText.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"
#include "core/WorkCriteria.h"

#include <algorithm>

namespace lumiro::processing {

namespace {

// An amount divided into `count` instalments, to cents, halves to even;
// empty when either is 0.
std::optional<Money> instalment(Money amount, std::int64_t count)
{
    // An empty result shows as a blank cell rather than 0 and counts as 0 in totalPrestacao.
    if (amount.isZero() || count == 0)
        return std::nullopt;
    // An amount of 1 unit over count units gives each instalment's fraction of the amount, rounded
    // to cents. For example, 100.01 over 2 is 50.005, which rounds half to even to 50.00.
    return money::share(amount, Money::fromUnits(1), Money::fromUnits(count), money::Rounding::HalfEven);
}

QString shown(const std::optional<Money>& m)
{
    // An empty optional becomes an empty string, so blank instalments and a null per-mille stay
    // blank in the grid.
    return m ? m->asTyped() : QString();
}

// The sum of a fraction's shares in a budget table, each rounded to cents.
Money sharesOf(db::Database& db, const QString& table, std::int64_t codOrcamento, const QString& codFraccao)
{
    // Each share is rounded before it is added. For example, two shares of 10.005 give 10.00 +
    // 10.00 = 20.00, where rounding the sum would give 20.01.
    Money sum;
    // The table name is put into the SQL text through %1, so only fixed table names are passed to
    // it.
    db.forEach(QStringLiteral("SELECT Valor FROM %1 WHERE CodOrcamento = ? AND CodFraccao = ?").arg(table),
               {codOrcamento, codFraccao}, [&sum](const db::Row& r) {
                   sum += r.money(u"Valor").roundHalfEven(2);
                   return true;
               });
    return sum;
}

} // namespace

std::optional<QString> periodoDoCondominio(db::Database& db, const QString& codCondominio)
{
    // A blank code gives nullopt before any query, so the box keeps its text.
    if (codCondominio.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<int> exercicio = budgets::currentExercise(db, codCondominio);
    if (!exercicio)
        return std::nullopt;
    // The third argument truncates, so the result is always four characters. For example, 2024
    // stays "2024", 987 becomes "987_" and 12345 becomes "1234".
    return QString::number(*exercicio).leftJustified(4, QLatin1Char('_'), true);
}

QStringList PeriodicSimulationRow::cells() const
{
    // The order must match the grid's column numbers in PeriodicSimulationRow. Only the
    // instalments and the per-mille can be blank; the other amounts always yield text.
    return {zona,
            fraccao,
            orcamento.asTyped(),
            fundoReserva.asTyped(),
            seguro.asTyped(),
            total.asTyped(),
            shown(porPrestacao[0]),
            shown(porPrestacao[1]),
            shown(porPrestacao[2]),
            totalPrestacao.asTyped(),
            shown(permilagem)};
}

PeriodicSimulation simularProcessamentoPeriodico(db::Database& db, const PeriodicSimulationRequest& r)
{
    PeriodicSimulation sim;
    // The checks run in a fixed order: a blank condominium, then any empty masked box, then
    // acceptance. Only the first and third set focusCondominio.
    if (r.condominio.trimmed().isEmpty()) {
        sim.refusal = txt::CondominioEDePreenchimentoObrigatorio;
        sim.focusCondominio = true;
        return sim;
    }
    if (masked::isEmpty(r.periodo) || masked::isEmpty(r.prestacoesOrcamento) || masked::isEmpty(r.prestacoesFR)
        || masked::isEmpty(r.prestacoesSeguro)) {
        sim.refusal = txt::PeriodoENDePagamentosSao;
        return sim;
    }
    // An active condominium, however the box names it.
    const CondominiumAcceptance condominio = acceptCondominium(db, r.condominio);
    if (condominio.refused()) {
        sim.refusal = condominio.refusalText;
        sim.focusCondominio = true;
        return sim;
    }
    const QString cod = condominio.codigo;
    sim.nomeCondominio = condominio.nome.trimmed();
    // The exercise comes from the typed box, not from the condominium's current exercise.
    sim.exercicio = criteria::yearValue(r.periodo);
    // The counts stay 64-bit for the divisions, and are copied as int into prestacoes for the
    // printed criteria.
    const std::int64_t counts[3] = {masked::number(r.prestacoesOrcamento), masked::number(r.prestacoesFR),
                                    masked::number(r.prestacoesSeguro)};
    for (int i = 0; i < 3; ++i)
        sim.prestacoes[i] = int(counts[i]);

    // With no budget for this condominium and exercise, orcamento and fundoReserva keep their
    // default value for every row.
    const std::optional<budgets::DalOrcamento::Budget> budget = budgets::DalOrcamento::budgetOf(db, cod, sim.exercicio);
    // This picks the lowest-coded active update of the lowest-coded active policy of the
    // condominium. It is null when there is none, and then no premium is read.
    const db::Value update = db.scalar(QStringLiteral("SELECT a.CodActSeguro FROM TActSeguro a WHERE a.Activo = 1 AND "
                                                      "a.CodSeguro = (SELECT MIN(s.CodSeguro) FROM TSeguro s "
                                                      "WHERE s.CodCondominio = ? AND s.Activa = 1) ORDER BY a.CodActSeguro")
                                           + db.dialect().limit(1),
                                       {cod});

    struct Fraction {
        QString zona;
        QString codFraccao;
        QString nome;
        std::optional<Money> permilagem;
    };
    std::vector<Fraction> fractions;
    // The LEFT JOIN keeps fractions that have no zone. The SQL order only settles ties, because
    // the stable sort below reorders by fraction text.
    db.forEach(QStringLiteral("SELECT z.Nome AS Zona, f.CodFraccao AS CodFraccao, f.Nome AS Nome, f.Permilagem AS Permilagem "
                              "FROM TFraccao f LEFT JOIN TZona z ON f.CodZona = z.CodZona WHERE f.CodCondominio = ? "
                              "ORDER BY z.Nome, f.CodFraccao"),
               {cod}, [&fractions](const db::Row& row) {
                   fractions.push_back({row.text(u"Zona"), row.text(u"CodFraccao"), row.text(u"Nome"),
                                        row.isNull(u"Permilagem") ? std::nullopt
                                                                   : std::optional<Money>(row.money(u"Permilagem"))});
                   return true;
               });
    // The grid ends sorted on its fraction text: the code as stored (right
    // justified, so "2" comes before "10"), then the name.
    std::stable_sort(fractions.begin(), fractions.end(), [](const Fraction& a, const Fraction& b) {
        // The key uses the untrimmed stored code, so the padding decides the order. The displayed
        // text is built from the trimmed code.
        return text::compare(a.codFraccao + QStringLiteral(" - ") + a.nome, b.codFraccao + QStringLiteral(" - ") + b.nome) < 0;
    });

    for (const Fraction& f : fractions) {
        PeriodicSimulationRow row;
        row.zona = f.zona;
        row.fraccao = f.codFraccao.trimmed() + QStringLiteral(" - ") + f.nome;
        row.permilagem = f.permilagem;
        if (budget) {
            // The untrimmed code is passed so that it matches the share rows as stored.
            row.orcamento = sharesOf(db, QStringLiteral("TOrcFraccao"), budget->codOrcamento, f.codFraccao);
            row.fundoReserva = sharesOf(db, QStringLiteral("TOrcFraccaoFR"), budget->codOrcamento, f.codFraccao);
        }
        if (!update.isNull())
            row.seguro = db.scalar(QStringLiteral("SELECT Premio FROM TOrcSegFrac WHERE CodCondominio = ? AND "
                                                  "CodFraccao = ? AND CodActSeguro = ?"),
                                   {cod, f.codFraccao, update.toInt()})
                             .toMoney()
                             .roundHalfEven(2);
        // The total is the sum of already-rounded amounts, rounded once more.
        row.total = (row.orcamento + row.fundoReserva + row.seguro).roundHalfEven(2);
        // Same order as counts: budget, reserve fund, insurance.
        const Money amounts[3] = {row.orcamento, row.fundoReserva, row.seguro};
        for (int i = 0; i < 3; ++i) {
            row.porPrestacao[i] = instalment(amounts[i], counts[i]);
            // For example, a budget of 100.00 over 3 gives 33.33, a reserve fund of 0 gives an
            // empty cell, and insurance of 30.00 over 2 gives 15.00, so totalPrestacao is 48.33.
            row.totalPrestacao += row.porPrestacao[i].value_or(Money());
        }
        sim.rows.push_back(std::move(row));
    }
    return sim;
}

SimulationWork periodicSimulationWork(const PeriodicSimulation& sim)
{
    SimulationWork work;
    // Field names Campo1 to Campo5 are the report's criteria columns: name, exercise, and the
    // three counts in budget, reserve-fund, insurance order.
    work.criterios = {{QStringLiteral("Campo1"), sim.nomeCondominio},
                      {QStringLiteral("Campo2"), QString::number(sim.exercicio)},
                      {QStringLiteral("Campo3"), QString::number(sim.prestacoes[0])},
                      {QStringLiteral("Campo4"), QString::number(sim.prestacoes[1])},
                      {QStringLiteral("Campo5"), QString::number(sim.prestacoes[2])}};
    // Unlike cells, empty instalments and per-mille are written as a zero Money, and
    // totalPrestacao is left out.
    for (const PeriodicSimulationRow& r : sim.rows)
        work.tabela1.push_back({{QStringLiteral("Campo1"), r.zona},
                                {QStringLiteral("Campo2"), r.fraccao},
                                {QStringLiteral("Campo3"), r.orcamento},
                                {QStringLiteral("Campo4"), r.fundoReserva},
                                {QStringLiteral("Campo5"), r.seguro},
                                {QStringLiteral("Campo6"), r.total},
                                {QStringLiteral("Campo7"), r.porPrestacao[0].value_or(Money())},
                                {QStringLiteral("Campo8"), r.porPrestacao[1].value_or(Money())},
                                {QStringLiteral("Campo9"), r.porPrestacao[2].value_or(Money())},
                                {QStringLiteral("Campo10"), r.permilagem.value_or(Money())}});
    return work;
}

} // namespace lumiro::processing
