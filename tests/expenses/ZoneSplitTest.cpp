// The split of an expense over its zones: the five methods on one grid, the
// check that the shares add up to the value and its two corrections, the
// budget and billing figures and the heading's budget and spending.
#include "expenses/ZoneSplit.h"

#include "ExpenseFixtures.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/RowWrite.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::expenses;

namespace {

// Parses text with a decimal comma into Money and dereferences the optional, so each literal
// passed here has to parse.
Money eur(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// A grid of zones by per-mille and fractions, every row marked.
Grelha grelha(std::initializer_list<std::pair<const char*, int>> zonas)
{
    Grelha g;
    // Zone codes start at 1 in list order, and the ValorZona lists in the tests below refer to
    // zones by these codes.
    std::int64_t cod = 1;
    for (const auto& [permilagem, fraccoes] : zonas)
        g.push_back({cod++, eur(permilagem), fraccoes, true, QString()});
    return g;
}

// Shows each row as its mark ("X " or "_ ") followed by the raw share text, so a share that was
// never written shows as the mark alone.
QStringList partes(const Grelha& g)
{
    QStringList out;
    for (const ZonaGrelha& z : g)
        out << (z.marcada ? QStringLiteral("X ") : QStringLiteral("_ ")) + z.valor;
    return out;
}

TEST(ZoneSplitTest, SharesAreEachRoundedOnceAndAZeroDivisorGivesZero)
{
    struct Case {
        const char* name;
        Grelha grelha;
        Metodo metodo;
        std::optional<Money> valor;
        QStringList esperado;
    };
    // The third zone is unmarked, so its 250 per-mille must leave the divisor, which becomes 750.
    Grelha umaDesmarcada = grelha({{"500", 1}, {"250", 1}, {"250", 1}});
    umaDesmarcada[2].marcada = false;
    // Worked cases: 0,10 × 500/1000 = 0,05 and 0,10 × 250/1000 = 0,025, each rounded to 0,03, so
    // the shares add to 0,11. Thirds give 33,3333 and 33,3334, all 33,33. 30 over 750 marked
    // per-mille gives 20,00 and 10,00. By fractions, 25 × 4/10 = 10 and 25 × 6/10 = 15, ignoring
    // per-mille. -0,025 rounds away from zero to -0,03.
    const Case cases[] = {
        {"cents by per-mille, half away each", grelha({{"500", 1}, {"250", 1}, {"250", 1}}), Metodo::Proporcional,
         eur("0,10"), {"X 0,05", "X 0,03", "X 0,03"}},
        {"thirds", grelha({{"333,333", 1}, {"333,333", 1}, {"333,334", 1}}), Metodo::Proporcional, eur("100"),
         {"X 33,33", "X 33,33", "X 33,33"}},
        {"per-mille all zero", grelha({{"0", 1}, {"0", 1}}), Metodo::Proporcional, eur("50"), {"X 0,00", "X 0,00"}},
        {"an unmarked zone gets nothing, the rest split again", umaDesmarcada, Metodo::Proporcional, eur("30"),
         {"X 20,00", "X 10,00", "_ 0,00"}},
        {"an empty value box", grelha({{"500", 1}, {"500", 1}}), Metodo::Proporcional, std::nullopt,
         {"X 0,00", "X 0,00"}},
        {"by fractions", grelha({{"900", 4}, {"100", 6}}), Metodo::Equitativa, eur("25"), {"X 10,00", "X 15,00"}},
        {"no fractions", grelha({{"900", 0}, {"100", 0}}), Metodo::Equitativa, eur("25"), {"X 0,00", "X 0,00"}},
        {"a negative value", grelha({{"500", 1}, {"500", 1}}), Metodo::Proporcional, eur("-0,05"),
         {"X -0,03", "X -0,03"}},
    };
    for (const Case& c : cases) {
        Grelha g = c.grelha;
        // Every case reports Repartido, including the zero divisors and the empty value, which
        // give 0,00 shares rather than a failure.
        EXPECT_EQ(reparte(g, {.metodo = c.metodo, .valor = c.valor}), Resultado::Repartido) << c.name;
        EXPECT_EQ(partes(g), c.esperado) << c.name;
    }

    // Typed shares stay.
    Grelha manual = grelha({{"500", 1}, {"500", 1}});
    // Manual keeps typed text verbatim, including the unformatted "-3,7", and leaves the empty
    // second share empty; the value 9 is not spread.
    manual[0].valor = QStringLiteral("-3,7");
    reparte(manual, {.metodo = Metodo::Manual, .valor = eur("9")});
    EXPECT_EQ(partes(manual), (QStringList{"X -3,7", "X "}));
}

TEST(ZoneSplitTest, BudgetAndBillingMarkTheirZonesOrFallBackToPerMille)
{
    const std::vector<ValorZona> orcamento{{1, eur("500")}, {2, eur("250")}};
    Grelha g = grelha({{"100", 1}, {"300", 1}, {"600", 1}});
    // The budget holds 500 and 250 for zones 1 and 2 only, so 90 × 500/750 = 60 and 90 × 250/750 =
    // 30. Zone 3 has no budget, so it is unmarked and its share left empty.
    reparte(g, {.metodo = Metodo::Orcamento, .valor = eur("90"), .soOrcamentadas = true, .orcamento = orcamento});
    EXPECT_EQ(partes(g), (QStringList{"X 60,00", "X 30,00", "_ "}));
    // Not only the budgeted headings: every zone by per-mille.
    reparte(g, {.metodo = Metodo::Orcamento, .valor = eur("90"), .soOrcamentadas = false, .orcamento = orcamento});
    // Per-mille over all 1000: 90 × 100/1000 = 9, × 300 = 27, × 600 = 54, and zone 3 is marked
    // again.
    EXPECT_EQ(partes(g), (QStringList{"X 9,00", "X 27,00", "X 54,00"}));
    // A heading without budget lines leaves the grid as it is.
    g[0].marcada = false;
    const Grelha antes = g;
    reparte(g, {.metodo = Metodo::Orcamento, .valor = eur("90"), .soOrcamentadas = true});
    EXPECT_EQ(g, antes);

    const std::vector<ValorZona> facturado{{1, eur("120")}, {2, eur("40")}};
    // Billing marks zones by its own figures. Zone 1, unmarked above, is marked with 20 × 120/160
    // = 15 and zone 2 gets 5. Zone 3, absent from the list, is unmarked and cleared although it
    // held 54,00.
    EXPECT_EQ(reparte(g, {.metodo = Metodo::Facturacao, .valor = eur("20"), .facturado = facturado}), Resultado::Repartido);
    EXPECT_EQ(partes(g), (QStringList{"X 15,00", "X 5,00", "_ "}));
    // Nothing billed: every zone by per-mille, and the window is told.
    EXPECT_EQ(reparte(g, {.metodo = Metodo::Facturacao, .valor = eur("20"), .facturado = std::vector<ValorZona>{{1, Money()}}}),
              Resultado::SemFacturacao);
    EXPECT_EQ(partes(g), (QStringList{"X 2,00", "X 6,00", "X 12,00"}));
    // No processing chosen: nothing changes.
    const Grelha depois = g;
    // With no facturado list at all, the grid stays as it was and the 99 is not spread.
    reparte(g, {.metodo = Metodo::Facturacao, .valor = eur("99")});
    EXPECT_EQ(g, depois);
}

TEST(ZoneSplitTest, TheCheckSumsTheMarkedSharesAndCorrectsTheFirstOrTheValue)
{
    Grelha g = grelha({{"500", 1}, {"250", 1}, {"250", 1}});
    reparte(g, {.metodo = Metodo::Proporcional, .valor = eur("0,10")});
    // The 0,10 split from the first test adds up to 0,11, one cent over.
    ASSERT_EQ(somaZonas(g), eur("0,11"));
    EXPECT_EQ(perguntaReparticao(*somaZonas(g), 0),
              texto(txt::AReparticoesDeValores) + QStringLiteral("0,11") + texto(txt::NaoCoincideComOValorTotal)
                  + QLatin1Char('\n') + texto(txt::ComoDesejaActualizar));
    // Correcting to 0,10 takes the one-cent difference off the first marked share only: 0,05
    // becomes 0,04 and the others stay 0,03.
    ASSERT_TRUE(acertaZonas(g, eur("0,10")));
    EXPECT_EQ(partes(g), (QStringList{"X 0,04", "X 0,03", "X 0,03"}));
    EXPECT_EQ(somaZonas(g), eur("0,10"));

    // Unmarked rows and empty cells do not count; the first marked number
    // takes the difference.
    Grelha m = grelha({{"1", 1}, {"1", 1}, {"1", 1}});
    // Zone 1 is unmarked but holds 50, zone 2 is marked but empty, and zone 3 holds 12,5, so only
    // 12,5 counts.
    m[0] = {1, eur("1"), 1, false, QStringLiteral("50")};
    m[1].valor = QString();
    m[2].valor = QStringLiteral("12,5");
    EXPECT_EQ(somaZonas(m), eur("12,5"));
    // The first marked share holding a number is zone 3, since zone 2 is empty. 12,5 less 2,5 is
    // written back as "10", not "10,00".
    ASSERT_TRUE(acertaZonas(m, eur("10")));
    EXPECT_EQ(partes(m), (QStringList{"_ 50", "X ", "X 10"}));
    // A marked share that is not a number cannot be summed or corrected.
    m[1].valor = QStringLiteral("-");
    // A marked share of "-" makes the sum nullopt and the correction return false.
    EXPECT_EQ(somaZonas(m), std::nullopt);
    EXPECT_FALSE(acertaZonas(m, eur("10")));
}

// Seeds condominium C2 with zones A, B and C at 500, 300 and 200 per-mille and 4, 2 and 1
// fractions. It also adds two headings, a supplier, and a budget for period 2024 that linha()
// fills.
class ZoneSplitDbTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Vale"));
        zonaA_ = zona("A", "500", 4);
        zonaB_ = zona("B", "300", 2);
        zonaC_ = zona("C", "200", 1);
        rubrica_ = test::addHeading(db(), QStringLiteral("Água"));
        outra_ = test::addHeading(db(), QStringLiteral("Luz"));
        fornecedor_ = test::addThirdParty(db(), QStringLiteral("Águas do Vale"));
        orcamento_ = test::addBudget(db(), QStringLiteral("C2"), {.periodo = QStringLiteral("2024")});
    }
    std::int64_t zona(const char* nome, const char* permilagem, int fraccoes)
    {
        return test::addZone(db(), QStringLiteral("C2"),
                             {.nome = QString::fromUtf8(nome), .permilagem = eur(permilagem), .nFraccoes = fraccoes});
    }
    // Adds one line to the fixture's budget for a zone and heading, with its notes in Obs.
    void linha(std::int64_t zona, std::int64_t rubrica, const char* valor, const char* obs)
    {
        db::insertRow(db(), QStringLiteral("TOrcRubrica"),
                      {{QStringLiteral("CodOrcamento"), orcamento_}, {QStringLiteral("CodZona"), zona},
                       {QStringLiteral("CodRubrica"), rubrica}, {QStringLiteral("Valor"), eur(valor)},
                       {QStringLiteral("Obs"), QString::fromUtf8(obs)}});
    }
    std::int64_t zonaA_ = 0, zonaB_ = 0, zonaC_ = 0, rubrica_ = 0, outra_ = 0, fornecedor_ = 0, orcamento_ = 0;
};
LUMIRO_BOTH_ENGINES(ZoneSplitDbTest);

