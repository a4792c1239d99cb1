/*
 * Checks that the payer-account, processing-account, outstanding-values and debt-ageing reports
 * all render to PDFs whose extracted text matches stored golden texts, using one shared seeded
 * data set. The fixture's seed registers the four report families, then inserts two condominiums,
 * three fractions, three processings, five notices, a credit and four receipts. pdfOf builds a
 * report by number with a fixed user and printing time and writes it into a temporary directory.
 * expectGolden compares that PDF's text with a golden file. Every test runs on both database
 * engines, and whether the engine is SQLite is passed as the comparison's third argument.
 */
#include "listings/DebtAgeing.h"
#include "listings/OutstandingValues.h"
#include "listings/PayerAccount.h"
#include "listings/ProcessingAccount.h"

#include "core/ui/report/ReportPresenter.h"
#include "support/Fixtures.h"
#include "support/ReportTest.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

// Rui Lopes owns fraction A of "Edifício Miradouro" (0042) and fraction B of
// "Solar" (0043); Ana Sá owns fraction C of 0042. Two processings of 0042's
// 2025 charged A and C; one of 0043 charged B. Rui paid 0042's January in
// full and part of February, Ana all of hers; a credit of Rui's in 0043 was
// partly used on its notice.
class PayerProcessingReportsTest : public test::EngineTest {
protected:
    void seed() override
    {
        // A report can only be built by number in pdfOf after its family has been registered here.
        registerPayerAccountReports(reports());
        registerProcessingAccountReports(reports());
        registerOutstandingReport(reports());
        registerAgeingReports(reports());
        test::addCondominium(db(), QStringLiteral("0042"), QStringLiteral("Edifício Miradouro"));
        test::addCondominium(db(), QStringLiteral("0043"), QStringLiteral("Solar"));
        rui_ = test::addPayer(db(), QStringLiteral("Rui Lopes"));
        const std::int64_t ana = test::addPayer(db(), QStringLiteral("Ana Sá"));
        // Fraction codes carry three leading spaces, and the notices and the credit refer to them
        // by the same padded string, so the two spellings must match exactly.
        test::addFraction(db(), QStringLiteral("0042"),
                          {.codigo = QStringLiteral("   A"), .nome = QStringLiteral("R/C Esq.")});
        test::addFraction(db(), QStringLiteral("0043"),
                          {.codigo = QStringLiteral("   B"), .nome = QStringLiteral("1º Dto.")});
        test::addFraction(db(), QStringLiteral("0042"),
                          {.codigo = QStringLiteral("   C"), .nome = QStringLiteral("Garagem")});
        // Inserts a processing of exercise 2025 dated the 1st of the given month and due on the
        // 20th, and returns its generated CodProcessamento.
        auto processing = [&](const char* condominio, const char* descricao, int month, std::int64_t cents) {
            return test::RowBuilder(QStringLiteral("TProcessamento"))
                .set(QStringLiteral("CodCondominio"), QString::fromLatin1(condominio))
                .set(QStringLiteral("Exercicio"), QStringLiteral("2025"))
                .set(QStringLiteral("Descricao"), QString::fromUtf8(descricao))
                .set(QStringLiteral("Data"), QDate(2025, month, 1))
                .set(QStringLiteral("DataVenc"), QDate(2025, month, 20))
                .set(QStringLiteral("Valor"), Money::fromCents(cents))
                .insert(db(), QStringLiteral("CodProcessamento"));
        };
        janeiro_ = processing("0042", "Quotas de Janeiro", 1, 7000);
        fevereiro_ = processing("0042", "Quotas de Fevereiro", 2, 7000);
        const std::int64_t solar = processing("0043", "Quotas de Janeiro", 1, 6000);
        // A counter shared by every notice call, so the notices are numbered 1 to 5 in call order.
        int numero = 0;
        // Each notice starts with debito equal to valor, meaning fully unpaid; the receipt helper
        // below lowers Debito by what each receipt line pays.
        auto notice = [&](std::int64_t proc, const char* condominio, const char* fraccao, std::int64_t payer, int month,
                          std::int64_t cents) {
            return test::addNotice(db(), QString::fromLatin1(condominio),
                                   {.dtEmissao = QDate(2025, month, 1),
                                    .numero = ++numero,
                                    .fraccao = QString::fromLatin1(fraccao),
                                    .pagador = payer,
                                    .codProc = proc,
                                    .dtVencimento = QDate(2025, month, 20),
                                    .valor = Money::fromCents(cents),
                                    .debito = Money::fromCents(cents),
                                    .descricao = QStringLiteral("Quota %1/2025").arg(month)});
        };
        // The shares of each 0042 processing add up to its value: A's 45,50 plus C's 24,50 is
        // 70,00.
        const std::int64_t a1 = notice(janeiro_, "0042", "   A", rui_, 1, 4550);
        const std::int64_t a2 = notice(fevereiro_, "0042", "   A", rui_, 2, 4550);
        const std::int64_t c1 = notice(janeiro_, "0042", "   C", ana, 1, 2450);
        const std::int64_t c2 = notice(fevereiro_, "0042", "   C", ana, 2, 2450);
        const std::int64_t b1 = notice(solar, "0043", "   B", rui_, 1, 6000);
        // A credit of 30,00 for Rui on fraction B of 0043, whose remaining Credito starts at the
        // full value; the last receipt uses 10,00 of it and leaves 20,00.
        const std::int64_t credit = test::RowBuilder(QStringLiteral("TCredito"))
                                        .set(QStringLiteral("CodCondominio"), QStringLiteral("0043"))
                                        .set(QStringLiteral("CodFraccao"), QStringLiteral("   B"))
                                        .set(QStringLiteral("CodPagador"), rui_)
                                        .set(QStringLiteral("NCredito"), 1)
                                        .set(QStringLiteral("NRecibo"), 1)
                                        .set(QStringLiteral("Descricao"), QStringLiteral("Adiantamento"))
                                        .set(QStringLiteral("Data"), QDate(2025, 1, 10))
                                        .set(QStringLiteral("Valor"), Money::fromCents(3000))
                                        .set(QStringLiteral("Credito"), Money::fromCents(3000))
                                        .insert(db(), QStringLiteral("CodCredito"));
        // Receipt numbers are pre-incremented, so the first receipt gets 11.
        int recibo = 10;
        // Each line is (type, document key, cents); 'A' pays a notice, and any other type draws on
        // a credit.
        auto receipt = [&](const char* condominio, QDate day, std::int64_t payer,
                           std::vector<std::tuple<char, std::int64_t, std::int64_t>> lines) {
            std::int64_t total = 0;
            // Notice lines add to the receipt's value and credit lines subtract from it; for
            // 0043's receipt that is 6000 - 1000 = 5000 cents paid in money.
            for (const auto& [k, d, c] : lines)
                total += k == 'A' ? c : -c;
            const std::int64_t r =
                test::addReceipt(db(), QString::fromLatin1(condominio),
                                 {.data = day, .numero = ++recibo, .pagador = payer, .valor = Money::fromCents(total)});
            for (const auto& [k, d, c] : lines) {
                test::RowBuilder(QStringLiteral("TLinhasRecibo"))
                    .set(QStringLiteral("CodRecibo"), r)
                    .set(QStringLiteral("CodDoc"), d)
                    .set(QStringLiteral("TipoDoc"), QString(QLatin1Char(k)))
                    .set(QStringLiteral("Valor"), Money::fromCents(c))
                    .insert(db());
                // Lowers the notice's Debito or the credit's remaining Credito by the line's
                // value, keeping the stored balances equal to what the receipt lines paid.
                db().exec(k == 'A' ? QStringLiteral("UPDATE TAviso SET Debito = Debito - ? WHERE CodAviso = ?")
                                   : QStringLiteral("UPDATE TCredito SET Credito = Credito - ? WHERE CodCredito = ?"),
                          {Money::fromCents(c), d});
            }
        };
        receipt("0042", QDate(2025, 1, 15), rui_, {{'A', a1, 4550}});
        // Leaves 25,50 of Rui's February notice outstanding (4550 - 2000 cents), paid on its due
        // date.
        receipt("0042", QDate(2025, 2, 20), rui_, {{'A', a2, 2000}});
        // This receipt is dated before the previous one but inserted after it, so it gets number
        // 13 while Rui's later February receipt has 12.
        receipt("0042", QDate(2025, 2, 5), ana, {{'A', c1, 2450}, {'A', c2, 2450}});
        receipt("0043", QDate(2025, 1, 25), rui_, {{'A', b1, 6000}, {'C', credit, 1000}});
    }

