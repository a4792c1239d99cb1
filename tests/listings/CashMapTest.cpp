/*
 * Exercises the cash map listing on both engines: the helpers write receipts, credit documents,
 * revenues and expenses, listaMapaCaixa runs through readListing, and map turns the report into a
 * summary of entries and exits per payment method and a detail list with one row per document.
 * Every document helper but one draws its number from the shared counter numero_, so numbers do
 * not repeat across kinds within a test. The tests cover the method, manager, condominium, user,
 * period and side filters, the detail columns, agreement with the bank ledger, rounding and order,
 * and the free functions that map a code to a method, a label and bank text.
 */
#include "listings/CashMap.h"

#include "banking/Ledger.h"

#include "core/TextIds.h"
#include "core/db/RowWrite.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

// C001 and C002 managed by "Gestora" (07), C003 by "Outro" (08); "Sem"
// (09) manages none; documents registered by user 3 ("Carla") or 1. The
// account "BPI - 0001" and one of a bank of fourteen characters.
class CashMapTest : public test::EngineTest {
protected:
    void seed() override
    {
        // CodUtilizador is text, while CashMapRequest::registadoPor is an integer; the documents
        // store CriadoPor as the text "3" or "1".
        db().exec(QStringLiteral("INSERT INTO TUtilizador (CodUtilizador, Nome) VALUES ('3', 'Carla'), ('07', 'Gestora'), "
                                 "('08', 'Outro'), ('09', 'Sem')"));
        for (const char* c : {"C001", "C002"})
            test::addCondominium(db(),
                                 {.codigo = QString::fromLatin1(c),
                                  .nome = QStringLiteral("Cond %1").arg(QLatin1String(c)),
                                  .codGestor = QStringLiteral("07")});
        test::addCondominium(
            db(),
            {.codigo = QStringLiteral("C003"), .nome = QStringLiteral("Cond C003"), .codGestor = QStringLiteral("08")});
        ana_ = test::addPayer(db(), QStringLiteral("Ana"));
        obras_ = test::RowBuilder(QStringLiteral("TFornecedor"))
                     .set(QStringLiteral("Nome"), QStringLiteral("Obras Lda"))
                     .insert(db(), QStringLiteral("CodFornecedor"));
        bpi_ = account("BPI");
        // "Caixa Agrícola" is fourteen characters, more than the eleven the bank text is padded
        // to, so in the detail it runs straight into the document number.
        longo_ = account("Caixa Agrícola");
    }
    std::int64_t account(const char* banco)
    {
        return db::insertRow(db(), QStringLiteral("contas.TConta"),
                             {{QStringLiteral("Banco"), QString::fromUtf8(banco)}, {QStringLiteral("Conta"), QStringLiteral("1")},
                              {QStringLiteral("CodTipoConta"), 1}},
                             QStringLiteral("CodConta"));
    }
    // A receipt (or a credit document) with its payment code (nullptr: Null).
    void receipt(const char* condominio, const char* code, std::int64_t cents, const char* por = "1",
                 const char* table = "TRecibo", QDate data = QDate(2025, 5, 10))
    {
        // Pre-increment: the first document of a test is number 1.
        const int numero = ++numero_;
        // Given() leaves the column Null, which the tests keep apart from an empty string.
        const test::Given tipo = code ? test::Given(QString::fromLatin1(code)) : test::Given();
        if (QLatin1String(table) == QLatin1String("TRecibo")) {
            test::addReceipt(db(), QString::fromLatin1(condominio),
                             {.data = data,
                              .numero = numero,
                              .pagador = ana_,
                              .valor = Money::fromCents(cents),
                              .tipoDoc = tipo,
                              .nDocumento = QStringLiteral("123"),
                              .banco = QStringLiteral("BPI"),
                              .criadoPor = QString::fromLatin1(por)});
            return;
        }
        // Any table other than TRecibo is written as a credit document, its number going to
        // NCredito.
        test::RowBuilder row{QString::fromLatin1(table)};
        row.set(QStringLiteral("CodCondominio"), QString::fromLatin1(condominio))
            .set(QStringLiteral("NCredito"), numero)
            .set(QStringLiteral("CodPagador"), ana_)
            .set(QStringLiteral("Valor"), Money::fromCents(cents))
            .set(QStringLiteral("Banco"), QStringLiteral("BPI"))
            .set(QStringLiteral("NDocumento"), QStringLiteral("123"))
            .set(QStringLiteral("CriadoPor"), QString::fromLatin1(por));
        // An invalid date leaves Data unset, which the detail then shows as a Null Data1.
        if (data.isValid())
            row.set(QStringLiteral("Data"), data);
        // TipoDoc is written only when a code was given, so nullptr leaves it Null.
        if (tipo)
            row.set(QStringLiteral("TipoDoc"), *tipo);
        row.insert(db());
    }
    // An expense (or, with `receita`, a revenue) paid on `pago` (invalid: open).
    void expense(const char* condominio, const char* code, std::int64_t cents, bool receita = false,
                 QDate pago = QDate(2025, 5, 12), const char* por = "1", std::int64_t conta = 0)
    {
        const int n = ++numero_;
        test::RowBuilder row{QStringLiteral("TDespesa")};
        // E marks a revenue; every row shares the supplier and the expense date of 2025-05-01,
        // which the detail shows as Data1 for a revenue and Data2 for an expense.
        row.set(QStringLiteral("CodCondominio"), QString::fromLatin1(condominio))
            .set(QStringLiteral("E"), receita)
            .set(QStringLiteral("NDespesa"), n)
            .set(QStringLiteral("CodFornecedor"), obras_)
            .set(QStringLiteral("DtDesp"), QDate(2025, 5, 1))
            .set(QStringLiteral("Valor"), Money::fromCents(cents))
            .set(QStringLiteral("FormPagam"), QString::fromLatin1(code))
            .set(QStringLiteral("NDocumento"), QStringLiteral("FT%1").arg(n))
            .set(QStringLiteral("NDocPagam"), QStringLiteral("CH%1").arg(n))
            .set(QStringLiteral("CodContaBancaria"), conta ? conta : bpi_)
            .set(QStringLiteral("CriadoPor"), QString::fromLatin1(por));
        // Only revenues get an NReceita; the detail shows it in Campo5.
        if (receita)
            row.set(QStringLiteral("NReceita"), n);
        // Without DtPag the document is open and the map leaves it out, as the user test's unpaid
        // expense and unreceived revenue show.
        if (pago.isValid())
            row.set(QStringLiteral("DtPag"), pago);
        row.insert(db());
    }