TEST_P(ZoneSplitDbTest, TheFiguresAreReadByZoneKeyAndEachNoticeIsTakenToTheCent)
{
    // Two zones of one name keep their own figures.
    db().exec(QStringLiteral("UPDATE TZona SET Nome = 'A' WHERE CodZona = ?"), {zonaB_});
    // Zone B is now also named "A", but budget lines are still read by zone key, so zones A and B
    // get 500 and 250.
    linha(zonaA_, rubrica_, "500", "");
    linha(zonaB_, rubrica_, "250", "");
    // Zone C's line is for the other heading, so orcamentoPorZona for rubrica_ leaves it out and
    // the split below unmarks it.
    linha(zonaC_, outra_, "70", "");
    Grelha g = grelhaDoCondominio(db(), QStringLiteral("C2"));
    ASSERT_EQ(g.size(), 3u);
    reparte(g, {.metodo = Metodo::Orcamento, .valor = eur("90"), .soOrcamentadas = true,
                .orcamento = orcamentoPorZona(db(), QStringLiteral("C2"), QStringLiteral("2024"), rubrica_)});
    EXPECT_EQ(partes(g), (QStringList{"X 60,00", "X 30,00", "_ "}));
    // Period 2023 has no budget, so it yields no figures.
    EXPECT_TRUE(orcamentoPorZona(db(), QStringLiteral("C2"), QStringLiteral("2023"), rubrica_).empty());

    // A processing whose name holds an apostrophe; notices of 0,005 count
    // as 0,00 each (half to even), not as a cent together.
    const std::int64_t proc = test::RowBuilder(QStringLiteral("TProcessamento"))
                                  .set(QStringLiteral("CodCondominio"), QStringLiteral("C2"))
                                  .set(QStringLiteral("Exercicio"), QStringLiteral("2024"))
                                  .set(QStringLiteral("TipoProc"), QStringLiteral("E"))
                                  .set(QStringLiteral("Descricao"), QStringLiteral("Obras d'Água"))
                                  .insert(db(), QStringLiteral("CodProcessamento"));
    // Adds a notice of this processing for one zone of C2.
    const auto aviso = [&](std::int64_t zona, const char* valor) {
        test::addNotice(db(), QStringLiteral("C2"), {.zona = zona, .codProc = proc, .valor = eur(valor)});
    };
    aviso(zonaA_, "100");
    aviso(zonaA_, "20");
    aviso(zonaB_, "40");
    // Two notices of 0,005 for zone C. The expected figure is 0,00 because each is rounded half to
    // even before adding; rounding their sum would give 0,01.
    aviso(zonaC_, "0,005");
    aviso(zonaC_, "0,005");
    // One figure per zone: A's 100 + 20 = 120 first, then B's 40, then C's zero last.
    const std::vector<ValorZona> facturado = facturadoPorZona(db(), proc);
    ASSERT_EQ(facturado.size(), 3u);
    EXPECT_EQ(facturado[0].valor, eur("120"));
    EXPECT_EQ(facturado[2].valor, Money());
    // Unlike a zone missing from the list, zone C here has a zero figure, so it is marked with
    // 0,00. A and B get 20 × 120/160 = 15 and 5.
    reparte(g, {.metodo = Metodo::Facturacao, .valor = eur("20"), .facturado = facturado});
    EXPECT_EQ(partes(g), (QStringList{"X 15,00", "X 5,00", "X 0,00"}));
    EXPECT_EQ(tipoDoProcessamento(db(), proc), QStringLiteral("E"));
    // An unknown processing key gives an empty type.
    EXPECT_EQ(tipoDoProcessamento(db(), proc + 100), QString());
}

