// The values check on both engines: each notice's paid part against its
// receipt lines, the reset of the debit of a notice that no line pays, who
// may reset it, and a receipt saved by another workstation meanwhile.
#include "maintenance/ConsistencyCheck.h"
#include "maintenance/MaintenanceFixtures.h"
#include "maintenance/ValuesCheck.h"

#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "receivables/ReceiptRecords.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::maintenance;
using namespace lumiro::test::maintenance;

namespace {

QString pt(int id)
{
    return texto(id, 0);
}

Money eur(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

QStringList listed(const ProblemList& problems)
{
    QStringList out;
    for (const Problem& p : problems.entries())
        out << (p.isSeparator() ? QString()
                                : QStringList{p.tipo, p.condominio, QString::number(p.numero), p.descricao, p.accao}
                                      .join(QLatin1Char('|')));
    return out;
}

class ValuesCheckTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Edifício Sol"));
        test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Casa Velha"));
    }
    ConsistencyResult run(const QStringList& valores, bool administrator = true)
    {
        ConsistencyRequest r;
        r.checks = {Check::Valores};
        r.valores = valores;
        r.hoje = kHoje;
        session().userLevel = administrator ? rights::kAdministratorLevel : 1;
        r.repairer = &session();
        return runConsistencyCheck(db(), r);
    }
    std::int64_t notice(std::int64_t numero, db::Value valor, db::Value debito, const QString& condominio = QStringLiteral("C1"))
    {
        return addNotice(db(), numero, {{"Valor", std::move(valor)}, {"Debito", std::move(debito)}, {"CodCondominio", condominio}});
    }
    // A receipt with one line of `kind` paying `amount` of `codDoc`.
    void pay(std::int64_t codDoc, const char* amount, const QString& kind = QStringLiteral("A"))
    {
        addReceiptLine(db(), addReceipt(db(), ++receipts_), kind, codDoc, eur(amount));
    }
    db::Value debit(std::int64_t codAviso)
    {
        return db().scalar(QStringLiteral("SELECT Debito FROM TAviso WHERE CodAviso = ?"), {codAviso});
    }

    int receipts_ = 0;
};
LUMIRO_BOTH_ENGINES(ValuesCheckTest);

const QString kContact = QLatin1Char('|') + texto(txt::ContactarAQuelbar, 0);

} // namespace