    ListingOutcome run(const CashMapRequest& r)
    {
        return readListing(db(), ListingContext{}, [&](db::Database& d, const ListingContext& c) {
            return listaMapaCaixa(d, r, c);
        });
    }
    // The summary as "label in/out" and the detail as "kind:condominium:label:amount", from one run.
    struct Map {
        QStringList resumo;
        QStringList detalhe;
        // rows keeps the raw detail rows for the column checks; refusal stays 0 when a report came
        // back.
        std::vector<db::Row> rows;
        int refusal = 0;
    };
    Map map(const CashMapRequest& r)
    {
        const ListingOutcome outcome = run(r);
        Map m;
        if (const auto* refused = std::get_if<Refusal>(&outcome)) {
            m.refusal = refused->textId;
            return m;
        }
        const auto& report = std::get<ListingReport>(outcome);
        // One summary row per method in a fixed order whatever is ticked: Campo1 is the label,
        // Campo3 the entries, Campo4 the exits.
        for (const db::Row& row : asRows(report.tabela1))
            m.resumo << row.text(u"Campo1") + u' ' + row.money(u"Campo3").format() + u'/' + row.money(u"Campo4").format();
        m.rows = asRows(report.criterios);
        // Campo7 is the kind, which the expected lists give as 1 receipt, 2 credit, 3 revenue, 4
        // expense; Campo2 the condominium, Campo1 the label, Campo6 the amount.
        for (const db::Row& row : m.rows)
            m.detalhe << QStringLiteral("%1:%2:%3:%4")
                             .arg(row.integer(u"Campo7"))
                             .arg(row.text(u"Campo2"), row.text(u"Campo1"), row.money(u"Campo6").format());
        return m;
    }
    // Every box is cleared first and the chosen ones set by the enum's value; with none ticked the
    // listing takes all seven methods.
    static PaymentMethods only(std::initializer_list<PaymentMethod> methods)
    {
        PaymentMethods p;
        p.ticked.fill(false);
        for (PaymentMethod m : methods)
            p.ticked[std::size_t(m)] = true;
        return p;
    }

