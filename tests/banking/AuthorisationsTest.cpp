/*
 * Tests direct-debit authorisation numbers and the two ways they are created. Creation runs in
 * bulk through `AuthorisationCreation`, from owners who pay by direct debit, and per payer through
 * `PayerAuthorisations`. `adc` derives two check digits from the creditor identification and a
 * nine-digit number, and the stored "normalised" text is the number followed by those digits. The
 * fixture seeds three condominiums, three payers, fractions, two banks and the last-given number
 * counter at 41. `propostas` reads that counter to number its rows, and `grava` writes the marked
 * rows and raises the counter in one transaction. The tests check that a failure at any row leaves
 * both the rows and the counter untouched. The tests also cover a write racing between two
 * workstations and the creditor-identification check.
 */
#include "banking/Adc.h"
#include "banking/AuthorisationCreation.h"
#include "banking/PayerAuthorisations.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include "BankingFixtures.h"
#include "DocumentFixtures.h"

#include <gtest/gtest.h>

#include <limits>

using namespace lumiro;
using namespace lumiro::banking;

TEST(AdcNumbers, CheckDigitsAreTheMod97OfCreditorNumberAndTwoZeros)
{
    // Creditor 123456 with number 1 gives 26. The normalised text is then the nine-digit number
    // "000000001" followed by "26".
    EXPECT_EQ(adc::gerarDigitosControlo(123456, 1), 26);
    EXPECT_EQ(adc::normalizado(adc::numeroTexto(1), 123456), QStringLiteral("00000000126"));
    // Leading zeros of the creditor count for nothing.
    EXPECT_EQ(adc::digitosControlo(QStringLiteral("001234").toLongLong(), 7), adc::digitosControlo(1234, 7));
    // The same as 98 - N mod 97 of the 17-digit number, always 02 to 98.
    for (std::int64_t credor : {0LL, 1234LL, 123456LL, 999999LL})
        for (std::int64_t numero : {0LL, 1LL, 42LL, 123456789LL, 999999999LL, 500000003LL}) {
            // The largest case here is (999999 × 10^9 + 999999999) × 100, about 10^17, which stays
            // inside a 64-bit integer.
            const std::int64_t n = (credor * 1'000'000'000LL + numero) * 100;
            const int expected = int(98 - n % 97);
            const int got = adc::gerarDigitosControlo(credor, numero);
            EXPECT_EQ(got, expected) << credor << " " << numero;
            // n mod 97 lies in 0..96, so 98 minus it lies in 2..98.
            EXPECT_GE(got, 2);
            EXPECT_LE(got, 98);
        }
    EXPECT_EQ(adc::digitosControlo(0, 0).size(), 2);
    EXPECT_EQ(adc::numeroTexto(42), QStringLiteral("000000042"));
    // Every 64-bit value has check digits, its magnitude's (no negation of
    // the most negative value).
    for (std::int64_t v : {std::numeric_limits<std::int64_t>::min(), std::int64_t(-1), std::numeric_limits<std::int64_t>::max()}) {
        const int got = adc::gerarDigitosControlo(v, v);
        EXPECT_GE(got, 2);
        EXPECT_LE(got, 98);
    }
    EXPECT_EQ(adc::gerarDigitosControlo(-123456, -1), adc::gerarDigitosControlo(123456, 1));
    // No nine-digit form beyond nine digits or below zero: nothing to store.
    for (std::int64_t n : {std::int64_t(1'000'000'000), std::int64_t(-1), std::numeric_limits<std::int64_t>::min()})
        EXPECT_TRUE(adc::numeroTexto(n).isEmpty()) << n;
    // `normalizado` needs exactly nine digits. Ten digits, a sign, eight digits, a letter or an
    // empty text all give an empty result.
    for (const char* numero : {"1000000000", "-00000001", "12345678", "12345678a", ""})
        EXPECT_TRUE(adc::normalizado(QString::fromLatin1(numero), 123456).isEmpty()) << numero;
}

class AuthorisationsTest : public test::EngineTest {
protected:
    // C1 and C2 collect by direct debit with creditors 123456 and "001234". C3 has no creditor
    // identification, so it is left out of Ana's list later.
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Sol"));
        test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Lua"));
        test::addCondominium(db(), QStringLiteral("C3"), QStringLiteral("Mar"));
        db().exec(QStringLiteral("UPDATE TCondominio SET IDCredor = ? WHERE CodCondominio = ?"),
                  {QStringLiteral("123456"), QStringLiteral("C1")});
        db().exec(QStringLiteral("UPDATE TCondominio SET IDCredor = ? WHERE CodCondominio = ?"),
                  {QStringLiteral("001234"), QStringLiteral("C2")});
        // C3 does not collect by direct debit.
        ana = test::addPayer(db(), QStringLiteral("Ana"), QStringLiteral("003300000000000000011"), QStringLiteral("3"));
        rui = test::addPayer(db(), QStringLiteral("Rui"), QStringLiteral("003500000000000000022"), QStringLiteral("3"));
        eva = test::addPayer(db(), QStringLiteral("Eva"), QStringLiteral("999900000000000000033"), QStringLiteral("3"));
        // Ana owns two fractions of C1 but is proposed once. Her C2 fraction is rented, so she is
        // only a tenant there.
        test::addFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("A"), .proprietario = ana,
                                                       .inquilino = db::Value()});
        test::addFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("B"), .proprietario = ana,
                                                       .inquilino = db::Value()}); // two fractions: listed once
        test::addFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("C"), .proprietario = rui,
                                                       .inquilino = db::Value()});
        test::addFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("D"), .proprietario = eva,
                                                       .inquilino = db::Value()});
        test::addFraction(db(), QStringLiteral("C2"), {.codigo = QStringLiteral("A"), .proprietario = rui,
                                                       .inquilino = ana}); // Ana rents in C2
        test::addFraction(db(), QStringLiteral("C3"), {.codigo = QStringLiteral("A"), .proprietario = ana,
                                                       .inquilino = db::Value()});
        // Two banks of our own instead of the delivered ones.
        db().exec(QStringLiteral("DELETE FROM TInstituicoesCredito"));
        db().exec(QStringLiteral("INSERT INTO TInstituicoesCredito (Codigo, Sigla, Nome, Identificacao) VALUES (?, ?, ?, ?)"),
                  {QStringLiteral("0033"), QStringLiteral("BCP"), QStringLiteral("Banco Comercial"), QStringLiteral("1")});
        db().exec(QStringLiteral("INSERT INTO TInstituicoesCredito (Codigo, Sigla, Nome, Identificacao) VALUES (?, ?, ?, ?)"),
                  {QStringLiteral("0035"), QStringLiteral("CGD"), QStringLiteral("Caixa"), QStringLiteral("2")});
        // The last number given is 41, so proposals start at 42.
        SetupRow::write(db(), {{QStringLiteral("NumeroUltimaAutorizacao"), 41}});
    }
    // Reads back the counter that a successful `grava` raises.
    std::int64_t stored() { return SetupRow::read(db()).numeroUltimaAutorizacao(); }
    // One "payer number state" text per written authorisation of the condominium, ordered by
    // number.
    QStringList authorisations(const QString& condominio)
    {
        QStringList out;
        for (const db::Row& r : db().query(QStringLiteral("SELECT IdEntidade, NumeroADC, EstadoADC FROM TAdcsPagadores "
                                                          "WHERE CodCondominio = ? ORDER BY NumeroADC"),
                                           {condominio}))
            out << QStringLiteral("%1 %2 %3").arg(r.integer(u"IdEntidade")).arg(r.text(u"NumeroADC"), r.text(u"EstadoADC"));
        return out;
    }

    std::int64_t ana = 0, rui = 0, eva = 0;
};
LUMIRO_BOTH_ENGINES(AuthorisationsTest);

