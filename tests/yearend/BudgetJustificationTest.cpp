/*
 * Checks the budget justification of condominium C001: per zone and heading, the budget prorated
 * to the period beside the actual and paid amounts of each document's zone shares. Each test
 * starts from two zones and three headings, then adds budgets, budget lines and zone-split
 * documents through the fixture's helpers. Rows are read through rows(), which fills in the
 * condominium and fails the test on a refusal. Further tests cover the refusals of
 * justificationListing(), the report numbers of justificationReport(), the grouping of the
 * laid-out report, and, on a generated database, that each heading's zone amounts add up to its
 * documents.
 */
#include "yearend/BudgetJustification.h"

#include "yearend/YearEndFixtures.h"

#include "generator/LargeDatabase.h"

#include "banking/BankingFixtures.h"
#include "core/Dates.h"
#include "core/TextIds.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

using namespace lumiro;
using namespace lumiro::yearend;
using test::euros;

namespace {

// Condominium C001 with zones "Bloco A" and "Bloco B"; headings Limpeza and
// Elevador (expenses) and Publicidade (revenue).
class BudgetJustificationTest : public test::EngineTest {
protected:
    // Limpeza and Elevador are expense headings and Publicidade is a revenue heading (last
    // argument true); the row checks key on these names.
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("C001"), QStringLiteral("Edifício Sol"));
        zoneA_ = test::addZone(db(), QStringLiteral("C001"), QStringLiteral("Bloco A"));
        zoneB_ = test::addZone(db(), QStringLiteral("C001"), QStringLiteral("Bloco B"));
        limpeza_ = test::addHeading(db(), "Limpeza", 1, false);
        elevador_ = test::addHeading(db(), "Elevador", 2, false);
        publicidade_ = test::addHeading(db(), "Publicidade", 3, true);
    }
    // The period is the year written as text. A default QDate leaves the start or end unset, as
    // the refusal test needs.
    std::int64_t budget(int exercicio, const QDate& start, const QDate& end)
    {
        return test::addBudget(db(), QStringLiteral("C001"),
                               {.periodo = QString::number(exercicio), .inicio = start, .fim = end});
    }
    // `comum` marks a line budgeted as common; in the rows its chave is then 0 instead of the
    // zone.
    void line(std::int64_t orcamento, std::int64_t zona, std::int64_t rubrica, const char* valor, bool comum = false)
    {
        test::addBudgetLine(db(), orcamento, zona, rubrica, valor, comum);
    }
    // Adds one document of the heading, issued on `data` and paid on `pago`, split among zones by
    // `shares`. Type "O" counts as a budget run and "F" does not, as the tests below show.
    void document(std::int64_t rubrica, bool revenue, const char* tipo, const QDate& data, const QDate& pago,
                  const std::vector<std::pair<std::int64_t, const char*>>& shares)
    {
        test::YearEndDocuments(db(), QStringLiteral("C001"), 0).zoneDocument(rubrica, revenue, tipo, data, pago, shares);
    }
    // A refusal fails the test and returns empty rows, so the size checks that follow fail too
    // instead of indexing past the end.
    JustificationRows rows(JustificationRequest r)
    {
        r.condominio = QStringLiteral("C001");
        const Reading<JustificationRows> read = justificationRows(db(), QStringLiteral("C001"), r);
        EXPECT_TRUE(read.ok()) << read.refusal();
        return read ? read.value() : JustificationRows{};
    }

    std::int64_t zoneA_ = 0, zoneB_ = 0;
    std::int64_t limpeza_ = 0, elevador_ = 0, publicidade_ = 0;
};

LUMIRO_BOTH_ENGINES(BudgetJustificationTest);

