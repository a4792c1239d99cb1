// The notices ledger's list: its filters, totals and orders.
#include "receivables/NoticeLedger.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include "ReceivablesFixtures.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::receivables;
using lumiro::test::eur;

namespace {

// Two payers and two processings give the ledger distinct names to order by.
class NoticeLedgerTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("A"), QStringLiteral("Jardins"));
        ana = test::receivingPayer(db(), QStringLiteral("Ana"));
        rui = test::receivingPayer(db(), QStringLiteral("Rui"));
        quotas = test::RowBuilder(QStringLiteral("TProcessamento"))
                     .set(QStringLiteral("CodCondominio"), QStringLiteral("A"))
                     .set(QStringLiteral("Descricao"), QStringLiteral("Quotas"))
                     .insert(db(), QStringLiteral("CodProcessamento"));
        obras = test::RowBuilder(QStringLiteral("TProcessamento"))
                    .set(QStringLiteral("CodCondominio"), QStringLiteral("A"))
                    .set(QStringLiteral("Descricao"), QStringLiteral("Obras"))
                    .insert(db(), QStringLiteral("CodProcessamento"));
    }
    // Inserts a notice with an explicit number, issue date, padded fraction code, payer,
    // processing, value and debit. The condominium defaults to "A".
    std::int64_t notice(int number, const QDate& issued, const char* fraccao, std::int64_t payer, std::int64_t proc,
                        const char* value, const char* debit, const char* cond = "A")
    {
        return test::addNotice(db(), QString::fromLatin1(cond), {.dtEmissao = issued,
                                                                 .numero = number,
                                                                 .fraccao = QString::fromLatin1(fraccao),
                                                                 .pagador = payer,
                                                                 .codProc = proc,
                                                                 .valor = eur(value),
                                                                 .debito = eur(debit)});
    }
    // Keys of the rows the filter lists, sorted by column. The default column is the number.
    QStringList keys(const NoticeLedgerFilter& f, int column = LedgerNumero)
    {
        return noticeLedger().keys(db(), noticeLedgerQuery(f), column);
    }
    static QString k(std::int64_t key) { return QString::number(key); }

    std::int64_t ana = 0;
    std::int64_t rui = 0;
    std::int64_t quotas = 0;
    std::int64_t obras = 0;
};

} // namespace