TEST_P(AuthorisationsTest, OwnersWhoPayByDirectDebitAreProposedWithTheNextNumbers)
{
    // Not proposed: a tenant only, an empty NIB, another payment form.
    const std::int64_t tenant = test::addPayer(db(), QStringLiteral("Inquilino"), QStringLiteral("0033"), QStringLiteral("3"));
    const std::int64_t noNib = test::addPayer(db(), QStringLiteral("Sem NIB"), QString(), QStringLiteral("3"));
    const std::int64_t cash = test::addPayer(db(), QStringLiteral("Numerário"), QStringLiteral("0033"), QStringLiteral("1"));
    test::addFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("E"), .proprietario = noNib,
                                                   .inquilino = tenant});
    test::addFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("F"), .proprietario = cash,
                                                   .inquilino = db::Value()});

    const std::vector<CreditInstitution> banks = AuthorisationCreation::bancos(db());
    ASSERT_EQ(banks.size(), 2u);
    // Banks with no sending recorded report 30-12-1899.
    EXPECT_EQ(banks[0].ultimoEnvio, QDate(1899, 12, 30));
    // Rows come ordered by name (Ana, Eva, Rui) and take numbers 42, 43 and 44 in that order.
    // `banco` is the index into `banks`, or -1 for an unknown bank.
    std::vector<ProposedAdc> rows = AuthorisationCreation::propostas(db(), QStringLiteral("C1"), QStringLiteral("123456"), banks);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].nome, QStringLiteral("Ana"));
    EXPECT_EQ(rows[0].numero, QStringLiteral("000000042"));
    EXPECT_EQ(rows[2].numero, QStringLiteral("000000044"));
    EXPECT_EQ(rows[1].normalizado, adc::normalizado(QStringLiteral("000000043"), 123456));
    // By name: Ana, Eva, Rui.
    EXPECT_EQ(rows[0].banco, 0);
    EXPECT_EQ(rows[1].banco, -1); // Eva's bank is not known
    EXPECT_EQ(rows[2].banco, 1);
    // Counts marked rows per bank. Eva's row has no bank and is counted nowhere, and unmarking Rui
    // clears bank 1's count.
    EXPECT_EQ(AuthorisationCreation::contadores(banks, rows), (std::vector<int>{1, 1}));
    rows[2].marcado = false;
    EXPECT_EQ(AuthorisationCreation::contadores(banks, rows), (std::vector<int>{1, 0}));
    rows[2].marcado = true;
    // The summary repeats each bank's fields in tags, with `Contador` taken from the marked rows.
    EXPECT_EQ(AuthorisationCreation::resumoBancos(banks, rows),
              QStringLiteral("<Banco><Codigo>0033</Codigo><Sigla>BCP</Sigla><Nome>Banco Comercial</Nome>"
                             "<Contador>1</Contador><Identificacao>1</Identificacao><UltimoEnvio>30-12-1899</UltimoEnvio>"
                             "<UltimaSequencia>0</UltimaSequencia><UltimoFicheiro></UltimoFicheiro></Banco>"
                             "<Banco><Codigo>0035</Codigo><Sigla>CGD</Sigla><Nome>Caixa</Nome>"
                             "<Contador>1</Contador><Identificacao>2</Identificacao><UltimoEnvio>30-12-1899</UltimoEnvio>"
                             "<UltimaSequencia>0</UltimaSequencia><UltimoFicheiro></UltimoFicheiro></Banco>"));

    // Written: the counter keeps the highest number given.
    const CreationOutcome done = AuthorisationCreation::grava(session(), QStringLiteral("C1"), rows);
    EXPECT_TRUE(done.ok);
    EXPECT_EQ(done.message, texto(txt::AutorizacoesCriadas));
    EXPECT_EQ(authorisations(QStringLiteral("C1")),
              (QStringList{QStringLiteral("%1 %2 2").arg(ana).arg(rows[0].normalizado),
                           QStringLiteral("%1 %2 2").arg(eva).arg(rows[1].normalizado),
                           QStringLiteral("%1 %2 2").arg(rui).arg(rows[2].normalizado)}));
    EXPECT_EQ(stored(), 44);
    // Nobody left to propose; a new owner gets 45.
    EXPECT_TRUE(AuthorisationCreation::propostas(db(), QStringLiteral("C1"), QStringLiteral("123456"), banks).empty());
    const std::int64_t novo = test::addPayer(db(), QStringLiteral("Zé"), QStringLiteral("0033"), QStringLiteral("3"));
    test::addFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("G"), .proprietario = novo,
                                                   .inquilino = db::Value()});
    rows = AuthorisationCreation::propostas(db(), QStringLiteral("C1"), QStringLiteral("123456"), banks);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].numero, QStringLiteral("000000045"));
}