    // Builds the report registered under number for Request's type with a fixed context, so the
    // output does not depend on who runs it or when. It writes the PDF into dir_ under a name
    // taken from the number and returns its path. A second call with the same number overwrites
    // the earlier file.
    template <typename Request>
    QString pdfOf(int number, const Request& request)
    {
        const report::ReportContext context{.languageOffset = 0,
                                            .userName = QStringLiteral("Quelbar"),
                                            .printedAt = QDateTime(QDate(2025, 3, 31), QTime(10, 0))};
        lumiro::ui::report::PresentedReport presented;
        presented.number = number;
        presented.built = reports().build(report::ReportNumber<Request>{number}, db(), request, context);
        // The caption shown on the PDF is the built report's own title.
        presented.caption = presented.built.title;
        const QString path = dir_.filePath(QStringLiteral("r%1.pdf").arg(number));
        test::presenter().writePdf(session(), presented, path);
        return path;
    }
    void expectGolden(const QString& pdf, const char* golden)
    {
        test::expectGolden(test::pdfText(pdf), QStringLiteral(LUMIRO_LISTINGS_GOLDEN_DIR "/") + QString::fromLatin1(golden),
                           GetParam() == db::Backend::Sqlite);
    }

    // Keys kept by seed for the tests' requests; they stay zero until seed runs.
    std::int64_t rui_ = 0;
    std::int64_t janeiro_ = 0;
    std::int64_t fevereiro_ = 0;
    // Holds the written PDFs; it is removed together with the fixture.
    QTemporaryDir dir_;
};

} // namespace

