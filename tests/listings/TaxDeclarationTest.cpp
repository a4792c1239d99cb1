/*
 * Tests the yearly income declaration listing built by listaDeclaracaoIRS, together with its
 * helpers distribuiReceitaIRS and placeAndDate. The fixture seeds condominiums, zones with
 * per-mille values, fractions and their owners. revenue writes a TDespesa document with one
 * TLinhasDespesa line per zone share, and run reads the listing through readListing with a default
 * context. Each fraction of a zone takes a part of that zone's line in proportion to the
 * fraction's per-mille over the zone's, kept to four decimals, and the report's layout then groups
 * those rows by owner. Requests that name no usable condominium or year come back as a Refusal
 * holding a text and a field.
 */
#include "listings/TaxDeclaration.h"

#include "core/TextIds.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

// C001 "Aurora", on two address lines: zone Z1 (per-mille 600) with
// fractions A (150, Ana) and B (450, Rui); Z2 (300) with C (100, Ana) and D
// (200, Rui); Z0 (per-mille 0) with E and ZN (no per-mille) with F. C003
// "Cedro": zone W (1000) with its fraction A (1000, Rui). C002 "Brisa" has
// no revenue; C009 is inactive.
class TaxDeclarationTest : public test::EngineTest {
protected:
    // Ana carries a taxpayer number and Rui none, so the printed declarations show both a filled
    // and an empty number. C001's zones Z0 and ZN have a zero and a Null per-mille, and the
    // expectations show that their lines reach no fraction.
    void seed() override
    {
        // The address spans two lines joined by CRLF; the first test checks that the listing
        // writes it on one line.
        test::addCondominium(db(),
                             {.codigo = QStringLiteral("C001"),
                              .nome = QStringLiteral("Aurora"),
                              .morada = QStringLiteral("Rua das Flores, 1\r\n4000 Porto")});
        test::addCondominium(db(), QStringLiteral("C002"), QStringLiteral("Brisa"));
        test::addCondominium(db(),
                             {.codigo = QStringLiteral("C003"),
                              .nome = QStringLiteral("Cedro"),
                              .morada = QStringLiteral("Largo do Cedro")});
        // C009 gets state "3", which the refusal test expects to be refused as an inactive
        // condominium.
        test::addCondominium(db(), QStringLiteral("C009"), QStringLiteral("Velho"), QStringLiteral("3"));
        ana_ = test::payerRow(QStringLiteral("Ana Sá")).set(QStringLiteral("NContribuinte"), QStringLiteral("123456789")).insert(db(), QStringLiteral("CodPagador"));
        rui_ = test::addPayer(db(), QStringLiteral("Rui Lopes"));
        z1_ = zone("C001", "Z1", Money::fromUnits(600));
        z2_ = zone("C001", "Z2", Money::fromUnits(300));
        z0_ = zone("C001", "Z0", Money());
        // db::Value() writes Null as the per-mille, unlike Money() on Z0, which writes zero.
        zn_ = zone("C001", "ZN", db::Value());
        w_ = zone("C003", "W", Money::fromUnits(1000));
        fraction("C001", "A", z1_, 150, ana_);
        fraction("C001", "B", z1_, 450, rui_);
        fraction("C001", "C", z2_, 100, ana_);
        fraction("C001", "D", z2_, 200, rui_);
        fraction("C001", "E", z0_, 100, ana_);
        fraction("C001", "F", zn_, 100, ana_);
        fraction("C003", "A", w_, 1000, rui_);
    }
    std::int64_t zone(const char* code, const char* nome, db::Value permilagem)
    {
        return test::addZone(db(), QString::fromLatin1(code),
                             {.nome = QString::fromLatin1(nome), .permilagem = permilagem});
    }
    // Names each fraction "Fracção <code>"; Campo3 shows the code followed by that name, for
    // example "A Fracção A".
    void fraction(const char* code, const char* fraccao, std::int64_t zona, int permilagem, std::int64_t owner)
    {
        test::addFraction(db(), QString::fromLatin1(code),
                          {.codigo = QString::fromLatin1(fraccao),
                           .zona = zona,
                           .permilagem = Money::fromUnits(permilagem),
                           .nome = QStringLiteral("Fracção ") + QString::fromLatin1(fraccao),
                           .proprietario = owner});
    }
    // A document of `code` received on `pago` (none: not received), with
    // its zone shares.
    std::int64_t revenue(const char* code, QDate pago, std::vector<std::pair<std::int64_t, std::int64_t>> zones,
                         bool irs = true, bool receita = true)
    {
        // The document's Valor is the sum of its zone lines: {{z1_, 30000}} gives 300,00.
        std::int64_t total = 0;
        for (const auto& z : zones)
            total += z.second;
        // DtDesp is always 1 January 2024 and only DtPag varies, so the 2025 revenues that are
        // counted show that the year is chosen by the payment date.
        const std::int64_t key = test::RowBuilder(QStringLiteral("TDespesa"))
                                     .set(QStringLiteral("CodCondominio"), QString::fromLatin1(code))
                                     .set(QStringLiteral("E"), receita)
                                     .set(QStringLiteral("IRS"), irs)
                                     .set(QStringLiteral("DtDesp"), QDate(2024, 1, 1))
                                     .set(QStringLiteral("DtPag"), pago)
                                     .set(QStringLiteral("Valor"), Money::fromCents(total))
                                     .insert(db(), QStringLiteral("CodDespesa"));
        for (const auto& [zona, cents] : zones)
            test::RowBuilder(QStringLiteral("TLinhasDespesa"))
                .set(QStringLiteral("CodDespesa"), key)
                .set(QStringLiteral("CodZona"), zona)
                .set(QStringLiteral("Valor"), Money::fromCents(cents))
                .insert(db());
        return key;
    }
    // The revenues of 2025 and around it.
    void revenues()
    {
        // Only the first two documents, 300,00 on Z1 and 100,00 on Z2, plus C003's 200,00, are
        // paid in 2025 with both flags set and on a zone with a per-mille. 31-12-2025 shows that
        // the year's last day counts, while 31-12-2024 and 01-01-2026 show that its neighbours do
        // not.
        revenue("C001", QDate(2025, 6, 15), {{z1_, 30000}});
        revenue("C001", QDate(2025, 12, 31), {{z2_, 10000}});
        revenue("C001", QDate(2024, 12, 31), {{z1_, 50000}});
        revenue("C001", QDate(2026, 1, 1), {{z1_, 70000}});
        revenue("C001", QDate(2025, 5, 1), {{z1_, 90000}}, false);
        revenue("C001", QDate(), {{z1_, 11000}});
        revenue("C001", QDate(2025, 5, 1), {{z1_, 13000}}, true, false);
        revenue("C001", QDate(2025, 5, 2), {{z0_, 5000}, {zn_, 5000}});
        revenue("C003", QDate(2025, 3, 3), {{w_, 20000}});
    }

