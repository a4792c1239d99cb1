/*
 * Seeds one condominium with three fractions, two payers, six monthly notices, one credit and
 * three receipts, then builds each of eight fraction current-account reports to a PDF. Each PDF's
 * extracted text is compared with a stored golden file. The receipts lower the notices' Debito and
 * the credit's Credito as they go, so the reports see fully paid, partly paid and unpaid notices
 * plus a partly used credit. The test is parameterised by database backend.
 */
#include "listings/FractionAccount.h"

#include "core/ui/report/ReportPresenter.h"
#include "support/Fixtures.h"
#include "support/ReportTest.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

// Amounts are written in cents throughout, so 4550 is 45.50.
Money eur(std::int64_t cents)
{
    return Money::fromCents(cents);
}

// Two payers over three fractions, notices partly paid, a credit partly
// used: the eight reports of a fraction current account to PDF.
class FractionAccountReportsTest : public test::EngineTest {
protected:
    void seed() override
    {
        registerFractionAccountReports(reports());
        test::addCondominium(db(), QStringLiteral("0042"), QStringLiteral("Edifício Miradouro"));
        const std::int64_t ana = test::addPayer(db(), QStringLiteral("Ana Sá"));
        const std::int64_t rui = test::addPayer(db(), QStringLiteral("Rui Lopes"));
        const struct {
            const char* code;
            const char* name;
        } fractions[] = {{"   A", "R/C Esq."}, {"   B", "1º Dto."}, {"   C", "Garagem"}};
        for (const auto& f : fractions)
            test::addFraction(db(), QStringLiteral("0042"),
                              {.codigo = QString::fromLatin1(f.code), .nome = QString::fromUtf8(f.name)});
        // Captured by reference, so the six notices are numbered 1 to 6 in call order.
        int numero = 0;
        // Returns the new notice's key for the receipts. It is issued on the first of the month
        // and due 19 days later, e.g. 2025-01-01 falls due 2025-01-20. Debito starts equal to the
        // value and is lowered by the receipt lines.
        auto notice = [&](const char* fraccao, std::int64_t payer, int month, std::int64_t cents) {
            const QDate day(2025, month, 1);
            return test::addNotice(db(), QStringLiteral("0042"),
                                   {.dtEmissao = day,
                                    .numero = ++numero,
                                    .fraccao = QString::fromLatin1(fraccao),
                                    .pagador = payer,
                                    .dtVencimento = day.addDays(19),
                                    .valor = eur(cents),
                                    .debito = eur(cents),
                                    .descricao = QStringLiteral("Quota %1/2025").arg(month)});
        };
        const std::int64_t a1 = notice("   A", ana, 1, 4550);
        const std::int64_t a2 = notice("   A", ana, 2, 4550);
        notice("   A", ana, 3, 4550);
        const std::int64_t b1 = notice("   B", rui, 1, 6000);
        notice("   B", rui, 2, 6000);
        const std::int64_t c1 = notice("   C", ana, 1, 1250);
        // Rui's advance of 30.00 on fraction B, with Credito holding the unused part.
        const std::int64_t credit = test::RowBuilder(QStringLiteral("TCredito"))
                                        .set(QStringLiteral("CodCondominio"), QStringLiteral("0042"))
                                        .set(QStringLiteral("CodFraccao"), QStringLiteral("   B"))
                                        .set(QStringLiteral("CodPagador"), rui)
                                        .set(QStringLiteral("NCredito"), 1)
                                        .set(QStringLiteral("Descricao"), QStringLiteral("Adiantamento"))
                                        .set(QStringLiteral("Data"), QDate(2025, 1, 10))
                                        .set(QStringLiteral("Valor"), eur(3000))
                                        .set(QStringLiteral("Credito"), eur(3000))
                                        .insert(db(), QStringLiteral("CodCredito"));
        int recibo = 0;
        // Each line is (type, document key, cents). 'A' pays a notice and 'C' spends credit.
        // Receipt numbers follow call order, not date.
        auto receipt = [&](QDate day, std::int64_t payer, std::vector<std::tuple<char, std::int64_t, std::int64_t>> lines) {
            std::int64_t total = 0;
            for (const auto& [k, d, c] : lines)
                total += k == 'A' ? c : -c;
            const std::int64_t r = test::addReceipt(
                db(), QStringLiteral("0042"), {.data = day, .numero = ++recibo, .pagador = payer, .valor = eur(total)});
            for (const auto& [k, d, c] : lines) {
                test::RowBuilder(QStringLiteral("TLinhasRecibo"))
                    .set(QStringLiteral("CodRecibo"), r)
                    .set(QStringLiteral("CodDoc"), d)
                    .set(QStringLiteral("TipoDoc"), QString(QLatin1Char(k)))
                    .set(QStringLiteral("Valor"), eur(c))
                    .insert(db());
                // Each line lowers the outstanding balance of the document it names. The receipts
                // below leave A1, B1 and C1 at 0, A2 at 2550 and the credit at 2000. A3 and B2
                // stay fully unpaid.
                db().exec(k == 'A' ? QStringLiteral("UPDATE TAviso SET Debito = Debito - ? WHERE CodAviso = ?")
                                   : QStringLiteral("UPDATE TCredito SET Credito = Credito - ? WHERE CodCredito = ?"),
                          {eur(c), d});
            }
        };
        receipt(QDate(2025, 1, 15), ana, {{'A', a1, 4550}, {'A', c1, 1250}});
        receipt(QDate(2025, 2, 20), ana, {{'A', a2, 2000}});
        receipt(QDate(2025, 1, 25), rui, {{'A', b1, 6000}, {'C', credit, 1000}});
    }