// Budgeted for the period: the value in cents times the period's months
// over the budget's, rounded once; the same count and figure whether
// expenses and revenues are apart or not.
TEST_P(BudgetJustificationTest, TheBudgetIsProratedByTheMonthsOfThePeriodInBothProcedures)
{
    // Worked cases of budgeted = value × meses / mesesOrcamento, rounded to the cent with a half
    // going to even. 1000 × 7/12 = 583,33. 0,06 × 1/12 = 0,005 gives 0, and 0,18 × 1/12 = 0,015
    // gives 0,02. An end on the budget's first day still counts one month: 2400 / 12 = 200. The
    // budget running 10-2 to 9-2 with an end of 9-11 counts 9 months: 1800 × 9/12 = 1350.
    const struct {
        QDate start, end;
        std::optional<QDate> ate;
        const char* valor;
        int meses, mesesOrcamento;
        const char* budgeted;
    } cases[] = {
        {{2024, 1, 1}, {2024, 12, 31}, QDate(2024, 9, 30), "2400", 9, 12, "1800"},
        {{2024, 1, 1}, {2024, 12, 31}, std::nullopt, "2400", 12, 12, "2400"},
        {{2024, 1, 1}, {2024, 12, 31}, QDate(2024, 1, 1), "2400", 1, 12, "200"},
        // A budget from the 10th: the day of the month counts.
        {{2024, 2, 10}, {2025, 2, 9}, QDate(2024, 11, 9), "1800", 9, 12, "1350"},
        {{2024, 2, 10}, {2025, 2, 9}, std::nullopt, "1800", 12, 12, "1800"},
        {{2024, 1, 1}, {2024, 12, 31}, QDate(2024, 7, 31), "1000", 7, 12, "583,33"},
        // An exact half cent goes to the even cent.
        {{2024, 1, 1}, {2024, 12, 31}, QDate(2024, 1, 31), "0,06", 1, 12, "0"},
        {{2024, 1, 1}, {2024, 12, 31}, QDate(2024, 1, 31), "0,18", 1, 12, "0,02"},
    };
    for (const auto& c : cases) {
        // Each case starts with no budgets. The lines go first because they point at a budget; the
        // single line then added must give a single row.
        db().exec(QStringLiteral("DELETE FROM TOrcRubrica"));
        db().exec(QStringLiteral("DELETE FROM TOrcamento"));
        line(budget(2024, c.start, c.end), zoneA_, limpeza_, c.valor);
        // Both procedures must give the same month counts and the same budgeted figure.
        for (const bool separar : {false, true}) {
            const JustificationRows j = rows({.exercicio = 2024, .ate = c.ate, .separar = separar});
            const QString what = QStringLiteral("%1 %2 separar=%3").arg(c.valor, dates::format(c.ate.value_or(QDate()))).arg(separar);
            EXPECT_EQ(j.mesesCalcular, c.meses) << qPrintable(what);
            EXPECT_EQ(j.mesesOrcamento, c.mesesOrcamento) << qPrintable(what);
            ASSERT_EQ(j.rows.size(), 1u) << qPrintable(what);
            EXPECT_EQ(j.rows[0].orcamento, euros(c.budgeted)) << qPrintable(what);
        }
    }
}