TEST_P(AuthorisationsTest, NumbersUsedInTheCondominiumAreSkippedAndAFailureWritesNothing)
{
    // Someone's authorisation 000000042 in C1, written by the payer window.
    const std::int64_t other = test::addPayer(db(), QStringLiteral("Outro"), QStringLiteral("0033"), QStringLiteral("1"));
    db().exec(QStringLiteral("INSERT INTO TAdcsPagadores (IdEntidade, CodCondominio, NumeroADC, EstadoADC) VALUES (?, ?, ?, ?)"),
              {other, QStringLiteral("C1"), adc::normalizado(QStringLiteral("000000042"), 123456), QStringLiteral("1")});
    std::vector<ProposedAdc> rows =
        AuthorisationCreation::propostas(db(), QStringLiteral("C1"), QStringLiteral("123456"), {});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].numero, QStringLiteral("000000043"));
    EXPECT_EQ(rows[2].numero, QStringLiteral("000000045"));

    // A retyped number already used refuses the writing whole.
    ASSERT_EQ(AuthorisationCreation::mudaNumero(rows[1], QStringLiteral("42"), QStringLiteral("123456")), 0);
    EXPECT_EQ(rows[1].numero, QStringLiteral("000000042"));
    CreationOutcome refused = AuthorisationCreation::grava(session(), QStringLiteral("C1"), rows);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.message.startsWith(texto(txt::JaExisteUmaADCComO))) << refused.message.toStdString();
    EXPECT_EQ(authorisations(QStringLiteral("C1")).size(), 1);
    EXPECT_EQ(stored(), 41);
    // A blank retyped number is refused by `mudaNumero` itself.
    EXPECT_EQ(AuthorisationCreation::mudaNumero(rows[1], QStringLiteral(" "), QStringLiteral("123456")),
              txt::ONumeroDaAutorizacaoAtribuidoA);

    // Rui, of the last row, has an authorisation of C1 by now (another
    // workstation gave it): refused, naming it; nothing written.
    ASSERT_EQ(AuthorisationCreation::mudaNumero(rows[1], QStringLiteral("7"), QStringLiteral("123456")), 0);
    db().exec(QStringLiteral("INSERT INTO TAdcsPagadores (IdEntidade, CodCondominio, NumeroADC, EstadoADC) VALUES (?, ?, ?, ?)"),
              {rows[2].codPagador, QStringLiteral("C1"), QStringLiteral("00000009999"), QStringLiteral("1")});
    refused = AuthorisationCreation::grava(session(), QStringLiteral("C1"), rows);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, texto(txt::JaExisteUmaADCComO) + QStringLiteral(" 00000009999\n") + texto(txt::NoCondominio)
                                   + QStringLiteral(" C1"));
    EXPECT_EQ(authorisations(QStringLiteral("C1")).size(), 2);
    EXPECT_EQ(stored(), 41);

    // An engine failure at the last row: nothing written, the counter unchanged.
    db().exec(QStringLiteral("DELETE FROM TAdcsPagadores WHERE IdEntidade = ?"), {rows[2].codPagador});
    test::failOn(db(), QStringLiteral("BEFORE INSERT"), QStringLiteral("TAdcsPagadores"),
                 QStringLiteral("NEW.IdEntidade = %1").arg(rows[2].codPagador));
    EXPECT_ANY_THROW(AuthorisationCreation::grava(session(), QStringLiteral("C1"), rows));
    EXPECT_EQ(authorisations(QStringLiteral("C1")).size(), 1);
    EXPECT_EQ(stored(), 41);
}