    std::int64_t ana_ = 0, obras_ = 0, bpi_ = 0, longo_ = 0;
    int numero_ = 0;
};

LUMIRO_BOTH_ENGINES(CashMapTest);

namespace FILE_LOCAL {
// The detail row expected where no receipt is selected: kind 1, "2" in the condominium field,
// label C and 0,00; both tests that use it put it first.
const QString kFiller = QStringLiteral("1:2:C:0,00");
} // namespace FILE_LOCAL

TEST_P(CashMapTest, TheMethodsChosenFilterTheTotalsAndTheDetail)
{
    int cents = 100;
    // cents is raised before each use, so D is 2,00, C 3,00, and so on up to B at 8,00.
    for (const char* code : {"D", "C", "L", "T", "S", "O", "B"})
        receipt("C001", code, cents += 100);
    expense("C001", "C", 1000);
    expense("C001", "T", 2000);
    expense("C001", "D", 4000);
    receipt("C001", "C", 55, "1", "TCredito");
    expense("C001", "T", 7000, true);
    CashMapRequest r;
    // Cheques: 3,00 of receipt plus the 0,55 credit in, 10,00 out; Transferências: 5,00 plus the
    // 70,00 revenue in, 20,00 out. Unticked methods keep their summary row at zero and get no
    // detail.
    r.formas = only({PaymentMethod::Cheque, PaymentMethod::Transferencia});
    const Map m = map(r);
    EXPECT_EQ(m.resumo, (QStringList{QStringLiteral("Numerário 0,00/0,00"), QStringLiteral("Cheques 3,55/10,00"),
                                     QStringLiteral("Multibanco 0,00/0,00"), QStringLiteral("Transferências 75,00/20,00"),
                                     QStringLiteral("Débitos directos 0,00/0,00"), QStringLiteral("Outros 0,00/0,00"),
                                     QStringLiteral("CTT 0,00/0,00")}));
    EXPECT_EQ(m.detalhe, (QStringList{QStringLiteral("1:C001:C:3,00"), QStringLiteral("1:C001:T:5,00"),
                                      QStringLiteral("2:C001:C:0,55"), QStringLiteral("3:C001:T:70,00"),
                                      QStringLiteral("4:C001:C:10,00"), QStringLiteral("4:C001:T:20,00")}));
    // No box ticked covers all seven.
    r.formas.ticked.fill(false);
    EXPECT_EQ(map(r).resumo.first(), QStringLiteral("Numerário 2,00/40,00"));
}

TEST_P(CashMapTest, OtherAndEmptyCodesAreOneMethodInTotalsAndDetail)
{
    receipt("C001", nullptr, 1000);   // Null
    receipt("C001", "", 2000);        // empty
    receipt("C001", "D", 4000);
    CashMapRequest r;
    r.formas = only({PaymentMethod::Numerario, PaymentMethod::Outra});
    Map m = map(r);
    // Index 5 is "Outros" in the fixed order; the Null and the empty code both add there, 10,00 +
    // 20,00.
    EXPECT_EQ(m.resumo[5], QStringLiteral("Outros 30,00/0,00"));
    EXPECT_EQ(m.detalhe, (QStringList{QStringLiteral("1:C001::10,00"), QStringLiteral("1:C001::20,00"),
                                      QStringLiteral("1:C001:N:40,00")}));
    // "CTT" is "B" alone: the empty and Null codes are in neither.
    r.formas = only({PaymentMethod::CTT});
    m = map(r);
    EXPECT_EQ(m.resumo[6], QStringLiteral("CTT 0,00/0,00"));
    EXPECT_EQ(m.detalhe, QStringList{FILE_LOCAL::kFiller});
}

