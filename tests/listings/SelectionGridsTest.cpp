/*
 * Checks the two selection grids: fractions of a condominium and processings of a condominium's
 * exercise. mostraFraccoes and mostraProcessamentos read rows in a requested order.
 * sortProcessings reorders loaded rows in memory and keeps each row's marcado flag with its row.
 * reloadsProcessings tells, for each processing order, whether the grid must query again instead
 * of sorting what it holds.
 */
#include "listings/SelectionGrids.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

class SelectionGridsTest : public test::EngineTest {
protected:
    // A second condominium with its own fraction "   A" checks that rows are filtered by
    // condominium. Fraction "   C" has no zone, owner or tenant, so it exercises the empty-value
    // ordering.
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("C001"), QStringLiteral("Sol"));
        test::addCondominium(db(), QStringLiteral("C002"), QStringLiteral("Mar"));
        const std::int64_t norte = test::addZone(db(), QStringLiteral("C001"), QStringLiteral("Norte"));
        const std::int64_t anexo = test::addZone(db(), QStringLiteral("C001"), QStringLiteral("Anexo"));
        const std::int64_t zelia = test::addPayer(db(), QStringLiteral("Zélia"));
        const std::int64_t abel = test::addPayer(db(), QStringLiteral("Abel"));
        const std::int64_t joao = test::addPayer(db(), QStringLiteral("João"));
        struct F {
            const char* code;
            std::int64_t zone;
            const char* name;
            std::int64_t owner;
            std::int64_t tenant;
        };
        // Codes are stored right-justified with blanks.
        const F fractions[] = {
            {"   A", norte, "R/C Esq", zelia, 0},
            {"   B", anexo, "Garagem", abel, joao},
            {"  AA", norte, "1 Dto", joao, abel},
            {"   C", 0, "Loja", 0, 0},
        };
        for (const F& f : fractions)
            test::addFraction(db(), QStringLiteral("C001"),
                              {.codigo = QString::fromLatin1(f.code),
                               .zona = f.zone,
                               .nome = QString::fromLatin1(f.name),
                               .proprietario = f.owner,
                               .inquilino = f.tenant});
        test::addFraction(db(), QStringLiteral("C002"), {.codigo = QStringLiteral("   A")});
    }

    // A missing valor stores a database null in Valor, which later reads back as an empty
    // optional.
    std::int64_t processing(const char* code, const char* exercicio, const char* descricao, QDate data, QDate venc,
                            std::optional<Money> valor)
    {
        return test::RowBuilder(QStringLiteral("TProcessamento"))
            .set(QStringLiteral("CodCondominio"), QString::fromLatin1(code))
            .set(QStringLiteral("Exercicio"), QString::fromLatin1(exercicio))
            .set(QStringLiteral("Descricao"), QString::fromUtf8(descricao))
            .set(QStringLiteral("Data"), data)
            .set(QStringLiteral("DataVenc"), venc)
            .set(QStringLiteral("Valor"), valor ? db::Value(*valor) : db::Value())
            .insert(db(), QStringLiteral("CodProcessamento"));
    }
    // Only the processing and value are set; every other notice field keeps its fixture default.
    void notice(std::int64_t proc, Money valor)
    {
        test::addNotice(db(), QStringLiteral("C001"), {.codProc = proc, .valor = valor});
    }
};

QStringList codes(const std::vector<FractionRow>& rows)
{
    QStringList out;
    for (const FractionRow& r : rows)
        out << r.codFraccao;
    return out;
}

QStringList descriptions(const std::vector<ProcessingRow>& rows)
{
    QStringList out;
    for (const ProcessingRow& r : rows)
        out << r.descricao;
    return out;
}

} // namespace

TEST_P(SelectionGridsTest, FractionsComeInTheOrderOfTheBoldHeadingWithTheirCodesAsStored)
{
    struct Case {
        FractionOrder order;
        QStringList codes;
    };
    // Worked orders: by description, "1 Dto" (AA) < "Garagem" (B) < "Loja" (C) < "R/C Esq" (A).
    // With nothing marked, Seleccionada gives the same order as Fraccao.
    const QString a = QStringLiteral("   A"), b = QStringLiteral("   B"), aa = QStringLiteral("  AA"), c = QStringLiteral("   C");
    // Codes compare as stored ("   C" before "  AA"); rows without a zone,
    // owner or tenant come after the others.
    const Case cases[] = {
        {FractionOrder::Zona, {b, a, aa, c}},          // Anexo, Norte, none
        {FractionOrder::Fraccao, {a, b, c, aa}},
        {FractionOrder::Descricao, {aa, b, c, a}},
        {FractionOrder::Proprietario, {b, aa, a, c}},  // Abel, João, Zélia, none
        {FractionOrder::Inquilino, {aa, b, a, c}},     // Abel, João, none
        {FractionOrder::Seleccionada, {a, b, c, aa}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(codes(mostraFraccoes(db(), QStringLiteral("C001"), k.order)), k.codes) << int(k.order);

    // The code is given with surrounding blanks and still finds C001's four fractions. Row 0 is "
    // A" and row 2 is "   C".
    const auto rows = mostraFraccoes(db(), QStringLiteral(" C001 "), FractionOrder::Fraccao);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].zona, QStringLiteral("Norte"));
    EXPECT_EQ(rows[0].proprietario, QStringLiteral("Zélia"));
    // An absent tenant comes back as a null QString, not merely an empty one.
    EXPECT_EQ(rows[0].inquilino, QString());
    EXPECT_EQ(rows[2].zona, QString());
    // An empty condominium code yields no rows.
    EXPECT_TRUE(mostraFraccoes(db(), QString(), FractionOrder::Fraccao).empty());
}

