/*
 * Tests saving, reading and deleting one bank movement through MovementRecord on both database
 * engines. Each test gets one account from SetUp. It saves a form through the session, then reads
 * the stored row straight from contas.TMovimentos to see what was written. A manual movement takes
 * its sign from the credit flag, and every refused save leaves the table as it was. A movement
 * built by Ledger from documents lets a save change only its description and value date, and
 * removing it drops its document links but keeps the documents.
 */
#include "banking/Ledger.h"
#include "banking/MovementRecord.h"
#include "core/TextIds.h"
#include "support/TestDatabase.h"

#include "BankingFixtures.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::banking;
using lumiro::test::euros;

namespace {

// Builds a form as the window would hold it. The amount text carries no sign, so `credito` alone
// decides it, and the movement date is 5 March 2024.
MovementForm typed(const char* valor, bool credito)
{
    MovementForm f;
    f.dtMov = QStringLiteral("05-03-2024");
    // The mask with no digits means no value date, so the first test expects DataValor to be
    // stored as NULL. A partly filled mask such as "1_-03-2024" is refused instead.
    f.dtValor = QStringLiteral("__-__-____");
    f.valor = QString::fromLatin1(valor);
    f.credito = credito;
    f.descricao = QStringLiteral("Comissão");
    return f;
}

} // namespace

class MovementRecordTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        test::EngineTest::SetUp();
        // When the base fixture has skipped the test there is no database to write to, so return
        // before touching db().
        if (IsSkipped())
            return;
        // Every test in this fixture works on this one account, passed to save as the movement's
        // account.
        conta = test::addAccount(db(), QStringLiteral("Banco A"), QStringLiteral("111"));
    }
    // Dereferences the query result without checking it, so call it only with the key of a row
    // known to exist.
    db::Row row(std::int64_t nid)
    {
        return *db().queryOne(QStringLiteral("SELECT * FROM contas.TMovimentos WHERE nid = ?"), {nid});
    }
    std::int64_t conta = 0;
};
LUMIRO_BOTH_ENGINES(MovementRecordTest);

TEST_P(MovementRecordTest, AManualMovementIsStoredWithItsSign)
{
    // 05-03-2024 is the 5th of March; a debit typed 12.5 is -12,50.
    const records::Result saved = MovementRecord::save(session(), std::nullopt, conta, typed("12.5", false));
    // The key read on the next line is only meaningful once the save has succeeded, hence ASSERT
    // rather than EXPECT.
    ASSERT_TRUE(saved.isDone());
    db::Row r = row(saved.key.toLongLong());
    EXPECT_EQ(r.money(u"Valor"), euros("-12,50"));
    EXPECT_EQ(r.date(u"DataMov"), QDate(2024, 3, 5));
    EXPECT_TRUE(r.isNull(u"DataValor"));
    // With no heading given, nidRubrica is stored as 0 rather than NULL; the next check tells the
    // two apart.
    EXPECT_EQ(r.integer(u"nidRubrica"), 0);
    EXPECT_FALSE(r.isNull(u"nidRubrica"));
    // "MR" marks a movement saved by hand, unlike the "LM" that the document-generated movement
    // keeps in the last test.
    EXPECT_EQ(r.text(u"Aplicacao"), QStringLiteral("MR"));
    StoredMovement shown = *MovementRecord::read(db(), saved.key.toLongLong());
    // Reading back gives the unsigned amount with a comma and no trailing zero: stored -12,50
    // shows as "12,5" with credito false.
    EXPECT_EQ(shown.form.valor, QStringLiteral("12,5"));
    EXPECT_FALSE(shown.form.credito);
    // A NULL value date comes back as the blank mask, so the form round-trips unchanged.
    EXPECT_EQ(shown.form.dtValor, QStringLiteral("__-__-____"));
    EXPECT_FALSE(shown.reconciled);

    // A change: reconciled, a heading, a credit of 0,12; an amount of more
    // decimals than cents is refused, never rounded.
    db().exec(QStringLiteral("INSERT INTO TRubrica (CodRubrica, Nome) VALUES (3, 'Água')"));
    // Starts from the form as read, so only the boxes changed below differ from what is stored.
    MovementForm f = shown.form;
    f.dtValor = QStringLiteral("06-03-2024");
    // The heading is typed in lower case yet matches 'Água' (code 3); reading back returns the
    // stored spelling.
    f.rubrica = QStringLiteral("água");
    f.valor = QStringLiteral("0,125");
    f.credito = true;
    // 0,125 has three decimals, more than cents allow, so save refuses it and the next check shows
    // the row still holds -12,50.
    EXPECT_FALSE(MovementRecord::save(session(), saved.key.toLongLong(), conta, f).isDone());
    EXPECT_EQ(row(saved.key.toLongLong()).money(u"Valor"), euros("-12,50"));
    f.valor = QStringLiteral("0,12");
    ASSERT_TRUE(MovementRecord::save(session(), saved.key.toLongLong(), conta, f).isDone());
    r = row(saved.key.toLongLong());
    EXPECT_EQ(r.money(u"Valor"), euros("0,12"));
    EXPECT_EQ(r.integer(u"nidRubrica"), 3);
    EXPECT_EQ(r.date(u"DataValor"), QDate(2024, 3, 6));
    EXPECT_EQ(MovementRecord::read(db(), saved.key.toLongLong())->form.rubrica, QStringLiteral("Água"));
    // A key with no row gives Missing; save does not insert a new movement in its place.
    EXPECT_EQ(MovementRecord::save(session(), 9999, conta, f).outcome, records::Result::Outcome::Missing);
}