TEST_P(CashMapTest, AManagersCondominiumIsMappedAloneAndAnotherManagersRefused)
{
    receipt("C001", "D", 1000);
    receipt("C002", "D", 2000);
    receipt("C003", "D", 4000);
    expense("C002", "D", 500);
    CashMapRequest r;
    r.gestor = QStringLiteral("Gestora");
    // C003 belongs to the other manager, so only C001 and C002 count: 10,00 + 20,00 in, C002's
    // 5,00 out.
    Map m = map(r);
    EXPECT_EQ(m.resumo[0], QStringLiteral("Numerário 30,00/5,00"));
    EXPECT_EQ(m.detalhe, (QStringList{QStringLiteral("1:C001:N:10,00"), QStringLiteral("1:C002:N:20,00"),
                                      QStringLiteral("4:C002:N:5,00")}));
    // A condominium given as "code - name" picks that code alone.
    r.condominio = QStringLiteral("C001 - Cond C001");
    m = map(r);
    EXPECT_EQ(m.resumo[0], QStringLiteral("Numerário 10,00/0,00"));
    EXPECT_EQ(m.detalhe, QStringList{QStringLiteral("1:C001:N:10,00")});
    // C003 exists but under another manager, so the combination finds nothing; an unknown manager
    // name is refused as a missing record instead.
    r.condominio = QStringLiteral("C003");
    EXPECT_EQ(map(r).refusal, txt::NaoExisteNenhumCondominioNestasCondicoes);
    r.condominio.clear();
    r.gestor = QStringLiteral("Sem");
    EXPECT_EQ(map(r).refusal, txt::NaoExisteNenhumCondominioNestasCondicoes);
    r.gestor = QStringLiteral("Ninguém");
    EXPECT_EQ(map(r).refusal, txt::RegistoInexistente);
}

TEST_P(CashMapTest, OneSideShownLeavesTheOtherAtZeroWithoutRows)
{
    receipt("C001", "D", 1000);
    expense("C001", "D", 500);
    expense("C001", "C", 700, true);
    CashMapRequest r;
    // A revenue counts as an entry, so it stays on the receipts side; the 5,00 expense gets
    // neither a total nor a row.
    r.apresentar = CashMapShow::SoReceitas;
    Map m = map(r);
    EXPECT_EQ(m.resumo[0], QStringLiteral("Numerário 10,00/0,00"));
    EXPECT_EQ(m.resumo[1], QStringLiteral("Cheques 7,00/0,00"));
    EXPECT_EQ(m.detalhe, (QStringList{QStringLiteral("1:C001:N:10,00"), QStringLiteral("3:C001:C:7,00")}));
    r.apresentar = CashMapShow::SoDespesas;
    m = map(r);
    EXPECT_EQ(m.resumo[0], QStringLiteral("Numerário 0,00/5,00"));
    EXPECT_EQ(m.resumo[1], QStringLiteral("Cheques 0,00/0,00"));
    EXPECT_EQ(m.detalhe, (QStringList{FILE_LOCAL::kFiller, QStringLiteral("4:C001:N:5,00")}));
}

