/*
 * Builds listing reports 59, 25, 66, 96 and 60 from seeded rows, writes each one to a PDF in a
 * temporary directory and compares the PDF's text with a stored golden text. seed registers these
 * reports and adds two condominiums, two payers, a third party, May receipts, a credit document, a
 * revenue and two paid expenses. seedOwnersAndRevenues adds zones, fractions in litigation,
 * budgets and 2024 revenues, and only the third test calls it. pdfOf builds each report through
 * the registry with a fixed user and print time, and expectGolden reads the PDF's text back.
 */
#include "listings/BudgetedHeadings.h"
#include "listings/CashMap.h"
#include "listings/ChequeDeposit.h"
#include "listings/Litigation.h"
#include "listings/TaxDeclaration.h"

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
        // Registers the five reports that pdfOf later builds by number.
        registerChequeDepositReport(reports());
        registerCashMapReport(reports());
        registerLitigationReport(reports());
        registerBudgetedHeadingsReport(reports());
        registerTaxDeclarationReport(reports());
        test::addCondominium(db(), QStringLiteral("C001"), QStringLiteral("Edifício Aurora"));
        test::addCondominium(db(), QStringLiteral("C002"), QStringLiteral("Brisa"));
        const std::int64_t ana = test::addPayer(db(), QStringLiteral("Ana Sá"));
        const std::int64_t rui = test::addPayer(db(), QStringLiteral("Rui Lopes"));
        const std::int64_t obras = test::RowBuilder(QStringLiteral("TFornecedor"))
                                       .set(QStringLiteral("Nome"), QStringLiteral("Obras Silva Lda"))
                                       .insert(db(), QStringLiteral("CodFornecedor"));
        // Receipts and credits share this counter, each taking the next value, so the four
        // documents below are numbered 1 to 4 in order.
        int numero = 0;
        // A TRecibo goes through addReceipt. Any other table gets a bare row with an NCredito.
        // Both are dated in May 2025 on CGD.
        auto document = [&](const char* table, const char* condominio, std::int64_t payer, int day, std::int64_t cents,
                            const char* cheque, const char* tipo) {
            if (QLatin1String(table) == QLatin1String("TRecibo")) {
                test::addReceipt(db(), QString::fromLatin1(condominio),
                                 {.data = QDate(2025, 5, day),
                                  .numero = ++numero,
                                  .pagador = payer,
                                  .valor = Money::fromCents(cents),
                                  .tipoDoc = QString::fromLatin1(tipo),
                                  .nDocumento = QString::fromLatin1(cheque),
                                  .banco = QStringLiteral("CGD")});
                return;
            }
            test::RowBuilder(QString::fromLatin1(table))
                .set(QStringLiteral("CodCondominio"), QString::fromLatin1(condominio))
                .set(QStringLiteral("NCredito"), ++numero)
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
        // No cheque number and type D: this is the receipt paid in cash, numbered 3.
        document("TRecibo", "C001", rui, 8, 4000, "", "D");
        // The credit document follows the three receipts, so its NCredito is 4.
        document("TCredito", "C001", rui, 20, 2525, "100233", "C");
        // A revenue of C002 (E true), numbered 3 as NReceita and paid on 12 May by document 770001
        // with FormPagam C.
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
        // The counter starts at 10, so the two expenses get NDespesa 11 and 12 and the payment
        // documents TR11 and TR12.
        int despesa = 10;
        // C001's expense of 45,75 is paid with form T on 15 May, and C002's of 19,90 with form D
        // on 18 May. Both name the account just inserted.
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

    // Fractions in litigation, budgets of 2025 and revenues of 2024 marked
    // for the tax declaration: C001's zone "Bloco A" (per-mille 600) holds
    // fractions A (Ana, 150) and B (Rui, 450), its zone "Bloco B" (300) the
    // fractions C (Ana, 100) and D (Rui, 200); C002's zone "Geral" (1000)
    // its fraction A (Rui).
    void seedOwnersAndRevenues()
    {
        // seed kept the payer keys in locals, so they are looked up again here by name.
        const std::int64_t ana = db().queryOne(QStringLiteral("SELECT CodPagador FROM TPagador WHERE Nome = ?"),
                                               {QStringLiteral("Ana Sá")})->integer(u"CodPagador");
        const std::int64_t rui = db().queryOne(QStringLiteral("SELECT CodPagador FROM TPagador WHERE Nome = ?"),
                                               {QStringLiteral("Rui Lopes")})->integer(u"CodPagador");
        // C001's address holds a CR LF line break inside the one value.
        db().exec(QStringLiteral("UPDATE TCondominio SET Morada = ? WHERE CodCondominio = 'C001'"),
                  {QStringLiteral("Rua do Sol, 10\r\n4000-100 Porto")});
        // The litigation state given to every fraction that has a litigation date.
        const std::int64_t tribunal = test::RowBuilder(QStringLiteral("TEstadoContenc"))
                                          .set(QStringLiteral("Nome"), QStringLiteral("Tribunal"))
                                          .insert(db(), QStringLiteral("CodEstadoContenc"));
        auto zone = [&](const char* code, const char* nome, int permilagem) {
            return test::addZone(db(), QString::fromLatin1(code),
                                 {.nome = QString::fromLatin1(nome), .permilagem = Money::fromUnits(permilagem)});
        };
        const std::int64_t blocoA = zone("C001", "Bloco A", 600);
        const std::int64_t blocoB = zone("C001", "Bloco B", 300);
        const std::int64_t geral = zone("C002", "Geral", 1000);
        // A valid litigation date also sets the state to Tribunal. An invalid QDate leaves the
        // state null.
        auto fraction = [&](const char* code, const char* fraccao, const char* nome, std::int64_t zona, int permilagem,
                            std::int64_t owner, QDate contencioso) {
            test::addFraction(db(), QString::fromLatin1(code),
                              {.codigo = QString::fromLatin1(fraccao),
                               .zona = zona,
                               .permilagem = Money::fromUnits(permilagem),
                               .nome = QString::fromUtf8(nome),
                               .proprietario = owner,
                               .dtInicioContenc = contencioso,
                               .codEstadoContenc = contencioso.isValid() ? db::Value(tribunal) : db::Value()});
        };
        // A and C of C001 and A of C002 get dates, so they are in litigation. B and D have none.
        fraction("C001", "A", "1º Esq", blocoA, 150, ana, QDate(2025, 1, 10));
        fraction("C001", "B", "1º Dto", blocoA, 450, rui, QDate());
        fraction("C001", "C", "Loja 1", blocoB, 100, ana, QDate(2024, 11, 3));
        fraction("C001", "D", "Loja 2", blocoB, 200, rui, QDate());
        fraction("C002", "A", "R/C", geral, 1000, rui, QDate(2025, 2, 20));
        auto heading = [&](const char* nome) {
            return test::RowBuilder(QStringLiteral("TRubrica"))
                .set(QStringLiteral("Nome"), QString::fromUtf8(nome))
                .insert(db(), QStringLiteral("CodRubrica"));
        };
        const std::int64_t limpeza = heading("Limpeza");
        const std::int64_t elevador = heading("Elevador");
        auto budget = [&](const char* code) {
            return test::addBudget(db(), QString::fromLatin1(code), {.periodo = QStringLiteral("2025")});
        };
        // One budget line: the amount of one heading for one zone of one budget.
        auto line = [&](std::int64_t orcamento, std::int64_t zona, std::int64_t rubrica, std::int64_t cents) {
            test::RowBuilder(QStringLiteral("TOrcRubrica"))
                .set(QStringLiteral("CodOrcamento"), orcamento)
                .set(QStringLiteral("CodZona"), zona)
                .set(QStringLiteral("CodRubrica"), rubrica)
                .set(QStringLiteral("Valor"), Money::fromCents(cents))
                .insert(db());
        };
        // Aurora's budget holds Limpeza 1200,00 in Bloco A and 300,00 in Bloco B, and Elevador
        // 2500,00 in Bloco A. C002's holds Limpeza 600,00 in Geral.
        const std::int64_t aurora = budget("C001");
        line(aurora, blocoA, limpeza, 120000);
        line(aurora, blocoB, limpeza, 30000);
        line(aurora, blocoA, elevador, 250000);
        line(budget("C002"), geral, limpeza, 60000);
        // The revenue's Valor is the sum of its zone amounts; for example, a single line of 30000
        // cents makes 300,00. It is marked IRS, and each zone line is then written against the key
        // it returned.
        auto revenue = [&](const char* code, QDate pago, std::vector<std::pair<std::int64_t, std::int64_t>> zones) {
            std::int64_t total = 0;
            for (const auto& z : zones)
                total += z.second;
            const std::int64_t key = test::RowBuilder(QStringLiteral("TDespesa"))
                                         .set(QStringLiteral("CodCondominio"), QString::fromLatin1(code))
                                         .set(QStringLiteral("E"), true)
                                         .set(QStringLiteral("IRS"), true)
                                         .set(QStringLiteral("DtDesp"), pago)
                                         .set(QStringLiteral("DtPag"), pago)
                                         .set(QStringLiteral("Valor"), Money::fromCents(total))
                                         .insert(db(), QStringLiteral("CodDespesa"));
            for (const auto& [zona, cents] : zones)
                test::RowBuilder(QStringLiteral("TLinhasDespesa"))
                    .set(QStringLiteral("CodDespesa"), key)
                    .set(QStringLiteral("CodZona"), zona)
                    .set(QStringLiteral("Valor"), Money::fromCents(cents))
                    .insert(db());
        };
        // All three revenues are paid in 2024, the year asked for below. The one of 31 December
        // falls on the year's last day.
        revenue("C001", QDate(2024, 6, 15), {{blocoA, 30000}});
        revenue("C001", QDate(2024, 12, 31), {{blocoB, 10000}});
        revenue("C002", QDate(2024, 3, 1), {{geral, 45000}});
    }

    // Builds report `number` with a fixed user and a print time of 2 June 2025 at 10:00, so the
    // printed header is the same on every run. The caption is the built title, and the PDF goes to
    // r<number>.pdf, a path that calls with the same number share.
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
    // The last argument is true only when the backend is SQLite.
    void expectGolden(const QString& pdf, const char* golden)
    {
        test::expectGolden(test::pdfText(pdf), QStringLiteral(LUMIRO_LISTINGS_GOLDEN_DIR "/") + QString::fromLatin1(golden),
                           GetParam() == db::Backend::Sqlite);
    }

    // Holds the PDFs; QTemporaryDir removes it with the fixture.
    QTemporaryDir dir_;
};