TEST_P(MovementRecordTest, ChecksRefuseWhatCannotBeStored)
{
    // Each case is an edit applied to a valid credit of 10, the account to save into, the refusal
    // text expected and the box the refusal should focus.
    struct Case {
        std::function<void(MovementForm&)> change;
        std::int64_t account;
        int text;
        MovementField box;
    };
    const std::int64_t none = 0;
    // A blank amount gets the same text and box as a blank movement date. 31-02-2024 is refused as
    // an impossible day, and "-5" because the sign belongs to the credit flag. Both 0 and an
    // unknown 777 give ContaInexistente with no box.
    const std::vector<Case> cases{
        {[](MovementForm& f) { f.dtMov = QStringLiteral("__-__-____"); }, conta, txt::DataMovimentoEValorSaoCampos, MovementField::DtMov},
        {[](MovementForm& f) { f.valor = QStringLiteral(" "); }, conta, txt::DataMovimentoEValorSaoCampos, MovementField::DtMov},
        {[](MovementForm& f) { f.dtMov = QStringLiteral("31-02-2024"); }, conta, txt::PorFavorInsiraUmaDataValida_11757, MovementField::DtMov},
        {[](MovementForm& f) { f.dtValor = QStringLiteral("1_-03-2024"); }, conta, txt::PorFavorInsiraUmaDataValida_11757, MovementField::DtValor},
        {[](MovementForm& f) { f.valor = QStringLiteral("-5"); }, conta, txt::ValorInvalido, MovementField::Valor},
        {[](MovementForm& f) { f.valor = QStringLiteral("1,2,3"); }, conta, txt::ValorInvalido, MovementField::Valor},
        {[](MovementForm&) {}, none, txt::ContaInexistente, MovementField::None},
        {[](MovementForm&) {}, 777, txt::ContaInexistente, MovementField::None},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        MovementForm f = typed("10", true);
        cases[i].change(f);
        // No key is passed, so each case tries to insert a new movement.
        const records::Result s = MovementRecord::save(session(), std::nullopt, cases[i].account, f);
        // The streamed index names the failing case in the test output.
        EXPECT_EQ(s.outcome, records::Result::Outcome::Refused) << i;
        EXPECT_EQ(s.refusal.textId, cases[i].text) << i;
        EXPECT_TRUE(s.refusal.focuses(cases[i].box)) << i;
    }
    // None of the refused saves left a row behind.
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT count(*) FROM contas.TMovimentos")), 0);
}