    // Wraps listaDeclaracaoIRS for readListing with an empty context; the outcome holds either a
    // ListingReport or a Refusal.
    ListingOutcome run(const TaxDeclarationRequest& r)
    {
        return readListing(db(), ListingContext{}, [&](db::Database& d, const ListingContext& c) {
            return listaDeclaracaoIRS(d, r, c);
        });
    }
    // The request date is fixed at 01-12-2025, which the place-and-date line prints; the year
    // defaults to 2025.
    static TaxDeclarationRequest individual(const char* code, const char* ano = "2025")
    {
        TaxDeclarationRequest r;
        r.condominio = QString::fromLatin1(code);
        r.ano = QString::fromLatin1(ano);
        r.data = QDate(2025, 12, 1);
        return r;
    }
    // The rows as "Campo4|Campo3|Campo6 (four decimals)|Campo7|owner".
    static QStringList rows(const std::vector<db::Row>& criterios)
    {
        QStringList out;
        // Campo8 holds the owner's key, which the tests compare with the keys that seed stored.
        for (const db::Row& row : criterios)
            out << QStringList{row.text(u"Campo4"), row.text(u"Campo3"), row.money(u"Campo6").format(4, false),
                               row.money(u"Campo7").format(0), row.text(u"Campo8")}
                       .join(u'|');
        return out;
    }
    // On a Refusal it records a failure and returns a static empty report, so the test goes on to
    // report every mismatch instead of throwing from std::get.
    const ListingReport& report(const ListingOutcome& outcome)
    {
        static const ListingReport none;
        const auto* r = std::get_if<ListingReport>(&outcome);
        if (!r) {
            ADD_FAILURE() << "no report";
            return none;
        }
        return *r;
    }

