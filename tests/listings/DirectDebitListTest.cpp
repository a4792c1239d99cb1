/*
 * Tests the direct-debit listing, which lists open notices for payers with a bank and an account
 * number, up to a given date and optionally for one bank. The fixture seeds one condominium with
 * four payers and their notices. run passes the bank and date texts to listaDebitoConta through
 * readListing, and listed flattens the grouped rows plus the total into strings. Rejected dates
 * must come back as a refusal pointing at the date field.
 */
#include "listings/DirectDebitList.h"

#include "core/TextIds.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

// Ana (CGD, with an account number) owes 50,00 due 10-06-2025 and 20,00 due
// 20-07-2025, and has paid a notice due 01-06-2025; Rui (BPI) owes 30,00 due
// 01-05-2025; Eva (CGD, no account number) and Zé (no bank) owe too.
class DirectDebitListTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("C001"), QStringLiteral("Aurora"));
        const std::int64_t ana = payer("Ana", "CGD", "003500000000000000001");
        const std::int64_t rui = payer("Rui", "BPI", "001000000000000000002");
        // Eva's NIB is only blanks and Zé has a null bank, and neither appears in any listing.
        const std::int64_t eva = payer("Eva", "CGD", "  ");
        const std::int64_t ze = payer("Zé", nullptr, "001000000000000000003");
        notice(ana, 1, QDate(2025, 6, 10), 5000);
        // A zero amount makes a notice worth 10,00 with nothing left to pay, so Ana's second
        // notice is never listed.
        notice(ana, 2, QDate(2025, 6, 1), 0);
        notice(ana, 3, QDate(2025, 7, 20), 2000);
        notice(rui, 4, QDate(2025, 5, 1), 3000);
        notice(eva, 5, QDate(2025, 5, 1), 4000);
        notice(ze, 6, QDate(2025, 5, 1), 4000);
    }
    std::int64_t payer(const char* nome, const char* banco, const char* nib)
    {
        return test::payerRow(QString::fromUtf8(nome))
            .set(QStringLiteral("Banco"), banco ? db::Value(QString::fromLatin1(banco)) : db::Value())
            .set(QStringLiteral("NIB"), QString::fromLatin1(nib))
            .insert(db(), QStringLiteral("CodPagador"));
    }
    void notice(std::int64_t payer, int numero, QDate vencimento, std::int64_t cents)
    {
        test::addNotice(db(), QStringLiteral("C001"),
                        {.numero = numero,
                         .fraccao = QStringLiteral("A"),
                         .pagador = payer,
                         .dtVencimento = vencimento,
                         .valor = Money::fromCents(cents == 0 ? 1000 : cents),
                         .debito = Money::fromCents(cents)});
    }
    ListingOutcome run(const char* banco, const char* ate)
    {
        const DirectDebitRequest r{QString::fromUtf8(banco), QString::fromLatin1(ate)};
        return readListing(db(), ListingContext{}, [&](db::Database& d, const ListingContext& c) {
            return listaDebitoConta(d, r, c);
        });
    }
    // "payer: notice debit" per row and the total.
    QStringList listed(const ListingOutcome& outcome)
    {
        QStringList out;
        const auto* report = std::get_if<ListingReport>(&outcome);
        if (!report) {
            ADD_FAILURE() << "no report";
            return out;
        }
        for (const report::Values& g : *report->values.findList(QStringLiteral("grupos")))
            for (const report::Values& l : *g.findList(QStringLiteral("linhas")))
                out << g.text(QStringLiteral("pagador")) + QStringLiteral(": ") + l.text(QStringLiteral("aviso")) + u' '
                           + l.text(QStringLiteral("debito"));
        // The total is appended last, so a listing with no rows still yields a single "0,00".
        out << report->values.text(QStringLiteral("total_debito"));
        return out;
    }
};

LUMIRO_BOTH_ENGINES(DirectDebitListTest);

TEST_P(DirectDebitListTest, ListsTheNoticesOwedUpToTheDayByPayersWithBankData)
{
    // Ana's 20-07 notice falls after the date, so the total is 50,00 + 30,00 = 80,00.
    EXPECT_EQ(listed(run("", "30-06-2025")), (QStringList{"Ana: 1 50,00", "Rui: 4 30,00", "80,00"}));
    // The bank typed with blanks around it is compared trimmed and exactly.
    EXPECT_EQ(listed(run("  CGD ", "31-07-2025")), (QStringList{"Ana: 1 50,00", "Ana: 3 20,00", "70,00"}));
    // A partial bank name matches nothing, but the result is still a report with a zero total, not
    // a refusal.
    EXPECT_EQ(listed(run("CG", "31-07-2025")), (QStringList{"0,00"}));
    const ListingOutcome outcome = run("", "30-06-2025");
    EXPECT_EQ(std::get<ListingReport>(outcome).number, 53);
    // mensagem1 carries the date the listing was asked for.
    EXPECT_EQ(std::get<ListingReport>(outcome).values.text(QStringLiteral("mensagem1")), QStringLiteral("30-06-2025"));
}

TEST_P(DirectDebitListTest, RefusesAnEmptyOrInvalidDate)
{
    // A blank date and an impossible date are refused with different texts, and both point at the
    // Ate field.
    for (const auto& [ate, text] : {std::pair{"__-__-____", txt::DataEDePreenchimentoObrigatorio},
                                    std::pair{"31-02-2025", txt::DataInvalida}}) {
        SCOPED_TRACE(ate);
        const ListingOutcome outcome = run("", ate);
        ASSERT_TRUE(std::holds_alternative<Refusal>(outcome));
        EXPECT_EQ(std::get<Refusal>(outcome).textId, text);
        EXPECT_EQ(std::get<Refusal>(outcome).field, int(DirectDebitField::Ate));
    }
}

} // namespace
