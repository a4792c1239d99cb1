#include "yearend/ExerciseAnalysis.h"

#include "yearend/YearEndFixtures.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace lumiro;
using namespace lumiro::yearend;
using test::euros;

namespace {

// The exercise of 2025 of condominium C001 (test::ExerciseFixture) with two
// zones, "Sul" written before "Norte": fraction A in Norte, B in Sul, C in
// no zone. Documents are added by each test, on fraction A unless it says
// otherwise.
class ZoneAnalysisTest : public test::ExerciseFixture {
protected:
    void seed() override
    {
        test::ExerciseFixture::seed();
        sul_ =
            test::addZone(db(), QStringLiteral("C001"),
                          {.nome = QStringLiteral("Sul"), .saldoInicial = euros("50"), .saldoInicialFR = euros("20")});
        norte_ = test::addZone(
            db(), QStringLiteral("C001"),
            {.nome = QStringLiteral("Norte"), .saldoInicial = euros("300"), .saldoInicialFR = euros("80")});
        test::addFraction(db(), QStringLiteral("C001"), {.codigo = QStringLiteral("   A"), .zona = norte_});
        test::addFraction(db(), QStringLiteral("C001"), {.codigo = QStringLiteral("   B"), .zona = sul_});
        test::addFraction(db(), QStringLiteral("C001"), {.codigo = QStringLiteral("   C")});
    }
    // The documents written from now on are of fraction `fraccao`.
    void on(const char* fraccao) { docs().use(QString::fromLatin1(fraccao).rightJustified(4), ana_); }
    AnalysisRequest request(bool porZonas = true) const
    {
        AnalysisRequest r;
        r.condominio = QStringLiteral("C001");
        r.exercicio = 2025;
        r.porZonas = porZonas;
        return r;
    }
    listings::ListingReport listing(const AnalysisRequest& r, int languageOffset = 0)
    {
        listings::ListingContext context;
        context.languageOffset = languageOffset;
        const listings::ListingOutcome outcome = analysisListing(db(), r, context);
        EXPECT_TRUE(std::holds_alternative<listings::ListingReport>(outcome));
        return std::holds_alternative<listings::ListingReport>(outcome) ? std::get<listings::ListingReport>(outcome)
                                                                         : listings::ListingReport{};
    }
    ZoneAnalysis analyse()
    {
        const Reading<ZoneAnalysis> a = zoneAnalysis(db(), QStringLiteral("C001"), 2025, std::nullopt, 0);
        EXPECT_TRUE(a.ok()) << a.refusal();
        return a ? a.value() : ZoneAnalysis{};
    }
    // The block's row whose label is `text` (the first one).
    static const AnalysisRow& row(const ZoneBlock& b, int text)
    {
        for (const AnalysisRow& r : b.rows)
            if (r.rotulo == texto(text))
                return r;
        throw std::out_of_range("no such row");
    }
    static std::vector<Money> amounts(const AnalysisRow& r)
    {
        return {r.emitido.value_or(Money()), r.recebido.value_or(Money()), r.despesas.value_or(Money()),
                r.pagas.value_or(Money()), r.saldo.value_or(Money())};
    }

