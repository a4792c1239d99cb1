/*
 * Tests the periodic and one-off simulations against the simulationCondominium fixture, once for
 * each engine. simularProcessamentoPeriodico takes a request holding a condominium text, a period
 * and three instalment counts. It returns either a refusal code or one row of cells per fraction,
 * and periodicSimulationWork turns that result into report tables and criteria. OneOffSimulation
 * is driven in order: load the fractions for a base, optionally toggle marks or type a share, then
 * repartir the totals. oneOffSimulationWork turns it, together with an OneOffSimulationPrint, into
 * the printed work. Reading typed totals is checked on its own.
 */
#include "processing/OneOffSimulation.h"
#include "processing/PeriodicSimulation.h"
#include "processing/SimulationFixtures.h"

#include "core/TextIds.h"
#include "core/WorkCriteria.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::processing;
using namespace lumiro::test::processing;

namespace {

// Each test starts from the same seeded condominium, because seed runs simulationCondominium for
// every test.
class SimulationTest : public test::EngineTest {
protected:
    void seed() override { simulationCondominium(db()); }

    // Names the condominium by its list text "code - name". It defaults to 12 budget instalments,
    // 12 FR instalments and 2 insurance instalments, the counts behind the expected divisions
    // below.
    PeriodicSimulation periodic(const QString& periodo, const char* orc = "12", const char* fr = "12", const char* seg = "2")
    {
        PeriodicSimulationRequest r;
        r.condominio = QStringLiteral("C001 - Edifício Sol");
        r.periodo = periodo;
        r.prestacoesOrcamento = QString::fromLatin1(orc);
        r.prestacoesFR = QString::fromLatin1(fr);
        r.prestacoesSeguro = QString::fromLatin1(seg);
        return simularProcessamentoPeriodico(db(), r);
    }
    // Collects column c of every row of a one-off simulation, in row order, so whole columns can
    // be compared at once.
    static QStringList column(const OneOffSimulation& sim, int c)
    {
        QStringList out;
        for (int r = 0; r < sim.rowCount(); ++r)
            out << sim.cells(r)[c];
        return out;
    }
};
LUMIRO_BOTH_ENGINES(SimulationTest);

// Builds the expected list from UTF-8 literals, needed for the accented names and "º".
QStringList cells(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

} // namespace

// The first row traces fraction "2". The annual amounts 1200, 120,1 and 61,01 total 1381,11. The
// instalments are 1200/12 = 100, 120,10/12 = 10,008 → 10,01 and 61,01/2 = 30,505 → 30,5, which
// total 140,51. The last cell is the per-mille 500.
TEST_P(SimulationTest, APeriodicSimulationDividesTheExercisesAmountsIntoInstalments)
{
    const PeriodicSimulation sim = periodic(QStringLiteral("2025"));
    ASSERT_EQ(sim.refusal, 0);
    EXPECT_EQ(sim.nomeCondominio, QStringLiteral("Edifício Sol"));
    ASSERT_EQ(sim.rows.size(), 3u);
    // Ordered by the fraction code as stored: "2" before "10".
    EXPECT_EQ(sim.rows[0].cells(),
              cells({"Geral", "2 - 2º Esq.", "1200", "120,1", "61,01", "1381,11", "100", "10,01", "30,5", "140,51", "500"}));
    // Fraction "A" has only its 300 budget share, 300/12 = 25, so its FR and insurance instalment
    // cells stay empty.
    EXPECT_EQ(sim.rows[1].cells(), cells({"Lojas", "A - Loja <A> & C.ª", "300", "0", "0", "300", "25", "", "", "25", "200"}));
    // Fraction "10" has no shares, so every instalment cell is empty and only the totals show 0.
    EXPECT_EQ(sim.rows[2].cells(), cells({"Geral", "10 - 10º Dto.", "0", "0", "0", "0", "", "", "", "0", "300"}));

    // Without a budget for the exercise the insurance is still computed; a
    // count of "00" leaves its column empty.
    const PeriodicSimulation none = periodic(QStringLiteral("2024"), "12", "00", "2");
    EXPECT_EQ(none.rows[0].cells(), cells({"Geral", "2 - 2º Esq.", "0", "0", "61,01", "61,01", "", "", "30,5", "30,5", "500"}));
    const PeriodicSimulation noFR = periodic(QStringLiteral("2025"), "12", "00", "2");
    EXPECT_EQ(noFR.rows[0].cells()[7], QString());
    // With the FR count "00", the 2025 instalment total is only 100 + 30,5 = 130,5.
    EXPECT_EQ(noFR.rows[0].cells()[9], QStringLiteral("130,5"));

    const SimulationWork work = periodicSimulationWork(noFR);
    ASSERT_EQ(work.tabela1.size(), 3u);
    EXPECT_EQ(work.tabela1[0][7].second.toMoney(), Money()) << "an empty instalment is stored as 0";
    // The criteria carry the request: the period "2025" and, at position 3, the FR count "00"
    // printed as "0".
    EXPECT_EQ(work.criterios[1].second.toText(), QStringLiteral("2025"));
    EXPECT_EQ(work.criterios[3].second.toText(), QStringLiteral("0"));
}

// The checks follow this order: a missing condominium, then malformed period or count masks, then
// an unknown or inactive condominium.
TEST_P(SimulationTest, APeriodicSimulationIsRefusedWithoutItsInputs)
{
    PeriodicSimulationRequest blank;
    blank.periodo = QStringLiteral("2025");
    const PeriodicSimulation noCondominium = simularProcessamentoPeriodico(db(), blank);
    EXPECT_EQ(noCondominium.refusal, txt::CondominioEDePreenchimentoObrigatorio);
    // Along with the refusal, the result asks the window to put focus back on the condominium box.
    EXPECT_TRUE(noCondominium.focusCondominio);
    EXPECT_EQ(periodic(QStringLiteral("____")).refusal, txt::PeriodoENDePagamentosSao);
    EXPECT_EQ(periodic(QStringLiteral("2025"), "12", "__").refusal, txt::PeriodoENDePagamentosSao);

    // The blank mask "____" is accepted, and so are years from 1980 to 2199 inclusive. 1979 and
    // 2200 are refused, and a partly typed year like "20__" is refused too.
    const std::pair<const char*, bool> periods[] = {{"____", true}, {"1979", false}, {"1980", true}, {"2199", true},
                                                    {"2200", false}, {"20__", false}};
    for (const auto& [text, accepted] : periods)
        EXPECT_EQ(criteria::exerciseAccepted(QString::fromLatin1(text)), accepted) << text;
    // periodoDoCondominio returns "2025" for C001, taken from the seeded data, and nullopt for a
    // code that does not exist.
    EXPECT_EQ(periodoDoCondominio(db(), QStringLiteral("C001")), QStringLiteral("2025"));
    EXPECT_EQ(periodoDoCondominio(db(), QStringLiteral("C999")), std::nullopt);

    // An unknown condominium, or one that is not active however it is named.
    PeriodicSimulationRequest unknown = blank;
    // The counts are filled in so that the only fault left is the unknown code, which yields
    // RegistoInexistente.
    unknown.condominio = QStringLiteral("C999");
    unknown.prestacoesOrcamento = unknown.prestacoesFR = unknown.prestacoesSeguro = QStringLiteral("12");
    EXPECT_EQ(simularProcessamentoPeriodico(db(), unknown).refusal, txt::RegistoInexistente);
    // Estado '3' makes C001 inactive; the simulation is then refused and returns no rows.
    db().exec(QStringLiteral("UPDATE TCondominio SET Estado = '3' WHERE CodCondominio = 'C001'"));
    const PeriodicSimulation inactive = periodic(QStringLiteral("2025"));
    EXPECT_EQ(inactive.refusal, txt::EsteCondominioNaoEstaActivo);
    EXPECT_TRUE(inactive.focusCondominio);
    EXPECT_TRUE(inactive.rows.empty());
}

// Loads the three fractions with their per-mille weights under the proportional base. Every row
// starts marked, and each of the three totals is split by weight.
TEST_P(SimulationTest, AOneOffSimulationSpreadsEachTotalOverTheMarkedFractions)
{
    OneOffSimulation sim;
    sim.load(db(), QStringLiteral("C001"), QString(), SimulationBase::Proporcional);
    EXPECT_EQ(column(sim, OneOffSimulation::Fraccao), cells({"2 2º Esq.", "10 10º Dto.", "A Loja <A> & C.ª"}));
    EXPECT_EQ(column(sim, OneOffSimulation::Peso), cells({"500", "300", "200"}));
    EXPECT_EQ(column(sim, OneOffSimulation::Marca), cells({"X", "X", "X"}));

    // 999 over the weights 500/300/200 of 1000 gives 499,5, 299,7 and 199,8. The negative total
    // -50 splits the same way, into -25, -15 and -10.
    sim.repartir({QStringLiteral("999"), QStringLiteral("-50"), QStringLiteral("0")}, SimulationBase::Proporcional);
    EXPECT_EQ(column(sim, OneOffSimulation::Parte1), cells({"499,5", "299,7", "199,8"}));
    EXPECT_EQ(column(sim, OneOffSimulation::Parte2), cells({"-25", "-15", "-10"}));
    EXPECT_EQ(column(sim, OneOffSimulation::Parte3), cells({"0", "0", "0"}));

    // An unmarked row loses its shares; the others share the totals.
    sim.toggle(1);
    sim.repartir({QStringLiteral("999"), QStringLiteral("0"), QStringLiteral("0")}, SimulationBase::Proporcional);
    EXPECT_EQ(column(sim, OneOffSimulation::Parte1), cells({"713,57", "", "285,43"}));
    EXPECT_EQ(sim.cells(1)[OneOffSimulation::Marca], QString());

    sim.load(db(), QStringLiteral("C001"), QString(), SimulationBase::Equitativa);
    sim.repartir({QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("0")}, SimulationBase::Equitativa);
    // 100/3 = 33,333 rounds to 33,33 on each of the three rows, so the shares total 99,99 and the
    // spare cent goes to no one.
    EXPECT_EQ(column(sim, OneOffSimulation::Parte1), cells({"33,33", "33,33", "33,33"}));

    // Weights that add up to 0 give 0,00 everywhere, the equal base too.
    sim.load(db(), QStringLiteral("C001"), QString(), SimulationBase::PermAux1);
    // The fixture's auxiliary keys are all 0, so PermAux1 has nothing to weigh by.
    sim.repartir({QStringLiteral("100"), QStringLiteral("5"), QStringLiteral("0")}, SimulationBase::PermAux1);
    EXPECT_EQ(column(sim, OneOffSimulation::Parte2), cells({"0,00", "0,00", "0,00"}));
    db().exec(QStringLiteral("UPDATE TFraccao SET Permilagem = 0"));
    sim.load(db(), QStringLiteral("C001"), QString(), SimulationBase::Equitativa);
    sim.repartir({QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("0")}, SimulationBase::Equitativa);
    EXPECT_EQ(column(sim, OneOffSimulation::Parte1), cells({"0,00", "0,00", "0,00"}));

    // One zone, and a zone the condominium does not have.
    sim.load(db(), QStringLiteral("C001"), QStringLiteral("Lojas"), SimulationBase::Proporcional);
    EXPECT_EQ(column(sim, OneOffSimulation::Fraccao), cells({"A Loja <A> & C.ª"}));
    // A zone the condominium lacks gives an empty grid, and simulationZone reports false for it.
    sim.load(db(), QStringLiteral("C001"), QStringLiteral("Cave"), SimulationBase::Proporcional);
    EXPECT_EQ(sim.rowCount(), 0);
    EXPECT_FALSE(simulationZone(db(), QStringLiteral("C001"), QStringLiteral("Cave")));
}

// toggle(2) unmarks "A" before a share is typed for it.
TEST_P(SimulationTest, ASharePrintedIsTheOneShownAndTitlesFollowTheirTotals)
{
    OneOffSimulation sim;
    sim.load(db(), QStringLiteral("C001"), QString(), SimulationBase::Proporcional);
    sim.toggle(2);
    // A share typed goes into the first share only (the keys themselves:
    // tests/app/AmountCellsTest).
    sim.setTyped(2, QStringLiteral("12,5"));
    EXPECT_EQ(sim.cells(2)[OneOffSimulation::Parte1], QStringLiteral("12,5"));
    EXPECT_EQ(sim.cells(2)[OneOffSimulation::Parte2], QString());

    // Only "2" and "10" are marked, so 800 splits over 800 per-mille into 500 and 300. The typed
    // 12,5 on the unmarked row stays.
    sim.repartir({QStringLiteral("800"), QStringLiteral("0"), QStringLiteral("0")}, SimulationBase::Proporcional);
    OneOffSimulationPrint print;
    print.condominio = QStringLiteral("C001 - Edifício Sol");
    print.totais = {QStringLiteral("800"), QStringLiteral("0"), QStringLiteral("16")};
    // Each title is paired with the total at the same position, and the checks show three cases.
    // Under total 0, an empty title yields "Valor", because its total 800 is non-zero. "Fundo"
    // yields an empty title, because its total is 0. " Obras " is trimmed.
    print.titulos = {QString(), QStringLiteral("Fundo"), QStringLiteral(" Obras ")};
    print.tituloRelatorio = QStringLiteral("  Obras de 2025 ");
    EXPECT_EQ(simulationTitles(print, 0), (std::array<QString, 3>{QStringLiteral("Valor"), QString(), QStringLiteral("Obras")}));

    const SimulationWork work = oneOffSimulationWork(sim, print);
    EXPECT_EQ(work.criterios[0].second.toText(), QStringLiteral("Edifício Sol"));
    EXPECT_EQ(work.criterios[1].second.toText(), QStringLiteral("800"));
    // The report title is trimmed as well, and the criteria take the condominium's name without
    // its code.
    EXPECT_EQ(work.criterios[2].second.toText(), QStringLiteral("Obras de 2025"));
    ASSERT_EQ(work.tabela1.size(), 3u);
    EXPECT_EQ(work.tabela1[0][3].second.toMoney(), Money::fromUnits(500));
    EXPECT_EQ(work.tabela1[2][3].second.toMoney(), *Money::parse(QStringLiteral("12,5"))) << "the unmarked row's typed share";
    EXPECT_EQ(work.tabela1[2][4].second.toMoney(), Money()) << "an empty share is printed as 0";
}

// A decimal separator of either "." or "," is read, and the value prints back with ",". A grouped
// "1.234,5", an empty text and "12a" are all refused with ValorInvalido.
TEST_P(SimulationTest, ATotalReadsWithEitherSeparatorOrIsRefused)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1234.5", "1234,5"}, {"1234,5", "1234,5"}, {"-50", "-50"}, {"1.234,5", nullptr}, {"", nullptr}, {"12a", nullptr},
    };
    for (const auto& [typed, value] : cases) {
        const Reading<Money> read = readSimulationTotal(QString::fromLatin1(typed));
        if (value)
            EXPECT_EQ(read ? read.value().asTyped() : QStringLiteral("refused"), QString::fromLatin1(value)) << typed;
        else
            EXPECT_EQ(read.refusal(), txt::ValorInvalido) << typed;
    }
}