// One fixture read by both procedures: the zone shares of each heading's
// documents, paid by the period's end or not, their signs, the rows of
// headings without a budget line, the common key and the budget-run filter.
TEST_P(BudgetJustificationTest, EachZoneAndHeadingCountsItsOwnDocuments)
{
    const std::int64_t orc = budget(2024, {2024, 1, 1}, {2024, 12, 31});
    // Zone A budgets Limpeza 2400 on its own. Zone B budgets Limpeza 1200 as common and
    // Publicidade as a revenue of -300.
    line(orc, zoneA_, limpeza_, "2400");
    line(orc, zoneB_, limpeza_, "1200", true);
    line(orc, zoneB_, publicidade_, "-300");
    // Paid on the period's last day, and another paid the day after.
    document(limpeza_, false, "O", {2024, 9, 15}, {2024, 12, 31}, {{zoneA_, "150"}, {zoneB_, "100"}});
    document(limpeza_, false, "O", {2024, 9, 10}, {2025, 1, 1}, {{zoneA_, "40"}});
    // Not of a budget run.
    document(limpeza_, false, "F", {2024, 6, 1}, {2024, 6, 1}, {{zoneA_, "500"}});
    // Outside the period.
    document(limpeza_, false, "O", {2025, 1, 2}, {2025, 1, 2}, {{zoneA_, "999"}});
    // A heading without a budget line, with a document only in zone B.
    document(elevador_, false, "O", {2024, 3, 1}, {2024, 3, 5}, {{zoneB_, "60"}});
    document(publicidade_, true, "O", {2024, 12, 1}, {2024, 12, 20}, {{zoneB_, "80"}});

    using Key = std::tuple<char, std::int64_t, QString>;
    struct Expected {
        const char* orcamento;
        const char* real;
        const char* pago;
        std::int64_t chave;
    };
    // Every row must be expected and appear only once, and every expected row must appear.
    const auto check = [&](const JustificationRows& j, const std::map<Key, Expected>& expected, const char* what) {
        std::map<Key, Expected> seen;
        for (const JustificationRow& r : j.rows) {
            const Key key{r.parte, r.zona, r.rubrica};
            EXPECT_FALSE(seen.contains(key)) << what << " " << r.rubrica.toStdString();
            const auto e = expected.find(key);
            if (e == expected.end()) {
                ADD_FAILURE() << what << ": unexpected row " << r.parte << " " << r.zona << " " << r.rubrica.toStdString();
                continue;
            }
            seen.insert(*e);
            EXPECT_EQ(r.orcamento, euros(e->second.orcamento)) << what << " " << r.rubrica.toStdString() << " " << r.zona;
            EXPECT_EQ(r.real, euros(e->second.real)) << what << " " << r.rubrica.toStdString() << " " << r.zona;
            EXPECT_EQ(r.pago, euros(e->second.pago)) << what << " " << r.rubrica.toStdString() << " " << r.zona;
            EXPECT_EQ(r.chave, e->second.chave) << what << " " << r.rubrica.toStdString() << " " << r.zona;
        }
        EXPECT_EQ(seen.size(), expected.size()) << what;
    };
    const QString L = QStringLiteral("Limpeza"), E = QStringLiteral("Elevador"), P = QStringLiteral("Publicidade");
    const std::int64_t A = zoneA_, B = zoneB_;

    // Joint reading: Limpeza in A has 150 + 40 = 190 actual, but only 150 was paid by 31-12-2024,
    // and the "F" and 2025 documents count nowhere. Here every heading gets a row in both zones.
    // chave is the zone, or 0 for the common line.
    check(rows({.exercicio = 2024}),
          {{{0, A, L}, {"2400", "190", "150", A}},
           {{0, A, E}, {"0", "0", "0", A}}, // a heading with documents elsewhere: zeros in this zone
           {{0, A, P}, {"0", "0", "0", A}},
           {{0, B, L}, {"1200", "100", "100", 0}},
           {{0, B, E}, {"0", "60", "60", B}},
           {{0, B, P}, {"-300", "-80", "-80", B}}},
          "joint");
    // Separated reading: zone A's all-zero rows drop out, and the revenue moves to part 'R', still
    // negative.
    check(rows({.exercicio = 2024, .separar = true}),
          {{{'D', A, L}, {"2400", "190", "150", A}},
           {{'D', B, L}, {"1200", "100", "100", 0}},
           {{'D', B, E}, {"0", "60", "60", B}},
           {{'R', B, P}, {"-300", "-80", "-80", B}}},
          "separated");
    // Reading every run brings in the "F" document's 500: A's Limpeza becomes 190 + 500 actual and
    // 150 + 500 paid. With receitas false, the Publicidade rows are gone.
    check(rows({.exercicio = 2024, .somenteOrcamento = false, .receitas = false}),
          {{{0, A, L}, {"2400", "690", "650", A}},
           {{0, A, E}, {"0", "0", "0", A}},
           {{0, B, L}, {"1200", "100", "100", 0}},
           {{0, B, E}, {"0", "60", "60", B}}},
          "expenses of every run");
    // Asking for neither kind reads as both, giving the same rows as the separated reading.
    check(rows({.exercicio = 2024, .despesas = false, .receitas = false, .separar = true}),
          {{{'D', A, L}, {"2400", "190", "150", A}},
           {{'D', B, L}, {"1200", "100", "100", 0}},
           {{'D', B, E}, {"0", "60", "60", B}},
           {{'R', B, P}, {"-300", "-80", "-80", B}}},
          "neither kind: both");
}

