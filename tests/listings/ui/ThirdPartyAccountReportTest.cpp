/*
 * Checks the third-party account reports, numbers 33 and 38, against stored golden texts. seed
 * registers them and inserts two condominiums, two suppliers, two headings and four TDespesa rows:
 * three expenses and one revenue. expectPdf builds the report with a fixed context, writes the PDF
 * under a name taken from the number and compares its extracted text with the golden file. Every
 * test runs on both database engines.
 */
#include "listings/ThirdPartyAccount.h"

#include "core/ui/report/ReportPresenter.h"
#include "support/Fixtures.h"
#include "support/ReportTest.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

// "Obras Silva, Lda." with an expense paid, one unpaid and a revenue not yet
// received in "Edifício Aurora"; "Limpezas Sol" with an expense of "Brisa".
class ThirdPartyAccountReportTest : public test::EngineTest {
protected:
    void seed() override
    {
        registerThirdPartyAccountReports(reports());
        test::addCondominium(db(), QStringLiteral("C001"), QStringLiteral("Edifício Aurora"));
        test::addCondominium(db(), QStringLiteral("C002"), QStringLiteral("Brisa"));
        // Inserts a row holding only Nome into the given table and returns the generated key from
        // the named column.
        auto named = [&](const char* table, const char* key, const char* nome) {
            return test::RowBuilder(QString::fromLatin1(table))
                .set(QStringLiteral("Nome"), QString::fromUtf8(nome))
                .insert(db(), QString::fromLatin1(key));
        };
        const std::int64_t silva = named("TFornecedor", "CodFornecedor", "Obras Silva, Lda.");
        const std::int64_t sol = named("TFornecedor", "CodFornecedor", "Limpezas Sol");
        const std::int64_t obras = named("TRubrica", "CodRubrica", "Obras");
        const std::int64_t limpeza = named("TRubrica", "CodRubrica", "Limpeza");
        // One TDespesa row to insert: receita marks a revenue, cents is the value, and pago stays
        // invalid for a document not yet paid.
        struct Document {
            const char* condominio;
            std::int64_t fornecedor, rubrica;
            bool receita;
            int numero;
            const char* documento;
            QDate data, pago;
            std::int64_t cents;
        };
        // Values are in cents, so 120050 is 1.200,50 and 4575 is 45,75.
        const Document documents[] = {
            {"C001", silva, obras, false, 12, "FT 2025/31", {2025, 3, 4}, {2025, 3, 20}, 120050},
            {"C001", silva, obras, false, 15, "FT 2025/40", {2025, 4, 2}, {}, 8000},
            {"C001", silva, obras, true, 3, "RC 7", {2025, 4, 10}, {}, 2500},
            {"C002", sol, limpeza, false, 8, "FS 118", {2025, 3, 31}, {2025, 4, 5}, 4575},
        };
        for (const Document& d : documents) {
            test::RowBuilder row{QStringLiteral("TDespesa")};
            row.set(QStringLiteral("CodCondominio"), QString::fromLatin1(d.condominio))
                .set(QStringLiteral("E"), d.receita)
                .set(QStringLiteral("CodFornecedor"), d.fornecedor)
                .set(QStringLiteral("CodRubrica"), d.rubrica)
                .set(d.receita ? QStringLiteral("NReceita") : QStringLiteral("NDespesa"), std::int64_t(d.numero))
                .set(QStringLiteral("NDocumento"), QString::fromLatin1(d.documento))
                .set(QStringLiteral("DtDesp"), d.data)
                .set(QStringLiteral("Valor"), Money::fromCents(d.cents));
            // Documents without a valid payment date get no DtPag.
            if (d.pago.isValid())
                row.set(QStringLiteral("DtPag"), d.pago);
            row.insert(db());
        }
    }
    void expectPdf(int number, const ThirdPartyAccountRequest& r, const char* golden)
    {
        const report::ReportContext context{.languageOffset = 0,
                                            .userName = QStringLiteral("Quelbar"),
                                            .printedAt = QDateTime(QDate(2025, 5, 2), QTime(10, 0))};
        lumiro::ui::report::PresentedReport presented;
        presented.number = number;
        presented.built = reports().build(report::ReportNumber<ThirdPartyAccountRequest>{number}, db(), r, context);
        presented.caption = presented.built.title;
        const QString path = dir_.filePath(QStringLiteral("r%1.pdf").arg(number));
        test::presenter().writePdf(session(), presented, path);
        test::expectGolden(test::pdfText(path), QStringLiteral(LUMIRO_LISTINGS_GOLDEN_DIR "/") + QString::fromLatin1(golden),
                           GetParam() == db::Backend::Sqlite);
    }
    QTemporaryDir dir_;
};

LUMIRO_BOTH_ENGINES(ThirdPartyAccountReportTest);

TEST_P(ThirdPartyAccountReportTest, TheDetailedAccountMatchesItsStoredText)
{
    // Silva: 1.200,50 + 80,00 - 25,00 = 1.255,50 invoiced, 1.200,50 paid,
    // 55,00 owed; Sol: 45,75 paid, each on a page of its own.
    ThirdPartyAccountRequest r;
    // A detailed listing over March and April 2025, which holds all four documents' dates, with a
    // page break after each third party.
    r.detalhada = true;
    r.period.start = QDate(2025, 3, 1);
    r.period.end = QDate(2025, 4, 30);
    r.quebrarPagina = true;
    expectPdf(33, r, "33-conta-corrente-terceiros.txt");
}

TEST_P(ThirdPartyAccountReportTest, TheSummedValuesPaidMatchTheirStoredText)
{
    ThirdPartyAccountRequest r;
    r.listagem = AccountListing::Liquidados;
    r.documentos = ThirdPartyDocuments::Despesas;
    // Only the start of the period is set, and only expenses are listed, in the paid-values
    // listing.
    r.period.start = QDate(2025, 3, 1);
    expectPdf(38, r, "38-pagamentos-a-terceiros.txt");
}

} // namespace
