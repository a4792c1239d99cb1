/*
 * Tests who is convened to an assembly of condominium C3, how that list is staged in the report
 * work table, and the values the convocation letter receives. The seed builds owners of several
 * shapes: one owning four fractions, one of them let to a tenant, with a spouse and a billing
 * address; owners represented by a proxy, two of them sharing one; two owners whose names differ
 * only in case; and an owner whose proxy code has no row. `convocados` builds the list,
 * `stageConvocados` writes it to `TCriterios`, and `stagedConvocados` reads it back, so the
 * staging test depends on the list the first call returns.
 */
#include "AssemblyFixtures.h"
#include "correspondence/Convocations.h"
#include "core/Dates.h"
#include "core/report/WorkTables.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::correspondence;

namespace {

// Longer than the 40 characters the expected list keeps of an owner's name in a proxy's letter.
const QString kLongName = QStringLiteral("Maria da Conceição Albuquerque Vasconcelos Lda"); // 46 characters

// Condominium "C3": owners of every kind, told by their fraction.
class ConvocationsTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("C3"), QStringLiteral("Edifício Mar"));
        const std::int64_t p = proxy("Dr. Paulo Reis", "Av. P");
        const std::int64_t q = proxy("Dra. Inês Vaz", "Av. Q");
        // Rui has a spouse and a billing address, so his expected address line is "Maria
        // Sousa\nApartado 12" rather than "Rua A".
        const std::int64_t rui = test::addPayer(db(), {.nome = QStringLiteral("Rui Sousa"),
                                                       .morada = QStringLiteral("Rua A"),
                                                       .moradaFact = QStringLiteral("Apartado 12"),
                                                       .conjuge = QStringLiteral("Maria Sousa")});
        const std::int64_t carla = owner("Carla Dias", "Rua B", p);
        const std::int64_t longName = owner(kLongName, "Rua D", q);
        const std::int64_t joana = owner("Joana Faria", "Rua C", q);
        const std::int64_t eva = owner("Eva Matos", "Rua E");
        const std::int64_t jose1 = owner("José Neves", "Rua J1");
        const std::int64_t jose2 = owner("JOSÉ NEVES", "Rua J2");
        // Proxy code 999 has no `TProcurador` row, so Filipe is convened at his own address and is
        // also listed in `semProcurador`.
        const std::int64_t filipe = owner("Filipe Costa", "Rua F", 999);
        const std::int64_t tenant = owner("Tiago Inquilino", "Rua T");
        const std::pair<const char*, std::int64_t> fractions[] = {
            {"   1", rui},  {"   2", rui},   {"   3", rui},   {"   4", carla}, {"   5", longName},
            {"   6", joana}, {"   7", eva}, {"   8", jose1}, {"   9", jose2}, {"  10", filipe}};
        for (const auto& [code, payer] : fractions)
            test::addFraction(db(), QStringLiteral("C3"), {.codigo = QString::fromLatin1(code), .proprietario = payer});
        // A tenant is not convened; his landlord once.
        test::addFraction(db(), QStringLiteral("C3"), {.codigo = QStringLiteral("  11"),
                                                       .proprietario = rui,
                                                       .inquilino = tenant});
    }
    // Returns the generated `CodProcurador`, which `owner` stores as the payer's proxy.
    std::int64_t proxy(const char* name, const char* address)
    {
        return test::RowBuilder(QStringLiteral("TProcurador"))
            .set(QStringLiteral("Nome"), QString::fromUtf8(name))
            .set(QStringLiteral("Morada"), QString::fromUtf8(address))
            .insert(db(), QStringLiteral("CodProcurador"));
    }
    // Two overloads: this one takes the `QString` `kLongName`, and the other takes UTF-8 literals
    // such as "José Neves".
    std::int64_t owner(const QString& name, const char* address, std::int64_t proxy = 0)
    {
        return test::addPayer(db(), {.nome = name, .morada = QString::fromUtf8(address), .procurador = proxy});
    }
    std::int64_t owner(const char* name, const char* address, std::int64_t proxy = 0)
    {
        return owner(QString::fromUtf8(name), address, proxy);
    }
};

} // namespace