TEST_P(PayerProcessingReportsTest, ThePayerReportsMatchTheirStoredTexts)
{
    struct Case {
        int number;
        AccountListing listagem;
        bool detalhada;
        const char* golden;
    };
    using L = AccountListing;
    // Each case gives the report number, the listing kind, the detail flag and the golden file; 11
    // and 12 differ only in the detail flag.
    const Case cases[] = {
        {37, L::ContaCorrente, true, "37-conta-corrente-pagador.txt"},
        {11, L::PorLiquidar, false, "11-por-liquidar-pagador.txt"},
        {12, L::PorLiquidar, true, "12-por-liquidar-pagador.txt"},
        {94, L::Liquidados, true, "94-liquidados-pagador.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        PayerAccountRequest r;
        r.pagador = rui_;
        r.listagem = c.listagem;
        r.detalhada = c.detalhada;
        // No start date and an end of 31 March 2025, which takes in every seeded notice and
        // receipt.
        r.period = {std::nullopt, QDate(2025, 3, 31)};
        expectGolden(pdfOf(c.number, r), c.golden);
    }
}

TEST_P(PayerProcessingReportsTest, TheProcessingReportsMatchTheirStoredTexts)
{
    struct Case {
        int number;
        bool entidade;
        const char* golden;
    };
    const Case cases[] = {
        {34, false, "34-processamentos.txt"},
        {34, true, "34-processamentos-entidade.txt"},
        {39, false, "39-processamentos-resumida.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        ProcessingAccountRequest r;
        r.condominio = QStringLiteral("0042");
        r.exercicio = 2025;
        // Only 0042's two processings are listed; Solar's processing belongs to 0043 and is not
        // requested.
        r.processamentos = {janeiro_, fevereiro_};
        r.agruparEntidade = c.entidade;
        expectGolden(pdfOf(c.number, r), c.golden);
    }
}

TEST_P(PayerProcessingReportsTest, TheOutstandingValuesReportMatchesItsStoredText)
{
    OutstandingRequest r;
    r.ordemValor = true;
    expectGolden(pdfOf(100, r), "100-valores-por-liquidar.txt");
}

TEST_P(PayerProcessingReportsTest, TheDebtAgeingReportsMatchTheirStoredTexts)
{
    AgeingRequest r;
    r.inicio = QDate(2025, 1, 1);
    r.fim = QDate(2025, 3, 31);
    // Ageing over the first quarter of 2025, with excluirPagPosteriores set.
    r.excluirPagPosteriores = true;
    expectGolden(pdfOf(5, r), "5-antiguidade-dividas.txt");
    // The flag stays set for report 6 as well, so the summary is built with payer ordering too.
    r.ordenarPagador = true;
    expectGolden(pdfOf(5, r), "5-antiguidade-dividas-pagador.txt");
    expectGolden(pdfOf(6, r), "6-antiguidade-dividas-resumida.txt");
}

LUMIRO_BOTH_ENGINES(PayerProcessingReportsTest);
