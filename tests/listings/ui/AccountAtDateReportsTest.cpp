/*
 * Checks three fraction-account listings of one condominium against stored text files, once for
 * each database engine the fixture runs on. seed registers the listing builders and writes the
 * data they read: one condominium, two fractions, two notices, two receipts that settle Ana's
 * notice, and one credit. may() returns the May request that each test starts from and then
 * changes. expectPdf builds the report by its number with a fixed context, writes it as a PDF into
 * a temporary directory and compares the PDF's text with the golden file. It passes a flag to that
 * comparison that is true only on the SQLite backend.
 */
#include "listings/AccountStatement.h"
#include "listings/FractionAccountAtDate.h"

#include "core/ui/report/ReportPresenter.h"
#include "support/Fixtures.h"
#include "support/ReportTest.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

// "Edifício Aurora": fraction 1 of Ana, fraction 2 of Rui. Ana's notice of
// 100,00 of 02-05-2025 was paid 40,00 on 10-05 and 60,00 on 05-06; Rui's of
// 80,00 of 03-05 is unpaid; Ana has a credit of 25,00 of 12-05.
class AccountAtDateReportsTest : public test::EngineTest {
protected:
    void seed() override
    {
        // Both registrations come before any build: the tests ask for reports 40 and 41 and for
        // the statement, 63.
        registerFractionAccountAtDateReports(reports());
        registerAccountStatementReport(reports());
        test::addCondominium(db(), QStringLiteral("C001"), QStringLiteral("Edifício Aurora"));
        const std::int64_t ana = test::addPayer(db(), QStringLiteral("Ana Sá"));
        const std::int64_t rui = test::addPayer(db(), QStringLiteral("Rui Costa"));
        // Fraction codes are stored padded to four characters ("   1"), while the request at the
        // end of may() names them unpadded ("1", "2").
        for (const auto& [f, owner] : {std::pair{"   1", ana}, std::pair{"   2", rui}})
            test::addFraction(
                db(), QStringLiteral("C001"),
                {.codigo = QString::fromLatin1(f), .nome = QStringLiteral("R/C Esq."), .proprietario = owner});
        // A single processing is shared by both notices; insert returns the new key read from the
        // named key column.
        const std::int64_t proc = test::RowBuilder(QStringLiteral("TProcessamento"))
                                      .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
                                      .set(QStringLiteral("Descricao"), QStringLiteral("Quota de Maio"))
                                      .insert(db(), QStringLiteral("CodProcessamento"));
        // Local builder that fixes the condominium and the shared processing. Only the fraction,
        // payer, number, date, amount and amount still owed change between the two calls.
        auto notice = [&](const char* f, std::int64_t payer, int numero, QDate data, std::int64_t cents,
                          std::int64_t debito) {
            return test::addNotice(db(), QStringLiteral("C001"),
                                   {.dtEmissao = data,
                                    .numero = numero,
                                    .fraccao = QString::fromLatin1(f),
                                    .pagador = payer,
                                    .codProc = proc,
                                    .valor = Money::fromCents(cents),
                                    .debito = Money::fromCents(debito)});
        };
        // a1 is kept because both receipt lines point at it. Its debito is 0 because the two
        // receipts, 40,00 + 60,00, add up to the whole 100,00.
        const std::int64_t a1 = notice("   1", ana, 1, {2025, 5, 2}, 10000, 0);
        // Rui's notice still owes its whole 80,00, so debito equals valor.
        notice("   2", rui, 2, {2025, 5, 3}, 8000, 8000);
        int numero = 0;
        // numero is incremented before each use, so the receipts are numbered 1 and 2.
        for (const auto& [data, cents] : {std::pair{QDate(2025, 5, 10), 4000}, std::pair{QDate(2025, 6, 5), 6000}}) {
            const std::int64_t recibo =
                test::addReceipt(db(), QStringLiteral("C001"),
                                 {.data = data, .numero = ++numero, .pagador = ana, .valor = Money::fromCents(cents)});
            // Each receipt line applies the receipt's full amount to notice a1 as a document of
            // type "A". The 40,00 line falls inside May and the 60,00 line falls after it.
            test::RowBuilder(QStringLiteral("TLinhasRecibo"))
                .set(QStringLiteral("CodRecibo"), recibo)
                .set(QStringLiteral("TipoDoc"), QStringLiteral("A"))
                .set(QStringLiteral("CodDoc"), a1)
                .set(QStringLiteral("Valor"), Money::fromCents(cents))
                .insert(db());
        }
        // Ana's credit has its whole 25,00 still available: Valor and Credito are equal.
        test::RowBuilder(QStringLiteral("TCredito"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
            .set(QStringLiteral("CodFraccao"), QStringLiteral("   1"))
            .set(QStringLiteral("CodPagador"), ana)
            .set(QStringLiteral("NCredito"), 1)
            .set(QStringLiteral("Descricao"), QStringLiteral("Adiantamento"))
            .set(QStringLiteral("Data"), QDate(2025, 5, 12))
            .set(QStringLiteral("Valor"), Money::fromCents(2500))
            .set(QStringLiteral("Credito"), Money::fromCents(2500))
            .insert(db());
    }
    // Base request that the tests adjust. The condominium is given as the "code - name" text the
    // window's box shows, and the period is the whole of May.
    static FractionAccountRequest may()
    {
        FractionAccountRequest r;
        r.condominio = QStringLiteral("C001 - Edifício Aurora");
        r.fraccoes = {QStringLiteral("1"), QStringLiteral("2")};
        r.period = {QDate(2025, 5, 1), QDate(2025, 5, 31)};
        // Payments dated after the period are left out, which is why the June receipt of 60,00 is
        // not counted in test 40.
        r.excluirPagPosteriores = true;
        return r;
    }
    void expectPdf(int number, const FractionAccountRequest& r, const char* golden)
    {
        // The user name and print time are fixed so that the page headers in the PDF text match
        // the golden file on every run.
        const report::ReportContext context{.languageOffset = 0,
                                            .userName = QStringLiteral("Quelbar"),
                                            .printedAt = QDateTime(QDate(2025, 6, 30), QTime(10, 0))};
        lumiro::ui::report::PresentedReport presented;
        presented.number = number;
        presented.built = reports().build(report::ReportNumber<FractionAccountRequest>{number}, db(), r, context);
        presented.caption = presented.built.title;
        // Each report gets its own file, e.g. r40.pdf, in the temporary directory, which lives as
        // long as the fixture.
        const QString path = dir_.filePath(QStringLiteral("r%1.pdf").arg(number));
        test::presenter().writePdf(session(), presented, path);
        test::expectGolden(test::pdfText(path), QStringLiteral(LUMIRO_LISTINGS_GOLDEN_DIR "/") + QString::fromLatin1(golden),
                           GetParam() == db::Backend::Sqlite);
    }
    QTemporaryDir dir_;
};

LUMIRO_BOTH_ENGINES(AccountAtDateReportsTest);

TEST_P(AccountAtDateReportsTest, TheAccountAtTheEndByFractionMatchesItsStoredText)
{
    // Fraction 1: 100,00 owed, 40,00 paid in May (the 60,00 of June left out),
    // a credit of 25,00: balance 35,00; fraction 2: 80,00.
    FractionAccountRequest r = may();
    // The detailed form of report 40 lists each fraction's documents, not one line per fraction.
    r.detalhada = true;
    expectPdf(40, r, "40-conta-corrente-excl-pag-post.txt");
}

TEST_P(AccountAtDateReportsTest, TheValuesOverdueByPayerMatchTheirStoredText)
{
    FractionAccountRequest r = may();
    // Report 41 lists only what is still to be settled, grouped by payer.
    r.listagem = AccountListing::PorLiquidar;
    r.agruparEntidade = true;
    expectPdf(41, r, "41-valores-em-atraso-pagador.txt");
}

TEST_P(AccountAtDateReportsTest, TheStatementMatchesItsStoredText)
{
    FractionAccountRequest r = may();
    // Clearing the end leaves the statement without an upper date.
    r.period.end.reset();
    r.quebrarPagina = true;
    expectPdf(63, r, "63-extracto-conta-corrente.txt");
}

} // namespace