    std::int64_t norte_ = 0, sul_ = 0;
};

LUMIRO_BOTH_ENGINES(ZoneAnalysisTest);

// One block per zone by name, each with every processing of the exercise
// (zeros where the zone has none of its notices), the row kinds, the
// reserve fund's mark and the zone's code on every row.
TEST_P(ZoneAnalysisTest, EachZoneByNameHasABlockWithTheProcessingsOfTheExercise)
{
    const std::int64_t works = processing("E", "2025", "Obras da fachada");
    processing("E", "2023", "Telhado de 2023");   // earlier and not multi-year: no row
    on("A");
    notice("E", works, {2025, 3, 1}, "40");

    const listings::ListingReport report = listing(request());
    EXPECT_EQ(report.number, 2);
    EXPECT_EQ(report.tabela1.columns,
              (QStringList{"Campo1", "Campo2", "Campo3", "Campo4", "Campo5", "Campo6", "Campo7", "Campo12", "Campo15", "Campo17"}));
    const struct {
        const char* label;
        const char* title;
        bool reserve;
        int kind;
    } block[] = {
        {"", "", false, 0},
        {"", "Exercício", false, 0},
        {"Orçamento", "", false, 1},
        {"Fundo de reserva", "", true, 1},
        {"Seguro", "", false, 1},
        {"Obras da fachada", "", false, 1},
        {"Créditos disponíveis", "", false, 0},
        {"Créditos aplicados", "", false, 0},
        {"Pagamentos adiantados", "", false, 1},
        {"", "Total", false, 0},
        {"", "Exercícios anteriores", false, 0},
        {"Gestão corrente", "", false, 2},
        {"Fundo de reserva", "", false, 2},
        {"Créditos disponíveis", "", false, 2},
        {"", "Total", false, 0},
    };
    const std::size_t n = std::size(block);
    ASSERT_EQ(report.tabela1.rows.size(), 2 * n);
    for (std::size_t z = 0; z < 2; ++z) {
        for (std::size_t i = 0; i < n; ++i) {
            const db::Params& r = report.tabela1.rows[z * n + i];
            EXPECT_EQ(r[0].toText(), QString::fromUtf8(block[i].label)) << z << " " << i;
            EXPECT_EQ(r[1].toText(), QString::fromUtf8(block[i].title)) << z << " " << i;
            EXPECT_EQ(r[7].isNull() ? QString() : r[7].toText(), block[i].reserve ? QStringLiteral("F") : QString()) << i;
            EXPECT_EQ(r[8].toInt(), z == 0 ? norte_ : sul_) << z << " " << i;
            EXPECT_EQ(r[9].toInt(), block[i].kind) << i;
        }
    }
    // Empty cells: the blank row and the headings; the credits given
    // without issued, spent or paid amounts, the credits used without spent
    // or paid ones but 0 issued; the advances with zeros.
    for (const std::size_t i : {0u, 1u, 10u})
        for (std::size_t c = 2; c <= 6; ++c)
            EXPECT_TRUE(report.tabela1.rows[i][c].isNull()) << i << " " << c;
    for (const std::size_t c : {2u, 4u, 5u})
        EXPECT_TRUE(report.tabela1.rows[6][c].isNull()) << c;
    EXPECT_FALSE(report.tabela1.rows[6][3].isNull());
    EXPECT_EQ(report.tabela1.rows[7][2].toMoney(), Money());
    EXPECT_TRUE(report.tabela1.rows[7][4].isNull() && report.tabela1.rows[7][5].isNull());
    EXPECT_FALSE(report.tabela1.rows[8][2].isNull() || report.tabela1.rows[8][4].isNull());
    // The works' notice in Norte's row only, a row of zeros in Sul's block.
    EXPECT_EQ(report.tabela1.rows[5][2].toMoney(), euros("40"));
    EXPECT_EQ(report.tabela1.rows[n + 5][2].toMoney(), Money());
    EXPECT_EQ(report.tabela1.rows[n + 5][0].toText(), QStringLiteral("Obras da fachada"));
    EXPECT_EQ(report.tabela1.rows[9][2].toMoney(), euros("40"));

    // A Spanish user: every label from the text table in Spanish.
    const listings::ListingReport es = listing(request(), 10000);
    EXPECT_EQ(es.tabela1.rows[1][1].toText(), texto(txt::Exercicio, 10000));
    EXPECT_EQ(es.tabela1.rows[11][0].toText(), texto(txt::GestaoCorrente_11071, 10000));
    EXPECT_NE(es.tabela1.rows[11][0].toText(), report.tabela1.rows[11][0].toText());
    EXPECT_EQ(es.criterios.rows.front()[0].toText(), texto(txt::GestaoCorrente_11071, 10000));
}

// Each figure counts in its zone only: a notice, its receipt lines and a
// credit by their fraction's zone, an expense or revenue by its shares;
// documents outside every zone count in no block.
TEST_P(ZoneAnalysisTest, DocumentsCountInTheirZoneAndThoseOutsideEveryZoneNowhere)
{
    const std::int64_t heading = test::addHeading(db(), "Limpeza", 1, false);
    const std::int64_t penalty = processing("P", "2026", "Pena de 2026");
    // A budget expense of 100,00 split 70,00 / 30,00, dated and paid in the period.
    docs().zoneDocument(heading, false, "O", {2025, 3, 1}, {2025, 3, 5}, {{norte_, "70"}, {sul_, "30"}}, quotas_);
    on("A");
    docs().receipt({2025, 4, 1}, {{'A', notice("O", quotas_, {2025, 3, 1}, "120"), "50"}});
    on("B");
    // Paid in the period for a penalty issued after its end.
    docs().receipt({2025, 12, 20}, {{'A', notice("P", penalty, {2026, 1, 5}, "8"), "8"}});
    const std::int64_t credito = docs().credit({2025, 5, 1}, "90");
    docs().receipt({2025, 6, 1}, {{'A', notice("O", quotas_, {2025, 6, 1}, "35"), "35"}, {'C', credito, "35"}});
    // Outside every zone: a fraction without one, a document without shares.
    on("C");
    docs().receipt({2025, 4, 1}, {{'A', notice("O", quotas_, {2025, 3, 1}, "500"), "500"}});
    docs().credit({2025, 5, 1}, "60");
    docs().document(false, "O", {2025, 3, 1}, {2025, 3, 5}, "900", quotas_);

    const ZoneAnalysis a = analyse();
    ASSERT_EQ(a.zonas.size(), 2u);
    const ZoneBlock& norte = a.zonas[0];
    const ZoneBlock& sul = a.zonas[1];
    EXPECT_EQ(norte.nome, QStringLiteral("Norte"));
    const struct {
        const ZoneBlock& block;
        int row;
        std::vector<const char*> amounts;   // issued, received, spent, paid, balance
    } cases[] = {
        {norte, txt::Orcamento, {"120", "50", "70", "70", "-70"}},
        {sul, txt::Orcamento, {"35", "35", "30", "30", "0"}},
        {norte, txt::CreditosDisponiveis, {"0", "0", "0", "0", "0"}},
        {sul, txt::CreditosDisponiveis, {"0", "90", "0", "0", "90"}},
        {sul, txt::CreditosAplicados, {"0", "-35", "0", "0", "-35"}},
        {norte, txt::PagamentosAdiantados, {"0", "0", "0", "0", "0"}},
        {sul, txt::PagamentosAdiantados, {"0", "8", "0", "0", "8"}},
    };
    for (const auto& c : cases) {
        std::vector<Money> expected;
        for (const char* v : c.amounts)
            expected.push_back(euros(v));
        EXPECT_EQ(amounts(row(c.block, c.row)), expected) << c.block.nome.toStdString() << " " << c.row;
    }
    // The year's cash of current management: Norte 50 - 70; Sul 35 + 8 in
    // advance + 90 - 35 of credits - 30.
    EXPECT_EQ(norte.figures.caixaCorrente.exercicio, euros("-20"));
    EXPECT_EQ(sul.figures.caixaCorrente.exercicio, euros("68"));
    EXPECT_EQ(norte.figures.economicoCorrente.exercicio, euros("50"));
}

// The zones' cash and economic analysis in TCriterios: a row per zone and
// a subtotal in each of the four blocks, the opening balances as the start
// of a zone without documents.
TEST_P(ZoneAnalysisTest, TheZonesFiguresComeInFourBlocksWithTheirSubtotals)
{
    // Sul: a reserve-fund expense dated and paid in the period.
    docs().zoneDocument(0, false, "F", {2025, 8, 1}, {2025, 8, 3}, {{sul_, "15"}}, reserve_);
    AnalysisRequest r = request();
    r.analiseCaixa = false;   // the rows are written whatever the boxes
    r.analiseEcon = true;
    const listings::ListingReport report = listing(r);
    EXPECT_EQ(report.criterios.columns, (QStringList{"Campo2", "Campo3", "Campo4", "Campo6", "Campo7", "Campo8"}));
    const QString gc = texto(txt::GestaoCorrente_11071), fr = texto(txt::FundoDeReserva), sub = texto(txt::Subtotal);
    const struct {
        QString bloco, zona, subtotal;
        const char *inicial, *periodo;
        int analise;
    } expected[] = {
        {gc, "Norte", "", "300", "0", 1},  {gc, "Sul", "", "50", "0", 1},   {"", "", sub, "350", "0", 1},
        {fr, "Norte", "", "80", "0", 1},   {fr, "Sul", "", "20", "-15", 1}, {"", "", sub, "100", "-15", 1},
        {gc, "Norte", "", "300", "0", 2},  {gc, "Sul", "", "50", "0", 2},   {"", "", sub, "350", "0", 2},
        {fr, "Norte", "", "80", "0", 2},   {fr, "Sul", "", "20", "-15", 2}, {"", "", sub, "100", "-15", 2},
    };
    ASSERT_EQ(report.criterios.rows.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const db::Params& row = report.criterios.rows[i];
        const auto text = [](const db::Value& v) { return v.isNull() ? QString() : v.toText(); };
        EXPECT_EQ(text(row[0]), expected[i].bloco) << i;
        EXPECT_EQ(text(row[1]), expected[i].zona) << i;
        EXPECT_EQ(text(row[2]), expected[i].subtotal) << i;
        EXPECT_EQ(row[3].toMoney(), euros(expected[i].inicial)) << i;
        EXPECT_EQ(row[4].toMoney(), euros(expected[i].periodo)) << i;
        EXPECT_EQ(row[5].toInt(), expected[i].analise) << i;
    }

    // Laid out for the template: the zones' blocks named; the economic
    // analysis alone, as asked, each row with its end, the first row of a
    // block marked.
    const report::Values v = report.layout(listings::asRows(report.tabela1), listings::asRows(report.criterios));
    const auto* zonas = v.findList(QStringLiteral("zonas"));
    ASSERT_TRUE(zonas && zonas->size() == 2);
    EXPECT_EQ(zonas->at(1).text(QStringLiteral("zona")), QStringLiteral("Sul"));
    const auto* analises = v.findList(QStringLiteral("analisesZonas"));
    ASSERT_TRUE(analises && analises->size() == 1);
    EXPECT_EQ(analises->at(0).text(QStringLiteral("titulo")), texto(txt::AnaliseEconomica));
    const auto* economica = analises->at(0).findList(QStringLiteral("linhas"));
    ASSERT_TRUE(economica && economica->size() == 6);
    EXPECT_TRUE(economica->at(3).flag(QStringLiteral("primeiro")));
    EXPECT_FALSE(economica->at(4).flag(QStringLiteral("primeiro")));
    EXPECT_EQ(economica->at(5).text(QStringLiteral("fim")), QStringLiteral("85,00"));
    EXPECT_FALSE(report.values.flag(QStringLiteral("analCaixa")));
    EXPECT_TRUE(report.values.flag(QStringLiteral("detalhada")));
}

// Refused as the analysis without zones; a condominium without zones
// gives no block and only the four subtotals, at 0.
TEST_P(ZoneAnalysisTest, RefusalsAndACondominiumWithoutZones)
{
    const struct {
        const char* condominio;
        int exercicio;
        std::optional<QDate> ate;
        int refusal;
    } cases[] = {
        {"C001", 2024, std::nullopt, txt::OrcamentoInexistenteNesteExercicio},
        {"C001", 2025, QDate(2026, 1, 1), txt::DataInvalidaEstaForaDoExercicio},
        {"C001", 2025, QDate(2024, 12, 31), txt::DataInvalidaEstaForaDoExercicio},
        {"C777", 2025, std::nullopt, txt::RegistoInexistente},
    };
    for (const auto& c : cases) {
        AnalysisRequest r = request();
        r.condominio = QString::fromLatin1(c.condominio);
        r.exercicio = c.exercicio;
        r.ate = c.ate;
        const listings::ListingOutcome outcome = analysisListing(db(), r, {});
        ASSERT_TRUE(std::holds_alternative<listings::Refusal>(outcome)) << c.condominio << " " << c.exercicio;
        EXPECT_EQ(std::get<listings::Refusal>(outcome).textId, c.refusal) << c.condominio << " " << c.exercicio;
    }

    test::addCondominium(db(), QStringLiteral("C002"), QStringLiteral("Sem zonas"));
    test::addBudget(db(), QStringLiteral("C002"), "2025", kStart, kEnd);
    AnalysisRequest r = request();
    r.condominio = QStringLiteral("C002");
    r.ate = kStart;   // a period of one day
    const listings::ListingReport report = listing(r);
    EXPECT_TRUE(report.tabela1.empty());
    ASSERT_EQ(report.criterios.rows.size(), 4u);
    for (const db::Params& row : report.criterios.rows) {
        EXPECT_EQ(row[2].toText(), texto(txt::Subtotal));
        EXPECT_EQ(row[3].toMoney(), Money());
        EXPECT_EQ(row[4].toMoney(), Money());
    }
    EXPECT_EQ(report.values.text(QStringLiteral("periodo")), periodText(kStart, kStart, 0));
}

// Where every fraction has a zone, every document its zone shares adding up
// to its value and its processing, and none is paid before it is dated,
// the blocks added over the zones are the analysis without zones, row by
// row, and the zones' subtotals are its cash and economic analysis.
TEST_P(ZoneAnalysisTest, TheZonesAddUpToTheAnalysisWithoutZones)
{
    const std::int64_t works = processing("E", "2025", "Obras da fachada");
    const std::int64_t lift = processing("E", "2023", "Elevador novo", true);
    const std::int64_t interest = processing("J", "2025", "Juros");
    const std::int64_t insurance = processing("S", "2025", "Seguro 2025");
    const std::int64_t later = processing("C", "2026", "Juros de 2026");
    for (const char* f : {"A", "B"}) {
        const bool a = f[0] == 'A';
        on(f);
        // Earlier exercises: notices paid before and in the period.
        const std::int64_t old = notice("O", previous_, {2024, 10, 1}, a ? "100" : "80");
        docs().receipt({2024, 10, 5}, {{'A', old, "60"}});
        docs().receipt({2025, 2, 5}, {{'A', old, a ? "40" : "10"}});
        const std::int64_t liftQuota = notice("E", lift, {2024, 3, 1}, "500");
        docs().receipt({2024, 3, 10}, {{'A', liftQuota, "200"}});
        docs().receipt({2025, 3, 10}, {{'A', liftQuota, a ? "150" : "75"}});
        docs().receipt({2025, 1, 20}, {{'A', notice("F", reserve_, {2024, 12, 1}, "25"), "25"}});
        // The exercise: quotas, reserve fund, insurance, works, interest,
        // payments in advance, credits given and used.
        const std::int64_t quota = notice("O", quotas_, {2025, 2, 1}, a ? "220" : "180");
        const std::int64_t early = docs().credit({2024, 12, 20}, "50");
        docs().receipt({2025, 2, 10}, {{'A', quota, a ? "220" : "100"}, {'C', early, "20"}});
        docs().receipt({2025, 5, 10}, {{'A', notice("F", reserve_, {2025, 5, 1}, "45"), "45"}});
        docs().receipt({2025, 5, 11}, {{'A', notice("S", insurance, {2025, 5, 1}, "12"), a ? "12" : "6"}});
        docs().receipt({2025, 6, 10}, {{'A', notice("E", works, {2025, 6, 1}, "400"), a ? "300" : "400"}});
        docs().receipt({2025, 7, 10}, {{'A', notice("J", interest, {2025, 7, 1}, "9"), "9"}});
        docs().receipt({2025, 12, 30}, {{'A', notice("O", quotas_, {2026, 1, 1}, "220"), "220"}});
        docs().receipt({2025, 12, 30}, {{'A', notice("F", reserve_, {2026, 1, 1}, "30"), "30"}});
        docs().receipt({2025, 12, 31}, {{'A', notice("C", later, {2026, 1, 2}, "7"), "7"}});
        docs().credit({2025, 9, 1}, a ? "15" : "5");
    }
    // Expenses and revenues over both zones, each paid on or after its day.
    const auto split = [&](bool revenue, const char* tipo, std::int64_t proc, const QDate& data, const QDate& pago,
                           const char* norte, const char* sul) {
        docs().zoneDocument(0, revenue, tipo, data, pago, {{norte_, norte}, {sul_, sul}}, proc);
    };
    split(false, "O", previous_, {2024, 11, 1}, {2024, 11, 20}, "40", "30");
    split(false, "O", previous_, {2024, 12, 1}, {2025, 1, 15}, "20", "15");
    split(true, "O", previous_, {2024, 12, 1}, {2025, 1, 3}, "7", "5");
    split(false, "O", quotas_, {2025, 4, 1}, {2025, 4, 2}, "80", "50");
    split(false, "O", quotas_, {2025, 11, 1}, {}, "30", "25");
    split(false, "F", reserve_, {2025, 8, 1}, {2025, 8, 3}, "25", "15");
    split(false, "S", insurance, {2025, 3, 1}, {2025, 3, 2}, "10", "8");
    split(false, "E", works, {2025, 9, 1}, {2025, 9, 30}, "200", "180");
    split(true, "O", quotas_, {2025, 10, 1}, {2025, 10, 1}, "10", "8");
    split(false, "E", lift, {2024, 6, 1}, {2025, 2, 1}, "50", "40");
    split(true, "E", lift, {2024, 6, 1}, {}, "6", "4");
    split(false, "E", works, {2024, 12, 15}, {2025, 2, 1}, "12", "9");

    const Reading<ExerciseAnalysis> whole = exerciseAnalysis(db(), QStringLiteral("C001"), 2025, std::nullopt, 0);
    ASSERT_TRUE(whole.ok());
    const ZoneAnalysis zones = analyse();
    ASSERT_EQ(zones.zonas.size(), 2u);
    const std::vector<AnalysisRow>& rows = whole.value().rows;
    for (const ZoneBlock& z : zones.zonas)
        ASSERT_EQ(z.rows.size(), rows.size() + 1) << z.nome.toStdString();
    const auto add = [](std::optional<Money> a, const std::optional<Money>& b) {
        return a && b ? std::optional<Money>(*a + *b) : a ? a : b;
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        AnalysisRow sum = zones.zonas[0].rows[i + 1];
        const AnalysisRow& other = zones.zonas[1].rows[i + 1];
        sum.emitido = add(sum.emitido, other.emitido);
        sum.recebido = add(sum.recebido, other.recebido);
        sum.despesas = add(sum.despesas, other.despesas);
        sum.pagas = add(sum.pagas, other.pagas);
        sum.saldo = add(sum.saldo, other.saldo);
        const AnalysisRow& r = rows[i];
        EXPECT_EQ(sum.rotulo, r.rotulo) << i;
        EXPECT_EQ(amounts(sum), amounts(r)) << i << " " << r.rotulo.toStdString() << r.titulo.toStdString();
    }
    // Not a fixture of zeros: the works and the advances are there.
    EXPECT_EQ(rows[4].rotulo, QStringLiteral("Obras da fachada"));
    EXPECT_EQ(rows[4].pagas, euros("401"));
    EXPECT_EQ(row(zones.zonas[1], txt::PagamentosAdiantados).recebido, euros("257"));

    const AnalysisFigures& f = whole.value().figures;
    const auto positions = [](const AnalysisFigures& x) {
        return std::vector<Money>{x.caixaCorrente.inicial,     x.caixaCorrente.exercicio, x.caixaFR.inicial,
                                  x.caixaFR.exercicio,         x.economicoCorrente.inicial, x.economicoCorrente.exercicio,
                                  x.economicoFR.inicial,       x.economicoFR.exercicio};
    };
    std::vector<Money> subtotals(8);
    for (const ZoneBlock& z : zones.zonas) {
        const std::vector<Money> p = positions(z.figures);
        for (std::size_t i = 0; i < p.size(); ++i)
            subtotals[i] += p[i];
    }
    EXPECT_EQ(subtotals, positions(f));
    EXPECT_NE(f.caixaCorrente.exercicio, Money());
}

} // namespace
