/*
 * Tests the input checks used by the forms: date and number syntax, reading and leaving amount
 * boxes, the per-key filters for amount, text and code fields, right alignment, month helpers, and
 * the combo checks that look codes and names up in a database. The pure checks are table-driven:
 * each row pairs an input with its expected outcome, and the loop streams the input into the
 * failure message. readAmount yields either a Money or the box's refusal id, while leaveAmount
 * rewrites the text in place and returns 0 or a message id. ComboValidatorsTest seeds
 * condominiums, fractions and a payer before each engine runs.
 */
#include "core/ComboValidators.h"
#include "core/TextIds.h"
#include "core/Validators.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <optional>

using namespace lumiro;
using namespace lumiro::validators;

TEST(Validators, DataInvalida)
{
    struct Case { const char* text; bool invalid; };
    // Dashes and slashes both separate the parts; 2024 and 2000 are leap years while 1900 and 2100
    // are not, years before 1900 are refused, and the blank mask counts as invalid here even
    // though dataVazia calls it empty.
    const Case cases[] = {
        {"29-02-2024", false}, {"29-02-2000", false}, {"31-12-2023", false}, {"01/01/1900", false},
        {"29-02-1900", true},  {"29-02-2100", true},  {"29-02-2023", true},  {"31-04-2024", true},
        {"01-01-1899", true},  {"1-1-2024", true},    {"00-01-2024", true},  {"32-01-2024", true},
        {"10-13-2024", true},  {"__-__-____", true},  {"ab-cd-efgh", true},  {"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dataInvalida(QString::fromUtf8(c.text)), c.invalid) << c.text;
}

TEST(Validators, DataVaziaAndNumeroValido)
{
    // The blank mask is empty even with blanks around it, but one typed digit makes it non-empty.
    EXPECT_TRUE(dataVazia(QStringLiteral("__-__-____")));
    EXPECT_TRUE(dataVazia(QStringLiteral(" __-__-____ ")));
    EXPECT_FALSE(dataVazia(QStringLiteral("1_-__-____")));

    struct Case { const char* text; bool valid; };
    // Empty is valid; the comma is the only decimal mark and appears at most once, and signs,
    // points and inner blanks are all refused.
    const Case cases[] = {{"", true}, {"12,50", true}, {"12", true}, {",5", true},
                          {"1,2,3", false}, {"-5", false}, {"12.5", false}, {"1 2", false}};
    for (const Case& c : cases)
        EXPECT_EQ(numeroValido(QString::fromUtf8(c.text)), c.valid) << c.text;
}

// An amount box reads its text once, for its check and its save.
TEST(Validators, AmountBoxesReadWhatTheyShowOrRefuse)
{
    AmountBox box; // ten whole digits, two decimals, "." is no comma
    AmountBox signedPoint = box;
    signedPoint.minusAllowed = true;
    signedPoint.pointIsComma = true;
    // Three whole digits and four decimals, with below set to 1000 units, so "999,9999" passes and
    // "1000" is refused.
    const AmountBox perMille{.maxLength = 8, .wholeDigits = 3, .decimals = 4,
                             .below = Money::fromUnits(1000)};
    // premium differs from box only in its refusal id, which the "abc" case expects back.
    AmountBox premium = box;
    premium.refusal = txt::PremioInvalido;
    const struct {
        const char* text;
        const AmountBox* box;
        // Raw values carry four decimal places: "12,5" is 12.5 × 10000 = 125000, and perMille's
        // "999,9999" is 9999999.
        std::optional<std::int64_t> raw; // none: refused
    } cases[] = {
        {"", &box, 0},
        {"  12,5 ", &box, 125000},
        {"0012,5", &box, 125000},
        {"5,", &box, 50000},
        {",5", &box, 5000},
        {"9999999999,99", &box, 99999999999900},
        // A box holds no more decimals than it stores: more are refused,
        // never rounded into another number.
        {"0,00500001", &box, std::nullopt},
        {"0,014999", &box, std::nullopt},
        {"1,234567", &box, std::nullopt},
        {"0,00001", &box, std::nullopt},
        {"12345,67", &box, 123456700},
        {"12.5", &box, std::nullopt},
        {"12.5", &signedPoint, 125000},
        {"-12,5", &box, std::nullopt},
        {"-12,5", &signedPoint, -125000},
        {"1-2", &signedPoint, std::nullopt},
        {"--1", &signedPoint, std::nullopt},
        {"-", &signedPoint, std::nullopt},
        {",", &box, std::nullopt},
        {"99999999999", &box, std::nullopt},
        {"999999999999999", &box, std::nullopt},
        {"99999999999999999999", &box, std::nullopt},
        {"12.345,67", &signedPoint, std::nullopt},
        {"1,2,3", &box, std::nullopt},
        {"1,2.3", &signedPoint, std::nullopt},
        {"1 2", &box, std::nullopt},
        {"\xEF\xBC\x95", &box, std::nullopt},
        {"999,9999", &perMille, 9999999},
        {"1000", &perMille, std::nullopt},
        {"12,123456", &perMille, std::nullopt},
        {"12,1234", &perMille, 121234},
        {"abc", &premium, std::nullopt},
    };
    for (const auto& c : cases) {
        // One call both checks and converts, so a text that is refused never has a value to save.
        const Reading<Money> r = readAmount(QString::fromUtf8(c.text), *c.box);
        if (c.raw) {
            ASSERT_TRUE(r.ok()) << c.text;
            EXPECT_EQ(r.value(), Money::fromRaw(*c.raw)) << c.text;
        } else {
            // A refused text must carry the box's own refusal id, which is why premium reports
            // txt::PremioInvalido rather than the default.
            EXPECT_EQ(r.refusal(), c.box->refusal) << c.text;
        }
    }

    // Leaving a box: kept trimmed, "." as "," where read so, empty as "0";
    // a refused text is emptied.
    QString t = QStringLiteral(" 12.5 ");
    // signedPoint reads "." as ",", so " 12.5 " is trimmed, rewritten as "12,5" and accepted with
    // no message.
    EXPECT_EQ(leaveAmount(t, signedPoint), 0);
    EXPECT_EQ(t, QStringLiteral("12,5"));
    t = QStringLiteral("  ");
    // A blank box is left holding "0".
    EXPECT_EQ(leaveAmount(t, box), 0);
    EXPECT_EQ(t, QStringLiteral("0"));
    t = QString();
    // With the third argument false, an empty text stays empty instead of becoming "0".
    EXPECT_EQ(leaveAmount(t, box, false), 0);
    EXPECT_EQ(t, QString());
    t = QStringLiteral("12.345,67");
    // Here the point is read as a comma, which makes two decimal marks, so the text is refused
    // with txt::ValorInvalido and cleared.
    EXPECT_EQ(leaveAmount(t, signedPoint), txt::ValorInvalido);
    EXPECT_TRUE(t.isEmpty());

    // Typing stops at the box's length; a selection is typed over.
    EXPECT_EQ(filtraTeclaValor(QStringLiteral("1234567890123"), QLatin1Char('4'), false, 13).action, KeyOutcome::Drop);
    EXPECT_EQ(filtraTeclaValor(QStringLiteral("123456789012"), QLatin1Char('4'), false, 13).action, KeyOutcome::Keep);
    // With a selection given in the last argument, the key replaces the selected characters, so
    // the full text no longer blocks it.
    EXPECT_EQ(filtraTeclaValor(QStringLiteral("1234567890123"), QLatin1Char('4'), false, 13, 2).action,
              KeyOutcome::Keep);
    // Return moves on to the next field even when the box is full.
    EXPECT_EQ(filtraTeclaValor(QStringLiteral("1234567890123"), QLatin1Char('\r'), false, 13).action,
              KeyOutcome::NextField);

    // A key that would leave more decimals than the box holds is refused,
    // wherever the caret stands; the same key where it leaves few enough is
    // the usual rule's.
    using O = KeyOutcome;
    // Default box with "." read as ",": two decimals, so the limit rows below count against two.
    const AmountBox money{.pointIsComma = true};
    // Refuse marks a key that breaks the decimal limit, and Drop is what the usual rule gives, as
    // for a second comma.
    const struct {
        const char* text;
        char key;
        Caret caret;
        O expected;
    } keys[] = {
        {"12,34", '5', {5}, {O::Refuse, {}}},
        {"12,3", '5', {4}, {O::Keep, {}}},
        {"12,34", '5', {0}, {O::Keep, {}}},
        {"12,34", '5', {3, 3, 2}, {O::Keep, {}}},        // over the decimals selected
        {"12345", ',', {1}, {O::Refuse, {}}},            // four digits would follow
        {"12345", '.', {3}, {O::Replace, QLatin1Char(',')}},
        {"12345", '.', {1}, {O::Refuse, {}}},
        {"0,00", '1', {4}, {O::Refuse, {}}},
        {"12,34", ',', {5}, {O::Drop, {}}},              // the second comma: the usual rule
        {"12,34", '\r', {5}, {O::NextField, {}}},
    };
    for (const auto& k : keys)
        EXPECT_EQ(filtraTeclaValor(QString::fromLatin1(k.text), QLatin1Char(k.key), money, k.caret), k.expected)
            << k.text << " + " << k.key << " at " << k.caret.position;
    // perMille holds four decimals: "1,234" + '5' leaves four and is kept, while "1,2345" + '6'
    // would leave five and is refused.
    EXPECT_EQ(filtraTeclaValor(QStringLiteral("1,234"), QLatin1Char('5'), perMille, {5}).action, O::Keep);
    EXPECT_EQ(filtraTeclaValor(QStringLiteral("1,2345"), QLatin1Char('6'), perMille, {6}).action, O::Refuse);

    // A leading minus stays first: a key typed before it is dropped ("0-",
    // "00,-3" are no amounts), one typed after it or over it goes in.
    const AmountBox withMinus{.maxLength = 14, .minusAllowed = true, .pointIsComma = true};
    // Only the action is compared here, since none of these rows replaces a character.
    const struct {
        const char* text;
        char key;
        Caret caret;
        O::Action expected;
    } minus[] = {
        {"-", '0', {0}, O::Drop},
        {"-3", '5', {0}, O::Drop},
        {"-3", ',', {0}, O::Drop},
        {"-3", '.', {0}, O::Drop},
        {" -3", '0', {1}, O::Drop},
        {"-", '0', {1}, O::Keep},
        {"-3", '5', {1}, O::Keep},
        {"-3", '5', {0, 0, 1}, O::Keep},  // typed over the minus
        {"", '-', {0}, O::Keep},
        {"3", '-', {0}, O::Drop},         // the basic rule: a minus in a blank box only
    };
    for (const auto& k : minus)
        EXPECT_EQ(filtraTeclaValor(QString::fromLatin1(k.text), QLatin1Char(k.key), withMinus, k.caret).action,
                  k.expected)
            << k.text << " + " << k.key << " at " << k.caret.position;
}

TEST(Validators, AlignmentAndMonths)
{
    // The text is trimmed and then padded on the left to the width, so " 1A " becomes "1A" and
    // then "  1A".
    EXPECT_EQ(alinhaDireita(QStringLiteral("1A"), 4), QStringLiteral("  1A"));
    EXPECT_EQ(alinhaDireita(QStringLiteral(" 1A "), 4), QStringLiteral("  1A"));
    // February 2024 is a leap month, so it has 29 days, while February 2023 ends on the 28th.
    EXPECT_EQ(diasMes(QDate(2024, 2, 10)), 29);
    EXPECT_EQ(ultimoDiaMes(QDate(2023, 2, 15)), QDate(2023, 2, 28));
    // Items and text are compared trimmed and without regard to case, accented capitals included,
    // so "évora " finds " ÉVORA" at index 1; a blank text finds nothing and gives -1.
    EXPECT_EQ(acertaTextoCombo({QStringLiteral("Lisboa "), QStringLiteral(" ÉVORA")}, QStringLiteral("évora ")), 1);
    EXPECT_EQ(acertaTextoCombo({QStringLiteral("Lisboa")}, QStringLiteral("  ")), -1);
}

TEST(Validators, KeyRules)
{
    using O = KeyOutcome;
    // minus says whether the field takes a leading minus; a minus goes in only when the box is
    // blank or holds just blanks.
    struct Case { const char* current; char key; bool minus; O expected; };
    const Case amount[] = {
        {"12", '.', false, {O::Replace, QLatin1Char(',')}},
        {"12", ',', false, {O::Keep, {}}},
        {"12,5", '.', false, {O::Drop, {}}},
        {"12,5", ',', false, {O::Drop, {}}},
        {"", '-', true, {O::Keep, {}}},
        {" ", '-', true, {O::Keep, {}}},
        {"1", '-', true, {O::Drop, {}}},
        {"", '-', false, {O::Drop, {}}},
        {"1", '7', false, {O::Keep, {}}},
        {"1", 'a', false, {O::Drop, {}}},
        {"1", '#', false, {O::Drop, {}}},
        {"1", '\r', false, {O::NextField, {}}},
    };
    for (const Case& c : amount)
        EXPECT_EQ(filtraTeclaValor(QString::fromUtf8(c.current), QLatin1Char(c.key), c.minus), c.expected)
            << c.current << " + " << c.key;

    // An apostrophe typed into a text field is swapped for U+00B4.
    EXPECT_EQ(filtraTeclaTexto(QLatin1Char('\''), false), (O{O::Replace, QChar(0x00B4)}));
    EXPECT_EQ(filtraTeclaTexto(QLatin1Char('\r'), false), (O{O::NextField, {}}));
    // With the second argument true, Return is kept as typed instead of moving to the next field.
    EXPECT_EQ(filtraTeclaTexto(QLatin1Char('\r'), true), (O{O::Keep, {}}));
    EXPECT_EQ(filtraTeclaTexto(QLatin1Char('a'), false), (O{O::Keep, {}}));
    // Code fields refuse apostrophes, minus signs and blanks, while letters pass.
    for (char c : {'\'', '-', ' '})
        EXPECT_EQ(filtraTeclaCodigo(QLatin1Char(c)), (O{O::Refuse, {}}));
    EXPECT_EQ(filtraTeclaCodigo(QLatin1Char('A')), (O{O::Keep, {}}));
}

class ComboValidatorsTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        test::EngineTest::SetUp();
        // When the base fixture skipped this engine there is no database to seed, so SetUp must
        // stop here.
        if (IsSkipped())
            return;
        for (const auto& [code, name, estado] : {std::tuple{"0001", "Edifício Sol", "2"}, std::tuple{"0002", "Torre Lua", "3"},
                                                 std::tuple{"0003", "Obra", "1"}})
            test::addCondominium(db(), QString::fromLatin1(code), QString::fromUtf8(name), QString::fromLatin1(estado));
        // Fraction codes are stored right-justified to four characters; "  1A" exists under two
        // condominiums, and "ABCD" fills all four.
        for (const auto& [code, fraction, name] : {std::tuple{"0001", "  1A", "1º Esq"}, std::tuple{"0002", "  1A", "Loja"},
                                                   std::tuple{"0001", "ABCD", "Garagem"}})
            test::addFraction(db(), QString::fromLatin1(code),
                              {.codigo = QString::fromLatin1(fraction), .nome = QString::fromUtf8(name)});
        test::addPayer(db(), QStringLiteral("João Silva"));
    }
};
LUMIRO_BOTH_ENGINES(ComboValidatorsTest);