TEST_P(ZoneSplitDbTest, TheHeadingShowsItsBudgetSpendingAndIncomeTax)
{
    linha(zonaA_, rubrica_, "500", "Contador");
    linha(zonaB_, rubrica_, "250", "Contador");
    linha(zonaC_, rubrica_, "40", "");
    // The first group of notes in their order: lines without notes.
    const Orcamentado o = orcamentado(db(), QStringLiteral("C2"), QStringLiteral("2024"), rubrica_);
    EXPECT_TRUE(o.temLinhas);
    EXPECT_EQ(o.valor, eur("40"));
    EXPECT_EQ(o.notas, QString());
    db().exec(QStringLiteral("UPDATE TOrcRubrica SET Obs = 'Contador' WHERE CodZona = ?"), {zonaC_});
    // Once zone C also carries Contador, all three lines form one group: 500 + 250 + 40 = 790.
    const Orcamentado todo = orcamentado(db(), QStringLiteral("C2"), QStringLiteral("2024"), rubrica_);
    EXPECT_EQ(todo.valor, eur("790"));
    EXPECT_EQ(todo.notas, QStringLiteral("Contador"));
    // The other heading has no budget lines, and temLinhas reports that.
    EXPECT_FALSE(orcamentado(db(), QStringLiteral("C2"), QStringLiteral("2024"), outra_).temLinhas);

    // Spent: the exercise's expenses of the heading less its revenues.
    const auto documento = [&](bool receita, std::int64_t rubrica, const char* valor, QDate data) {
        // Adds an expense or revenue of C2, numbered 1, from the fixture's supplier.
        test::ExpenseRow{QStringLiteral("C2"), receita, 1, fornecedor_, rubrica, data, eur(valor)}.insert(db());
    };
    documento(false, rubrica_, "100", QDate(2024, 2, 1));
    documento(false, rubrica_, "200", QDate(2024, 5, 1));
    documento(true, rubrica_, "50", QDate(2024, 6, 1));
    documento(false, outra_, "999", QDate(2024, 6, 1));
    documento(false, rubrica_, "999", QDate(2023, 6, 1));
    // 100 + 200 − 50 = 250. The other heading's 999 and the 2023 expense are left out.
    EXPECT_EQ(dispendido(db(), QStringLiteral("C2"), QStringLiteral("2024"), rubrica_), eur("250"));

    // Only Água has 2024 budget lines here, so it is the only heading returned.
    EXPECT_EQ(rubricasOrcamentadas(db(), QStringLiteral("C2"), QStringLiteral("2024"), false),
              (std::vector<Escolha>{{rubrica_, QStringLiteral("Água")}}));
    EXPECT_TRUE(rubricasOrcamentadas(db(), QStringLiteral("C2"), QStringLiteral("2023"), false).empty());
    // rubricaComIRS follows the IRS flag, which is set here for the other heading only.
    db().exec(QStringLiteral("UPDATE TRubrica SET IRS = ? WHERE CodRubrica = ?"), {true, outra_});
    EXPECT_TRUE(rubricaComIRS(db(), outra_));
    EXPECT_FALSE(rubricaComIRS(db(), rubrica_));
}

} // namespace
