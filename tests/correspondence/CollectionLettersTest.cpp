// The lines of the collection letters on both engines: the payer rule, the
// owner's copies, the balance rule per addressee or per addressee and
// fraction, namesakes kept apart, and the texts of the staged lines.
#include "correspondence/CollectionLetters.h"
#include "core/TextIds.h"
#include "correspondence/LetterFixtures.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <map>

using namespace lumiro;
using namespace lumiro::correspondence;

namespace {

// Condominium 0007 with fractions "   A" and "   B".
class CollectionLettersTest : public test::EngineTest {
protected:
    // Each test starts from condominium 0007 alone; payers, fractions, notices and credits are
    // added inside the test, so every expected sum below is traced from that test's own rows.
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("0007"), QStringLiteral("Jardim"));
    }
    // The address is "Rua " plus the name, which is why the texts test expects "Rua Pedro" for the
    // payer Pedro.
    std::int64_t payer(const QString& name)
    {
        return test::addPayer(db(), {.nome = name, .morada = QStringLiteral("Rua ") + name});
    }
    // The code keeps its leading spaces because it is the key the notices and `request()` use,
    // while the name is built from the trimmed code: "   A" becomes "Fracção A", which the texts
    // test reads back as "   A - Fracção A". A tenant of 0 means the fraction has none.
    void fraction(const char* code, std::int64_t owner, std::int64_t tenant = 0)
    {
        test::addFraction(db(), QStringLiteral("0007"),
                          {.codigo = QString::fromLatin1(code),
                           .nome = QStringLiteral("Fracção ") + QString::fromLatin1(code).trimmed(),
                           .proprietario = owner,
                           .inquilino = tenant});
    }
    void notice(const char* fraction, std::int64_t payer, std::int64_t cents, const QDate& due = QDate(2025, 2, 5),
                const QString& description = QStringLiteral("Quota"))
    {
        test::NoticeSpec n = test::owedNotice(QString::fromLatin1(fraction), payer, due, Money::fromCents(cents));
        // One counter numbers both notices and credits, so within a test every row gets a distinct
        // number counted from 1, whichever kind it is.
        n.numero = ++number;
        n.descricao = description;
        test::addNotice(db(), QStringLiteral("0007"), n);
    }
    void credit(const char* fraction, std::int64_t payer, std::int64_t cents, const QString& description = {})
    {
        test::creditRow(QString::fromLatin1(fraction), payer, Money::fromCents(cents))
            .set(QStringLiteral("NCredito"), ++number)
            .set(QStringLiteral("Descricao"), description)
            .insert(db());
    }
    // Marks both fractions and sets a condominium and a non-blank text, the three things
    // `letterRefusal` asks for in the last test, so every request built here is one that test
    // would let through.
    LetterRequest request(bool agrupar = true)
    {
        LetterRequest r;
        r.codCondominio = QStringLiteral("0007");
        r.texto = QStringLiteral("Aviso");
        r.fraccoes = {{QStringLiteral("   A"), QStringLiteral("Fracção A")}, {QStringLiteral("   B"), QStringLiteral("Fracção B")}};
        r.agrupar = agrupar;
        return r;
    }
    // The letters left after the balance rule: each addressee's (and, not
    // grouped, fraction's) sum.
    std::map<std::pair<std::int64_t, QString>, Money> letters(const LetterRequest& r)
    {
        // `letterLines` gives the raw lines, one per notice or credit plus any owner's copies;
        // `keepOwedLetters` then prunes that vector in place, and `agrupar` decides whether the
        // balance is taken per addressee or per addressee and fraction.
        std::vector<LetterLine> lines = letterLines(db(), r, 0);
        keepOwedLetters(lines, r.agrupar);
        std::map<std::pair<std::int64_t, QString>, Money> out;
        for (const LetterLine& l : lines) {
            // When grouped the fraction part of the key is left empty, so all of a payer's
            // fractions add into one entry. `operator[]` starts each new entry from a
            // default-constructed `Money`, which this map treats as zero.
            auto& sum = out[{l.codPagador, r.agrupar ? QString() : l.codFraccao}];
            sum = sum + l.valor;
        }
        return out;
    }
    // Shared by `notice` and `credit`; it is never reset within a test, since each test gets a new
    // fixture object.
    std::int64_t number = 0;
};