TEST_P(SelectionGridsTest, ProcessingsWithTheirNoticesTotalsAndSortsThatKeepTheMarks)
{
    // fromRaw takes four decimal places, so 1000050 is 100,0050.
    const std::int64_t p1 = processing("C001", "2025", "Fevereiro", QDate(2025, 2, 3), QDate(2025, 2, 28), Money::fromRaw(1000050));
    const std::int64_t p2 = processing("C001", "2025", "Janeiro", QDate(2025, 1, 15), QDate(), Money::fromRaw(1000150));
    processing("C001", "2025", "Dezembro", QDate(2024, 12, 20), QDate(2025, 1, 10), std::nullopt);
    // Exercise 2024 and condominium C002 are excluded by the filter, which leaves three rows.
    processing("C001", "2024", "Outro ano", QDate(2024, 5, 1), QDate(), Money::fromCents(1));
    processing("C002", "2025", "Outro condomínio", QDate(2025, 5, 1), QDate(), Money::fromCents(1));
    // Each notice rounded half away before adding: 0,0050 + 0,0050 -> 0,02.
    notice(p1, Money::fromRaw(50));
    notice(p1, Money::fromRaw(50));
    notice(p2, Money::fromCents(12000));

    std::vector<ProcessingRow> rows = mostraProcessamentos(db(), QStringLiteral("C001"), 2025, ProcessingOrder::Data);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].valor, Money::fromCents(10000));        // 100,0050 -> 100,00 (half to even)
    EXPECT_EQ(rows[1].valor, Money::fromCents(10002));        // 100,0150 -> 100,02
    // Rows are loaded Fevereiro, Janeiro, Dezembro, so index 2 is Dezembro, whose value is null.
    EXPECT_FALSE(rows[2].valor.has_value());
    EXPECT_EQ(rows[0].valorAvisos, Money::fromCents(2));
    EXPECT_EQ(rows[1].valorAvisos, Money::fromCents(12000));
    // A processing without notices sums to a zero Money rather than an empty value.
    EXPECT_EQ(rows[2].valorAvisos, Money());
    for (const ProcessingRow& r : rows)
        EXPECT_FALSE(r.marcado);

    // Dates sort as dates: 20-12-2024, 15-01-2025, 03-02-2025.
    sortProcessings(rows, ProcessingOrder::Data);
    EXPECT_EQ(descriptions(rows), (QStringList{QStringLiteral("Dezembro"), QStringLiteral("Janeiro"), QStringLiteral("Fevereiro")}));
    // Janeiro is the only one without a due date, so it leads.
    sortProcessings(rows, ProcessingOrder::DataVenc);   // no due date first
    EXPECT_EQ(descriptions(rows).front(), QStringLiteral("Janeiro"));

    rows[0].marcado = true;   // Janeiro
    // Sums of notices ascend: Dezembro 0,00, Fevereiro 0,02, Janeiro 120,00. Janeiro's mark moves
    // with it to index 2.
    sortProcessings(rows, ProcessingOrder::Somatorio);
    EXPECT_EQ(descriptions(rows), (QStringList{QStringLiteral("Dezembro"), QStringLiteral("Fevereiro"), QStringLiteral("Janeiro")}));
    EXPECT_TRUE(rows[2].marcado);
    sortProcessings(rows, ProcessingOrder::Seleccionado);
    EXPECT_TRUE(rows[2].marcado);
    // Reloaded by Processamento, the order matches the descriptions in alphabetical order.
    EXPECT_EQ(descriptions(mostraProcessamentos(db(), QStringLiteral("C001"), 2025, ProcessingOrder::Processamento)),
              (QStringList{QStringLiteral("Dezembro"), QStringLiteral("Fevereiro"), QStringLiteral("Janeiro")}));

    struct Reload {
        ProcessingOrder order;
        bool reloads;
    };
    // Data, DataVenc and Valor require a new query. Processamento, Somatorio and Seleccionado are
    // sorted in memory.
    for (const Reload& r : {Reload{ProcessingOrder::Processamento, false}, Reload{ProcessingOrder::Data, true},
                            Reload{ProcessingOrder::DataVenc, true}, Reload{ProcessingOrder::Valor, true},
                            Reload{ProcessingOrder::Somatorio, false}, Reload{ProcessingOrder::Seleccionado, false}})
        EXPECT_EQ(reloadsProcessings(r.order), r.reloads) << int(r.order);
}

LUMIRO_BOTH_ENGINES(SelectionGridsTest);