LUMIRO_BOTH_ENGINES(MiscellaneousReportsTest);

TEST_P(MiscellaneousReportsTest, TheChequeDepositMatchesItsStoredText)
{
    // Every condominium: the cheques by condominium with their totals.
    ChequeDepositRequest r;
    // All of May 2025, which covers every document that seed dates in May.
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
    // Five combinations of order, grouping and detail; the summary is the only one with detalhada
    // false.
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
        // No end date: the period runs from 1 May with no last day.
        r.period = {QDate(2025, 5, 1), std::nullopt};
        r.ordem = c.ordem;
        r.agrupar = c.agrupar;
        r.detalhada = c.detalhada;
        expectGolden(pdfOf(25, r), c.golden);
    }
}

TEST_P(MiscellaneousReportsTest, TheLitigationHeadingsAndTaxReportsMatchTheirStoredTexts)
{
    // Adds the owners, litigation, budgets and revenues that only this test needs.
    seedOwnersAndRevenues();
    // Every condominium's fractions in litigation, by condominium.
    expectGolden(pdfOf(66, LitigationRequest{}), "66-fraccoes-contencioso.txt");
    // The budgeted headings, detailed.
    BudgetedHeadingsRequest headings;
    // 2025, the period the budgets were added with.
    headings.exercicio = QStringLiteral("2025");
    expectGolden(pdfOf(96, headings), "96-rubricas-orcamentadas.txt");
    // The 2024 declaration of both condominiums: one page per owner.
    TaxDeclarationRequest tax;
    tax.lote = true;
    tax.marcados = {QStringLiteral("C001"), QStringLiteral("C002")};
    // 2024, the year of the three revenues marked IRS by seedOwnersAndRevenues.
    tax.ano = QStringLiteral("2024");
    tax.local = QStringLiteral("Porto");
    tax.data = QDate(2025, 12, 1);
    expectGolden(pdfOf(60, tax), "60-declaracao-irs.txt");
}

} // namespace
