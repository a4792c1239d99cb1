#include "listings/CashMap.h"
#include "listings/ChequeDeposit.h"

#include "core/db/RowWrite.h"
#include "core/ui/report/ReportPresenter.h"
#include "support/Fixtures.h"
#include "support/ReportTest.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

// "Edifício Aurora" (C001) and "Brisa" (C002): two cheques of receipts and
// one of a credit document in May, a revenue received by cheque, and a
// receipt paid in cash that the slip leaves out.
class MiscellaneousReportsTest : public test::EngineTest {
protected:
    void seed() override
    {
        registerChequeDepositReport(reports());
        registerCashMapReport(reports());
        test::insertCondominium(db(), test::condominiumRow(QStringLiteral("C001"), QStringLiteral("Edifício Aurora")));
        test::insertCondominium(db(), test::condominiumRow(QStringLiteral("C002"), QStringLiteral("Brisa")));
        const std::int64_t ana = test::payerRow(QStringLiteral("Ana Sá")).insert(db(), QStringLiteral("CodPagador"));
        const std::int64_t rui = test::payerRow(QStringLiteral("Rui Lopes")).insert(db(), QStringLiteral("CodPagador"));
        const std::int64_t obras = test::RowBuilder(QStringLiteral("TFornecedor"))
                                       .set(QStringLiteral("Nome"), QStringLiteral("Obras Silva Lda"))
                                       .insert(db(), QStringLiteral("CodFornecedor"));
        int numero = 0;
        auto document = [&](const char* table, const char* condominio, std::int64_t payer, int day, std::int64_t cents,
                            const char* cheque, const char* tipo) {
            const bool recibo = QLatin1String(table) == QLatin1String("TRecibo");
            test::RowBuilder(QString::fromLatin1(table))
                .set(QStringLiteral("CodCondominio"), QString::fromLatin1(condominio))
                .set(recibo ? QStringLiteral("NRecibo") : QStringLiteral("NCredito"), ++numero)
                .set(QStringLiteral("CodPagador"), payer)
                .set(QStringLiteral("Data"), QDate(2025, 5, day))
                .set(QStringLiteral("Valor"), Money::fromCents(cents))
                .set(QStringLiteral("TipoDoc"), QString::fromLatin1(tipo))
                .set(QStringLiteral("Banco"), QStringLiteral("CGD"))
                .set(QStringLiteral("NDocumento"), QString::fromLatin1(cheque))
                .insert(db());
        };
        document("TRecibo", "C001", ana, 5, 12050, "100201", "C");
        document("TRecibo", "C002", rui, 7, 8000, "553311", "C");
        document("TRecibo", "C001", rui, 8, 4000, "", "D");
        document("TCredito", "C001", rui, 20, 2525, "100233", "C");
        test::RowBuilder(QStringLiteral("TDespesa"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C002"))
            .set(QStringLiteral("E"), true)
            .set(QStringLiteral("NReceita"), 3)
            .set(QStringLiteral("CodFornecedor"), obras)
            .set(QStringLiteral("DtDesp"), QDate(2025, 5, 2))
            .set(QStringLiteral("DtPag"), QDate(2025, 5, 12))
            .set(QStringLiteral("Valor"), Money::fromCents(30000))
            .set(QStringLiteral("FormPagam"), QStringLiteral("C"))
            .set(QStringLiteral("NDocPagam"), QStringLiteral("770001"))
            .insert(db());
        // Two expenses paid in May, one by transfer from a bank of a long name.
        const std::int64_t conta = db::insertRow(db(), QStringLiteral("contas.TConta"),
                                                 {{QStringLiteral("Banco"), QStringLiteral("Caixa Agrícola")},
                                                  {QStringLiteral("Conta"), QStringLiteral("1")}},
                                                 QStringLiteral("CodConta"));
        int despesa = 10;
        for (const auto& [condominio, forma, dia, cents] :
             {std::tuple{"C001", "T", 15, 4575}, std::tuple{"C002", "D", 18, 1990}}) {
            const int n = ++despesa;
            test::RowBuilder(QStringLiteral("TDespesa"))
                .set(QStringLiteral("CodCondominio"), QString::fromLatin1(condominio))
                .set(QStringLiteral("E"), false)
                .set(QStringLiteral("NDespesa"), n)
                .set(QStringLiteral("CodFornecedor"), obras)
                .set(QStringLiteral("DtDesp"), QDate(2025, 5, 1))
                .set(QStringLiteral("DtPag"), QDate(2025, 5, dia))
                .set(QStringLiteral("Valor"), Money::fromCents(cents))
                .set(QStringLiteral("FormPagam"), QString::fromLatin1(forma))
                .set(QStringLiteral("CodContaBancaria"), conta)
                .set(QStringLiteral("NDocPagam"), QStringLiteral("TR%1").arg(n))
                .insert(db());
        }
    }

    template <typename Request>
    QString pdfOf(int number, const Request& request)
    {
        const report::ReportContext context{.languageOffset = 0,
                                            .userName = QStringLiteral("Quelbar"),
                                            .printedAt = QDateTime(QDate(2025, 6, 2), QTime(10, 0))};
        lumiro::ui::report::PresentedReport presented;
        presented.number = number;
        presented.built = reports().build(report::ReportNumber<Request>{number}, db(), request, context);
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

    QTemporaryDir dir_;
};

LUMIRO_BOTH_ENGINES(MiscellaneousReportsTest);

TEST_P(MiscellaneousReportsTest, TheChequeDepositMatchesItsStoredText)
{
    // Every condominium: the cheques by condominium with their totals.
    ChequeDepositRequest r;
    r.period = {QDate(2025, 5, 1), QDate(2025, 5, 31)};
    expectGolden(pdfOf(59, r), "59-deposito-cheques.txt");
    // One condominium with the cash deposited beside its cheques.
    r.condominio = QStringLiteral("C001");
    r.numerario = Money::fromCents(5000);
    r.temNumerario = true;
    expectGolden(pdfOf(59, r), "59-deposito-cheques-condominio.txt");
}

TEST_P(MiscellaneousReportsTest, TheCashMapMatchesItsStoredTexts)
{
    struct Case {
        CashMapOrder ordem;
        bool agrupar;
        bool detalhada;
        const char* golden;
    };
    const Case cases[] = {
        {CashMapOrder::Data, true, true, "25-mapa-caixa-data-agrupado.txt"},
        {CashMapOrder::Documento, false, true, "25-mapa-caixa-documento.txt"},
        {CashMapOrder::Condominio, true, true, "25-mapa-caixa-condominio-agrupado.txt"},
        {CashMapOrder::Condominio, false, true, "25-mapa-caixa-condominio.txt"},
        {CashMapOrder::Condominio, true, false, "25-mapa-caixa-resumida.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        CashMapRequest r;
        r.period = {QDate(2025, 5, 1), std::nullopt};
        r.ordem = c.ordem;
        r.agrupar = c.agrupar;
        r.detalhada = c.detalhada;
        expectGolden(pdfOf(25, r), c.golden);
    }
}

} // namespace