TEST_P(CashMapTest, TheUserWhoRegisteredTheDocumentsAndThePeriod)
{
    receipt("C001", "D", 1000, "3");
    receipt("C001", "D", 2000, "1");
    receipt("C001", "D", 8000, "3", "TRecibo", QDate(2025, 4, 30));
    expense("C001", "D", 500, false, QDate(2025, 5, 12), "3");
    expense("C001", "D", 600, false, QDate(2025, 5, 12), "1");
    expense("C001", "D", 900, false, QDate(), "3");         // not paid
    expense("C001", "D", 300, true, QDate(), "3");          // a revenue not received
    CashMapRequest r;
    r.registadoPor = 3;
    // Only user 3's documents: 10,00 + 80,00 in, only the paid 5,00 out; the open expense and
    // revenue are absent.
    Map m = map(r);
    EXPECT_EQ(m.resumo[0], QStringLiteral("Numerário 90,00/5,00"));
    EXPECT_EQ(m.detalhe, (QStringList{QStringLiteral("1:C001:N:10,00"), QStringLiteral("1:C001:N:80,00"),
                                      QStringLiteral("4:C001:N:5,00")}));
    // The period start drops the 80,00 receipt of 2025-04-30.
    r.period.start = QDate(2025, 5, 1);
    EXPECT_EQ(map(r).resumo[0], QStringLiteral("Numerário 10,00/5,00"));
    // An unknown user code is refused as a missing record.
    r.registadoPor = 42;
    EXPECT_EQ(map(r).refusal, txt::RegistoInexistente);
}

TEST_P(CashMapTest, TheDetailRowsCarryTheDocumentsBankNumberAndDates)
{
    // Numbers run receipt 1, expense 2, revenue 3; the detail orders by kind, so the revenue comes
    // before the expense.
    receipt("C001", "L", 1000, "1", "TRecibo", QDate());   // no date
    expense("C001", "S", 500, false, QDate(2025, 5, 12), "1", longo_);
    expense("C001", "B", 700, true, QDate(2025, 5, 13));
    const Map m = map(CashMapRequest{});
    ASSERT_EQ(m.rows.size(), 3u);
    const db::Row& recibo = m.rows[0];
    EXPECT_EQ(recibo.text(u"Campo1"), QStringLiteral("MB"));
    EXPECT_EQ(recibo.text(u"Campo3"), QStringLiteral("Ana"));
    // The bank is padded with spaces to eleven characters before the receipt's NDocumento.
    EXPECT_EQ(recibo.text(u"Campo4"), QStringLiteral("BPI        123"));
    EXPECT_TRUE(recibo.isNull(u"Data1"));
    const db::Row& receita = m.rows[1];
    EXPECT_EQ(receita.text(u"Campo1"), QStringLiteral("CTT"));
    // A revenue's bank text takes its NDocumento, FT3.
    EXPECT_EQ(receita.text(u"Campo4"), QStringLiteral("BPI        FT3"));
    EXPECT_EQ(receita.text(u"Campo5"), QStringLiteral("3"));
    EXPECT_EQ(receita.date(u"Data1"), QDate(2025, 5, 1));
    const db::Row& despesa = m.rows[2];
    EXPECT_EQ(despesa.text(u"Campo1"), QStringLiteral("DD"));
    EXPECT_EQ(despesa.text(u"Campo3"), QStringLiteral("Obras Lda"));
    // An expense's bank text takes NDocPagam, CH2; Campo8 is NDespesa, Data1 the payment date and
    // Data2 the expense date.
    EXPECT_EQ(despesa.text(u"Campo4"), QStringLiteral("Caixa AgrícolaCH2"));
    EXPECT_EQ(despesa.text(u"Campo5"), QStringLiteral("CH2"));
    EXPECT_EQ(despesa.integer(u"Campo8"), 2);
    EXPECT_EQ(despesa.date(u"Data1"), QDate(2025, 5, 12));
    EXPECT_EQ(despesa.date(u"Data2"), QDate(2025, 5, 1));
}

