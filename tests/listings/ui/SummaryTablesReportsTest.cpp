/*
 * Checks that the summary-tables report, number 88, renders to PDFs whose text matches stored
 * golden texts for four combinations of table and by-type split. seed registers the report and
 * inserts one condominium with two fractions, four notices with different remaining debits, two
 * headings and three expenses. pdfOf builds report 88 with a fixed context and writes it to a
 * single file in dir_, which each case overwrites.
 */
#include "listings/SummaryTables.h"

#include "core/ui/report/ReportPresenter.h"
#include "support/Fixtures.h"
#include "support/ReportTest.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

// "Edifício Aurora" (C001), exercise 2025 from October 2024: fractions A and
// B with budget quotas, A's default interest in January; the headings
// "Limpeza" and "Água" with expenses, one of them paid later.
class SummaryTablesReportsTest : public test::EngineTest {
protected:
    void seed() override
    {
        registerSummaryTablesReport(reports());
        // The condominium name contains embedded double quotes.
        test::addCondominium(db(), QStringLiteral("C001"), QStringLiteral("Edifício \"Aurora\""));
        // Fraction names come from the trimmed code, giving "Fracção A" and "Fracção B".
        for (const char* f : {"   A", "   B"})
            test::addFraction(db(), QStringLiteral("C001"),
                              {.codigo = QString::fromLatin1(f),
                               .nome = QStringLiteral("Fracção %1").arg(QString::fromLatin1(f).trimmed())});
        int n = 0;
        auto notice = [&](const char* fraccao, const char* tipo, QDate emissao, std::int64_t valor,
                          std::int64_t debito) {
            test::addNotice(db(), QStringLiteral("C001"),
                            {.dtEmissao = emissao,
                             .numero = ++n,
                             .fraccao = QString::fromLatin1(fraccao),
                             .tipoProc = QString::fromLatin1(tipo),
                             .valor = Money::fromCents(valor),
                             .debito = Money::fromCents(debito)});
        };
        // Debito is what remains unpaid: A's October quota is fully paid, its November one has
        // 20,00 of 50,00 left, and B's 75,00 is fully unpaid.
        notice("   A", "O", QDate(2024, 10, 1), 5000, 0);
        notice("   A", "O", QDate(2024, 11, 1), 5000, 2000);
        notice("   B", "O", QDate(2024, 10, 1), 7500, 7500);
        // The January notice of type "J" is fully paid.
        notice("   A", "J", QDate(2025, 1, 20), 125, 0);
        auto heading = [&](const char* nome) {
            return test::RowBuilder(QStringLiteral("TRubrica"))
                .set(QStringLiteral("Nome"), QString::fromUtf8(nome))
                .insert(db(), QStringLiteral("CodRubrica"));
        };
        const std::int64_t limpeza = heading("Limpeza");
        const std::int64_t agua = heading("Água");
        // Adds an expense of the given heading and type; an invalid pago date leaves DtPag unset,
        // so the expense counts as unpaid.
        auto expense = [&](std::int64_t rubrica, const char* tipo, QDate data, QDate pago, std::int64_t cents) {
            test::RowBuilder row{QStringLiteral("TDespesa")};
            row.set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
                .set(QStringLiteral("E"), false)
                .set(QStringLiteral("CodRubrica"), rubrica)
                .set(QStringLiteral("TipoProc"), QString::fromLatin1(tipo))
                .set(QStringLiteral("DtDesp"), data)
                .set(QStringLiteral("Valor"), Money::fromCents(cents));
            if (pago.isValid())
                row.set(QStringLiteral("DtPag"), pago);
            row.insert(db());
        };
        expense(limpeza, "O", QDate(2024, 10, 15), QDate(2024, 10, 20), 12000);
        // The December cleaning expense has no payment date.
        expense(limpeza, "O", QDate(2024, 12, 15), QDate(), 12000);
        // The water expense, of type "F", falls in February 2025 inside the exercise and is paid
        // on 1 March.
        expense(agua, "F", QDate(2025, 2, 3), QDate(2025, 3, 1), 4550);
    }
    QString pdfOf(const SummaryTableRequest& request)
    {
        const report::ReportContext context{.languageOffset = 0,
                                            .userName = QStringLiteral("Quelbar"),
                                            .printedAt = QDateTime(QDate(2025, 10, 2), QTime(10, 0))};
        lumiro::ui::report::PresentedReport presented;
        presented.number = 88;
        presented.built = reports().build(report::ReportNumber<SummaryTableRequest>{88}, db(), request, context);
        presented.caption = presented.built.title;
        // Every case writes the same file name, so each call replaces the previous PDF.
        const QString path = dir_.filePath(QStringLiteral("r88.pdf"));
        test::presenter().writePdf(session(), presented, path);
        return path;
    }
    QTemporaryDir dir_;
};

LUMIRO_BOTH_ENGINES(SummaryTablesReportsTest);

TEST_P(SummaryTablesReportsTest, TheSummaryTablesMatchTheirStoredTexts)
{
    struct Case {
        SummaryTable tabela;
        bool porTipo;
        const char* golden;
    };
    const Case cases[] = {
        {SummaryTable::QuotasLiquidadas, false, "88-quotas-liquidadas.txt"},
        {SummaryTable::QuotasPorLiquidar, true, "88-quotas-por-liquidar-tipo.txt"},
        {SummaryTable::Despesas, false, "88-despesas.txt"},
        {SummaryTable::DespesasPagas, true, "88-despesas-pagas-tipo.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        SummaryTableRequest r;
        r.condominio = QStringLiteral("C001");
        r.exercicio = QStringLiteral("2025");
        // The dates are dd-MM-yyyy strings spanning October 2024 to September 2025, which covers
        // every seeded notice and expense.
        r.inicio = QStringLiteral("01-10-2024");
        r.fim = QStringLiteral("30-09-2025");
        r.tabela = c.tabela;
        r.porTipo = c.porTipo;
        test::expectGolden(test::pdfText(pdfOf(r)),
                           QStringLiteral(LUMIRO_LISTINGS_GOLDEN_DIR "/") + QString::fromLatin1(c.golden),
                           GetParam() == db::Backend::Sqlite);
    }
}

} // namespace
