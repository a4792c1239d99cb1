// The expense listings: the summary's split between the documents common to
// every zone and each zone's own, the documents each payment state and
// period select, the processing kind and the end of the period on either
// side, and the titles and period texts.
#include "expenses/ExpenseListings.h"

#include "ExpenseFixtures.h"

#include "core/db/RowWrite.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::expenses;

namespace {

TEST(ExpenseListings, TitlesAndPeriods)
{
    // Todas adds no suffix, the other states add their own, and revenue mode changes the noun.
    EXPECT_EQ(tituloListagem(Liquidacao::PorLiquidar, false, 0), QStringLiteral("Listagem de despesas - Por liquidar"));
    EXPECT_EQ(tituloListagem(Liquidacao::Todas, true, 0), QStringLiteral("Listagem de receitas extraordinárias"));
    EXPECT_EQ(tituloListagem(Liquidacao::PorLiquidar, true, 0),
              QStringLiteral("Listagem de receitas extraordinárias - Por liquidar"));
    EXPECT_EQ(tituloListagem(Liquidacao::NoIntervalo, false, 0),
              QStringLiteral("Listagem de despesas - Liquidadas no intervalo de datas"));

    const QDate de(2024, 1, 1), ate(2024, 3, 31), hoje(2024, 6, 28);
    EXPECT_EQ(textoPeriodo(de, ate, hoje, 0), QStringLiteral("De 01-01-2024 até 31-03-2024"));
    // A missing start drops "De" and leaves only "Até". A missing end takes hoje, giving "até
    // 28-06-2024".
    EXPECT_EQ(textoPeriodo(QDate(), ate, hoje, 0), QStringLiteral("Até 31-03-2024"));
    EXPECT_EQ(textoPeriodo(de, QDate(), hoje, 0), QStringLiteral("De 01-01-2024 até 28-06-2024"));
    EXPECT_EQ(textoPeriodo(QDate(), QDate(), hoje, 0), QStringLiteral("Até 28-06-2024"));

    // The box of documents issued in the period, by the payment state.
    EXPECT_FALSE(caixaEmitidas(Liquidacao::Todas).visivel);
    // marcada is optional: Todas is hidden and unticked, PorLiquidar is hidden but ticked, and
    // NoIntervalo holds no value at all.
    EXPECT_EQ(caixaEmitidas(Liquidacao::Todas).marcada, false);
    EXPECT_TRUE(caixaEmitidas(Liquidacao::Posteriormente).visivel);
    EXPECT_FALSE(caixaEmitidas(Liquidacao::NoIntervalo).marcada.has_value());
    EXPECT_FALSE(caixaEmitidas(Liquidacao::PorLiquidar).visivel);
    EXPECT_EQ(caixaEmitidas(Liquidacao::PorLiquidar).marcada, true);
}

// Zones are inserted as Sul, Norte, Garagem, so the summary's Garagem, Norte, Sul shows it sorts
// by name.
class ExpenseListingsTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Vale"));
        // Zones written out of their names' order.
        sul_ = test::addZone(db(), QStringLiteral("C2"), QStringLiteral("Sul"));
        norte_ = test::addZone(db(), QStringLiteral("C2"), QStringLiteral("Norte"));
        garagem_ = test::addZone(db(), QStringLiteral("C2"), QStringLiteral("Garagem"));
        obras_ = test::addThirdParty(db(), QStringLiteral("Obras d'Água Lda"));
        outro_ = test::addThirdParty(db(), QStringLiteral("Limpezas Sol"));
        limpeza_ = test::addHeading(db(), QStringLiteral("Limpeza"));
        agua_ = test::addHeading(db(), QStringLiteral("Água"));
    }

    // An expense numbered `n` with its zone lines.
    std::int64_t expense(int n, std::int64_t rubrica, const char* valor, QDate dtDesp, QDate dtPag,
                         std::vector<std::pair<std::int64_t, const char*>> linhas, std::int64_t terceiro = 0)
    {
        const std::int64_t cod = test::ExpenseRow{QStringLiteral("C2"), false, n, terceiro ? terceiro : obras_, rubrica,
                                                  dtDesp, *Money::parse(QString::fromLatin1(valor)), dtPag}
                                     .insert(db());
        std::vector<db::Params> rows;
        for (const auto& [zona, v] : linhas)
            rows.push_back({cod, zona, *Money::parse(QString::fromLatin1(v))});
        // An empty list of zone lines inserts nothing into TLinhasDespesa.
        if (!rows.empty())
            db::insertRows(db(), QStringLiteral("TLinhasDespesa"),
                           {QStringLiteral("CodDespesa"), QStringLiteral("CodZona"), QStringLiteral("Valor")}, rows);
        return cod;
    }

    // The numbers of the documents a detailed listing shows, in its order.
    std::vector<int> numeros(const FiltroListagem& f, bool zonas = false)
    {
        std::vector<int> out;
        const report::Values v = listagemValues(db(), f, zonas, hoje_, 0);
        if (const auto* docs = v.findList(QStringLiteral("documentos")))
            for (const report::Values& d : *docs)
                out.push_back(d.text(QStringLiteral("numero")).toInt());
        return out;
    }
    // Always C2, the fixture's only condominium; the dates default to null for an unbounded
    // period.
    FiltroListagem filtro(Liquidacao liquidacao = Liquidacao::Todas, QDate de = {}, QDate ate = {})
    {
        FiltroListagem f;
        f.condominio = QStringLiteral("C2");
        f.liquidacao = liquidacao;
        f.de = de;
        f.ate = ate;
        return f;
    }

    const QDate hoje_{2024, 6, 28};
    std::int64_t sul_ = 0, norte_ = 0, garagem_ = 0, obras_ = 0, outro_ = 0, limpeza_ = 0, agua_ = 0;
};

