/*
 * Tests the startup checks that look for notices, receipts and credits lacking a fraction or a
 * payer. addStartupChecks registers them on a StartupChecks and hands back a shared result that
 * each run fills. The Documents helper writes rows directly, so tests can pass a null, zero or
 * blank owner through db::Value. The cases cover what gets listed, how it is grouped and ordered,
 * a receipt getting its payer from the notices its lines paid, a second run repairing nothing, and
 * one failing check leaving the others' findings in place.
 */
#include "core/Money.h"
#include "receivables/DocumentOwnerChecks.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lumiro;
using namespace lumiro::receivables;
using db::Database;
using db::Value;

namespace {

Money euros(int units) { return Money::fromUnits(units); }

// The documents of condominium "0003" (and others), written as any program
// writes them.
class Documents {
public:
    // Only condominium "0003" gets a row, yet the notice of "0001" below is still checked and
    // listed.
    explicit Documents(Database& db) : db_(db)
    {
        test::addCondominium(db, QStringLiteral("0003"), QStringLiteral("Sol"));
        ana = test::addPayer(db, QStringLiteral("Ana"));
        rui = test::addPayer(db, QStringLiteral("Rui"));
    }
    std::int64_t ana = 0;
    std::int64_t rui = 0;

    // Each field is a db::Value, so a test can pass text, a number or nullptr for a fraction or
    // payer that is absent.
    std::int64_t notice(const char* cond, int number, const Value& fraccao, const Value& pagador)
    {
        return test::addNotice(db_, QString::fromLatin1(cond),
                               {.numero = number,
                                .fraccao = fraccao,
                                .pagador = pagador,
                                .valor = euros(50),
                                .debito = Money()});
    }
    std::int64_t receipt(const char* cond, int number, const Value& pagador)
    {
        return test::addReceipt(db_, QString::fromLatin1(cond), {.numero = number,
                                                                 .pagador = pagador,
                                                                 .valor = euros(50)});
    }
    // TipoDoc "A" ties the line to a notice; a receipt whose only line has "C" is not repaired
    // from that notice's payer.
    void receiptLine(std::int64_t receipt, std::int64_t doc, const char* tipo = "A")
    {
        db_.exec(QStringLiteral("INSERT INTO TLinhasRecibo (CodRecibo, CodDoc, TipoDoc, Valor) VALUES (?, ?, ?, ?)"),
                 {receipt, doc, tipo, euros(50)});
    }
    // The fraction is fixed at "   A", so the only thing a credit can lack here is its payer.
    void credit(const char* cond, int number, const Value& pagador)
    {
        db_.exec(QStringLiteral("INSERT INTO TCredito (NCredito, CodCondominio, CodFraccao, CodPagador, Valor, Credito) "
                                "VALUES (?, ?, '   A', ?, ?, ?)"),
                 {number, cond, pagador, euros(10), euros(10)});
    }
    // Tests compare against 0 for a receipt left without a payer, whether it was stored as 0 or as
    // null.
    std::int64_t payerOf(std::int64_t receipt)
    {
        return db_.scalar(QStringLiteral("SELECT CodPagador FROM TRecibo WHERE CodRecibo = ?"), {receipt}).toInt();
    }

private:
    Database& db_;
};

// True when any entry matches kind, condominium and number; passing {found[0]} alone checks which
// problem comes first.
bool listed(const std::vector<DocumentProblem>& found, DocumentProblem::Kind kind, const char* cond, int number)
{
    return std::any_of(found.begin(), found.end(), [&](const DocumentProblem& d) {
        return d.kind == kind && d.condominio == QLatin1String(cond) && d.numero == number;
    });
}

} // namespace

class DocumentOwnerChecksTest : public test::EngineTest {
protected:
    // The three checks as an opening runs them; what they found.
    const OwnerlessDocuments& run(std::vector<startup::CheckFailure>* failures = nullptr)
    {
        // Hands back the failed checks; when the caller passes no vector, any failure fails the
        // test. The result returned is the shared object, overwritten by each run.
        const std::vector<startup::CheckFailure> failed = checks_.run(db());
        if (failures)
            *failures = failed;
        else
            EXPECT_TRUE(failed.empty());
        return *found_;
    }

    startup::StartupChecks checks_;
    // Declared after checks_, so the checks are registered on a constructed StartupChecks before
    // any test calls run.
    std::shared_ptr<const OwnerlessDocuments> found_ = addStartupChecks(checks_);
};
LUMIRO_BOTH_ENGINES(DocumentOwnerChecksTest);

TEST_P(DocumentOwnerChecksTest, FreshDatabaseHasNothingToShowOrChange)
{
    const OwnerlessDocuments& found = run();
    EXPECT_TRUE(found.all().empty());
    EXPECT_EQ(found.repairedReceipts, 0);
}

TEST_P(DocumentOwnerChecksTest, NoticesWithoutFractionOrPayerAreListedUnderAviso)
{
    Documents f(db());
    // A non-zero payer counts as present, so notice 12 is the only one with no finding. Notice
    // 20's payer 0 and notice 21's null payer are both missing.
    f.notice("0003", 12, QStringLiteral("   A"), 57);      // sound
    f.notice("0003", 17, QString(), 57);                  // empty fraction
    f.notice("0003", 18, QStringLiteral("    "), 57);     // fraction of blanks
    f.notice("0003", 19, nullptr, 57);                    // no fraction at all
    f.notice("0003", 20, QStringLiteral("   B"), 0);      // no payer
    f.notice("0001", 21, QStringLiteral("   B"), nullptr);

    const std::vector<DocumentProblem> found = run().all();
    // Five notices are listed: 17, 18 and 19 for their fraction, 20 and 21 for their payer.
    ASSERT_EQ(found.size(), 5u);
    // Ordered by condominium and number.
    EXPECT_TRUE(listed({found[0]}, DocumentProblem::Kind::Aviso, "0001", 21));
    for (int n : {17, 18, 19, 20})
        EXPECT_TRUE(listed(found, DocumentProblem::Kind::Aviso, "0003", n)) << n;
    EXPECT_FALSE(listed(found, DocumentProblem::Kind::Aviso, "0003", 12));

    // One heading row per kind ("Aviso", "", "") followed by one row per problem with an empty
    // first column: 1 + 5 = 6 rows. Rows[1] is 0001/21, rows[2] is 0003/17.
    const std::vector<QStringList> rows = problemasRows(found);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], (QStringList{"Aviso", "", ""}));
    EXPECT_EQ(rows[2], (QStringList{"", "0003", "17"}));
}