TEST_P(AuthorisationsTest, TheNumbersEndAtNineDigits)
{
    // Two numbers left: the third owner has none, and the writing is refused.
    SetupRow::write(db(), {{QStringLiteral("NumeroUltimaAutorizacao"), adc::kNumeroMaximo - 2}});
    std::vector<ProposedAdc> rows = AuthorisationCreation::propostas(db(), QStringLiteral("C1"), QStringLiteral("123456"), {});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].numero, QStringLiteral("999999999"));
    EXPECT_EQ(rows[1].normalizado.size(), adc::kDigitosNormalizado);
    EXPECT_TRUE(rows[2].numero.isEmpty());
    EXPECT_TRUE(rows[2].normalizado.isEmpty());
    // One marked row without a number refuses the whole write.
    CreationOutcome refused = AuthorisationCreation::grava(session(), QStringLiteral("C1"), rows);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, texto(txt::OsNumerosDeAutorizacaoDesteCondominio));
    EXPECT_TRUE(authorisations(QStringLiteral("C1")).isEmpty());
    // Left out, the rest is written.
    rows[2].marcado = false;
    EXPECT_TRUE(AuthorisationCreation::grava(session(), QStringLiteral("C1"), rows).ok);
    EXPECT_EQ(stored(), adc::kNumeroMaximo);

    // A number typed in the row editor is nine digits at most, digits only.
    for (const char* typed : {"1000000000", "-5", "12a", "1 2"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(AuthorisationCreation::mudaNumero(rows[0], QString::fromLatin1(typed), QStringLiteral("123456")),
                  txt::ONDaAutorizacaoDeDebito);
        EXPECT_EQ(rows[0].numero, QStringLiteral("999999998"));
    }
}