// Doc 1 covers all three zones, so it counts once, 120, under Contas Gerais. Doc 2 misses Garagem
// and counts line by line: Norte 45, Sul 15. Docs 3 and 4 also cover every zone and cancel out, so
// no Água row appears. The total is 120 + 45 + 15 = 180.
TEST_P(ExpenseListingsTest, TheSummaryCountsACommonDocumentOnceAndAZonesOwnLineByLine)
{
    expense(1, limpeza_, "120", QDate(2024, 2, 1), {}, {{sul_, "40"}, {norte_, "40"}, {garagem_, "40"}});
    expense(2, limpeza_, "60", QDate(2024, 2, 2), {}, {{norte_, "45"}, {sul_, "15"}});
    // Common documents of a heading that cancel out: no row.
    expense(3, agua_, "50", QDate(2024, 2, 3), {}, {{sul_, "10"}, {norte_, "20"}, {garagem_, "20"}});
    expense(4, agua_, "-50", QDate(2024, 2, 4), {}, {{sul_, "-10"}, {norte_, "-20"}, {garagem_, "-20"}});
    // A revenue is not an expense.
    test::ExpenseRow{QStringLiteral("C2"), true, 1, obras_, limpeza_, QDate(2024, 2, 5), Money::fromUnits(999)}.insert(db());

    const report::Values v = resumoValues(db(), filtro(), hoje_, 0);
    const auto* seccoes = v.findList(QStringLiteral("seccoes"));
    ASSERT_TRUE(seccoes);
    ASSERT_EQ(seccoes->size(), 4u);
    struct Esperado {
        const char* nome;
        std::vector<std::pair<QString, QString>> linhas;
        const char* subtotal;
    };
    const Esperado esperado[] = {
        {"Contas Gerais", {{QStringLiteral("Limpeza"), QStringLiteral("120,00")}}, "120,00"},
        {"Garagem", {}, "0,00"},
        {"Norte", {{QStringLiteral("Limpeza"), QStringLiteral("45,00")}}, "45,00"},
        {"Sul", {{QStringLiteral("Limpeza"), QStringLiteral("15,00")}}, "15,00"},
    };
    for (std::size_t i = 0; i < seccoes->size(); ++i) {
        const report::Values& s = (*seccoes)[i];
        EXPECT_EQ(s.text(QStringLiteral("nome")), QString::fromUtf8(esperado[i].nome));
        std::vector<std::pair<QString, QString>> linhas;
        for (const report::Values& l : *s.findList(QStringLiteral("linhas")))
            linhas.emplace_back(l.text(QStringLiteral("rubrica")), l.text(QStringLiteral("valor")));
        EXPECT_EQ(linhas, esperado[i].linhas) << esperado[i].nome;
        EXPECT_EQ(s.text(QStringLiteral("subtotal")), QString::fromLatin1(esperado[i].subtotal)) << esperado[i].nome;
    }
    EXPECT_EQ(v.text(QStringLiteral("total")), QStringLiteral("180,00"));
    EXPECT_EQ(v.text(QStringLiteral("condominio")), QStringLiteral("Vale"));
}