    // Keys of the seeded payers and zones, filled by seed and used when building expectations.
    std::int64_t ana_ = 0, rui_ = 0, z1_ = 0, z2_ = 0, z0_ = 0, zn_ = 0, w_ = 0;
};

LUMIRO_BOTH_ENGINES(TaxDeclarationTest);

TEST_P(TaxDeclarationTest, SplitsTheRevenuesReceivedInTheYearOverTheZonesFractionsByPerMille)
{
    revenues();
    // A fraction left in the zone by a condominium that is gone.
    fraction("C404", "G", z1_, 100, ana_);
    // The condominium may be given as "code - name"; the rows carry only the code in Campo4.
    const ListingOutcome outcome = run(individual("C001 - Aurora"));
    const ListingReport& r = report(outcome);
    // The report number and caption are fixed values for this listing.
    EXPECT_EQ(r.number, 60);
    EXPECT_EQ(r.captionText, txt::DeclaracaoDeRendimentosPrediais);
    // Campo8 is compared with the payer keys written as text.
    const QString ana = QString::number(ana_), rui = QString::number(rui_);
    // 300,00 in Z1 (600): 150 and 450; 100,00 in Z2 (300): 100 and 200, each
    // share held to four decimals. The other documents are of another year,
    // not marked, not received, expenses, or of zones without a per-mille;
    // the fraction of no condominium has no share.
    EXPECT_EQ(rows(asRows(r.criterios)),
              (QStringList{"C001|A Fracção A|75,0000|150|" + ana, "C001|B Fracção B|225,0000|450|" + rui,
                           "C001|C Fracção C|33,3333|100|" + ana, "C001|D Fracção D|66,6667|200|" + rui}));
    // The address on one line.
    EXPECT_EQ(asRows(r.criterios).front().text(u"Campo1"), QStringLiteral("Rua das Flores, 1 4000 Porto"));
}

TEST_P(TaxDeclarationTest, ARevenueOverTwoZonesGivesEveryFractionsShareNegativeOnesToo)
{
    // Smallest zone share first; a zone without per-mille gives nothing.
    const std::int64_t despesa = revenue("C001", QDate(2025, 2, 1), {{z2_, 3000}, {z1_, -6000}, {zn_, 1000}});
    QStringList got;
    // Shares come back ordered by zone share, -60,00 on Z1 before 30,00 on Z2: -60,00 × 150 / 600
    // = -15,0000 for A and -45,0000 for B, then 30,00 × 100 / 300 = 10,0000 for C and 20,0000 for
    // D.
    for (const RevenueShare& s : distribuiReceitaIRS(db(), despesa, QStringLiteral("C001")))
        got << s.condominio + u'|' + s.fraccao + u'|' + s.valor.format(4, false);
    EXPECT_EQ(got, (QStringList{"C001|A Fracção A|-15,0000", "C001|B Fracção B|-45,0000",
                                "C001|C Fracção C|10,0000", "C001|D Fracção D|20,0000"}));
    // A fraction of per-mille 0 in a zone that has one: no row.
    db().exec(QStringLiteral("UPDATE TFraccao SET Permilagem = 0 WHERE CodFraccao = 'C'"));
    // Only C's row goes; A, B and D still get their shares.
    EXPECT_EQ(distribuiReceitaIRS(db(), despesa, QStringLiteral("C001")).size(), 3u);
}

