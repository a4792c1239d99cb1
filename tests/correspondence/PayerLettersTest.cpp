// The collection letter of one payer on both engines: the payer told apart
// by code, the range over notices and credits, one condominium or every one,
// the owner's copies, and the balance that decides whether it prints.
#include "correspondence/CollectionLetters.h"
#include "correspondence/LetterFixtures.h"
#include "core/TextIds.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::correspondence;

namespace {

// Two payers named "Marta Reis": Marta owns "   A" of 0007 and rents
// "   B" of 0008 (owned by Olga); the other Marta owns "   C" of 0007 and
// "   D" (no owner) is rented by Marta. Marta owes 80,00 on A (due
// 05-02-2025) and 40,00 on B (due 05-03-2025, in 0008); the other Marta
// owes 70,00 on C; Marta holds a credit of 30,00 on A dated 01-01-2025.
class PayerLettersTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("0007"), QStringLiteral("Jardim"));
        test::addCondominium(db(), QStringLiteral("0008"), QStringLiteral("Mar"));
        marta = test::addPayer(db(), QStringLiteral("Marta Reis"));
        outra = test::addPayer(db(), QStringLiteral("Marta Reis"));
        olga = test::addPayer(db(), QStringLiteral("Olga Dias"));
        fraction("0007", "   A", "Primeiro ", marta, 0);
        fraction("0008", "   B", "Loja", olga, marta);
        fraction("0007", "   C", "Cave", outra, 0);
        fraction("0007", "   D", "Sótão", 0, marta);
        notice("0007", "   A", marta, QDate(2025, 2, 5), 80);
        notice("0008", "   B", marta, QDate(2025, 3, 5), 40);
        notice("0007", "   C", outra, QDate(2025, 2, 5), 70);
        test::creditRow(QStringLiteral("   A"), marta, Money::fromUnits(30)).set(QStringLiteral("Data"), QDate(2025, 1, 1)).insert(db());
    }
    void fraction(const char* cond, const char* code, const char* name, std::int64_t owner, std::int64_t tenant)
    {
        test::addFraction(db(), QString::fromLatin1(cond), {.codigo = QString::fromLatin1(code),
                                                            .nome = QString::fromUtf8(name),
                                                            .proprietario = owner,
                                                            .inquilino = tenant});
    }
    void notice(const char* cond, const char* code, std::int64_t payer, const QDate& due, int units)
    {
        test::addNotice(db(), QString::fromLatin1(cond),
                        test::owedNotice(QString::fromLatin1(code), payer, due, Money::fromUnits(units)));
    }
    PayerLetterRequest request(std::int64_t payer, const QString& condominium = {})
    {
        PayerLetterRequest r;
        r.codPagador = payer;
        r.nomePagador = QStringLiteral("Marta Reis");
        r.codCondominio = condominium;
        r.texto = QStringLiteral("Aviso");
        return r;
    }
    // Each line as "<addressee code>:<fraction>:<kind>:<amount>".
    QStringList lines(const PayerLetterRequest& r)
    {
        QStringList out;
        for (const LetterLine& l : payerLetterLines(db(), r, 0))
            out << QStringLiteral("%1:%2:%3:%4").arg(l.codPagador).arg(l.fraccao, l.tipo, l.valor.format(2));
        return out;
    }
    QString line(std::int64_t payer, const char* fraction, const char* kind, const char* amount)
    {
        return QStringLiteral("%1:%2:%3:%4").arg(payer).arg(QString::fromUtf8(fraction), QString::fromLatin1(kind),
                                                               QString::fromLatin1(amount));
    }
    std::int64_t marta = 0, outra = 0, olga = 0;
};

} // namespace