TEST_P(ValuesCheckTest, APaidPartThatDisagreesWithItsLinesIsListedAndAnUnpaidDebitIsReset)
{
    struct Case {
        const char* name;
        db::Value valor;
        db::Value debito;
        std::vector<std::pair<const char*, const char*>> lines; // amount, kind
        QString expected;                                       // "" for no entry
        db::Value debitAfter;
    };
    const db::Value none;
    const Case cases[] = {
        {"paid by two lines", eur("75"), eur("25"), {{"30", "A"}, {"20", "A"}}, QString(), eur("25")},
        {"paid by one line short", eur("75"), eur("25"), {{"30", "A"}},
         QStringLiteral("A|C1|1|V. Aviso- 75,00,V. Debito- 25,00,V. Recibo- 30,00") + kContact, eur("25")},
        {"a credit line naming the notice", eur("75"), eur("25"), {{"50", "A"}, {"10", "C"}}, QString(), eur("25")},
        {"parts of a cent taken to cents", eur("10,005"), eur("0"), {{"10,01", "A"}}, QString(), eur("0")},
        {"no line: reset", eur("40"), eur("0"), {},
         QStringLiteral("A|C1|1|") + pt(txt::AvisoSemReciboComDebitoDiferente) + QStringLiteral("0,00|")
             + pt(txt::DebitoRepostoNoValorDoAviso) + QStringLiteral("40,00"),
         eur("40")},
        {"no line and nothing paid", eur("40"), eur("40"), {}, QString(), eur("40")},
        {"debit missing", eur("80"), none, {{"10", "A"}},
         QStringLiteral("A|C1|1|V. Aviso- 80,00,V. Debito- ,V. Recibo- 10,00") + kContact, none},
        {"value missing, no line", none, eur("5"), {},
         QStringLiteral("A|C1|1|V. Aviso- ,V. Debito- 5,00,V. Recibo- 0,00") + kContact, eur("5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("DELETE FROM TLinhasRecibo"));
        db().exec(QStringLiteral("DELETE FROM TRecibo"));
        db().exec(QStringLiteral("DELETE FROM TAviso"));
        const std::int64_t cod = notice(1, c.valor, c.debito);
        for (const auto& [amount, kind] : c.lines)
            pay(cod, amount, QString::fromLatin1(kind));
        QStringList got = listed(run({QStringLiteral("C1")}).problems);
        got.removeAll(QString());
        EXPECT_EQ(got, c.expected.isEmpty() ? QStringList() : QStringList{c.expected});
        EXPECT_EQ(debit(cod).isNull(), c.debitAfter.isNull());
        if (!c.debitAfter.isNull()) {
            EXPECT_EQ(debit(cod).toMoney(), c.debitAfter.toMoney());
        }
    }
}

TEST_P(ValuesCheckTest, OnlyTheCondominiumsNamedAreExaminedTheirFindingsInOneGroup)
{
    const std::int64_t first = notice(1, eur("40"), eur("0"));
    const std::int64_t second = notice(2, eur("75"), eur("25"));
    pay(second, "30");
    // A line whose receipt is gone does not pay: the notice is reset.
    const std::int64_t orphan = notice(3, eur("60"), eur("10"));
    addReceiptLine(db(), 999, QStringLiteral("A"), orphan, eur("50"));
    const std::int64_t elsewhere = notice(4, eur("40"), eur("0"), QStringLiteral("C2"));

    const ConsistencyResult r = run({QStringLiteral("C1")});
    const QStringList got = listed(r.problems);
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[0], QString());
    EXPECT_TRUE(got[1].startsWith(QStringLiteral("A|C1|1|") + pt(txt::AvisoSemReciboComDebitoDiferente)));
    EXPECT_TRUE(got[2].startsWith(QStringLiteral("A|C1|2|V. Aviso- 75,00")));
    EXPECT_TRUE(got[3].startsWith(QStringLiteral("A|C1|3|") + pt(txt::AvisoSemReciboComDebitoDiferente) + QStringLiteral("10,00")));
    EXPECT_EQ(debit(first).toMoney(), eur("40"));
    EXPECT_EQ(debit(orphan).toMoney(), eur("60"));
    EXPECT_EQ(debit(elsewhere).toMoney(), eur("0"));
    EXPECT_EQ(r.repairs.changed[std::size_t(Repair::DebitReset) - 1], 2);
    EXPECT_TRUE(repairSummary(r, 0).contains(pt(txt::AvisosSemReciboComODebito) + QStringLiteral(": 2")));
}

TEST_P(ValuesCheckTest, AUserWhoIsNotAnAdministratorSeesTheResetListedAndTheDebitStays)
{
    const std::int64_t cod = notice(1, eur("40"), eur("0"));
    const ConsistencyResult r = run({QStringLiteral("C1")}, false);
    EXPECT_EQ(listed(r.problems), (QStringList{QString(), QStringLiteral("A|C1|1|") + pt(txt::AvisoSemReciboComDebitoDiferente)
                                                             + QStringLiteral("0,00|") + pt(txt::PorReporSoUmAdministradorPode)}));
    EXPECT_EQ(debit(cod).toMoney(), eur("0"));
    EXPECT_EQ(r.repairs.withheld, 1);
    EXPECT_EQ(repairSummary(r, 0), pt(txt::SoUmAdministradorPodeCorrigirDados));
}

// Notices whose debits were lowered without a receipt line, and another
// workstation saving receipts for some of them while the values check resets
// them: whichever starts first, no payment is undone. Each debit is what it
// was (reset or not) less what was paid, and a notice paid before its reset
// was written is left alone.
TEST_P(ValuesCheckTest, AReceiptSavedMeanwhileIsNeverUndoneByAReset)
{
    constexpr int kNotices = 12;
    for (bool checkFirst : {true, false}) {
        SCOPED_TRACE(checkFirst ? "check first" : "receipts first");
        db().exec(QStringLiteral("DELETE FROM TLinhasRecibo"));
        db().exec(QStringLiteral("DELETE FROM TRecibo"));
        db().exec(QStringLiteral("DELETE FROM TAviso"));
        std::vector<std::int64_t> codes;
        for (int i = 1; i <= kNotices; ++i)
            codes.push_back(notice(i, eur("40"), eur("30")));

        auto check = [](Session& s) {
            DocumentRun run;
            run.repairer = &s;
            ProblemList problems;
            RepairCounts counts;
            checkValues(s.db(), QStringLiteral("C1"), run, problems, counts);
            return counts.changed[std::size_t(Repair::DebitReset) - 1];
        };
        // Every other notice paid 10,00, the receipt and its lines written
        // and the debits lowered in one transaction.
        auto receipts = [&codes](Session& s) {
            db::Transaction tx(s.db());
            const std::int64_t recibo = addReceipt(s.db(), 1);
            int paid = 0;
            for (std::size_t i = 0; i < codes.size(); i += 2) {
                addReceiptLine(s.db(), recibo, QStringLiteral("A"), codes[i], eur("10"));
                paid += receivables::baixaDebito(s.db(), codes[i], eur("10"));
            }
            tx.commit();
            return paid;
        };
        auto a = test::workstation(folder(), QStringLiteral("U1"));
        auto b = test::workstation(folder(), QStringLiteral("U1"));
        std::int64_t resets = 0;
        int paid = 0;
        std::tie(resets, paid) = test::raceEitherWay(checkFirst, a, b, check, receipts);
        ASSERT_EQ(paid, kNotices / 2);

        std::int64_t seenResets = 0;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const Money paidPart = i % 2 == 0 ? eur("10") : Money();
            const Money d = debit(codes[i]).toMoney();
            // Reset (40) or not (30), then the payment taken off.
            EXPECT_TRUE(d + paidPart == eur("40") || d + paidPart == eur("30")) << i << " " << d.format().toStdString();
            seenResets += d + paidPart == eur("40");
            if (i % 2 == 1) {
                EXPECT_EQ(d, eur("40")) << i;
            }
        }
        EXPECT_EQ(seenResets, resets);
    }
}