using Letters = std::map<std::pair<std::int64_t, QString>, Money>;

} // namespace

// Traced: a notice of 80,00 and a credit of 30,00 on fraction A, both Pedro's, give 80 − 30 =
// 50,00 for the one grouped letter.
TEST_P(CollectionLettersTest, TheBalanceRuleKeepsLettersThatOweSomething)
{
    const auto p = payer(QStringLiteral("Pedro"));
    fraction("   A", p);
    fraction("   B", p);
    notice("   A", p, 8000);
    credit("   A", p, 3000);
    // Grouped: one letter of 50,00 holding both lines.
    EXPECT_EQ(letters(request()), (Letters{{{p, QString()}, Money::fromUnits(50)}}));
    // Before the balance rule both lines are there, the notice and the credit; the credit is its
    // own line, carrying a negative amount.
    std::vector<LetterLine> lines = letterLines(db(), request(), 0);
    EXPECT_EQ(lines.size(), 2u);
    // Without credits the credit is left out.
    LetterRequest noCredits = request();
    // With credits off the credit line is not produced at all, so the letter is the whole 80,00.
    noCredits.incluirCreditos = false;
    EXPECT_EQ(letters(noCredits), (Letters{{{p, QString()}, Money::fromUnits(80)}}));
    // A debt of 100,00 fully covered by a credit: no letter.
    credit("   A", p, 5000);
    // Now 80 − 30 − 50 = 0: a letter whose sum is zero is dropped, which leaves the map empty.
    EXPECT_TRUE(letters(request()).empty());
}

// Ungrouped, A sums 40 − 10 = 30,00 and is kept, while B sums −60,00 and is dropped; grouped, 40 −
// 10 − 60 = −30,00, so a negative balance is dropped just as a zero one is.
TEST_P(CollectionLettersTest, UngroupedEachFractionIsItsOwnLetter)
{
    const auto p = payer(QStringLiteral("Pedro"));
    fraction("   A", p);
    fraction("   B", p);
    notice("   A", p, 4000);
    credit("   A", p, 1000);
    credit("   B", p, 6000);
    EXPECT_EQ(letters(request(false)), (Letters{{{p, QStringLiteral("   A")}, Money::fromUnits(30)}}));
    EXPECT_TRUE(letters(request(true)).empty()); // -30,00 in all
}

// The tenant owes 25,00 and the owner 10,00 on the same fraction. With the owner's copy on, the
// tenant's line is repeated once for the owner, directly after the original, while the owner's own
// line gets no repeat.
TEST_P(CollectionLettersTest, TheOwnersCopyRepeatsATenantsLinesOnly)
{
    const auto owner = payer(QStringLiteral("Olga"));
    const auto tenant = payer(QStringLiteral("Tiago"));
    fraction("   A", owner, tenant);
    notice("   A", tenant, 2500);
    notice("   A", owner, 1000);
    LetterRequest r = request();
    r.copiaProprietario = true;
    const std::vector<LetterLine> lines = letterLines(db(), r, 0);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].codPagador, tenant);
    EXPECT_EQ(lines[1].codPagador, owner); // the copy of the tenant's line
    // The copy is compared field by field with the original after putting back the three fields a
    // copy is expected to change: payer code, addressee name and address. Any other difference
    // fails the equality.
    LetterLine copy = lines[1];
    copy.codPagador = tenant;
    copy.destinatario = lines[0].destinatario;
    copy.morada = lines[0].morada;
    EXPECT_EQ(copy, lines[0]);
    EXPECT_EQ(lines[1].destinatario, QStringLiteral("Olga"));
    EXPECT_EQ(lines[2].codPagador, owner);
    EXPECT_EQ(lines[2].valor, Money::fromUnits(10));
    // The owner's letter adds the copied 25,00 to his own 10,00, hence 35,00 (3500 cents), while
    // the tenant's stays at 25,00.
    EXPECT_EQ(letters(r), (Letters{{{tenant, QString()}, Money::fromUnits(25)}, {{owner, QString()}, Money::fromCents(3500)}}));

    // A fraction without an owner gets no copy.
    const auto lone = payer(QStringLiteral("Luís"));
    // The fraction loses its owner and gets Luís as tenant, and every notice is deleted, so the
    // only line left is Luís's notice of 25,00 and, with no owner, no copy is added: one line.
    db().exec(QStringLiteral("UPDATE TFraccao SET CodProprietario = 0, CodInquilino = ? WHERE CodFraccao = '   A'"), {lone});
    db().exec(QStringLiteral("DELETE FROM TAviso"));
    notice("   A", lone, 2500);
    EXPECT_EQ(letterLines(db(), r, 0).size(), 1u);
}