TEST_P(NoticeLedgerTest, TheFiltersAndTheTotalsOfWhatIsListed)
{
    // n2 and n4 are fully paid (debit 0). The notice numbered 9 is in condominium B and must
    // appear in no case, since every filter names A or C.
    const std::int64_t n1 = notice(1, QDate(2024, 1, 5), "   1", ana, quotas, "40", "40");
    const std::int64_t n2 = notice(2, QDate(2024, 2, 5), "   1", ana, quotas, "40", "0");
    const std::int64_t n3 = notice(3, QDate(2024, 3, 1), "  3B", rui, obras, "25,5", "10");
    const std::int64_t n4 = notice(4, QDate(2024, 4, 5), "  3B", rui, quotas, "30", "0");
    const std::int64_t n5 = notice(5, QDate(2024, 5, 5), "   1", ana, quotas, "12", "12");
    notice(9, QDate(2024, 5, 5), "   1", ana, quotas, "99", "99", "B");
    // A notice whose payer and processing rows are gone is still listed.
    db().exec(QStringLiteral("DELETE FROM TPagador WHERE CodPagador = ?"), {rui});
    db().exec(QStringLiteral("DELETE FROM TProcessamento WHERE CodProcessamento = ?"), {obras});

    struct Case {
        const char* what;
        NoticeLedgerFilter filter;
        QStringList keys;
        const char* valor;
        const char* debito;
    };
    // Filter fields are condominium, fraction, from, to and owing only. Totals cover only what is
    // listed. For example, "owing" keeps n1, n3 and n5: value 40+25,5+12 = 77,5, debit 40+10+12 =
    // 62. The dates are inclusive: "to" 01-03-2024 keeps n3, issued that day.
    const Case cases[] = {
        {"owing", {QStringLiteral("A"), {}, {}, {}, true}, {k(n5), k(n3), k(n1)}, "77,5", "62"},
        {"all", {QStringLiteral("A"), {}, {}, {}, false}, {k(n5), k(n4), k(n3), k(n2), k(n1)}, "147,5", "62"},
        {"from", {QStringLiteral("A"), {}, QDate(2024, 3, 1), {}, false}, {k(n5), k(n4), k(n3)}, "67,5", "22"},
        {"to", {QStringLiteral("A"), {}, {}, QDate(2024, 3, 1), true}, {k(n3), k(n1)}, "65,5", "50"},
        {"fraction", {QStringLiteral("A"), QStringLiteral("  3B"), {}, {}, false}, {k(n4), k(n3)}, "55,5", "10"},
        {"nothing", {QStringLiteral("C"), {}, {}, {}, false}, {}, "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same query feeds both the keys and the totals, so the totals sum exactly the rows
        // listed.
        const lists::ListQuery q = noticeLedgerQuery(c.filter);
        EXPECT_EQ(noticeLedger().keys(db(), q, LedgerNumero), c.keys);
        EXPECT_EQ(noticeLedger().totals(db(), q), (std::vector<Money>{eur(c.valor), eur(c.debito)}));
    }
    const std::vector<QStringList> rows =
        noticeLedger().rows(db(), noticeLedgerQuery({QStringLiteral("A"), QStringLiteral("  3B"), {}, {}, true}), LedgerNumero);
    ASSERT_EQ(rows.size(), 1u);
    // Cells 1 to 7: number, date as dd-MM-yyyy, fraction without its padding, then processing and
    // payer empty because their rows are gone, then money with two decimals.
    EXPECT_EQ(rows[0].mid(1, 7), (QStringList{QStringLiteral("3"), QStringLiteral("01-03-2024"), QStringLiteral("3B"),
                                              QString(), QString(), QStringLiteral("25,50"), QStringLiteral("10,00")}));
}

TEST_P(NoticeLedgerTest, EachLabelOrdersTiesByKey)
{
    // Equal values in every column but the number, keys out of number order.
    const std::int64_t a = notice(2, QDate(2024, 1, 5), "   2", rui, obras, "10", "5");
    const std::int64_t b = notice(1, QDate(2024, 1, 5), "   1", ana, quotas, "10", "5");
    const std::int64_t c = notice(3, QDate(2024, 2, 5), "   1", ana, quotas, "20", "0");
    const std::int64_t d = notice(4, QDate(2024, 1, 5), "   2", rui, obras, "10", "5");
    struct Case {
        int column;
        QStringList keys;
    };
    // Number and date sort descending, and their ties follow the key descending: by date, c
    // (February) comes first, then the January rows as d, b, a. The other columns sort ascending
    // with ties by key ascending: by value, a, b, d (10), then c (20).
    for (const Case& o : {Case{LedgerNumero, {k(d), k(c), k(a), k(b)}}, Case{LedgerData, {k(c), k(d), k(b), k(a)}},
                          Case{LedgerFraccao, {k(b), k(c), k(a), k(d)}}, Case{LedgerProcessamento, {k(a), k(d), k(b), k(c)}},
                          Case{LedgerPagador, {k(b), k(c), k(a), k(d)}}, Case{LedgerValor, {k(a), k(b), k(d), k(c)}},
                          Case{LedgerDebito, {k(c), k(a), k(b), k(d)}}})
        EXPECT_EQ(keys({QStringLiteral("A"), {}, {}, {}, false}, o.column), o.keys) << "column " << o.column;
    // With no column chosen, the ledger sorts by number.
    EXPECT_EQ(noticeLedger().sortColumn, int(LedgerNumero));
}

LUMIRO_BOTH_ENGINES(NoticeLedgerTest);

// The fraction box against the rows listed: a blank box matches every row;
// a fraction named as typed or as its entry matches rows of that code only,
// blanks and case aside.
TEST(NoticeLedgerStale, AListIsStaleWhenARowIsOfAnotherFraction)
{
    // The box matches by trimmed code, ignoring case, and an entry's code is the text before " -
    // ". So "   2 - 1º Dto" matches "   2" but not "  12". An empty list of rows is never stale.
    const struct {
        const char* box;
        QStringList rows;
        bool stale;
    } cases[] = {
        {"", {QStringLiteral("   1"), QStringLiteral("  2")}, false},
        {"  ", {QStringLiteral("   1")}, false},
        {"2", {QStringLiteral("   2"), QStringLiteral("2")}, false},
        {"   2 - 1º Dto", {QStringLiteral("   2")}, false},
        {"3b", {QStringLiteral("  3B")}, false},
        {"2", {QStringLiteral("   2"), QStringLiteral("   1")}, true},
        {"   2 - 1º Dto", {QStringLiteral("  12")}, true},
        {"2", {}, false},
    };
    // Each case reports its box and its rows joined by "|".
    for (const auto& c : cases)
        EXPECT_EQ(receivables::noticeLedgerStale(QString::fromUtf8(c.box), c.rows), c.stale)
            << c.box << " " << c.rows.join(QLatin1Char('|')).toStdString();
}