// Two workstations write the same proposals of a condominium at once, the
// second while the first's transaction is open: the second is refused as
// the numbers' owner says, on both engines.
TEST_P(AuthorisationsTest, TwoWorkstationsCreatingTheSameAuthorisations)
{
    const std::vector<ProposedAdc> rows =
        AuthorisationCreation::propostas(db(), QStringLiteral("C1"), QStringLiteral("123456"), {});
    ASSERT_EQ(rows.size(), 3u);
    std::vector<ProposedAdc> retyped = rows;
    ASSERT_EQ(AuthorisationCreation::mudaNumero(retyped[0], QStringLiteral("500"), QStringLiteral("123456")), 0);
    // Both workstations log in as U1, which holds a rights row for authorisation creation.
    test::setRights(db(), QStringLiteral("U1"), AuthorisationCreation::rightsKey(), 1, 1, 0, 0);
    // The second workstation writes either identical rows or rows where Ana is retyped to 500.
    // Either way, Ana already holds the first's 42 in C1, so the refusal names that number.
    for (const auto& [what, second] : {std::pair{"the same numbers", rows}, std::pair{"another number", retyped}}) {
        SCOPED_TRACE(what);
        // Each pass starts with no authorisations, so the first writer always succeeds.
        db().exec(QStringLiteral("DELETE FROM TAdcsPagadores"));
        auto a = test::workstation(folder(), QStringLiteral("U1"));
        auto b = test::workstation(folder(), QStringLiteral("U1"));
        // `race` runs the second call while the first's transaction is open and returns the
        // winner's outcome, then the loser's.
        const auto [first, loser] = test::race(
            a, b, [&](Session& s) { return AuthorisationCreation::grava(s, QStringLiteral("C1"), rows); },
            [&](Session& s) { return AuthorisationCreation::grava(s, QStringLiteral("C1"), second); });
        EXPECT_TRUE(first.ok);
        EXPECT_FALSE(loser.ok);
        EXPECT_EQ(loser.message, texto(txt::JaExisteUmaADCComO) + QLatin1Char(' ') + rows[0].normalizado + QLatin1Char('\n')
                                     + texto(txt::NoCondominio) + QStringLiteral(" C1"));
        // Only the winner's three rows remain.
        EXPECT_EQ(authorisations(QStringLiteral("C1")).size(), 3);
    }
}