// Every document posted to the bank by the ledger's generators: a
// condominium's entries less its exits over a period are the movements of
// those documents in it.
TEST_P(CashMapTest, EntriesLessExitsAreTheBankMovementsOfTheDocuments)
{
    using banking::Ledger;
    receipt("C001", "C", 12000, "1", "TRecibo", QDate(2025, 5, 3));
    receipt("C001", "T", 3050, "1", "TCredito", QDate(2025, 5, 9));
    receipt("C001", "D", 999, "1", "TRecibo", QDate(2025, 4, 30));   // before the period
    expense("C001", "C", 20000, true, QDate(2025, 5, 20));
    expense("C001", "T", 4575, false, QDate(2025, 5, 21));
    expense("C001", "D", 1234, false, QDate(2025, 6, 2));            // after it
    receipt("C002", "C", 7000, "1", "TRecibo", QDate(2025, 5, 3));   // another condominium
    {
        // Every posting commits together before the listing reads the balances.
        db::Transaction tx(db());
        // The date column is named per table; returning true keeps forEach going over every row.
        auto post = [&](const QString& sql, const QString& tipo, const QString& date) {
            db().forEach(sql, {}, [&](const db::Row& d) {
                // The ledger signs an expense payment itself.
                Ledger::gravaMovimentoDocumento(db(), QStringLiteral("Documento"), tipo, d.money(u"Valor"), d.date(date), bpi_,
                                                d.integer(u"Codigo"));
                return true;
            });
        };
        // Only C001's documents are posted, so C002's 70,00 never reaches the BPI balance.
        post(QStringLiteral("SELECT CodRecibo AS Codigo, Valor, Data FROM TRecibo WHERE CodCondominio = 'C001'"),
             banking::tipodoc::Recibo, QStringLiteral("Data"));
        post(QStringLiteral("SELECT CodCredito AS Codigo, Valor, Data FROM TCredito WHERE CodCondominio = 'C001'"),
             banking::tipodoc::Credito, QStringLiteral("Data"));
        post(QStringLiteral("SELECT CodDespesa AS Codigo, Valor, DtPag FROM TDespesa WHERE CodCondominio = 'C001' AND E = 1"),
             banking::tipodoc::Receita, QStringLiteral("DtPag"));
        post(QStringLiteral("SELECT CodDespesa AS Codigo, Valor, DtPag FROM TDespesa WHERE CodCondominio = 'C001' AND E = 0"),
             banking::tipodoc::Despesa, QStringLiteral("DtPag"));
        tx.commit();
    }
    CashMapRequest r;
    r.condominio = QStringLiteral("C001");
    r.period = {QDate(2025, 5, 1), QDate(2025, 5, 31)};
    const ListingOutcome outcome = run(r);
    Money entradas;
    Money saidas;
    for (const db::Row& row : asRows(std::get<ListingReport>(outcome).tabela1)) {
        entradas += row.money(u"Campo3");
        saidas += row.money(u"Campo4");
    }
    // The difference between the balances at 2025-04-30 and 2025-05-31 leaves out the 9,99 receipt
    // and the 12,34 expense of June: 120,00 + 30,50 + 200,00 − 45,75 = 304,75.
    const Money movimentos = Ledger::saldoContaData(db(), bpi_, QDate(2025, 5, 31))
        - Ledger::saldoContaData(db(), bpi_, QDate(2025, 4, 30));
    EXPECT_EQ(entradas - saidas, movimentos);
    EXPECT_EQ(movimentos, Money::fromCents(12000 + 3050 + 20000 - 4575));
}

