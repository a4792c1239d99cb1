// The list of a condominium's documents: which receipts, notices and credits
// each register's filters list, in which order, their totals and the period
// told in the heading.
#include "receivables/DocumentListReport.h"

#include "support/TestDatabase.h"

#include "DocumentListFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace lumiro;
using namespace lumiro::receivables;

namespace {

// Runs each test on both engines; the seed override keeps the payer keys in docs for the cases
// that filter by Ana.
class DocumentListReportTest : public test::EngineTest {
protected:
    void seed() override { docs = test::documentlist::seed(db()); }

    // Each list as "<name>: <numbers> | <totals>", in the report's order.
    QStringList listed(const DocumentListOptions& o)
    {
        // Walks the "seccoes" list, each section holding its "linhas"; e.g. the receipts section
        // of the full ledger reads "Recibos: 1 2 3 | 77,50".
        const report::Values v = documentListValues(db(), o, 0);
        QStringList out;
        for (const report::Values& s : *v.findList(QStringLiteral("seccoes"))) {
            QStringList numbers;
            for (const report::Values& l : *s.findList(QStringLiteral("linhas")))
                numbers << l.text(QStringLiteral("numero"));
            QStringList totals;
            // The totals keep this fixed order, and a section without a key adds nothing, so
            // receipts show one total while notices and credits show two.
            for (const char* t : {"total_valor", "total_debito", "total_credito"})
                if (s.has(QString::fromLatin1(t)))
                    totals << s.text(QString::fromLatin1(t));
            // An empty section still yields its name and totals with no numbers, which gives the
            // double space in "Recibos:  | 0,00".
            out << s.text(QStringLiteral("nome")) + QStringLiteral(": ") + numbers.join(QLatin1Char(' ')) +
                       QStringLiteral(" | ") + totals.join(QLatin1Char(' '));
        }
        return out;
    }

    test::documentlist::Documents docs;
};

// Options for condominium A; the defaults mean no date bounds, payer 0 for any payer, an empty
// fraction and no debit-only filter.
DocumentListOptions options(DocumentListKind kind, QDate inicio = {}, QDate fim = {}, std::int64_t pagador = 0,
                            const char* fraccao = "", bool soDebito = false)
{
    return {QStringLiteral("A"), kind, inicio, fim, pagador, QString::fromLatin1(fraccao), soDebito};
}

} // namespace