    // The report written to a PDF file: its path.
    QString pdfOf(int number, const FractionAccountRequest& request)
    {
        // The user name and print time are fixed values instead of the clock, so each run renders
        // the same input.
        const report::ReportContext context{.languageOffset = 0,
                                            .userName = QStringLiteral("Quelbar"),
                                            .printedAt = QDateTime(QDate(2025, 3, 31), QTime(10, 0))};
        lumiro::ui::report::PresentedReport presented;
        presented.number = number;
        presented.built = reports().build(report::ReportNumber<FractionAccountRequest>{number}, db(), request, context);
        presented.caption = presented.built.title;
        // One file per report number inside the fixture's temporary directory, which lasts as long
        // as the fixture.
        const QString path = dir_.filePath(QStringLiteral("r%1.pdf").arg(number));
        test::presenter().writePdf(session(), presented, path);
        return path;
    }

    // Holds the written PDFs for the test's lifetime.
    QTemporaryDir dir_;
};

} // namespace

TEST_P(FractionAccountReportsTest, TheEightReportsMatchTheirStoredTexts)
{
    struct Case {
        int number;
        AccountListing listagem;
        bool entidade;
        bool detalhada;
        bool excluirCreditos;
        const char* golden;
    };
    using L = AccountListing;
    // Each case pairs a report number with its listing kind, flags and golden file name. Only case
    // 36 excludes credits.
    const Case cases[] = {
        {35, L::ContaCorrente, false, true, false, "35-conta-corrente.txt"},
        {36, L::ContaCorrente, true, true, true, "36-conta-corrente-entidade-sem-creditos.txt"},
        {8, L::PorLiquidar, false, false, false, "8-por-liquidar-resumida.txt"},
        {9, L::PorLiquidar, false, true, false, "9-por-liquidar.txt"},
        {10, L::PorLiquidar, true, true, false, "10-por-liquidar-entidade.txt"},
        {89, L::Liquidados, false, true, false, "89-liquidados.txt"},
        {90, L::Liquidados, false, false, false, "90-liquidados-resumida.txt"},
        {93, L::Liquidados, true, true, false, "93-liquidados-entidade.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        FractionAccountRequest r;
        r.condominio = QStringLiteral("0042");
        r.fraccoes = {QStringLiteral("   A"), QStringLiteral("   B"), QStringLiteral("   C")};
        r.listagem = c.listagem;
        r.agruparEntidade = c.entidade;
        r.detalhada = c.detalhada;
        // Page breaks are requested only when grouping by payer, which is what the two-page check
        // below relies on.
        r.quebrarPagina = c.entidade;
        r.excluirCreditos = c.excluirCreditos;
        // Open start and a 2025-03-31 end, so every seeded notice, credit and receipt falls inside
        // the period.
        r.period = {std::nullopt, QDate(2025, 3, 31)};
        const QString pdf = pdfOf(c.number, r);
        test::expectGolden(test::pdfText(pdf), QStringLiteral(LUMIRO_LISTINGS_GOLDEN_DIR "/") + QString::fromLatin1(c.golden),
                           GetParam() == db::Backend::Sqlite);
        // By payer, a page for each of the two.
        if (c.entidade) {
            // Ana and Rui are the only payers, hence two pages.
            EXPECT_EQ(test::pdfPages(pdf).size(), 2);
        }
    }
}

LUMIRO_BOTH_ENGINES(FractionAccountReportsTest);