TEST_P(TaxDeclarationTest, ABatchWritesTheRowsOfEveryMarkedCondominiumUnderItsCode)
{
    revenues();
    // In a batch the request's own condominium is empty and the marked codes are read instead. The
    // blank mark is passed over, and C002, which has no revenue, adds no rows without stopping the
    // batch.
    TaxDeclarationRequest r = individual("");
    r.lote = true;
    r.marcados = {QStringLiteral("C001"), QStringLiteral(" "), QStringLiteral("C002"), QStringLiteral("C003")};
    const ListingOutcome outcome = run(r);
    QStringList codes;
    for (const db::Row& row : asRows(report(outcome).criterios))
        codes << row.text(u"Campo4") + u'/' + row.text(u"Campo3").left(1);
    // C001's four rows come before C003's single row, and each row carries its own condominium's
    // code.
    EXPECT_EQ(codes, (QStringList{"C001/A", "C001/B", "C001/C", "C001/D", "C003/A"}));
    // The last row carries C003's own address, so the address is taken per condominium rather than
    // once for the batch.
    EXPECT_EQ(asRows(report(outcome).criterios).back().text(u"Campo1"), QStringLiteral("Largo do Cedro"));

    // No marked revenue anywhere: the report without rows.
    const ListingOutcome none = run(individual("C002"));
    // No rows still gives a report, not a Refusal.
    EXPECT_TRUE(report(none).criterios.empty());
}

TEST_P(TaxDeclarationTest, PrintsOneDeclarationPerOwnerWithItsFractionsAndTotalInCents)
{
    revenues();
    TaxDeclarationRequest r = individual("C001");
    // The place is written before the formatted date in localData.
    r.local = QStringLiteral("Porto");
    const ListingOutcome outcome = run(r);
    const ListingReport& built = report(outcome);
    // layout turns the tabela1 and criterios rows into the nested values the printed declaration
    // reads: a list of owner groups, each with its lines.
    const report::Values v = built.layout(asRows(built.tabela1), asRows(built.criterios));
    EXPECT_EQ(built.values.text(QStringLiteral("ano")), QStringLiteral("2025"));
    EXPECT_EQ(built.values.text(QStringLiteral("localData")), QStringLiteral("Porto, 01 de dezembro de 2025"));
    QStringList printed;
    for (const report::Values& owner : *v.findList(QStringLiteral("grupos"))) {
        printed << owner.text(QStringLiteral("proprietario")) + u' ' + owner.text(QStringLiteral("contribuinte")) + u'='
                       + owner.text(QStringLiteral("total_rendimento"));
        for (const report::Values& l : *owner.findList(QStringLiteral("linhas")))
            printed << l.text(QStringLiteral("condominio")) + u' ' + l.text(QStringLiteral("fraccao")) + u' '
                           + l.text(QStringLiteral("permilagem")) + u' ' + l.text(QStringLiteral("rendimento"));
    }
    // Ana: 75,00 + 33,33 = 108,33; Rui: 225,00 + 66,67 = 291,67. Shares print to cents and
    // per-mille to three decimals, and Rui's empty taxpayer number leaves nothing before "=".
    EXPECT_EQ(printed, (QStringList{"Ana Sá 123456789=108,33", "C001 A Fracção A 150,000 75,00",
                                    "C001 C Fracção C 100,000 33,33", "Rui Lopes =291,67",
                                    "C001 B Fracção B 450,000 225,00", "C001 D Fracção D 200,000 66,67"}));
}