TEST_P(PayerLettersTest, ThePayerIsTheOneChosenAndEveryCondominiumCountsWhenNoneIsNamed)
{
    EXPECT_EQ(lines(request(marta)), (QStringList{line(marta, "A   Primeiro", "A0007", "80,00"),
                                                  line(marta, "B   Loja", "A0008", "40,00"),
                                                  line(marta, "A   Primeiro", "C0007", "-30,00")}));
    EXPECT_EQ(lines(request(marta, QStringLiteral("0007"))),
              (QStringList{line(marta, "A   Primeiro", "A0007", "80,00"), line(marta, "A   Primeiro", "C0007", "-30,00")}));
    EXPECT_EQ(lines(request(outra)), QStringList{line(outra, "C   Cave", "A0007", "70,00")});

    // The box's chosen payer, else the one payer bearing the typed name; a
    // name two payers bear names none.
    Criteria c = Criteria::initial(QDate(2025, 6, 1));
    c.pagador2 = outra;
    c.texto2 = QStringLiteral(" Aviso ");
    const PayerLetterRequest chosen = PayerLetterRequest::of(db(), c, QStringLiteral(" Marta Reis "));
    EXPECT_EQ(chosen.codPagador, outra);
    EXPECT_EQ(chosen.nomePagador, QStringLiteral("Marta Reis"));
    EXPECT_EQ(chosen.texto, QStringLiteral("Aviso"));
    c.pagador2 = 0;
    EXPECT_EQ(PayerLetterRequest::of(db(), c, QStringLiteral("Marta Reis")).codPagador, 0);
    EXPECT_EQ(PayerLetterRequest::of(db(), c, QStringLiteral("olga dias")).codPagador, olga);
    EXPECT_EQ(payerLetterRefusal(payerLetterLines(db(), request(0), 0)), txt::NaoExistemAvisosNemCreditosPara);

    // A payer and a text are required.
    EXPECT_EQ(payerLetterRefusal(PayerLetterRequest::of(db(), c, QStringLiteral("  "))), txt::CondominoETextoSaoDePreenchimento);
    c.texto2.clear();
    EXPECT_EQ(payerLetterRefusal(PayerLetterRequest::of(db(), c, QStringLiteral("Olga Dias"))),
              txt::CondominoETextoSaoDePreenchimento);
}

TEST_P(PayerLettersTest, TheRangeBoundsNoticesByDueDateAndCreditsByTheirDate)
{
    PayerLetterRequest r = request(marta, QStringLiteral("0007"));
    r.desde = QDate(2025, 2, 1);
    // The credit of 01-01-2025 lies before the range: the letter of 80,00.
    EXPECT_EQ(lines(r), QStringList{line(marta, "A   Primeiro", "A0007", "80,00")});
    EXPECT_EQ(payerLetterRefusal(payerLetterLines(db(), r, 0)), 0);
    r.desde = QDate();
    r.ate = QDate(2025, 1, 31);
    EXPECT_EQ(lines(r), QStringList{line(marta, "A   Primeiro", "C0007", "-30,00")});
}

TEST_P(PayerLettersTest, CreditsReachingTheDebtsStopTheLetter)
{
    test::creditRow(QStringLiteral("   A"), marta, Money::fromUnits(50)).set(QStringLiteral("Data"), QDate(2025, 2, 1)).insert(db());
    PayerLetterRequest r = request(marta, QStringLiteral("0007"));
    // 80,00 owed, 30,00 + 50,00 in credit.
    EXPECT_EQ(payerLetterRefusal(payerLetterLines(db(), r, 0)), txt::OCreditoDe);
    EXPECT_EQ(payerInCreditText(QStringLiteral("Marta Reis"), 0),
              QStringLiteral("O crédito de Marta Reis ultrapassa o valor dos avisos em débito.\n"
                             "A carta de cobrança não será impressa."));
    // Every condominium: 40,00 more owed in 0008, the letter prints.
    EXPECT_EQ(payerLetterRefusal(payerLetterLines(db(), request(marta), 0)), 0);
}

TEST_P(PayerLettersTest, TheOwnersCopyGoesToAnotherOwnerOnly)
{
    notice("0007", "   D", marta, QDate(2025, 2, 5), 15);
    PayerLetterRequest r = request(marta);
    r.copiaProprietario = true;
    r.ate = QDate(2025, 12, 31);
    // B's notice is copied to Olga; A is Marta's own; D has no owner.
    EXPECT_EQ(lines(r), (QStringList{line(marta, "A   Primeiro", "A0007", "80,00"),
                                     line(marta, "D   Sótão", "A0007", "15,00"),
                                     line(marta, "B   Loja", "A0008", "40,00"),
                                     line(olga, "B   Loja", "A0008", "40,00"),
                                     line(marta, "A   Primeiro", "C0007", "-30,00")}));
}

LUMIRO_BOTH_ENGINES(PayerLettersTest);
