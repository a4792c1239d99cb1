// Expense and revenue documents: their numbers by kind, what is stored, and
// the state that follows from the payment date and the bank link.
#include "expenses/ExpenseRecords.h"

#include "ExpenseFixtures.h"

#include "banking/Ledger.h"
#include "core/Numbering.h"
#include "core/TextIds.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::expenses;

namespace {

// The session user is set to XX, who holds all four expense rights, so saves are allowed and
// CriadoPor reads XX.
class ExpenseRecordsTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Sol"));
        zonaA_ = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco A"));
        zonaB_ = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco B"));
        fornecedor_ = test::addThirdParty(db(), QStringLiteral("Obras d'Água Lda"));
        rubrica_ = test::addHeading(db(), QStringLiteral("Limpeza"));
        test::addUser(db(), QStringLiteral("XX"), QStringLiteral("Ana"), 3);
        test::setRights(db(), QStringLiteral("XX"), kRightsKey, 1, 1, 1, 1);
        session().userCode = QStringLiteral("XX");
    }

    // This builds a 120,50 document with a single line in Bloco A, so its value equals its lines.
    // `receita` picks the kind.
    Documento documento(bool receita) const
    {
        Documento d;
        d.codCondominio = QStringLiteral("A1");
        d.receita = receita;
        d.exercicio = QStringLiteral("2024");
        d.codFornecedor = fornecedor_;
        d.codRubrica = rubrica_;
        d.dtDesp = QDate(2024, 3, 10);
        d.valor = Money::fromCents(12050);
        d.linhas = {{zonaA_, Money::fromCents(12050)}};
        return d;
    }

    // The column name is spliced into the SQL, so only fixed column names may be passed. The
    // counter of condominium A1 is read.
    std::int64_t counter(const char* column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM TContador WHERE CodCondominio = 'A1'")
                               .arg(QString::fromLatin1(column)))
            .toInt();
    }

    std::int64_t zonaA_ = 0;
    std::int64_t zonaB_ = 0;
    std::int64_t fornecedor_ = 0;
    std::int64_t rubrica_ = 0;
};
LUMIRO_BOTH_ENGINES(ExpenseRecordsTest);

} // namespace

TEST_P(ExpenseRecordsTest, ExpensesAndRevenuesAreNumberedApart)
{
    // Each insert takes the next number of its own kind only; the other
    // number of the document is 0 and the other counter stays.
    struct Case {
        bool receita;
        std::int64_t numero;
        std::int64_t nDespesa, nReceita; // the counters after it
    };
    // The cases run in order on one database, each expecting the counters the earlier ones left.
    // Expense 1 gives 1/0, revenue 1 gives 1/1, revenue 2 gives 1/2, expense 2 gives 2/2, and
    // expense 3 gives 3/2.
    const Case cases[] = {
        {false, 1, 1, 0}, {true, 1, 1, 1}, {true, 2, 1, 2}, {false, 2, 2, 2}, {false, 3, 3, 2},
    };
    for (const Case& c : cases) {
        Documento d = documento(c.receita);
        // The save fills `d.codDespesa` and `d.numero`, which the checks below read.
        ASSERT_TRUE(gravaNovoDocumento(session(), d).isDone());
        const db::Row row = *db().queryOne(QStringLiteral("SELECT E, NDespesa, NReceita FROM TDespesa WHERE CodDespesa = ?"),
                                           {d.codDespesa});
        EXPECT_EQ(d.numero, c.numero);
        EXPECT_EQ(row.boolean(u"E"), c.receita);
        // The number lives only in the column of its kind, and the other column holds 0.
        EXPECT_EQ(row.integer(u"NDespesa"), c.receita ? 0 : c.numero);
        EXPECT_EQ(row.integer(u"NReceita"), c.receita ? c.numero : 0);
        EXPECT_EQ(counter("NDespesa"), c.nDespesa);
        EXPECT_EQ(counter("NReceita"), c.nReceita);
    }
}

