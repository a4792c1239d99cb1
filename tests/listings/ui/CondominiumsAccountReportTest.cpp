/*
 * Checks the condominiums account listing, report 32, against a stored text on each database
 * engine. seed writes two condominiums, each with one zone carrying an opening balance. C001 also
 * gets an ordinary notice of 300,00 that is half paid by a receipt, and an expense of 45,75 with
 * no payment written for it. The single test builds the report up to 31-01-2025 with a fixed
 * context, writes it as a PDF and compares the PDF's text with the golden file.
 */
#include "listings/CondominiumsAccount.h"

#include "core/ui/report/ReportPresenter.h"
#include "support/Fixtures.h"
#include "support/ReportTest.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

// "Edifício Aurora" with an opening balance, a notice half paid and an
// expense not yet paid; "Brisa" with an opening balance alone.
class CondominiumsAccountReportTest : public test::EngineTest {
protected:
    void seed() override
    {
        // The builder must be registered before the test asks for report number 32.
        registerCondominiumsAccountReport(reports());
        test::addCondominium(db(), QStringLiteral("C001"), QStringLiteral("Edifício Aurora"));
        test::addCondominium(db(), QStringLiteral("C002"), QStringLiteral("Brisa"));
        // Opening balances: 120,50 for C001's zone and 800,00 for Brisa's.
        for (const auto& [code, cents] : {std::pair{"C001", 12050}, std::pair{"C002", 80000}})
            test::addZone(db(), QString::fromLatin1(code),
                          {.nome = QStringLiteral("Única"), .saldoInicial = Money::fromCents(cents)});
        // Of the notice's 300,00, 150,00 is still owed, which matches the single receipt of 150,00
        // linked to it below.
        const std::int64_t aviso = test::addNotice(db(), QStringLiteral("C001"),
                                                   {.dtEmissao = QDate(2025, 1, 1),
                                                    .tipoProc = QStringLiteral("O"),
                                                    .valor = Money::fromCents(30000),
                                                    .debito = Money::fromCents(15000)});
        const std::int64_t recibo = test::addReceipt(db(), QStringLiteral("C001"),
                                                     {.data = QDate(2025, 1, 15), .valor = Money::fromCents(15000)});
        // Links the receipt to the notice as a type "A" document for its whole 150,00.
        test::RowBuilder(QStringLiteral("TLinhasRecibo"))
            .set(QStringLiteral("CodRecibo"), recibo)
            .set(QStringLiteral("TipoDoc"), QStringLiteral("A"))
            .set(QStringLiteral("CodDoc"), aviso)
            .set(QStringLiteral("Valor"), Money::fromCents(15000))
            .insert(db());
        // The expense is dated 20-01-2025, inside the period that ends on 31-01-2025.
        test::RowBuilder(QStringLiteral("TDespesa"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
            .set(QStringLiteral("E"), false)
            .set(QStringLiteral("TipoProc"), QStringLiteral("O"))
            .set(QStringLiteral("DtDesp"), QDate(2025, 1, 20))
            .set(QStringLiteral("Valor"), Money::fromCents(4575))
            .insert(db());
    }
    QTemporaryDir dir_;
};

LUMIRO_BOTH_ENGINES(CondominiumsAccountReportTest);

TEST_P(CondominiumsAccountReportTest, TheCondominiumsAccountMatchesItsStoredText)
{
    CondominiumsAccountRequest r;
    // Every document in seed is dated in January 2025, so each one falls within the period.
    r.ate = QDate(2025, 1, 31);
    // The user and print time are fixed so that the header text is the same on every run.
    const report::ReportContext context{.languageOffset = 0,
                                        .userName = QStringLiteral("Quelbar"),
                                        .printedAt = QDateTime(QDate(2025, 2, 1), QTime(10, 0))};
    lumiro::ui::report::PresentedReport presented;
    presented.number = 32;
    presented.built = reports().build(report::ReportNumber<CondominiumsAccountRequest>{32}, db(), r, context);
    presented.caption = presented.built.title;
    const QString path = dir_.filePath(QStringLiteral("r32.pdf"));
    test::presenter().writePdf(session(), presented, path);
    // The last argument is true only when the fixture runs on SQLite.
    test::expectGolden(test::pdfText(path), QStringLiteral(LUMIRO_LISTINGS_GOLDEN_DIR "/32-conta-corrente-condominios.txt"),
                       GetParam() == db::Backend::Sqlite);
}

} // namespace