// Olga and Tiago are the present payers of A; Fausto pays a notice on A but is neither its owner
// nor its tenant, so he counts as a former payer. Each case selects a different subset of the
// three sums of 10,00, 20,00 and 40,00.
TEST_P(CollectionLettersTest, ThePayerRuleTakesPresentOrFormerPayers)
{
    const auto owner = payer(QStringLiteral("Olga"));
    const auto tenant = payer(QStringLiteral("Tiago"));
    const auto former = payer(QStringLiteral("Fausto"));
    fraction("   A", owner, tenant);
    fraction("   B", owner);
    notice("   A", owner, 1000);
    notice("   A", tenant, 2000);
    notice("   A", former, 4000);
    struct Case {
        Payers payers;
        Letters expected;
    };
    const Case cases[] = {
        {Payers::Todas,
         {{{owner, QString()}, Money::fromUnits(10)}, {{tenant, QString()}, Money::fromUnits(20)}, {{former, QString()}, Money::fromUnits(40)}}},
        {Payers::Actuais, {{{owner, QString()}, Money::fromUnits(10)}, {{tenant, QString()}, Money::fromUnits(20)}}},
        {Payers::Anteriores, {{{former, QString()}, Money::fromUnits(40)}}},
    };
    for (const Case& c : cases) {
        LetterRequest r = request();
        r.pagadores = c.payers;
        // The enum value is streamed into the failure message so a failing case can be told from
        // the others.
        EXPECT_EQ(letters(r), c.expected) << int(c.payers);
    }
    // "Anteriores" on a fraction that never changed hands: nothing to print.
    LetterRequest never = request();
    // B's only notice is its own owner's, and the owner is a present payer, so with "Anteriores"
    // not even a raw line is produced, before any balance rule is applied.
    never.pagadores = Payers::Anteriores;
    never.fraccoes = {{QStringLiteral("   B"), QStringLiteral("Fracção B")}};
    notice("   B", owner, 1500);
    EXPECT_TRUE(letterLines(db(), never, 0).empty());
}

// Two payers with the same name but different codes, each owning one fraction. The credit of 15,00
// is rui1's, booked on fraction B.
TEST_P(CollectionLettersTest, NamesakesGetALetterEachAndTheDatesBoundTheNotices)
{
    const auto rui1 = payer(QStringLiteral("Rui Sousa"));
    const auto rui2 = payer(QStringLiteral("Rui Sousa"));
    fraction("   A", rui1);
    fraction("   B", rui2);
    notice("   A", rui1, 1000, QDate(2025, 1, 5));
    notice("   B", rui2, 2000, QDate(2025, 3, 5));
    credit("   B", rui1, 1500); // a credit of the other Rui on B
    // Grouped with credits, rui1 has 10 − 15 = −5,00 and is dropped, while rui2 keeps 20,00. The
    // credit counts against its payer's code even though it sits on the other Rui's fraction, and
    // the two namesakes are never merged.
    EXPECT_EQ(letters(request()), (Letters{{{rui2, QString()}, Money::fromUnits(20)}}));
    LetterRequest noCredits = request();
    noCredits.incluirCreditos = false;
    EXPECT_EQ(letters(noCredits), (Letters{{{rui1, QString()}, Money::fromUnits(10)}, {{rui2, QString()}, Money::fromUnits(20)}}));
    // From 01-02-2025 the notice due 05-01 falls out and only the March notice remains.
    noCredits.desde = QDate(2025, 2, 1);
    EXPECT_EQ(letters(noCredits), (Letters{{{rui2, QString()}, Money::fromUnits(20)}}));
    // An invalid `QDate` clears the lower bound again before the upper one is tried.
    noCredits.desde = QDate();
    noCredits.ate = QDate(2025, 1, 5); // the due day itself is in
    EXPECT_EQ(letters(noCredits), (Letters{{{rui1, QString()}, Money::fromUnits(10)}}));
}