TEST_P(ExpenseRecordsTest, ADocumentIsStoredAsWrittenWithOneLinePerZoneChosen)
{
    Documento d = documento(true);
    d.irs = true;
    d.dtVenc = QDate(2024, 3, 31);
    d.reparticao = reparticao::Manual;
    // Bloco B chosen without a value: a line of 0. No third zone line.
    d.linhas = {{zonaA_, Money::fromCents(12050)}, {zonaB_, Money()}};
    ASSERT_TRUE(gravaNovoDocumento(session(), d).isDone());

    const Documento lido = *leDocumento(db(), d.codDespesa);
    EXPECT_TRUE(lido.receita);
    EXPECT_EQ(lido.numero, 1);
    EXPECT_EQ(lido.valor, Money::fromCents(12050));
    EXPECT_FALSE(lido.dtPag.isValid());
    EXPECT_EQ(lido.dtVenc, QDate(2024, 3, 31));
    EXPECT_TRUE(lido.irs);
    EXPECT_EQ(lido.reparticao, reparticao::Manual);
    EXPECT_EQ(lido.linhas, (std::vector<LinhaDespesa>{{zonaA_, Money::fromCents(12050)}, {zonaB_, Money()}}));
    // With no payment date, every payment column stays NULL.
    const db::Row row = *db().queryOne(
        QStringLiteral("SELECT DtPag, NidMovimento, FormPagam, CodContaBancaria, CriadoPor FROM TDespesa WHERE CodDespesa = ?"),
        {d.codDespesa});
    EXPECT_TRUE(row.isNull(u"DtPag"));
    EXPECT_TRUE(row.isNull(u"NidMovimento"));
    EXPECT_TRUE(row.isNull(u"FormPagam"));
    EXPECT_TRUE(row.isNull(u"CodContaBancaria"));
    EXPECT_EQ(row.text(u"CriadoPor"), QStringLiteral("XX"));
    EXPECT_EQ(estadoDocumento(db(), d.codDespesa), Estado::Aberto);
}

TEST_P(ExpenseRecordsTest, ASplitStoredBeforeItWasKeptReadsAsPerMille)
{
    const std::int64_t antiga = test::ExpenseRow{QStringLiteral("A1"), false, 1, fornecedor_, rubrica_,
                                                 QDate(2024, 1, 5), Money::fromUnits(10)}
                                    .insert(db());
    // Reparticao is cleared to NULL to stand for a split stored before the column held one.
    db().exec(QStringLiteral("UPDATE TDespesa SET Reparticao = NULL WHERE CodDespesa = ?"), {antiga});
    EXPECT_EQ(leDocumento(db(), antiga)->reparticao, reparticao::Permilagem);
    EXPECT_EQ(reparticaoLida(db::Value(QStringLiteral("PO"))), reparticao::Orcamento);
    EXPECT_EQ(reparticaoLida(db::Value(QString())), reparticao::Permilagem);
}

TEST_P(ExpenseRecordsTest, WithoutTheInsertRightNothingIsWritten)
{
    // Only the third flag, the insert right, is cleared.
    test::setRights(db(), QStringLiteral("XX"), kRightsKey, 1, 1, 0, 1);
    Documento d = documento(false);
    const records::Result r = gravaNovoDocumento(session(), d);
    EXPECT_EQ(r.outcome, records::Result::Outcome::Refused);
    EXPECT_EQ(r.refusal.textId, txt::OUtilizadorNaoTemPermissaoPara_11555);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TDespesa")).toInt(), 0);
    // The counter stays at 0, so a refused save takes no number.
    EXPECT_EQ(counter("NDespesa"), 0);
}

