/*
 * Tests haPenalizacoes for condominium A's fraction "   1", checked on a fixed day, 30-06-2024.
 * The seed sets a 15-day grace and an interest rate, and notice() stores 200,00 notices, each
 * under its own processing of the given type. Interest of type "J" is never charged on itself, and
 * a later one within the grace answers for the notices before it. Notices issued that day or with
 * no debit are ignored. A fixed penalty asks until a "P" notice is posted that day, and
 * DtPenasEmisVenc "V" counts from the due date.
 */
#include "receivables/PenaltyCheck.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include "ReceivablesFixtures.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::receivables;
using lumiro::test::eur;

namespace {

const QDate kDiaDoCheque(2024, 6, 30);

} // namespace

class PenaltyCheckTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::CondominiumSpec jardins = test::plainCondominium(QStringLiteral("A"), QStringLiteral("Jardins"));
        // With 15 days of grace, a notice issued 10 days before the day does not ask, and one
        // issued 20 days before does.
        jardins.nDiasAtraso = 15;
        jardins.txJuroMora = eur("7");
        test::addCondominium(db(), jardins);
        test::addFraction(db(), QStringLiteral("A"), {.codigo = QStringLiteral("   1")});
    }
    std::int64_t run(const char* tipo)
    {
        // Each call inserts a new processing row, so every notice has its own run and type.
        return test::RowBuilder(QStringLiteral("TProcessamento"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("A"))
            .set(QStringLiteral("TipoProc"), QString::fromLatin1(tipo))
            .insert(db(), QStringLiteral("CodProcessamento"));
    }
    void notice(const char* tipo, const QDate& emissao, const QDate& vencimento = {}, const char* debito = "200")
    {
        test::addNotice(db(), QStringLiteral("A"),
                        {.dtEmissao = emissao,
                         .fraccao = QStringLiteral("   1"),
                         .codProc = run(tipo),
                         .dtVencimento = vencimento.isValid() ? db::Value(vencimento) : db::Value(),
                         .valor = eur(debito),
                         .debito = eur(debito)});
    }
    void condominium(const QString& column, db::Value value)
    {
        db().exec(QStringLiteral("UPDATE TCondominio SET %1 = ? WHERE CodCondominio = 'A'").arg(column), {value});
    }
    bool asks()
    {
        EscolhaRecebimento e;
        e.condominio = QStringLiteral("A");
        e.fraccao = QStringLiteral("   1");
        return haPenalizacoes(db(), e, kDiaDoCheque);
    }
};

TEST_P(PenaltyCheckTest, InterestPastTheGraceAsks)
{
    // 30-06 minus 10 days is 20-06, within the 15-day grace, so nothing is asked yet.
    notice("O", kDiaDoCheque.addDays(-10));
    EXPECT_FALSE(asks());
    notice("J", kDiaDoCheque.addDays(-40)); // interest notices are never charged themselves
    EXPECT_FALSE(asks());
    notice("O", kDiaDoCheque.addDays(-20));
    EXPECT_TRUE(asks());
    // Interest posted since then, within the grace, leaves nothing due.
    notice("J", kDiaDoCheque.addDays(-5));
    EXPECT_FALSE(asks());
}

TEST_P(PenaltyCheckTest, NoticesIssuedTodayAndSettledOnesAreNotExamined)
{
    notice("O", kDiaDoCheque);
    // A 200,00 default is replaced by a debit of "0", so this notice, though 20 days old, is
    // settled.
    notice("O", kDiaDoCheque.addDays(-20), {}, "0");
    EXPECT_FALSE(asks());
}

TEST_P(PenaltyCheckTest, AFixedPenaltyAsksUntilOneIsPostedToday)
{
    condominium(QStringLiteral("txJuroMora"), eur("0"));
    condominium(QStringLiteral("TipoPenaliz"), QStringLiteral("F"));
    condominium(QStringLiteral("PenasPecVFixo"), eur("25"));
    notice("O", kDiaDoCheque.addDays(-20));
    EXPECT_TRUE(asks());
    notice("P", kDiaDoCheque);
    EXPECT_FALSE(asks());
}

TEST_P(PenaltyCheckTest, TheDueDateCountsWhereTheCondominiumSaysSo)
{
    // From the issue date, 20 days pass the 15-day grace. From the due date, 5 days do not. The
    // answer flips when the condominium's setting is "V".
    notice("O", kDiaDoCheque.addDays(-20), kDiaDoCheque.addDays(-5));
    EXPECT_TRUE(asks());
    condominium(QStringLiteral("DtPenasEmisVenc"), QStringLiteral("V"));
    EXPECT_FALSE(asks());
}

LUMIRO_BOTH_ENGINES(PenaltyCheckTest);