// A receipt committed by another workstation between the check's reading
// and its resets is seen by the resets' tests, and the payment stays. The
// receipt is written from inside the check's transaction, before its first
// statement there: only the server lets another writer in at that moment
// (the embedded engine's transaction holds the write lock from its start;
// the same resets' tests cover the moment before it).
TEST_P(ValuesCheckTest, AReceiptCommittedBetweenTheReadingAndTheResetStays)
{
    if (GetParam() != db::Backend::Postgres)
        GTEST_SKIP() << "the embedded engine lets no other writer into an open transaction";
    const std::int64_t paid = notice(1, eur("40"), eur("30"));
    const std::int64_t unpaid = notice(2, eur("40"), eur("30"));
    auto a = test::workstation(folder(), QStringLiteral("U1"));
    auto b = test::workstation(folder(), QStringLiteral("U1"));
    // The receipt is saved and committed just before the check's first
    // statement inside its transaction: its first reset.
    bool saved = false;
    a.db->watch([&](int sentBefore) {
        if (sentBefore != 0 || saved)
            return;
        saved = true;
        db::Transaction tx(b.session->db());
        addReceiptLine(b.session->db(), addReceipt(b.session->db(), 1), QStringLiteral("A"), paid, eur("10"));
        ASSERT_TRUE(receivables::baixaDebito(b.session->db(), paid, eur("10")));
        tx.commit();
    });
    DocumentRun run;
    run.repairer = a.session.get();
    ProblemList problems;
    RepairCounts counts;
    checkValues(a.session->db(), QStringLiteral("C1"), run, problems, counts);
    a.db->watch({});

    EXPECT_EQ(debit(paid).toMoney(), eur("20"));
    EXPECT_EQ(debit(unpaid).toMoney(), eur("40"));
    EXPECT_EQ(counts.changed[std::size_t(Repair::DebitReset) - 1], 1);
    QStringList got = listed(problems);
    got.removeAll(QString());
    ASSERT_EQ(got.size(), 1);
    EXPECT_TRUE(got[0].startsWith(QStringLiteral("A|C1|2|")));
}