TEST_P(BudgetJustificationTest, ABudgetWithoutItsDatesOrAnEndOutsideItIsRefused)
{
    // 2024 is complete; 2025 lacks its start, 2026 lacks its end, and 2027 ends before it starts.
    budget(2024, {2024, 1, 1}, {2024, 12, 31});
    budget(2025, {}, {2025, 12, 31});
    budget(2026, {2026, 1, 1}, {});
    budget(2027, {2027, 12, 31}, {2027, 1, 1});
    const struct {
        const char* condominio;
        int exercicio;
        std::optional<QDate> ate;
        int refusal;
        int field;
    } cases[] = {
        {"C001", 2023, std::nullopt, txt::OrcamentoInexistenteNesteExercicio, 0},
        {"C001", 2025, std::nullopt, txt::DataInicialInvalida, 0},
        {"C001", 2026, std::nullopt, txt::DataFinalInvalida, 0},
        {"C001", 2027, std::nullopt, txt::DataFinalInvalida, 0},
        {"C001", 2024, QDate(2025, 1, 1), txt::DataInvalidaEstaForaDoExercicio, kAteField},
        {"C001", 2024, QDate(2023, 12, 31), txt::DataInvalidaEstaForaDoExercicio, kAteField},
        {"C001", 0, std::nullopt, txt::TodosOsCamposSaoDePreenchimento, kCondominioField},
        {"", 2024, std::nullopt, txt::TodosOsCamposSaoDePreenchimento, kCondominioField},
        {"C777", 2024, std::nullopt, txt::RegistoInexistente, kCondominioField},
    };
    // Each request must be refused with its text and the field it points at, 0 when the budget
    // itself is at fault. A year of 0 is refused on the condominium field, just like an empty
    // condominium.
    for (const auto& c : cases) {
        JustificationRequest r;
        r.condominio = QString::fromLatin1(c.condominio);
        r.exercicio = c.exercicio;
        r.ate = c.ate;
        const listings::ListingOutcome outcome = justificationListing(db(), r, {});
        ASSERT_TRUE(std::holds_alternative<listings::Refusal>(outcome)) << c.exercicio;
        EXPECT_EQ(std::get<listings::Refusal>(outcome).textId, c.refusal) << c.exercicio;
        EXPECT_EQ(std::get<listings::Refusal>(outcome).field, c.field) << c.exercicio;
    }
    // The budget's first and last days are in it.
    for (const QDate& ate : {QDate(2024, 1, 1), QDate(2024, 12, 31)}) {
        JustificationRequest r;
        r.condominio = QStringLiteral("C001");
        r.exercicio = 2024;
        r.ate = ate;
        EXPECT_TRUE(std::holds_alternative<listings::ListingReport>(justificationListing(db(), r, {})));
    }
}