TEST_P(ExpenseRecordsTest, ALineThatCannotBeWrittenLeavesNoDocumentAndNoNumber)
{
    // Every insert into TLinhasDespesa is made to fail. The document's own insert happens first,
    // so this tests that it and its number are undone.
    test::failOn(db(), QStringLiteral("BEFORE INSERT"), QStringLiteral("TLinhasDespesa"));
    Documento d = documento(false);
    EXPECT_THROW(gravaNovoDocumento(session(), d), db::DbError);
    // The failure is removed right after the throw, so only the save meets it.
    test::stopFailing(db(), QStringLiteral("TLinhasDespesa"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TDespesa")).toInt(), 0);
    EXPECT_EQ(counter("NDespesa"), 0);
    // The key stays 0 in the caller's document, so it never names a row that was rolled back.
    EXPECT_EQ(d.codDespesa, 0);
}

TEST(ExpenseState, FollowsThePaymentDateAndTheBankLink)
{
    const QDate pago(2024, 4, 2);
    struct Case {
        QDate dtPag;
        Ligacao ligacao;
        // With a payment date, the first link flag alone gives Lancado and both flags give
        // Conferido. Without a payment date the state is Aberto whatever the flags say.
        Estado estado;
    } const cases[] = {
        {QDate(), {}, Estado::Aberto},
        {QDate(), {true, false}, Estado::Aberto}, // no payment date: open, whatever the link says
        {pago, {}, Estado::Pago},
        {pago, {true, false}, Estado::Lancado},
        {pago, {true, true}, Estado::Conferido},
    };
    for (const Case& c : cases)
        EXPECT_EQ(estado(c.dtPag, c.ligacao), c.estado) << c.dtPag.toString().toStdString();
}

TEST_P(ExpenseRecordsTest, TheStoredStateReadsTheLedgerLinkOfTheDocumentsKind)
{
    const auto conta = db::insertRow(db(), QStringLiteral("contas.TConta"),
                                     {{QStringLiteral("Banco"), QStringLiteral("Banco X")}, {QStringLiteral("Conta"), QStringLiteral("1")}},
                                     QStringLiteral("CodConta"));
    const QDate pago(2024, 4, 2);
    test::ExpenseRow aberta{QStringLiteral("A1"), false, 1, fornecedor_, rubrica_, QDate(2024, 3, 1), Money::fromUnits(40)};
    test::ExpenseRow paga = aberta;
    paga.numero = 2;
    paga.dtPag = pago;
    test::ExpenseRow receita = paga;
    receita.receita = true;
    receita.numero = 1;
    const std::int64_t a = aberta.insert(db());
    const std::int64_t p = paga.insert(db());
    // `lancada` and `conferida` are rows just like `p`, differing only in the movements linked to
    // them below.
    const std::int64_t lancada = paga.insert(db());
    const std::int64_t conferida = paga.insert(db());
    const std::int64_t recebida = receita.insert(db());
    banking::Ledger::gravaMovimentoDocumento(db(), QStringLiteral("Pag."), banking::tipodoc::Despesa, Money::fromUnits(40),
                                             pago, conta, lancada);
    const std::int64_t mov = banking::Ledger::gravaMovimentoDocumento(
        db(), QStringLiteral("Pag."), banking::tipodoc::Despesa, Money::fromUnits(40), pago, conta, conferida);
    // A value date on the movement is the only difference between `conferida` and `lancada`.
    db().exec(QStringLiteral("UPDATE contas.TMovimentos SET DataValor = ? WHERE nid = ?"), {pago, mov});
    banking::Ledger::gravaMovimentoDocumento(db(), QStringLiteral("Rec."), banking::tipodoc::Receita, Money::fromUnits(40),
                                             pago, conta, recebida);

    EXPECT_EQ(estadoDocumento(db(), a), Estado::Aberto);
    EXPECT_EQ(estadoDocumento(db(), p), Estado::Pago);
    EXPECT_EQ(estadoDocumento(db(), lancada), Estado::Lancado);
    EXPECT_EQ(estadoDocumento(db(), conferida), Estado::Conferido);
    // A revenue linked with the Receita kind also reads Lancado, so the link is looked up under
    // the document's own kind.
    EXPECT_EQ(estadoDocumento(db(), recebida), Estado::Lancado);
    // A code with no document gives no state at all, rather than Aberto.
    EXPECT_EQ(estadoDocumento(db(), 999), std::nullopt);
}