TEST_P(TaxDeclarationTest, FractionsComeInTheOrderOfTheirCodesAndDeclarationsInTheOrderOfTheOwnersNames)
{
    // Entered out of order, with codes and names whose case and accents
    // would mislead a plain comparison; an accent written as a letter and a
    // combining mark sorts as the accented letter does.
    const std::int64_t zona = zone("C002", "Loja", Money::fromUnits(300));
    const std::int64_t beatriz = test::addPayer(db(), QStringLiteral("Beatriz"));
    const std::int64_t alvaro = test::addPayer(db(), QStringLiteral("Álvaro"));
    const std::int64_t ana = test::addPayer(db(), QStringLiteral("ana"));
    const std::int64_t angela = test::addPayer(db(), QStringLiteral("Ângela"));
    // Written as A followed by a combining acute accent.
    const std::int64_t agata = test::addPayer(db(), QStringLiteral("A\u0301gata"));
    fraction("C002", "c", zona, 100, beatriz);
    fraction("C002", "B", zona, 100, alvaro);
    fraction("C002", "a", zona, 100, ana);
    fraction("C002", "e", zona, 100, angela);
    fraction("C002", "d", zona, 100, agata);
    revenue("C002", QDate(2025, 4, 1), {{zona, 30000}});

    const ListingOutcome outcome = run(individual("C002"));
    const ListingReport& built = report(outcome);
    QStringList split;
    for (const db::Row& row : asRows(built.criterios))
        split << row.text(u"Campo3").left(1);
    // Fractions sort by code ignoring case: a, B, c, d, e.
    EXPECT_EQ(split, (QStringList{"a", "B", "c", "d", "e"}));
    const report::Values v = built.layout(asRows(built.tabela1), asRows(built.criterios));
    QStringList owners;
    for (const report::Values& owner : *v.findList(QStringLiteral("grupos")))
        owners << owner.text(QStringLiteral("proprietario"));
    // Owners sort by name ignoring case and accents, the combining form included: Ágata comes
    // before Álvaro on g against l, and ana before Ângela on a against g.
    EXPECT_EQ(owners, (QStringList{QStringLiteral("A\u0301gata"), "Álvaro", "ana", "Ângela", "Beatriz"}));
}

TEST_P(TaxDeclarationTest, ThePlaceAndDateLineNamesTheMonthInTheUsersLanguage)
{
    const QDate day(2025, 12, 1);
    // The third argument changes the language of the month name, as the two expected strings for
    // Porto show.
    EXPECT_EQ(placeAndDate(QStringLiteral("Porto"), day, 0), QStringLiteral("Porto, 01 de dezembro de 2025"));
    // A blank place drops both the place and its comma; the day keeps two digits, as 05 for the
    // 5th shows.
    EXPECT_EQ(placeAndDate(QStringLiteral("  "), day, 0), QStringLiteral("01 de dezembro de 2025"));
    EXPECT_EQ(placeAndDate(QStringLiteral("Porto"), day, 10000), QStringLiteral("Porto, 01 de diciembre de 2025"));
    EXPECT_EQ(placeAndDate(QString(), QDate(2024, 3, 5), 0), QStringLiteral("05 de março de 2024"));
}

TEST_P(TaxDeclarationTest, RefusesAMissingCondominiumOrMarkAndAYearThatIsNotFourDigits)
{
    // A batch whose marks are all null or blank is refused for having no mark, unlike the earlier
    // batch where a blank mark sat beside real codes.
    TaxDeclarationRequest lote = individual("");
    lote.lote = true;
    lote.marcados = {QString(), QStringLiteral("  ")};
    struct Case {
        const char* what;
        TaxDeclarationRequest request;
        int text;
        TaxDeclarationField field;
    };
    // A year with an underscore in any of its four places is refused on the Ano field.
    const Case cases[] = {
        {"no condominium", individual("  "), txt::PorFavorSeleccioneOCondominio, TaxDeclarationField::Condominio},
        {"no mark", lote, txt::PorFavorSeleccioneUmCondominio, TaxDeclarationField::Condominio},
        {"an inactive condominium", individual("C009"), txt::EsteCondominioNaoEstaActivo, TaxDeclarationField::Condominio},
        {"a year of three digits", individual("C001", "202_"), txt::PorFavorInsiraUmAnoValido, TaxDeclarationField::Ano},
        {"an empty year", individual("C001", "____"), txt::PorFavorInsiraUmAnoValido, TaxDeclarationField::Ano},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ListingOutcome outcome = run(c.request);
        // ASSERT ends this case before std::get could throw on a report.
        ASSERT_TRUE(std::holds_alternative<Refusal>(outcome));
        EXPECT_EQ(std::get<Refusal>(outcome).textId, c.text);
        EXPECT_EQ(std::get<Refusal>(outcome).field, int(c.field));
    }
}

} // namespace
