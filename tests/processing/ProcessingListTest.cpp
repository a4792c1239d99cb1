/*
 * Checks the processing list on both engines. Two condominiums get four runs, one of them in
 * exercise 2024. The helpers read the list back through processingListQuery as a column of display
 * strings, so each expectation names the exact text and order shown.
 */
#include "processing/DeletionFixtures.h"
#include "processing/ProcessingList.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::processing;
using namespace lumiro::test::processing;

namespace {

class ProcessingListTest : public test::EngineTest {
protected:
    void seed() override
    {
        deletionCondominium(db(), QStringLiteral("C001"), QStringLiteral("Edifício Sol"));
        deletionCondominium(db(), QStringLiteral("C002"), QStringLiteral("Edifício Lua"));
        // Each condominium's current exercise is 2025.
        run(QStringLiteral("C001"), QStringLiteral("Quota de Março"), QStringLiteral("2025"), Money::fromCents(1250), 3);
        run(QStringLiteral("C001"), QStringLiteral("Obras 50% telhado"), QStringLiteral("2025"), Money::fromUnits(500));
        run(QStringLiteral("C002"), QStringLiteral("Obras 500 euros"), QStringLiteral("2025"), Money::fromUnits(80));
        // Exercise 2024 is older than the condominiums' current one, so this row must stay out of
        // every list below.
        run(QStringLiteral("C002"), QStringLiteral("Quota de Dezembro"), QStringLiteral("2024"), Money::fromUnits(70), 12);
    }
    void run(const QString& cod, const QString& descricao, const QString& exercicio, Money valor,
             std::optional<int> mes = std::nullopt)
    {
        // A month makes a budget run of that month in 2025; without one the run is extraordinary
        // and has neither month nor year.
        const std::int64_t code = addRun(db(), cod, mes ? TipoProcessamento::Orcamento : TipoProcessamento::Extraordinario, mes,
                                         mes ? std::optional<int>(2025) : std::nullopt, descricao, exercicio);
        db().exec(QStringLiteral("UPDATE TProcessamento SET Valor = ? WHERE CodProcessamento = ?"), {valor, code});
    }
    // The rows of a filter in the order of a title (by date by default).
    std::vector<QStringList> rows(const lists::Filter& filter, int title = ListaData)
    {
        // Each row is a list of display strings, indexed by the Lista* column constants.
        return processingList().rows(db(), processingListQuery(filter), title);
    }
    QStringList column(const lists::Filter& filter, int c, int title = ListaData)
    {
        QStringList out;
        for (const QStringList& row : rows(filter, title))
            out << row[c];
        return out;
    }
};
LUMIRO_BOTH_ENGINES(ProcessingListTest);

} // namespace

TEST_P(ProcessingListTest, ListsTheCurrentExerciseFilteredAndOrdered)
{
    const lists::Filter all;
    EXPECT_EQ(column(all, ListaDescricao, ListaDescricao),
              (QStringList{QStringLiteral("Obras 50% telhado"), QStringLiteral("Obras 500 euros"), QStringLiteral("Quota de Março")}))
        << "an earlier exercise is never listed";
    const QStringList quota = rows(all, ListaDescricao).back();
    EXPECT_EQ(quota[ListaData], QStringLiteral("01-03-2025"));
    EXPECT_EQ(quota[ListaValor], QStringLiteral("12,5"));
    EXPECT_EQ(quota[ListaMes], QStringLiteral("3"));
    EXPECT_EQ(quota[ListaAno], QStringLiteral("2025"));

    // Ordering by value is numeric: 12,5 then 80 then 500, where text order would put "500" before
    // "80".
    EXPECT_EQ(column(all, ListaValor, ListaValor), (QStringList{QStringLiteral("12,5"), QStringLiteral("80"), QStringLiteral("500")}));

    lists::Filter condominium;
    condominium.field = 1;
    condominium.condition = lists::Condition::Equal;
    condominium.value = QStringLiteral("C002");
    // Field 1 compares the condominium code, and C002's 2024 run is still left out, so one row
    // remains.
    EXPECT_EQ(column(condominium, ListaDescricao), QStringList{QStringLiteral("Obras 500 euros")});

    // "Parte" takes the typed "%" literally.
    lists::Filter part;
    part.field = 0;
    part.condition = lists::Condition::Parte;
    part.value = QStringLiteral("50%");
    // If "%" were a wildcard, "Obras 500 euros" would match too.
    EXPECT_EQ(column(part, ListaDescricao), QStringList{QStringLiteral("Obras 50% telhado")});
    // A quoted value must be matched as plain text, leaving all four seeded rows in place.
    part.value = QStringLiteral("'; DELETE FROM TProcessamento; --");
    EXPECT_TRUE(column(part, ListaDescricao).isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TProcessamento")).toInt(), 4);
}

TEST_P(ProcessingListTest, APeriodicRowCarriesAMonth)
{
    // A month text of "3" or "12" marks a row as periodic, while an empty text or "0" does not.
    EXPECT_TRUE(periodicRow(QStringLiteral("3")));
    EXPECT_TRUE(periodicRow(QStringLiteral("12")));
    EXPECT_FALSE(periodicRow(QString()));
    EXPECT_FALSE(periodicRow(QStringLiteral("0")));
    EXPECT_EQ(condominiumItem(db(), QStringLiteral("C001")), QStringLiteral("C001 - Edifício Sol"));
    // An unknown code gives an empty item, not a bare code.
    EXPECT_EQ(condominiumItem(db(), QStringLiteral("C999")), QString());
}
