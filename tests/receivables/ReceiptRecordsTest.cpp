/*
 * Checks the receipt-record rules at two levels. First come the plain functions: the rule that
 * applies a receipt line to a notice's debit, reading line kinds back from their codes, and the
 * credit-used test. Then, on each database engine, it checks that the stored debit statement gives
 * the same outcomes as the plain rule, that a credit's bank fields come back at full length, and
 * that keys of deleted receipts and credits are not handed out again. Both debit tests loop over
 * kDebitCases, so the plain rule and the SQL statement are held to one table of outcomes.
 */
#include "receivables/ReceiptRecords.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include "ReceivablesFixtures.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::receivables;
using lumiro::test::eur;

namespace {

// One row of the debit table, with every amount written as comma-decimal text for eur(): the
// notice's value, its current debit, the line amount, and the debit expected afterwards.
struct DebitCase {
    const char* valor;
    const char* debito;
    const char* montante;
    const char* depois; // nullptr: refused
};

// Notices of a positive and of a negative value, settled towards zero, and
// the lines that would cross zero or move away from it.
const DebitCase kDebitCases[] = {
    {"50,00", "20,00", "20,00", "0,00"},
    {"50,00", "20,00", "25,00", nullptr},
    {"50,00", "20,00", "7,50", "12,50"},
    {"50,00", "20,00", "-3,00", nullptr},
    {"-8,00", "-8,00", "-3,00", "-5,00"},
    {"-8,00", "-8,00", "3,00", nullptr},
    {"-8,00", "-8,00", "-8,00", "0,00"},
    {"-8,00", "-8,00", "-9,00", nullptr},
    // A debit that does not fit its notice moves nowhere.
    {"50,00", "60,00", "5,00", nullptr},
    {"50,00", "-5,00", "-1,00", nullptr},
    {"-8,00", "2,00", "1,00", nullptr},
};

} // namespace

// Worked cases: a 50,00 notice with 20,00 open and a line of 7,50 leaves 12,50, while a line of
// 25,00 would pass zero and is refused. A -8,00 debit with a line of -3,00 leaves -5,00.
TEST(ReceiptRecordsTest, ALineMovesADebitTowardsZeroNeverAcrossIt)
{
    for (const DebitCase& c : kDebitCases) {
        // The loop runs every case inside one test, so the trace names the inputs of whichever
        // case fails.
        SCOPED_TRACE(std::string(c.valor) + " " + c.debito + " " + c.montante);
        // A refused line comes back as std::nullopt; otherwise the result is the new debit.
        const std::optional<Money> depois = debitoAposLinha(eur(c.valor), eur(c.debito), eur(c.montante));
        if (c.depois)
            EXPECT_EQ(depois, eur(c.depois));
        else
            EXPECT_EQ(depois, std::nullopt);
    }
}

TEST(ReceiptRecordsTest, LineKindsAreReadBackFromTheirCodes)
{
    // A kind written out with codigo() must parse back to the same kind.
    EXPECT_EQ(tipoLinhaRecibo(codigo(TipoLinhaRecibo::Aviso)), TipoLinhaRecibo::Aviso);
    // A lowercase code with a leading blank is still read as a credit line; an unknown code gives
    // std::nullopt rather than a default kind.
    EXPECT_EQ(tipoLinhaRecibo(QStringLiteral(" c")), TipoLinhaRecibo::Credito);
    EXPECT_EQ(tipoLinhaRecibo(QStringLiteral("R")), std::nullopt);
    // Equal amounts count as unused, while a second amount of 0 counts as used.
    EXPECT_FALSE(creditoUsado(eur("12,50"), eur("12,50")));
    EXPECT_TRUE(creditoUsado(eur("12,50"), eur("0")));
}

// Empty fixture; LUMIRO_BOTH_ENGINES at the end runs each TEST_P below once per database backend.
class ReceiptTablesTest : public test::EngineTest {};

TEST_P(ReceiptTablesTest, TheDebitStatementKeepsTheRuleOnTheStoredRow)
{
    for (const DebitCase& c : kDebitCases) {
        SCOPED_TRACE(std::string(c.valor) + " " + c.debito + " " + c.montante);
        // Each case gets a fresh notice, so a debit lowered by an earlier case cannot leak into
        // the next.
        const std::int64_t aviso = test::addNotice(db(), QStringLiteral("C1"), {.valor = eur(c.valor),
                                                                                .debito = eur(c.debito)});
        // The statement must report success exactly when the plain rule accepts the line.
        EXPECT_EQ(baixaDebito(db(), aviso, eur(c.montante)), c.depois != nullptr);
        const Money stored =
            db().scalar(QStringLiteral("SELECT Debito FROM TAviso WHERE CodAviso = ?"), {aviso}).toMoney();
        // A refused line must leave the stored debit untouched.
        EXPECT_EQ(stored, eur(c.depois ? c.depois : c.debito));
    }
    // A notice key that matches no row also reports failure.
    EXPECT_FALSE(baixaDebito(db(), 999, eur("1,00")));
}

TEST_P(ReceiptTablesTest, ACreditKeepsTheReceiptsBankDataWhole)
{
    const QString banco = QStringLiteral("Caixa de Crédito Agrícola Mútuo do Norte"); // 40 characters
    // The round trip only shows that the column keeps 40 characters if the literal really has 40
    // of them.
    ASSERT_EQ(banco.size(), 40);
    const QString conta = QStringLiteral("000123456789012345678901");
    const QString documento = QStringLiteral("TRF-2024-000000000017");
    const std::int64_t credito = test::RowBuilder(QStringLiteral("TCredito"))
                                     .set(QStringLiteral("Banco"), banco)
                                     .set(QStringLiteral("ContaBancaria"), conta)
                                     .set(QStringLiteral("NDocumento"), documento)
                                     .insert(db(), QStringLiteral("CodCredito"));
    const db::Row r = *db().queryOne(
        QStringLiteral("SELECT Banco, ContaBancaria, NDocumento FROM TCredito WHERE CodCredito = ?"), {credito});
    EXPECT_EQ(r.text(u"Banco"), banco);
    EXPECT_EQ(r.text(u"ContaBancaria"), conta);
    EXPECT_EQ(r.text(u"NDocumento"), documento);
}

TEST_P(ReceiptTablesTest, KeysOfDeletedDocumentsAreNeverGivenAgain)
{
    // A key names a receipt's lines and its bank movement's link: a new
    // receipt taking a deleted one's key would inherit them.
    for (const char* table : {"TRecibo", "TCredito"}) {
        SCOPED_TRACE(table);
        const QString t = QString::fromLatin1(table);
        // Each table has its own key column, and the same name is used for both the insert and the
        // delete.
        const QString keyColumn = t == QLatin1String("TRecibo") ? QStringLiteral("CodRecibo") : QStringLiteral("CodCredito");
        test::RowBuilder row(t);
        row.set(QStringLiteral("CodCondominio"), QStringLiteral("C1"));
        // A first, older row exists, so deleting the newest one makes the highest remaining key
        // smaller than the one just freed.
        row.insert(db(), keyColumn);
        const std::int64_t newest = row.insert(db(), keyColumn);
        db().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t, keyColumn), {newest});
        // The next key must exceed the deleted one and not reuse it.
        EXPECT_GT(row.insert(db(), keyColumn), newest);
    }
}

// Instantiates ReceiptTablesTest for each backend.
LUMIRO_BOTH_ENGINES(ReceiptTablesTest);
