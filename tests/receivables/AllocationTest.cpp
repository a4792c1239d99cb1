/*
 * Checks the functions that read typed amounts into marks on notices and credits, add the marks
 * into totals, read the amount paid and decide which marked notices a chosen account may settle.
 * Each reader returns a Reading that holds either a value, possibly empty, or a refusal text id,
 * and the table-driven tests assert both sides for each input. The first four tests need no
 * database. The last one runs on both engines, inserting two accounts and one condominium link
 * before asking which marks the account serves.
 */
#include "receivables/Allocation.h"

#include "core/TextIds.h"

#include "support/TestDatabase.h"

#include "ReceivablesFixtures.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::receivables;
using lumiro::test::eur;

TEST(AllocationTest, ANoticesMarkIsReadAgainstItsDebit)
{
    // texto is what was typed, debito the notice's debit, negativos whether negative amounts are
    // allowed, valor the expected mark and refusal the expected text id, with 0 meaning the text
    // was accepted.
    struct Case {
        const char* texto;
        const char* debito;
        bool negativos;
        const char* valor; // nullptr: no mark
        int refusal;
    };
    for (const Case& c : {
             // "7.25" reads as 7,25, so a dot is also taken as the decimal mark. "45,00" over a
             // 40,00 debit is refused unless negativos is set, and then it reads as 45.
             Case{"7.25", "40,00", false, "7,25", 0},
             Case{"40", "40,00", false, "40", 0},
             Case{"", "40,00", false, nullptr, 0},
             Case{"45,00", "40,00", false, nullptr, txt::ValorInvalidoExcedeOValorDo},
             Case{"45,00", "40,00", true, "45", 0},
             // On a negative debit a typed amount takes its sign; the copied
             // debit is read as it is.
             Case{"5", "-10,00", false, "-5", 0},
             Case{"-10,00", "-10,00", false, "-10", 0},
             Case{"11", "-10,00", false, nullptr, txt::ValorInvalidoExcedeOValorDo},
             Case{",", "40,00", false, nullptr, txt::ValorInvalido},
             Case{"1,2,3", "40,00", false, nullptr, txt::ValorInvalido},
             Case{"-5", "40,00", true, nullptr, txt::ValorInvalido},
         }) {
        // The trace names the text and the debit, so a failing row in the loop identifies itself.
        SCOPED_TRACE(std::string(c.texto) + " / " + c.debito);
        const auto r = leLiquidar(QString::fromLatin1(c.texto), eur(c.debito), c.negativos);
        EXPECT_EQ(r.refusal(), c.refusal);
        // The value is only compared on an accepted reading, since a refused one carries none; an
        // accepted empty text compares against nullopt.
        if (r.ok()) {
            EXPECT_EQ(r.value(), c.valor ? std::optional<Money>(eur(c.valor)) : std::nullopt);
        }
    }
    // The notice box holds at most 10 characters, while the credit box takes more than 11.
    EXPECT_EQ(caixaLiquidar().maxLength, 10);
    EXPECT_GT(caixaCreditar().maxLength, 11);
}

TEST(AllocationTest, ACreditsMarkNeverExceedsTheCredit)
{
    // An amount above the credit of 18 is refused with its own text, an amount equal to it is
    // accepted, and blank text gives no mark rather than a refusal.
    EXPECT_EQ(leCreditar(QStringLiteral("20"), eur("18")).refusal(), txt::ValorErradoValorACreditarSuperior);
    EXPECT_EQ(leCreditar(QStringLiteral("18"), eur("18")).value(), eur("18"));
    EXPECT_EQ(leCreditar(QStringLiteral(","), eur("18")).refusal(), txt::ValorInvalido);
    EXPECT_EQ(leCreditar(QStringLiteral(" "), eur("18")).value(), std::nullopt);
}

TEST(AllocationTest, TotalsAndTheAmountPaid)
{
    // Worked through: the notice marks are 40 + none + 12,5 = 52,50 to settle, the credit marks
    // are 10, and the credits are 18. The total is 52,50 − 10 = 42,50, and the nullopt mark adds
    // nothing.
    const Totais t = somaTotais({eur("40"), std::nullopt, eur("12,5")}, {eur("10")}, eur("18"));
    EXPECT_EQ(textoTotal(t.aLiquidar), QStringLiteral("52,50"));
    EXPECT_EQ(textoTotal(t.aCreditar), QStringLiteral("10,00"));
    EXPECT_EQ(textoTotal(t.total()), QStringLiteral("42,50"));
    EXPECT_EQ(textoTotal(t.creditos), QStringLiteral("18,00"));
    // An empty Money formats as 0,00, the same as a zero total.
    EXPECT_EQ(textoTotal(Money()), QStringLiteral("0,00"));

    struct Case {
        const char* texto;
        bool semCondominio;
        bool negativos;
        int refusal;
    };
    // Paying 50 against the 42,50 total with no condominium selected is refused. "42.5" and an
    // empty text pass even then. "-5" passes only with negativos set, and letters are refused
    // either way.
    for (const Case& c : {Case{"50", true, false, txt::NaoPodeCriarCreditosSemSeleccionar},
                          Case{"50", false, false, 0}, Case{"42.5", true, false, 0}, Case{"", true, false, 0},
                          Case{"-5", false, false, txt::ValorInvalido}, Case{"-5", false, true, 0},
                          Case{"abc", false, true, txt::ValorInvalido}})
        EXPECT_EQ(leValorPago(QString::fromLatin1(c.texto), t.total(), c.semCondominio, c.negativos).refusal(),
                  c.refusal)
            << c.texto;
    // An empty text reads as a zero amount, not as a refusal.
    EXPECT_EQ(leValorPago(QString(), t.total(), false, false).value(), Money());
}