// The printed groups: the headings budgeted as common over every zone
// first, then each zone's own by zone name; headings with nothing hidden
// unless asked for; the report by layout and the budget-run filter.
TEST_P(BudgetJustificationTest, TheLayoutsGroupTheRowsAndPickTheirReport)
{
    const std::int64_t orc = budget(2024, {2024, 1, 1}, {2024, 12, 31});
    // Limpeza is common in both zones (2400 + 1200 = 3600). Elevador has 600 in B and 0 in A, so
    // zone A's Elevador is all zeros.
    line(orc, zoneA_, limpeza_, "2400", true);
    line(orc, zoneB_, limpeza_, "1200", true);
    line(orc, zoneB_, elevador_, "600");
    line(orc, zoneA_, elevador_, "0");
    document(limpeza_, false, "O", {2024, 9, 15}, {2024, 9, 20}, {{zoneA_, "150"}, {zoneB_, "100"}});

    const struct {
        JustificationLayout layout;
        bool somenteOrcamento;
        int report;
    } numbers[] = {
        {JustificationLayout::PorZonas, true, 68},       {JustificationLayout::PorZonas, false, 68},
        {JustificationLayout::SemZonas, true, 71},       {JustificationLayout::SemZonas, false, 71},
        {JustificationLayout::DespesasComuns, false, 69}, {JustificationLayout::DespesasComuns, true, 70},
    };
    // The report number follows the layout; only for DespesasComuns does it also depend on
    // somenteOrcamento (69 when off, 70 when on).
    for (const auto& n : numbers)
        EXPECT_EQ(justificationReport(n.layout, n.somenteOrcamento), n.report);

    // Group titles and heading lines of the laid-out report.
    const auto laidOut = [&](JustificationLayout layout, bool valoresZero) {
        JustificationRequest r;
        r.condominio = QStringLiteral("C001");
        r.exercicio = 2024;
        r.layout = layout;
        r.valoresZero = valoresZero;
        const listings::ListingOutcome outcome = justificationListing(db(), r, {});
        const auto& report = std::get<listings::ListingReport>(outcome);
        const report::Values v = report.layout(listings::asRows(report.tabela1), {});
        QStringList out;
        for (const report::Values& part : *v.findList(QStringLiteral("grupos")))
            for (const report::Values& g : *part.findList(QStringLiteral("grupos"))) {
                out << (g.flag(QStringLiteral("comum")) ? QStringLiteral("[comum]") : QStringLiteral("[%1]").arg(g.text(QStringLiteral("zona"))))
                           + QStringLiteral(" ") + g.text(QStringLiteral("total_orcamento"));
                for (const report::Values& l : *g.findList(QStringLiteral("linhas")))
                    out << l.text(QStringLiteral("rubrica")) + QStringLiteral(" ") + l.text(QStringLiteral("orcamento"))
                               + QStringLiteral(" ") + l.text(QStringLiteral("real"));
            }
        out << QStringLiteral("total ") + v.text(QStringLiteral("total_orcamento")) + QStringLiteral(" ")
                   + v.text(QStringLiteral("total_real"));
        return out;
    };
    // The common group comes first: Limpeza of both zones at 3.600,00 with 150 + 100 = 250 actual.
    // Zone A's all-zero Elevador is hidden, which leaves only Bloco B's 600.
    EXPECT_EQ(laidOut(JustificationLayout::DespesasComuns, false),
              (QStringList{"[comum] 3.600,00", "Limpeza 3.600,00 250,00", "[Bloco B] 600,00", "Elevador 600,00 0,00",
                           "total 4.200,00 250,00"}));
    // With zero values shown, zone A keeps Elevador 0,00, and Bloco B totals 1200 + 600 = 1800.
    EXPECT_EQ(laidOut(JustificationLayout::PorZonas, true),
              (QStringList{"[Bloco A] 2.400,00", "Limpeza 2.400,00 150,00", "Elevador 0,00 0,00", "[Bloco B] 1.800,00",
                           "Limpeza 1.200,00 100,00", "Elevador 600,00 0,00", "total 4.200,00 250,00"}));
    // Without zones, a single nameless group adds each heading over both zones, e.g. Limpeza 2400
    // + 1200.
    EXPECT_EQ(laidOut(JustificationLayout::SemZonas, false),
              (QStringList{"[] 4.200,00", "Limpeza 3.600,00 250,00", "Elevador 600,00 0,00", "total 4.200,00 250,00"}));
}