TEST_P(DocumentListReportTest, EachRegistersFiltersAndItsListFirst)
{
    using K = DocumentListKind;
    struct Case {
        const char* what;
        DocumentListOptions options;
        QStringList lists;
    };
    // The chosen register comes first and the other two follow. From March with debit only:
    // notices 2 and 3 owe 37,50, receipts 2 and 3 add to 25,5 + 12 = 37,50, and only the July
    // credit remains.
    const Case cases[] = {
        {"the ledger, every notice",
         options(K::Avisos),
         {"Avisos: 1 2 3 | 77,50 37,50", "Recibos: 1 2 3 | 77,50", "Créditos: 1 2 | 15,00 10,00"}},
        // The fraction and the debit narrow only the notices.
        {"the ledger, owing from March",
         options(K::Avisos, QDate(2024, 3, 1), {}, 0, "", true),
         {"Avisos: 2 3 | 37,50 37,50", "Recibos: 2 3 | 37,50", "Créditos: 2 | 5,00 0,00"}},
        {"the ledger, one fraction up to May",
         options(K::Avisos, {}, QDate(2024, 5, 31), 0, "   1"),
         {"Avisos: 1 | 40,00 0,00", "Recibos: 1 2 | 65,50", "Créditos: 1 | 10,00 10,00"}},
        // The register's payer narrows its own list only; both ends inclusive.
        {"the receipts of Ana",
         options(K::Recibos, QDate(2024, 1, 10), QDate(2024, 6, 15), docs.ana),
         {"Recibos: 1 3 | 52,00", "Avisos: 2 3 | 37,50 37,50", "Créditos: 1 | 10,00 10,00"}},
        {"the credits of Ana",
         options(K::Creditos, {}, {}, docs.ana),
         {"Créditos: 1 | 10,00 10,00", "Recibos: 1 2 3 | 77,50", "Avisos: 1 2 3 | 77,50 37,50"}},
        {"an empty period",
         options(K::Recibos, QDate(2025, 1, 1)),
         {"Recibos:  | 0,00", "Avisos:  | 0,00 0,00", "Créditos:  | 0,00 0,00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(listed(c.options), c.lists);
    }
}

TEST_P(DocumentListReportTest, RowsOfAPayerWhoseRowIsGoneAndOfADescriptionTakenFromTheProcessing)
{
    // A notice's fraction is shown trimmed ("   1" becomes "1"), dates read dd-MM-yyyy, and Rui's
    // rows show an empty payer name.
    const report::Values v = documentListValues(db(), options(DocumentListKind::Avisos), 0);
    const std::vector<report::Values>& seccoes = *v.findList(QStringLiteral("seccoes"));
    ASSERT_EQ(seccoes.size(), 3u);
    EXPECT_EQ(v.text(QStringLiteral("codCondominio")), QStringLiteral("A"));
    EXPECT_EQ(v.text(QStringLiteral("nomeCondominio")), QStringLiteral("Jardins"));
    const auto row = [](const report::Values& s, std::size_t i, QStringList names) {
        QStringList out;
        const report::Values& l = s.findList(QStringLiteral("linhas"))->at(i);
        for (const QString& n : names)
            out << l.text(n);
        return out;
    };
    const QStringList avisos{"numero", "data", "fraccao", "descricao", "pagador", "valor", "debito"};
    EXPECT_EQ(row(seccoes[0], 0, avisos), (QStringList{"1", "05-01-2024", "1", "Quotas 2024", "Ana Sousa", "40,00", "0,00"}));
    EXPECT_EQ(row(seccoes[0], 1, avisos),
              (QStringList{"2", "01-03-2024", "3B", "Obras do telhado", "", "25,50", "25,50"}));
    // Section 1 is the receipts list; its second row is Rui's receipt 2, so its payer name is
    // empty too.
    EXPECT_EQ(row(seccoes[1], 1, {"numero", "data", "pagador", "valor"}), (QStringList{"2", "01-03-2024", "", "25,50"}));
    EXPECT_EQ(row(seccoes[2], 1, {"numero", "data", "fraccao", "pagador", "valor", "credito"}),
              (QStringList{"2", "01-07-2024", "3B", "", "5,00", "0,00"}));

    // Both an unknown condominium code and an empty one make the report throw; the remaining
    // options are value-initialised.
    EXPECT_THROW(documentListValues(db(), {QStringLiteral("Z")}, 0), std::invalid_argument);
    EXPECT_THROW(documentListValues(db(), {QString()}, 0), std::invalid_argument);
}

TEST_P(DocumentListReportTest, ThePeriodAsTheHeadingTellsIt)
{
    struct Case {
        QDate inicio;
        QDate fim;
        bool soDebito;
        const char* text;
    };
    const QDate d1(2024, 3, 1);
    const QDate d2(2024, 12, 31);
    // Two dates give "De … a …", a start alone "Desde", an end alone "Até", and none an empty
    // text. The debit-only note goes in parentheses after a period, or stands alone when there is
    // none.
    for (const Case& c : {Case{d1, d2, false, "De 01-03-2024 a 31-12-2024"}, Case{d1, {}, false, "Desde 01-03-2024"},
                          Case{{}, d2, false, "Até 31-12-2024"}, Case{{}, {}, false, ""},
                          Case{d1, d2, true, "De 01-03-2024 a 31-12-2024 (só com valores em débito)"},
                          Case{{}, {}, true, "só com valores em débito"}}) {
        const DocumentListOptions o = options(DocumentListKind::Avisos, c.inicio, c.fim, 0, "", c.soDebito);
        EXPECT_EQ(documentListValues(db(), o, 0).text(QStringLiteral("periodo")), QString::fromUtf8(c.text));
    }
}

LUMIRO_BOTH_ENGINES(DocumentListReportTest);