TEST_P(AuthorisationsTest, ThePayersAuthorisationsAreCheckedAddedChangedAndDeleted)
{
    // Ana owns in C1 and C3, rents in C2; C3 has no creditor identification.
    const std::vector<AdcCondominium> condominios = PayerAuthorisations::condominios(db(), ana);
    ASSERT_EQ(condominios.size(), 2u);
    EXPECT_EQ(condominios[0].item(), QStringLiteral("C1   - Sol"));
    EXPECT_EQ(condominios[1].codigo, QStringLiteral("C2"));

    AdcEntry e;
    e.novo = true;
    e.condominio = QStringLiteral("C1");
    e.credor = PayerAuthorisations::credor(condominios[0].idCredor);
    e.numero = QStringLiteral("12345678");
    // Eight digits and no check digits: both rules, one message.
    EXPECT_EQ(PayerAuthorisations::valida(e, {}, 0),
              texto(txt::ExisteErrosNoPreenchimentoDaInformacao) + QStringLiteral("\n\n* ") +
                  texto(txt::ONDaAutorizacaoDeDebito) + QStringLiteral("\n\n") + texto(txt::ENecessarioGerarOsDigitosDe));
    e.numero = QStringLiteral("000000007");
    // Digits that do not match the creditor and number are refused.
    e.digitos = QStringLiteral("00");
    EXPECT_TRUE(PayerAuthorisations::valida(e, {}, 0).contains(texto(txt::OsDigitosDeControloParaEsta)));
    // The check digits of 123456 and 7 make the entry valid, and an empty text means no errors.
    e.digitos = adc::digitosControlo(123456, 7);
    EXPECT_EQ(PayerAuthorisations::valida(e, {}, 0), QString());

    // A new authorisation is stored with state "2" and situation "00". The message shows number
    // and digits together.
    AdcOutcome o = PayerAuthorisations::grava(session(), ana, e, condominios[0].item());
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.message, texto(txt::FoiCriadaAADCN) + QStringLiteral(" 000000007") + e.digitos);
    std::vector<PayerAdc> lista = PayerAuthorisations::lista(db(), ana);
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].numero(), QStringLiteral("000000007"));
    EXPECT_EQ(lista[0].digitos(), e.digitos);
    EXPECT_EQ(lista[0].estado, QStringLiteral("2"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CodigoSituacao FROM TAdcsPagadores WHERE IdEntidade = ?"), {ana}).toText(),
              QStringLiteral("00"));

    // The condominium is in the list already: refused, naming its code.
    const QString again = PayerAuthorisations::valida(e, lista, 0);
    EXPECT_TRUE(again.contains(texto(txt::OCondominio) + QStringLiteral(" C1 ") + texto(txt::JaSeEncontraNaListaDe)))
        << again.toStdString();
    // Rui asks for the same number in C1.
    AdcEntry ruiEntry = e;
    // The same number in the same condominium is refused for another payer, naming the
    // condominium's `item()` text.
    o = PayerAuthorisations::grava(session(), rui, ruiEntry, condominios[0].item());
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message, texto(txt::JaExisteUmaADCComO) + QStringLiteral(" 000000007") + e.digitos + QLatin1Char('\n') +
                             texto(txt::NoCondominio) + QStringLiteral(" C1   - Sol"));
    // A second authorisation of Ana for C1 is refused by the key.
    EXPECT_ANY_THROW(PayerAuthorisations::grava(session(), ana, [&] {
        AdcEntry other = e;
        other.numero = QStringLiteral("000000008");
        return other;
    }(), condominios[0].item()));

    // Change: state and number.
    AdcEntry change = e;
    change.novo = false;
    // `Enviada` is stored as state "4".
    change.estado = adc::Estado::Enviada;
    change.numero = QStringLiteral("000000009");
    change.digitos = adc::digitosControlo(123456, 9);
    o = PayerAuthorisations::altera(session(), ana, change, condominios[0].item());
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.message, texto(txt::ADCAlterada));
    lista = PayerAuthorisations::lista(db(), ana);
    EXPECT_EQ(lista[0].estado, QStringLiteral("4"));
    EXPECT_EQ(lista[0].numero(), QStringLiteral("000000009"));
    // Ana holds number 9 in C1, so Rui cannot take it. With an unused number, Rui still has no C1
    // authorisation here, and the change is refused with `NaoFoiPossivelAlterarAADC`.
    o = PayerAuthorisations::altera(session(), rui, change, condominios[0].item());
    EXPECT_FALSE(o.ok); // the number is Ana's in C1
    change.numero = QStringLiteral("000000010");
    o = PayerAuthorisations::altera(session(), rui, change, condominios[0].item());
    EXPECT_EQ(o.message, texto(txt::NaoFoiPossivelAlterarAADC));

    // Deletes by payer, condominium and stored normalised number. The message quotes that number.
    o = PayerAuthorisations::elimina(session(), ana, QStringLiteral("C1"), lista[0].numeroADC);
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.message, texto(txt::AADCN) + QLatin1Char(' ') + lista[0].numeroADC + QLatin1Char(' ') + texto(txt::FoiEliminada));
    EXPECT_TRUE(PayerAuthorisations::lista(db(), ana).empty());
}

TEST(AdcCreation, TheCreditorIdentificationMustBeDigits)
{
    // Digits only: four and six digits pass, while empty, blank, non-digit or seven digits are
    // refused.
    EXPECT_EQ(AuthorisationCreation::checkCredor(QStringLiteral("123456")), 0);
    EXPECT_EQ(AuthorisationCreation::checkCredor(QStringLiteral("1234")), 0);
    for (const char* bad : {"", "  ", "12a456", "1234567"})
        EXPECT_EQ(AuthorisationCreation::checkCredor(QString::fromLatin1(bad)), txt::AIdentificacaoDoCondominioComoCredor)
            << bad;
}