TEST_P(MovementRecordTest, AMovementOfDocumentsChangesOnlyItsDescriptionAndValueDate)
{
    test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Sol"));
    const std::int64_t recibo = test::addReceipt(db(), QStringLiteral("C1"), {.numero = 42, .valor = euros("100")});
    const std::int64_t despesa = db().insert(
        QStringLiteral("INSERT INTO TDespesa (CodCondominio, NDespesa, Valor) VALUES ('C1', 7, ?)"), {euros("12,5")},
        QStringLiteral("CodDespesa"));
    // One movement is built from three links: receipt +100, expense -12,50 and a credit of +1. The
    // credit's document key 555 has no row, yet its amount still counts, so the total is 100 -
    // 12,50 + 1 = 88,50.
    ASSERT_TRUE(Ledger::geraMovimentoDocumentos(db(), 0, conta, QStringLiteral("Documentos"), {2024, 3, 5},
                                                {{tipodoc::Recibo, euros("100"), recibo},
                                                 {tipodoc::Despesa, euros("12,5"), despesa},
                                                 {tipodoc::Credito, euros("1"), 555}})
                    .ok);
    const std::int64_t nid = db().scalar(QStringLiteral("SELECT nid FROM contas.TMovimentos")).toInt();
    // Each link gives a row of condominium, kind, number and signed amount. The link to the
    // missing document shows only its kind name.
    EXPECT_EQ(MovementRecord::documents(db(), nid, 0),
              (std::vector<QStringList>{{"C1", "Recibo", "42", "100,00"},
                                        {"C1", "Despesa", "7", "-12,50"},
                                        {"", "Crédito", "", ""}}));

    StoredMovement m = *MovementRecord::read(db(), nid);
    // generated() is true for the "LM" origin that Ledger writes, which is what locks the amount
    // and date boxes.
    EXPECT_TRUE(MovementRecord::generated(m.aplicacao));
    m.form.descricao = QStringLiteral("Depósito");
    m.form.dtValor = QStringLiteral("07-03-2024");
    m.form.valor = QStringLiteral("1"); // the boxes are locked; whatever they hold is not written
    m.form.dtMov = QStringLiteral("01-01-2020");
    // Account 0 is passed, and the changed amount and movement date are ignored for a generated
    // movement.
    ASSERT_TRUE(MovementRecord::save(session(), nid, 0, m.form).isDone());
    const db::Row r = row(nid);
    EXPECT_EQ(r.text(u"Descricao"), QStringLiteral("Depósito"));
    EXPECT_EQ(r.date(u"DataValor"), QDate(2024, 3, 7));
    // The value stays the 88,50 summed from the documents, not the "1" typed into the form.
    EXPECT_EQ(r.money(u"Valor"), euros("88,50"));
    EXPECT_EQ(r.date(u"DataMov"), QDate(2024, 3, 5));
    EXPECT_EQ(r.text(u"Aplicacao"), QStringLiteral("LM"));
    // Editing the description kept all three links.
    EXPECT_EQ(MovementRecord::documents(db(), nid, 0).size(), 3u);

    // Deleting it takes its links; the documents stay.
    EXPECT_TRUE(MovementRecord::remove(session(), nid).isDone());
    // A second remove finds nothing and reports RegistoInexistente.
    EXPECT_EQ(MovementRecord::remove(session(), nid), records::Result::missing(txt::RegistoInexistente));
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT count(*) FROM contas.TMovimentosDocumentos")), 0);
    // The receipt row survives the deletion of the movement that posted it.
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT count(*) FROM TRecibo")), 1);
}