// On a generated firm, for every heading, the zones' actual amounts add up
// to its documents of the period (expenses less revenues), document totals
// read apart from their zone lines.
TEST_P(BudgetJustificationTest, OnAGeneratedFirmTheZonesAddUpToTheDocuments)
{
    // Removes the seeded condominium and zones, together with TContador, before the generator
    // fills the database from seed 3.
    db().exec(QStringLiteral("DELETE FROM TZona"));
    db().exec(QStringLiteral("DELETE FROM TCondominio"));
    db().exec(QStringLiteral("DELETE FROM TContador"));
    bench::GeneratorOptions o;
    o.seed = 3;
    o.scale = 0.01;
    o.years = 2;
    bench::generateLargeDatabase(db(), o);
    const QString condominio = QStringLiteral("0002");   // 100 fractions in four zones
    const QDate start(2024, 1, 1), end(2024, 12, 31);
    JustificationRequest r;
    r.exercicio = 2024;
    // Reads every run, so that all of the period's documents count.
    r.somenteOrcamento = false;
    const Reading<JustificationRows> read = justificationRows(db(), condominio, r);
    ASSERT_TRUE(read.ok());
    // operator[] starts a heading at zero, so a heading with no rows compares as 0.
    std::map<QString, Money> byHeading;
    std::set<std::int64_t> zones;
    for (const JustificationRow& row : read.value().rows) {
        byHeading[row.rubrica] += row.real;
        zones.insert(row.zona);
    }
    EXPECT_EQ(zones.size(), 4u);
    // Documents whose zone lines do not add up to their total (planted on
    // purpose by the generator) are left out of both sides.
    const QString balanced = QStringLiteral(
        "d.CodCondominio = ? AND d.DtDesp >= ? AND d.DtDesp <= ? AND d.Valor = "
        "(SELECT SUM(l.Valor) FROM TLinhasDespesa l WHERE l.CodDespesa = d.CodDespesa)");
    int headings = 0;
    // The first parameter matches d.E = true, so revenues are subtracted, just as their actual
    // amounts are negative in the rows.
    for (const db::Row& h : db().query(QStringLiteral("SELECT r.Nome, SUM(CASE WHEN d.E = ? THEN -d.Valor ELSE d.Valor END) AS Soma "
                                                      "FROM TDespesa d INNER JOIN TRubrica r ON r.CodRubrica = d.CodRubrica WHERE ")
                                           + balanced + QStringLiteral(" GROUP BY r.Nome"),
                                       {true, condominio, start, end})) {
        // The generated condominium 0002's rows are summed across its four zones per heading and
        // must equal the documents' signed sum.
        EXPECT_EQ(byHeading[h.text(u"Nome")], h.money(u"Soma")) << h.text(u"Nome").toStdString();
        ++headings;
    }
    // More than three headings must be compared, so the loop cannot pass on an empty result.
    EXPECT_GT(headings, 3);
    // For seed 3 no unbalanced document may fall in 2024 for 0002, so the balanced filter above
    // leaves out none of the documents the rows were built from.
    const auto unbalanced = db().scalar(QStringLiteral("SELECT COUNT(*) FROM TDespesa d WHERE d.CodCondominio = ? "
                                                       "AND d.DtDesp >= ? AND d.DtDesp <= ? AND NOT (d.Valor = "
                                                       "(SELECT SUM(l.Valor) FROM TLinhasDespesa l WHERE l.CodDespesa = d.CodDespesa))"),
                                        {condominio, start, end});
    EXPECT_EQ(unbalanced.toInt(), 0) << "a planted fault fell in the period: pick another seed";
}

} // namespace