TEST_P(ComboValidatorsTest, FractionCodesAreRightJustified)
{
    const ComboSource frac = ComboSource::fraccao();
    // "1A" is padded to "  1A" before the search, the condominium code chooses between the two "
    // 1A" rows, and the result text is "code - name".
    ComboCheck c = validaComboCodigo(db(), frac, QStringLiteral("1A"), QStringLiteral("0001"));
    EXPECT_FALSE(c.refused);
    EXPECT_EQ(c.text, QStringLiteral("  1A - 1º Esq"));
    // The lowercase "1a" matches the stored "  1A".
    c = validaComboCodigo(db(), frac, QStringLiteral("1a"), QStringLiteral("0002"));
    EXPECT_EQ(c.text, QStringLiteral("  1A - Loja"));
    // A five-character code is cut to its first four before the search.
    c = validaComboCodigo(db(), frac, QStringLiteral("ABCDE"), QStringLiteral("0001"));
    EXPECT_EQ(c.text, QStringLiteral("ABCD - Garagem"));
    // Without the condominium a longer code is no key.
    EXPECT_EQ(validaComboCodigo(db(), frac, QStringLiteral("ABCDE")).messageId, txt::RegistoInexistente);
    // validaComboItem checks a whole "code - name" item as shown in the list, and an item naming
    // no stored fraction is refused.
    c = validaComboItem(db(), frac, QStringLiteral("  1A - 1º Esq"), QStringLiteral("0001"));
    EXPECT_FALSE(c.refused);
    EXPECT_EQ(validaComboItem(db(), frac, QStringLiteral("  9Z - Nada"), QStringLiteral("0001")).messageId,
              txt::RegistoInexistente);
}

TEST_P(ComboValidatorsTest, NamesMustExist)
{
    const ComboSource payers = ComboSource::named(QStringLiteral("TPagador"));
    // Case and outer blanks are ignored, and a name that is found leaves the field's text
    // unchanged.
    ComboCheck c = validaComboNome(db(), payers, QStringLiteral(" JOÃO SILVA "));
    EXPECT_FALSE(c.refused);
    EXPECT_FALSE(c.changeText);
    // An unknown name is refused with RegistoInexistente, and the result asks for the text to be
    // changed and the field to keep the focus.
    c = validaComboNome(db(), payers, QStringLiteral("Maria"));
    EXPECT_TRUE(c.refused);
    EXPECT_EQ(c.messageId, txt::RegistoInexistente);
    EXPECT_TRUE(c.changeText);
    EXPECT_TRUE(c.focus);
}