TEST_P(ConvocationsTest, EachOwnerIsConvenedOnceAtTheRightAddress)
{
    // The trailing space in "C3 " still finds the condominium.
    const Convocados found = convocados(db(), QStringLiteral("C3 "));
    // Rui appears once for all four of his fractions, and the tenant Tiago not at all. For a
    // proxy, the letter carries the proxy's address and name, plus a third field with the owner's
    // name followed by "\nAo c. de". The two José Neves get separate letters because their names
    // differ in case.
    const std::vector<Convocado> expected{
        {QStringLiteral("Maria Sousa\nApartado 12"), QStringLiteral("Rui Sousa"), QString()}, // three fractions, spouse, billing address
        {QStringLiteral("Av. P"), QStringLiteral("Dr. Paulo Reis"), QStringLiteral("Carla Dias\nAo c. de")},
        {QStringLiteral("Av. Q"), QStringLiteral("Dra. Inês Vaz"), kLongName.left(40) + QStringLiteral("\nAo c. de")},
        // Joana's proxy Q is convened already, naming the owner read first.
        {QStringLiteral("Rua E"), QStringLiteral("Eva Matos"), QString()}, // no spouse, no billing address
        {QStringLiteral("Rua J1"), QStringLiteral("José Neves"), QString()}, // two owners of one name
        {QStringLiteral("Rua J2"), QStringLiteral("JOSÉ NEVES"), QString()},
        {QStringLiteral("Rua F"), QStringLiteral("Filipe Costa"), QString()}, // his proxy does not exist
    };
    EXPECT_EQ(found.convocados, expected);
    EXPECT_EQ(found.semProcurador, QStringList{QStringLiteral("Filipe Costa")});
    // Guards the expected list: the cut name must be exactly 40 characters long.
    EXPECT_EQ(kLongName.left(40).size(), 40);
}

TEST_P(ConvocationsTest, TheAddresseesAreStagedInTheWorkTableAsTheLettersReadThem)
{
    report::WorkTables tables(folder().settings());
    ASSERT_EQ(tables.open(), report::WorkTables::OpenResult::Opened);
    // A row left behind by another listing; because the row count below equals the list size,
    // staging replaces what the table held.
    tables.insert(report::WorkTable::TCriterios, {{QStringLiteral("Campo1"), QStringLiteral("de outra listagem")}});
    const std::vector<Convocado> list = convocados(db(), QStringLiteral("C3")).convocados;
    // The 42 is stored in `Campo8` of every staged row.
    stageConvocados(tables, QStringLiteral("C3"), 42, list);
    const std::vector<db::Row> rows = tables.rows(report::WorkTable::TCriterios);
    ASSERT_EQ(rows.size(), list.size());
    // Row 1 is Carla's proxy letter: `Campo1` holds the address, `Campo2` the condominium,
    // `Campo3` the name and `Campo4` the owner line.
    EXPECT_EQ(rows[1].text(u"Campo1"), QStringLiteral("Av. P"));
    EXPECT_EQ(rows[1].text(u"Campo2"), QStringLiteral("C3"));
    EXPECT_EQ(rows[1].text(u"Campo3"), QStringLiteral("Dr. Paulo Reis"));
    EXPECT_EQ(rows[1].text(u"Campo4"), QStringLiteral("Carla Dias\nAo c. de"));
    EXPECT_EQ(rows[1].integer(u"Campo8"), 42);
    // Rui's empty third field is staged as Null, not as an empty string.
    EXPECT_TRUE(rows[0].isNull(u"Campo4"));
    // The round trip reads the Null back as an empty `QString`, so the read list equals the staged
    // one.
    EXPECT_EQ(stagedConvocados(tables), list);
}

TEST_P(ConvocationsTest, TheLettersTakeTheAssemblysOwnKindAndTheDateOfToday)
{
    const std::int64_t ordinary = test::addAssembly(db(), QStringLiteral("C3"));
    const std::int64_t extraordinary = test::addAssembly(db(), QStringLiteral("C3"));
    // Only the second assembly is flagged extraordinary; the loop checks that each letter takes
    // its own assembly's flag.
    db().exec(QStringLiteral("UPDATE TAssembleia SET Extraordinaria = ? WHERE CodAssembleia = ?"), {true, extraordinary});
    // The condominium address spans two lines, and the letter value joins them with two spaces.
    db().exec(QStringLiteral("UPDATE TCondominio SET Morada = ? WHERE CodCondominio = 'C3'"),
              {QStringLiteral("Rua do Mar, 5\n1000-100 Lisboa")});
    const struct {
        std::int64_t assembly;
        bool extraordinaria;
    } cases[] = {{ordinary, false}, {extraordinary, true}};
    for (const auto& c : cases) {
        // With `dates::zeroDate()` given as the date, `dataCarta` comes out as today's date in the
        // `dates::format` form.
        ConvocationOptions o{QStringLiteral("C3"), c.assembly, QStringLiteral("Lisboa"), dates::zeroDate(), 3, std::nullopt};
        const report::Values v = convocationValues(db(), o, 0);
        EXPECT_EQ(v.flag(QStringLiteral("extraordinaria")), c.extraordinaria) << c.assembly;
        EXPECT_EQ(v.text(QStringLiteral("dataCarta")), dates::format(QDate::currentDate()));
        EXPECT_EQ(v.text(QStringLiteral("moradaCondominio")), QStringLiteral("Rua do Mar, 5  1000-100 Lisboa"));
        EXPECT_FALSE(v.flag(QStringLiteral("temEnvio"))); // "Não imprimir"
        // Seven convocations, one for each entry in the expected list of the first test.
        EXPECT_EQ(v.findList(QStringLiteral("convocatorias"))->size(), 7u);
    }
}

LUMIRO_BOTH_ENGINES(ConvocationsTest);