// Each document is rounded to cents before it is added to its method's
// total, as its amount is stored to cents in the books; the detail of a kind
// runs by condominium, then by the document's number, whatever the order the
// documents were written in.
TEST_P(CashMapTest, TotalsAddEachDocumentRoundedToCentsAndTheDetailRunsByCondominiumAndNumber)
{
    // The numbers are chosen here, out of order, without numero_; the expense calls below still
    // take it, so C002's expense is 1 and C001's is 2.
    auto numbered = [this](const char* condominio, int numero, Money valor, const char* table = "TRecibo") {
        if (QLatin1String(table) == QLatin1String("TRecibo")) {
            test::addReceipt(db(), QString::fromLatin1(condominio),
                             {.data = QDate(2025, 5, 10),
                              .numero = numero,
                              .pagador = ana_,
                              .valor = valor,
                              .tipoDoc = QStringLiteral("C"),
                              .nDocumento = QStringLiteral("123"),
                              .banco = QStringLiteral("BPI"),
                              .criadoPor = QStringLiteral("1")});
            return;
        }
        test::RowBuilder(QString::fromLatin1(table))
            .set(QStringLiteral("CodCondominio"), QString::fromLatin1(condominio))
            .set(QStringLiteral("NCredito"), numero)
            .set(QStringLiteral("CodPagador"), ana_)
            .set(QStringLiteral("Valor"), valor)
            .set(QStringLiteral("Data"), QDate(2025, 5, 10))
            .set(QStringLiteral("TipoDoc"), QStringLiteral("C"))
            .set(QStringLiteral("Banco"), QStringLiteral("BPI"))
            .set(QStringLiteral("NDocumento"), QStringLiteral("123"))
            .set(QStringLiteral("CriadoPor"), QStringLiteral("1"))
            .insert(db());
    };
    // Half a cent twice: 0,00 each, never the 0,01 of their sum; 0,0150 is 0,02.
    numbered("C002", 1, Money::fromRaw(50));
    numbered("C001", 9, Money::fromRaw(50));
    numbered("C001", 2, Money::fromRaw(150));
    numbered("C001", 5, Money::fromCents(700), "TCredito");
    numbered("C001", 4, Money::fromCents(300), "TCredito");
    expense("C002", "C", 2000);
    expense("C001", "C", 1000);
    const Map m = map(CashMapRequest{});
    // Entries: 0,0050 twice as 0,00 each, 0,0150 as 0,02, plus the credits 3,00 + 7,00, giving
    // 10,02; exits 10,00 + 20,00.
    EXPECT_EQ(m.resumo[1], QStringLiteral("Cheques 10,02/30,00"));
    // C001's receipts run number 2 then 9, before C002's; the detail shows each half cent as 0,01
    // though the total counted it as 0,00; C001's expense, number 2, precedes C002's, number 1,
    // since the condominium comes first.
    EXPECT_EQ(m.detalhe, (QStringList{QStringLiteral("1:C001:C:0,02"), QStringLiteral("1:C001:C:0,01"),
                                      QStringLiteral("1:C002:C:0,01"), QStringLiteral("2:C001:C:3,00"),
                                      QStringLiteral("2:C001:C:7,00"), QStringLiteral("4:C001:C:10,00"),
                                      QStringLiteral("4:C002:C:20,00")}));
}

TEST(CashMapRules, CodesLabelsAndBanks)
{
    struct Case {
        db::Value code;
        PaymentMethod method;
        const char* label;
    };
    // Each code maps to its method; the empty and Null codes and any unknown code fall to Outra,
    // an unknown code keeping itself as its label and the empty or Null one an empty label.
    const Case cases[] = {
        {QStringLiteral("D"), PaymentMethod::Numerario, "N"},       {QStringLiteral("C"), PaymentMethod::Cheque, "C"},
        {QStringLiteral("L"), PaymentMethod::Multibanco, "MB"},     {QStringLiteral("T"), PaymentMethod::Transferencia, "T"},
        {QStringLiteral("S"), PaymentMethod::DebitoDirecto, "DD"},  {QStringLiteral("B"), PaymentMethod::CTT, "CTT"},
        {QStringLiteral("O"), PaymentMethod::Outra, "O"},           {QStringLiteral(""), PaymentMethod::Outra, ""},
        {db::Value(), PaymentMethod::Outra, ""},                    {QStringLiteral("X"), PaymentMethod::Outra, "X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(paymentMethodOf(c.code), c.method);
        EXPECT_EQ(cashMapLabel(c.code), QString::fromLatin1(c.label));
    }
    // The bank is padded to eleven characters and never cut: "BPI" gets eight spaces, fourteen
    // characters get none, and no bank gives eleven spaces.
    EXPECT_EQ(bankAndDocument(QStringLiteral("BPI"), QStringLiteral("9")), QStringLiteral("BPI        9"));
    EXPECT_EQ(bankAndDocument(QStringLiteral("Banco Espírito"), QStringLiteral("9")), QStringLiteral("Banco Espírito9"));
    EXPECT_EQ(bankAndDocument(QString(), QStringLiteral("9")), QStringLiteral("           9"));
}

} // namespace