TEST_P(DocumentOwnerChecksTest, ReceiptWithoutPayerTakesThePayerOfTheNoticesItPaid)
{
    Documents f(db());
    const auto n1 = f.notice("0003", 1, QStringLiteral("   A"), f.ana);
    const auto n2 = f.notice("0003", 2, QStringLiteral("   A"), f.ana);
    // Payer 0; both of its lines paid Ana's notices, so the repair gives it Ana. Receipt 41
    // already has Rui and keeps him, even though it paid Ana's notice.
    const auto r = f.receipt("0003", 40, 0);
    f.receiptLine(r, n1);
    f.receiptLine(r, n2);
    const auto other = f.receipt("0003", 41, f.rui); // has a payer: untouched
    f.receiptLine(other, n1);

    EXPECT_EQ(run().repairedReceipts, 1);
    EXPECT_EQ(f.payerOf(r), f.ana);
    EXPECT_EQ(f.payerOf(other), f.rui);
    // A repaired receipt is not listed as a problem.
    EXPECT_TRUE(found_->all().empty());

    // Receipt 40 now has a payer, so a second run finds nothing to repair.
    EXPECT_EQ(run().repairedReceipts, 0);
}

// A notice naming a payer no longer stored gives the receipt none: it stays
// listed rather than name a payer that is gone.
TEST_P(DocumentOwnerChecksTest, AReceiptIsNeverGivenAPayerThatIsGone)
{
    Documents f(db());
    // 9999 matches no payer row.
    const auto gone = f.notice("0003", 1, QStringLiteral("   A"), 9999);
    const auto r = f.receipt("0003", 40, 0);
    f.receiptLine(r, gone);

    const OwnerlessDocuments& found = run();
    EXPECT_EQ(found.repairedReceipts, 0);
    EXPECT_EQ(f.payerOf(r), 0);
    EXPECT_TRUE(listed(found.all(), DocumentProblem::Kind::Recibo, "0003", 40));
}

// A receipt that cannot be repaired is listed; the other checks still run
// and their findings still show, by kind: notices, receipts, credits.
TEST_P(DocumentOwnerChecksTest, UnrepairableReceiptIsListedAndHidesNothing)
{
    Documents f(db());
    const auto paid = f.notice("0003", 1, QStringLiteral("   A"), f.ana);
    const auto payerless = f.notice("0003", 2, QStringLiteral("   A"), 0);
    // Receipt 7 has no lines to take a payer from, 8 paid only a notice that itself has payer 0,
    // and 9 paid only through a "C" line; all three stay listed. Receipt 10 is repaired with Ana.
    const auto noLines = f.receipt("0003", 7, 0);
    const auto paidPayerless = f.receipt("0003", 8, nullptr);
    f.receiptLine(paidPayerless, payerless);
    const auto creditLine = f.receipt("0003", 9, 0);   // paid only a credit
    f.receiptLine(creditLine, paid, "C");
    const auto repairable = f.receipt("0003", 10, 0);
    f.receiptLine(repairable, paid);
    f.credit("0003", 3, 0);

    const std::vector<DocumentProblem> found = run().all();
    EXPECT_EQ(f.payerOf(repairable), f.ana);
    EXPECT_EQ(f.payerOf(noLines), 0);
    EXPECT_TRUE(listed(found, DocumentProblem::Kind::Aviso, "0003", 2));
    for (int n : {7, 8, 9})
        EXPECT_TRUE(listed(found, DocumentProblem::Kind::Recibo, "0003", n)) << n;
    EXPECT_FALSE(listed(found, DocumentProblem::Kind::Recibo, "0003", 10));
    EXPECT_TRUE(listed(found, DocumentProblem::Kind::Credito, "0003", 3));

    // The heading rows give the kinds in their fixed order: notices, receipts, credits.
    QStringList headings;
    for (const QStringList& r : problemasRows(found))
        if (!r[0].isEmpty())
            headings << r[0];
    EXPECT_EQ(headings, (QStringList{"Aviso", "Recibo", "Credito"}));
}

// The credits' check fails on its own: it is reported by name, for the log,
// and what the others found still shows.
TEST_P(DocumentOwnerChecksTest, AFailingCheckDoesNotStopTheOthers)
{
    Documents f(db());
    f.notice("0003", 17, QString(), 57);
    f.receipt("0003", 8, 0);
    // Without TCredito the credits' check fails. It is reported as "credits without payer", not
    // shown to the user, and the notice and receipt findings remain.
    db().exec(QStringLiteral("DROP TABLE TCredito"));

    std::vector<startup::CheckFailure> failures;
    const std::vector<DocumentProblem> found = run(&failures).all();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].check, QStringLiteral("credits without payer"));
    EXPECT_FALSE(failures[0].shownToUser);
    EXPECT_TRUE(listed(found, DocumentProblem::Kind::Aviso, "0003", 17));
    EXPECT_TRUE(listed(found, DocumentProblem::Kind::Recibo, "0003", 8));
}