// Checks the texts each line carries for printing: the addressee's name and address, the fraction
// label, a type code, the description, and the dates.
TEST_P(CollectionLettersTest, EachLineCarriesTheTextsTheLetterPrints)
{
    const auto p = payer(QStringLiteral("Pedro"));
    fraction("   A", p);
    test::RowBuilder(QStringLiteral("TProcessamento"))
        .set(QStringLiteral("CodCondominio"), QStringLiteral("0007"))
        .set(QStringLiteral("Descricao"), QStringLiteral("Quotas de Março"))
        .insert(db());
    // This is the test's only processing row, so `MAX` yields the key just inserted.
    const auto proc = db().scalar(QStringLiteral("SELECT MAX(CodProcessamento) FROM TProcessamento")).toInt();
    // The notice gets an invalid due date and an empty description; the line below then shows no
    // due date and takes its description from the processing linked next.
    notice("   A", p, 1000, QDate(), QString());
    // There is no WHERE clause, but the test has only one notice, so only that notice is linked to
    // the processing.
    db().exec(QStringLiteral("UPDATE TAviso SET CodProc = ?"), {proc});
    // A description of blanks only, for which the line below shows "Crédito".
    credit("   A", p, 400, QStringLiteral("   "));
    const std::vector<LetterLine> lines = letterLines(db(), request(), 0);
    ASSERT_EQ(lines.size(), 2u);
    const LetterLine& n = lines[0];
    EXPECT_EQ(n.descricao, QStringLiteral("Quotas de Março"));
    // The type is a letter, "A" for a notice and "C" for a credit, followed by the condominium
    // code.
    EXPECT_EQ(n.tipo, QStringLiteral("A0007"));
    EXPECT_EQ(n.fraccao, QStringLiteral("   A - Fracção A"));
    EXPECT_EQ(n.destinatario, QStringLiteral("Pedro"));
    EXPECT_EQ(n.morada, QStringLiteral("Rua Pedro"));
    EXPECT_EQ(n.emissao, QDate(2025, 1, 20));
    EXPECT_FALSE(n.vencimento.isValid());
    const LetterLine& c = lines[1];
    EXPECT_EQ(c.descricao, QStringLiteral("Crédito"));
    EXPECT_EQ(c.tipo, QStringLiteral("C0007"));
    EXPECT_EQ(c.valor, Money::fromCents(-400));
    EXPECT_EQ(c.emissao, QDate(2025, 3, 1));
    EXPECT_FALSE(c.vencimento.isValid());
}

// Instantiates every `TEST_P` of the fixture above once per engine.
LUMIRO_BOTH_ENGINES(CollectionLettersTest);

// `letterRefusal` returns the text id of the first failed check, or 0 when none fails. Condominium
// and text are checked first, and a text of blanks counts as empty; only then is at least one
// marked fraction required.
TEST(CollectionLetters, ACondominiumAndATextComeFirstThenAMarkedFraction)
{
    LetterRequest r;
    EXPECT_EQ(letterRefusal(r), txt::CondominioETextosSaoDePreenchimento);
    r.codCondominio = QStringLiteral("0007");
    r.texto = QStringLiteral("  ");
    EXPECT_EQ(letterRefusal(r), txt::CondominioETextosSaoDePreenchimento);
    r.texto = QStringLiteral("Aviso");
    EXPECT_EQ(letterRefusal(r), txt::SeleccioneUmaFraccao);
    r.fraccoes = {{QStringLiteral("  12"), QStringLiteral("Loja")}};
    EXPECT_EQ(letterRefusal(r), 0);

    // `LetterRequest::of` trims the condominium code, turns the owner's copy off when only former
    // payers are chosen, maps `agruparEntidades` to `agrupar`, and takes the upper date from the
    // criteria, here the day passed to `Criteria::initial`.
    Criteria c = Criteria::initial(QDate(2025, 6, 1));
    c.condominio1 = QStringLiteral(" 0007 ");
    c.pagadores1 = Payers::Anteriores;
    c.copiaProprietario = true; // never with former payers
    c.agruparEntidades = false;
    const LetterRequest of = LetterRequest::of(c, {});
    EXPECT_EQ(of.codCondominio, QStringLiteral("0007"));
    EXPECT_FALSE(of.copiaProprietario);
    EXPECT_FALSE(of.agrupar);
    EXPECT_EQ(of.ate, QDate(2025, 6, 1));
}