// The period is 1 January to 31 March 2024. Docs 3 and 5 were issued before it. Doc 2 was paid
// after it, doc 4 within it, and docs 1 and 5 are still open.
TEST_P(ExpenseListingsTest, EachPaymentStateSelectsItsDocumentsInThePeriod)
{
    const QDate de(2024, 1, 1), ate(2024, 3, 31);
    const std::vector<std::pair<std::int64_t, const char*>> zonas{{sul_, "4"}, {norte_, "3"}, {garagem_, "3"}};
    expense(1, limpeza_, "10", QDate(2024, 2, 10), {}, zonas);                  // open, issued in the period
    expense(2, limpeza_, "10", QDate(2024, 2, 15), QDate(2024, 4, 10), zonas);  // paid after it
    expense(3, limpeza_, "10", QDate(2023, 12, 20), QDate(2024, 4, 5), zonas);  // issued before, paid after
    expense(4, limpeza_, "10", QDate(2024, 3, 5), QDate(2024, 3, 20), zonas);   // paid in it
    expense(5, limpeza_, "10", QDate(2023, 11, 2), {}, zonas);                  // open, issued before
    struct Case {
        const char* name;
        Liquidacao liquidacao;
        bool emitidas;
        std::vector<int> detalhada;
    };
    const Case cases[] = {
        {"every document issued in the period", Liquidacao::Todas, false, {1, 2, 4}},
        {"paid after the period, whatever their date", Liquidacao::Posteriormente, false, {3, 2}},
        {"paid after the period and issued in it", Liquidacao::Posteriormente, true, {2}},
        {"paid in the period", Liquidacao::NoIntervalo, false, {4}},
        {"not paid, issued in the period", Liquidacao::PorLiquidar, false, {1}},
    };
    for (const Case& c : cases) {
        FiltroListagem f = filtro(c.liquidacao, de, ate);
        f.soEmitidas = c.emitidas;
        EXPECT_EQ(numeros(f), c.detalhada) << c.name;
        // The summary reads the same period when both dates are given.
        EXPECT_EQ(resumoValues(db(), f, hoje_, 0).text(QStringLiteral("total")),
                  Money::fromUnits(10 * std::int64_t(c.detalhada.size())).format(2))
            << c.name;
    }
    // Without dates the detailed listing has no bounds; by number.
    FiltroListagem todos = filtro();
    // With no dates all five documents appear, in the order of their numbers.
    todos.ordem = OrdemListagem::Lancamento;
    EXPECT_EQ(numeros(todos), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_P(ExpenseListingsTest, TheProcessingKindAndTheOpenEndApplyToTheDetailedListingsOnly)
{
    expense(1, limpeza_, "100", QDate(2024, 2, 10), {}, {{sul_, "100"}});
    const std::int64_t fundo = expense(2, limpeza_, "30", QDate(2024, 3, 1), {}, {{norte_, "30"}});
    // Marks doc 2 as a processing of kind F; ExpenseRow itself has no field for it.
    db().exec(QStringLiteral("UPDATE TDespesa SET TipoProc = 'F' WHERE CodDespesa = ?"), {fundo});
    // Dated tomorrow.
    expense(3, limpeza_, "7", hoje_.addDays(1), {}, {{sul_, "7"}});

    FiltroListagem f = filtro();
    f.tipoProc = QStringLiteral("F");
    EXPECT_EQ(numeros(f), std::vector<int>{2});
    EXPECT_EQ(numeros(f, true), std::vector<int>{2});
    // The summary ignores the kind and stops at hoje, so the total is 100 + 30 = 130, without
    // tomorrow's 7.
    EXPECT_EQ(resumoValues(db(), f, hoje_, 0).text(QStringLiteral("total")), QStringLiteral("130,00"));

    // "Até" empty: tomorrow's document is listed in detail, not summed.
    EXPECT_EQ(numeros(filtro(), true), (std::vector<int>{1, 2, 3}));

    // With zones, each document's lines under it.
    const report::Values v = listagemValues(db(), filtro(), true, hoje_, 0);
    const auto& docs = *v.findList(QStringLiteral("documentos"));
    ASSERT_EQ(docs.size(), 3u);
    // Documents come in date order, so index 1 is doc 2, whose only line is Norte.
    const auto* linhas = docs[1].findList(QStringLiteral("linhas"));
    ASSERT_TRUE(linhas);
    ASSERT_EQ(linhas->size(), 1u);
    EXPECT_EQ((*linhas)[0].text(QStringLiteral("zona")), QStringLiteral("Norte"));
    EXPECT_EQ((*linhas)[0].text(QStringLiteral("valor")), QStringLiteral("30,00"));
    // The detailed total includes tomorrow's document: 100 + 30 + 7 = 137.
    EXPECT_EQ(v.text(QStringLiteral("total")), QStringLiteral("137,00"));
}

TEST_P(ExpenseListingsTest, AThirdPartyAndAHeadingSelectByKey)
{
    expense(1, limpeza_, "10", QDate(2024, 2, 10), {}, {}, obras_);
    expense(2, agua_, "20", QDate(2024, 2, 11), {}, {}, outro_);
    expense(3, agua_, "30", QDate(2024, 2, 12), {}, {}, obras_);
    FiltroListagem f = filtro();
    f.fornecedor = obras_;
    // Third party obras_ selects docs 1 and 3. Adding the Água heading narrows the selection to
    // doc 3.
    EXPECT_EQ(numeros(f), (std::vector<int>{1, 3}));
    f.rubrica = agua_;
    EXPECT_EQ(numeros(f), std::vector<int>{3});
    // A name that named nothing selects nothing.
    f.fornecedor = 0;
    // A key of 0 selects no documents rather than lifting the third-party filter, and the summary
    // then totals zero.
    EXPECT_TRUE(numeros(f).empty());
    EXPECT_EQ(resumoValues(db(), f, hoje_, 0).text(QStringLiteral("total")), QStringLiteral("0,00"));
}

// Instantiates this fixture's TEST_P cases with their parameters; gtest runs no TEST_P without an
// instantiation.
LUMIRO_BOTH_ENGINES(ExpenseListingsTest);

} // namespace