TEST(AllocationTest, TheCreditNotesAmountIsReadNeverGuessed)
{
    struct Case {
        const char* texto;
        const char* valor; // null: refused
    };
    // Surrounding spaces are trimmed. "15,005" reads as 15 while "15,015" reads as 15,02. Zero is
    // accepted. Blank text, letters, negatives and a thousands separator are all refused.
    for (const Case& c : {Case{"15", "15"}, Case{" 15.5 ", "15,5"}, Case{"15,005", "15"}, Case{"15,015", "15,02"},
                          Case{"0", "0"}, Case{"", nullptr}, Case{"  ", nullptr}, Case{"abc", nullptr},
                          Case{"-5", nullptr}, Case{"1.234,50", nullptr}}) {
        const Reading<Money> r = leValorNota(QString::fromLatin1(c.texto));
        if (!c.valor) {
            EXPECT_EQ(r.refusal(), txt::ValorInvalido) << c.texto;
            continue;
        }
        // ASSERT ends the whole test at the first text that should read but did not, before
        // value() is used.
        ASSERT_TRUE(r) << c.texto;
        EXPECT_EQ(r.value(), eur(c.valor)) << c.texto;
    }
}

class MarkedNoticesTest : public test::EngineTest {};

TEST_P(MarkedNoticesTest, TheAccountChosenServesOnlyItsCondominiumsNotices)
{
    // Two accounts are inserted, and only conta gets linked below, to condominium A as its main
    // account; solta stays linked to none.
    const std::int64_t conta = db().insert(QStringLiteral("INSERT INTO contas.TConta (Banco, Conta, CodTipoConta) "
                                                          "VALUES ('BPI', '1', 1)"),
                                           {}, QStringLiteral("CodConta"));
    const std::int64_t solta = db().insert(QStringLiteral("INSERT INTO contas.TConta (Banco, Conta, CodTipoConta) "
                                                          "VALUES ('CGD', '2', 1)"),
                                           {}, QStringLiteral("CodConta"));
    db().exec(QStringLiteral("INSERT INTO TContaCondom (CodCondominio, CodConta, ContaPrincipal) VALUES ('A', ?, 1)"),
              {conta});
    // Index 1 belongs to condominium B, and index 2 differs from index 0 only by the lowercase
    // condominium code. Fraction codes keep their leading spaces.
    const std::vector<AvisoMarcado> marcados{{QStringLiteral("A"), QStringLiteral("   1")},
                                             {QStringLiteral("B"), QStringLiteral("   1")},
                                             {QStringLiteral("a"), QStringLiteral("   1")},
                                             {QStringLiteral("A"), QStringLiteral("   2")}};
    EXPECT_FALSE(contaServeMarcados(db(), conta, marcados));
    // Only index 1 is reported, so the lowercase "a" at index 2 counts as condominium A. The next
    // check, passing with marks 0 and 2, confirms this.
    EXPECT_EQ(marcasDeOutrosCondominios(db(), conta, marcados), std::vector<std::size_t>{1});
    EXPECT_TRUE(contaServeMarcados(db(), conta, {marcados[0], marcados[2]}));
    // No account, or one linked to no condominium, serves every notice.
    EXPECT_TRUE(contaServeMarcados(db(), 0, marcados));
    EXPECT_TRUE(contaServeMarcados(db(), solta, marcados));
    // The lowercase repeat of ("A", "   1") is dropped, and the remaining pairs keep the order of
    // the marks.
    EXPECT_EQ(fraccoesALiquidar(marcados),
              (std::vector<std::pair<QString, QString>>{{QStringLiteral("A"), QStringLiteral("   1")},
                                                        {QStringLiteral("B"), QStringLiteral("   1")},
                                                        {QStringLiteral("A"), QStringLiteral("   2")}}));
}

// Runs the parameterised suite once per database engine.
LUMIRO_BOTH_ENGINES(MarkedNoticesTest);
