/*
 * Exercises Ledger's bank-movement functions on both database engines. They cover generating one
 * movement from a list of documents and linking each document to it, unlinking or removing
 * documents, and changing or dropping the movement that results. They also cover one-document
 * movements, account balances, deleting an account's movements, a condominium's principal account
 * and the automatic-posting flags. Every test starts from two accounts and one heading made in
 * SetUp. Results are read back through movements() and links(), which order rows by key, so vector
 * positions follow insertion order. Expenses enter a movement negative; receipts, credits and
 * revenues enter positive.
 */
#include "banking/Ledger.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/TestDatabase.h"

#include "BankingFixtures.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::banking;
using lumiro::test::euros;

namespace {

// The day every generated movement carries; the balance test places its movements around it.
const QDate kDia(2024, 3, 5);

// One row of contas.TMovimentosDocumentos: movement id, document kind letter and document id. The
// defaulted == lets whole link lists be compared with EXPECT_EQ.
struct Link {
    std::int64_t movimento;
    QString tipo;
    std::int64_t documento;
    bool operator==(const Link&) const = default;
};

} // namespace

class LedgerTest : public test::EngineTest {
protected:
    // The base SetUp runs first; if it skipped the test, seeding stops, because every later step
    // needs db().
    void SetUp() override
    {
        test::EngineTest::SetUp();
        if (IsSkipped())
            return;
        contaA = test::addAccount(db(), QStringLiteral("Banco A"), QStringLiteral("111"));
        contaB = test::addAccount(db(), QStringLiteral("Banco B"), QStringLiteral("222"));
        // A heading to pass as `rubrica`. Movements generated without one store 0 in nidRubrica.
        limpeza = test::RowBuilder(QStringLiteral("TRubrica"))
                      .set(QStringLiteral("Nome"), QStringLiteral("Limpeza"))
                      .insert(db(), QStringLiteral("CodRubrica"));
    }

    std::vector<db::Row> movements()
    {
        // Ordered by nid, so index 0 is the oldest movement and back() the newest.
        return db().query(QStringLiteral("SELECT nid, nidConta, Valor, Descricao, DataMov, nidRubrica, Aplicacao "
                                         "FROM contas.TMovimentos ORDER BY nid"));
    }
    std::vector<Link> links()
    {
        std::vector<Link> out;
        // Ordered by NID, so links appear in the order they were written.
        for (const db::Row& r : db().query(QStringLiteral("SELECT NIDMovimento, TipoDoc, NidDocumento FROM "
                                                          "contas.TMovimentosDocumentos ORDER BY NID")))
            out.push_back({r.integer(u"NIDMovimento"), r.text(u"TipoDoc"), r.integer(u"NidDocumento")});
        return out;
    }
    Outcome gera(const std::vector<DocumentoMovimento>& docs, std::int64_t rubrica = 0,
                 const QString& descricao = QStringLiteral("Recebimentos"))
    {
        // Sends every generated movement to contaA on kDia; tests that need another account or
        // their own description call Ledger directly.
        return Ledger::geraMovimentoDocumentos(db(), 0, contaA, descricao, kDia, docs, rubrica);
    }

    std::int64_t contaA = 0;
    std::int64_t contaB = 0;
    std::int64_t limpeza = 0;
};
// Instantiates each TEST_P once per db::Backend, so GetParam() tells which engine a test runs on.
LUMIRO_BOTH_ENGINES(LedgerTest);

TEST_P(LedgerTest, AGeneratedMovementSettlesItsDocumentsWithTheirSignedSum)
{
    // A receipt and the credit note issued with it: one movement.
    ASSERT_TRUE(gera({{tipodoc::Recibo, euros("100,00"), 1}, {tipodoc::Credito, euros("20,00"), 2}}).ok);
    auto rows = movements();
    ASSERT_EQ(rows.size(), 1u);
    const std::int64_t first = rows[0].integer(u"nid");
    // The receipt's 100,00 plus the credit's 20,00: both kinds count positive.
    EXPECT_EQ(rows[0].money(u"Valor"), euros("120,00"));
    EXPECT_EQ(rows[0].text(u"Aplicacao"), origem::Documentos);
    EXPECT_EQ(rows[0].integer(u"nidConta"), contaA);
    EXPECT_EQ(rows[0].date(u"DataMov"), kDia);
    EXPECT_EQ(rows[0].integer(u"nidRubrica"), 0);
    EXPECT_EQ(links(), (std::vector<Link>{{first, QStringLiteral("R"), 1}, {first, QStringLiteral("C"), 2}}));

    // Two expense payments of a run, with a heading and a long description.
    const QString longa = QString(60, QLatin1Char('d'));
    // Lower-case "d" is the same kind as tipodoc::Despesa. Expenses count negative, so 50 + 30
    // gives -80,00. The 60-character description is cut to its first 50.
    ASSERT_TRUE(gera({{QStringLiteral("d"), euros("50"), 7}, {tipodoc::Despesa, euros("30"), 8}}, limpeza, longa).ok);
    rows = movements();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].money(u"Valor"), euros("-80,00"));
    EXPECT_EQ(rows[1].text(u"Descricao"), longa.left(50));
    EXPECT_EQ(rows[1].integer(u"nidRubrica"), limpeza);
    EXPECT_EQ(links().at(2).tipo, QStringLiteral("D")); // kinds stored in capitals

    // A document linked before, whatever the case of its kind, is skipped:
    // alone it leaves no movement, and that is no failure.
    const Outcome again = gera({{QStringLiteral("r"), euros("100,00"), 1}});
    // The only document listed is receipt 1, already linked, so nothing is written, yet the result
    // still reports success.
    EXPECT_TRUE(again.ok) << again.message.toStdString();
    EXPECT_EQ(movements().size(), 2u);
    EXPECT_EQ(links().size(), 4u);
    // Beside a new one it does not count.
    ASSERT_TRUE(gera({{tipodoc::Recibo, euros("100,00"), 1}, {tipodoc::Receita, euros("15,50"), 9}}).ok);
    // Receipt 1 is skipped again, so the new movement holds only the revenue's 15,50 and adds one
    // link.
    EXPECT_EQ(movements().back().money(u"Valor"), euros("15,50"));
    EXPECT_EQ(links().size(), 5u);
    // Listed twice, a document is linked and counted once.
    ASSERT_TRUE(gera({{tipodoc::Despesa, euros("3"), 20}, {QStringLiteral("d "), euros("3"), 20}}).ok);
    EXPECT_EQ(movements().back().money(u"Valor"), euros("-3,00"));
    EXPECT_EQ(links().size(), 6u);
}

TEST_P(LedgerTest, AMovementOfManyDocumentsLinksEveryOne)
{
    // More documents than one statement takes, one of them linked before.
    ASSERT_TRUE(gera({{tipodoc::Recibo, euros("1"), 350}}).ok);
    std::vector<DocumentoMovimento> docs;
    for (int i = 1; i <= 700; ++i)
        docs.push_back({tipodoc::Recibo, euros("1"), i});
    ASSERT_TRUE(gera(docs).ok);
    const auto rows = movements();
    ASSERT_EQ(rows.size(), 2u);
    // 700 receipts of 1 each, minus receipt 350, already linked: 699.
    EXPECT_EQ(rows[1].money(u"Valor"), euros("699"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(DISTINCT NidDocumento) FROM contas.TMovimentosDocumentos "
                                         "WHERE NIDMovimento = ?"),
                          {rows[1].integer(u"nid")})
                  .toInt(),
              699);
}

TEST_P(LedgerTest, AFailingGeneratorUndoesOnlyItsOwnWorkAndLeavesTheCallerAlive)
{
    // An empty list is a failure: no movement, the message says so.
    const Outcome empty = gera({});
    // An empty document list fails with an Error-kind outcome.
    EXPECT_FALSE(empty.ok);
    EXPECT_EQ(empty.kind, MessageKind::Error);
    // The message starts with the generic error text and " - ", with details after it.
    EXPECT_TRUE(empty.message.startsWith(texto(txt::OcorreuUmErroAoGerarMovimentos) + QStringLiteral(" - ")));
    EXPECT_TRUE(movements().empty());

    // An engine failure inside the caller's transaction (here a second
    // movement with a description made unique for the test): the caller
    // keeps its rows and commits them, on the server too.
    if (GetParam() == db::Backend::Sqlite)
        db().exec(QStringLiteral("CREATE UNIQUE INDEX contas.TesteDescricao ON TMovimentos (Descricao)"));
    else
        db().exec(QStringLiteral("CREATE UNIQUE INDEX TesteDescricao ON contas.TMovimentos (Descricao)"));
    {
        // The caller's own transaction wraps everything below. The generator's failure must leave
        // it usable, and the caller's row must survive.
        db::Transaction caller(db());
        test::addMovement(db(), contaB, kDia, euros("5"), origem::Manual, {}, QStringLiteral("Igual"));
        const Outcome failed = Ledger::geraMovimentoDocumentos(db(), 0, contaA, QStringLiteral("Igual"), kDia,
                                                               {{tipodoc::Recibo, euros("10"), 3}});
        EXPECT_FALSE(failed.ok);
        // The message carries the generic text, then the engine's detail after " - ".
        EXPECT_TRUE(failed.message.startsWith(texto(txt::OcorreuUmErroAoGerarMovimentos) + QStringLiteral(" - 3022 - ")))
            << failed.message.toStdString();
        // A later generator in the same transaction works.
        EXPECT_TRUE(Ledger::geraMovimentoDocumentos(db(), 0, contaA, QStringLiteral("Outro"), kDia,
                                                    {{tipodoc::Recibo, euros("10"), 3}})
                        .ok);
        // Committing proves the outer transaction was still alive after the generator's failure.
        caller.commit();
    }
    const auto rows = movements();
    // Only the caller's "Igual" and the later "Outro" remain. The failed generator left neither a
    // movement nor a link, so receipt 3 links only to the second.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text(u"Descricao"), QStringLiteral("Igual"));
    EXPECT_EQ(rows[1].text(u"Descricao"), QStringLiteral("Outro"));
    EXPECT_EQ(links(), (std::vector<Link>{{rows[1].integer(u"nid"), QStringLiteral("R"), 3}}));
}

TEST_P(LedgerTest, UnlinkingADocumentTakesItsShareOffAndDropsAnEmptyMovement)
{
    ASSERT_TRUE(gera({{tipodoc::Recibo, euros("100"), 1}, {tipodoc::Recibo, euros("50"), 2}}).ok);
    ASSERT_TRUE(gera({{tipodoc::Despesa, euros("80"), 5}, {tipodoc::Despesa, euros("20"), 6}}).ok);
    const std::int64_t receipts = movements()[0].integer(u"nid");

    // Taking receipt 1 off subtracts its 100,00: 150 becomes 50, with one link left.
    Ledger::retiraDocumentoMovimento(db(), euros("100,00"), 1, tipodoc::Recibo);
    EXPECT_EQ(movements()[0].money(u"Valor"), euros("50,00"));
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT count(*) FROM contas.TMovimentosDocumentos WHERE NIDMovimento = ?"),
                            {receipts}),
              1);
    // The kind may be given in lower case. With its last document gone the movement itself is
    // deleted, so only the expense movement remains.
    Ledger::retiraDocumentoMovimento(db(), euros("50,00"), 2, QStringLiteral("r"));
    auto rows = movements();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].integer(u"nid"), receipts);

    // An expense payment comes off a negative movement.
    Ledger::retiraDocumentoMovimento(db(), euros("80,00"), 5, tipodoc::Despesa);
    // -100 + 80 = -20: an expense's share is added back because it entered negative.
    EXPECT_EQ(movements()[0].money(u"Valor"), euros("-20,00"));
    // A document without a link changes nothing.
    Ledger::retiraDocumentoMovimento(db(), euros("80,00"), 5, tipodoc::Despesa);
    EXPECT_EQ(movements()[0].money(u"Valor"), euros("-20,00"));
}

TEST_P(LedgerTest, AnExpenseOrRevenueDocumentLeavesItsMovementUnderWhicheverKindItIsLinked)
{
    // A revenue received together with a receipt: its amount is taken away.
    ASSERT_TRUE(gera({{tipodoc::Recibo, euros("60"), 1}, {tipodoc::Receita, euros("40"), 7}}).ok);
    // Document 7 is linked as a revenue but its movement has no value date, so it is not
    // reconciled.
    EXPECT_FALSE(Ledger::movimentoDespesaConferido(db(), 7));
    // The link is found by document id whatever expense-side kind it carries, here Receita. 100 -
    // 40 leaves 60, and only the receipt's link stays.
    Ledger::eliminarMovimentosDespesa(db(), euros("40"), 7);
    EXPECT_EQ(movements()[0].money(u"Valor"), euros("60,00"));
    EXPECT_EQ(links(), (std::vector<Link>{{movements()[0].integer(u"nid"), tipodoc::Recibo, 1}}));

    // The last document of a reconciled movement: the movement goes.
    ASSERT_TRUE(gera({{tipodoc::Despesa, euros("25"), 8}}).ok);
    // Only the negative movement, the one for expense 8, gets a value date and so counts as
    // reconciled.
    db().exec(QStringLiteral("UPDATE contas.TMovimentos SET DataValor = ? WHERE Valor < 0"), {kDia});
    EXPECT_TRUE(Ledger::movimentoDespesaConferido(db(), 8));
    EXPECT_FALSE(Ledger::movimentoDespesaConferido(db(), 1)) << "a receipt's link is not an expense's";
    // 25 taken off -25 empties the movement, which is deleted even though it was reconciled.
    Ledger::eliminarMovimentosDespesa(db(), euros("25"), 8);
    EXPECT_EQ(movements().size(), 1u);
}

TEST_P(LedgerTest, AnExpensesReconciledMovementIsWeighedAndLosesItsValueDateWhenItsValueChanges)
{
    // Gives every movement a value date, reconciling them all at once.
    const auto concilia = [this] { db().exec(QStringLiteral("UPDATE contas.TMovimentos SET DataValor = ?"), {kDia}); };
    const auto dataValor = [this](std::int64_t nid) {
        return db().scalar(QStringLiteral("SELECT DataValor FROM contas.TMovimentos WHERE nid = ?"), {nid});
    };
    // Answers 0 when nothing is linked, 1 when the reconciled movement holds only this document,
    // and 2 when it holds others as well.
    EXPECT_EQ(Ledger::estadoMovimentoDespesa(db(), 5), 0) << "no link";
    ASSERT_TRUE(gera({{tipodoc::Despesa, euros("100"), 5}, {tipodoc::Despesa, euros("50"), 6}}).ok);
    const std::int64_t partilhado = movements()[0].integer(u"nid");
    EXPECT_EQ(Ledger::estadoMovimentoDespesa(db(), 5), 0) << "linked, not reconciled";
    ASSERT_TRUE(gera({{tipodoc::Despesa, euros("30"), 9}}).ok);
    ASSERT_TRUE(gera({{tipodoc::Recibo, euros("50"), 1}, {tipodoc::Receita, euros("40"), 7}}).ok);
    ASSERT_TRUE(gera({{tipodoc::Recibo, euros("20"), 2}, {tipodoc::Recibo, euros("30"), 3}}).ok);
    // The fourth movement generated: receipts 2 and 3, worth 50.
    const std::int64_t recibos = movements()[3].integer(u"nid");
    concilia();
    EXPECT_EQ(Ledger::estadoMovimentoDespesa(db(), 5), 2) << "reconciled with another document";
    EXPECT_EQ(Ledger::estadoMovimentoDespesa(db(), 9), 1) << "reconciled alone";
    EXPECT_EQ(Ledger::estadoMovimentoDespesa(db(), 1), 0) << "a receipt is no expense";

    // An expense of 100,00 out of the reconciled -150,00 it shares.
    Ledger::eliminarMovimentosDespesa(db(), euros("100"), 5);
    // -150 + 100 = -50. Since the value changed, the movement's value date is cleared.
    EXPECT_EQ(movements()[0].money(u"Valor"), euros("-50"));
    EXPECT_TRUE(dataValor(partilhado).isNull());
    // Alone in its movement: the movement goes.
    Ledger::eliminarMovimentosDespesa(db(), euros("30"), 9);
    // Four movements before; the -30 one is deleted with its only document, leaving three.
    EXPECT_EQ(movements().size(), 3u);
    // A revenue of 40,00 taken from +90,00.
    Ledger::eliminarMovimentosDespesa(db(), euros("40"), 7);
    // With the -30 movement gone, index 1 is the receipt-and-revenue movement: 90 - 40 = 50.
    EXPECT_EQ(movements()[1].money(u"Valor"), euros("50"));
    // A receipt unlinked from a reconciled movement it shares.
    ASSERT_FALSE(dataValor(recibos).isNull());
    Ledger::retiraDocumentoMovimento(db(), euros("20"), 2, tipodoc::Recibo);
    // Index 2 is the receipts movement: 50 - 20 = 30, and its value date is cleared as well.
    EXPECT_EQ(movements()[2].money(u"Valor"), euros("30"));
    EXPECT_TRUE(dataValor(recibos).isNull());
}

TEST_P(LedgerTest, OneDocumentMovementsFollowTheirDocument)
{
    // Written once; a second write for the same document keeps the first.
    const std::int64_t nid = Ledger::gravaMovimentoDocumento(db(), QStringLiteral("Despesa 5"), tipodoc::Despesa,
                                                             euros("12,50"), kDia, contaA, 5);
    ASSERT_NE(nid, 0);
    // A second write for document 5 returns 0 and adds nothing, whatever amount or account it
    // carries.
    EXPECT_EQ(Ledger::gravaMovimentoDocumento(db(), QStringLiteral("Despesa 5"), tipodoc::Despesa, euros("1"),
                                              kDia, contaB, 5),
              0);
    EXPECT_EQ(movements().size(), 1u);
    // The amount is stored negative because the document is an expense.
    EXPECT_EQ(movements()[0].money(u"Valor"), euros("-12,50"));
    // The account is found by kind and document id. Lower-case "d" matches; a receipt with the
    // same id has no movement, so 0.
    EXPECT_EQ(Ledger::contaMovimentoDocumento(db(), QStringLiteral("d"), 5), contaA);
    EXPECT_EQ(Ledger::contaMovimentoDocumento(db(), tipodoc::Recibo, 5), 0);

    // The payment grows from 12,50 to 20,00 and moves to another account:
    // its movement goes more negative, not up.
    const QDate outroDia(2024, 4, 1);
    // Given old amount 12,50 and new amount 20, the movement becomes -20,00. Its account, date and
    // description are replaced, and its nid is returned.
    EXPECT_EQ(Ledger::actualizaMovimentoDocumento(db(), QStringLiteral("Despesa 5 corrigida"), tipodoc::Despesa,
                                                  euros("20"), outroDia, contaB, 5, euros("12,50")),
              nid);
    auto row = movements()[0];
    EXPECT_EQ(row.money(u"Valor"), euros("-20,00"));
    EXPECT_EQ(row.integer(u"nidConta"), contaB);
    EXPECT_EQ(row.date(u"DataMov"), outroDia);
    EXPECT_EQ(row.text(u"Descricao"), QStringLiteral("Despesa 5 corrigida"));

    // In a movement of two receipts only the changed share moves.
    ASSERT_TRUE(gera({{tipodoc::Recibo, euros("100"), 1}, {tipodoc::Recibo, euros("50"), 2}}).ok);
    const std::int64_t both = movements()[1].integer(u"nid");
    // Receipt 2 goes from 50 to 60, so the shared movement moves only by the difference: 150 + 10
    // = 160.
    EXPECT_EQ(Ledger::actualizaMovimentoDocumento(db(), QStringLiteral("R"), tipodoc::Recibo, euros("60"), kDia,
                                                  contaA, 2, euros("50")),
              both);
    EXPECT_EQ(movements()[1].money(u"Valor"), euros("160,00"));

    // An unlinked document gets a movement of its own.
    const std::int64_t own = Ledger::actualizaMovimentoDocumento(db(), QStringLiteral("C"), tipodoc::Credito,
                                                                 euros("7"), kDia, contaA, 9, euros("0"));
    EXPECT_NE(own, 0);
    EXPECT_EQ(movements().back().money(u"Valor"), euros("7,00"));
}

TEST_P(LedgerTest, BalancesCountEveryMovementUpToTheirDay)
{
    EXPECT_EQ(Ledger::saldoConta(db(), contaA), Money());
    EXPECT_EQ(Ledger::saldoContaData(db(), contaA, kDia), Money());
    // contaA gets +100 the day before, -30,25 on the day and +10 the day after. The 999 on contaB
    // must not count. saldoConta sums all three: 79,75. saldoContaData counts up to and including
    // kDia: 69,75. Two days before, nothing has happened yet.
    test::addMovement(db(), contaA, kDia.addDays(-1), euros("100"), origem::Manual, kDia);
    test::addMovement(db(), contaA, kDia, euros("-30,25"));
    test::addMovement(db(), contaA, kDia.addDays(1), euros("10"));
    test::addMovement(db(), contaB, kDia, euros("999"));
    EXPECT_EQ(Ledger::saldoConta(db(), contaA), euros("79,75"));
    EXPECT_EQ(Ledger::saldoContaData(db(), contaA, kDia), euros("69,75"));
    EXPECT_EQ(Ledger::saldoContaData(db(), contaA, kDia.addDays(-2)), Money());
    // Account codes beyond 16 bits.
    const std::int64_t big = 5'000'000'000;
    // The account is inserted with an explicit key so a movement can refer to a code that does not
    // fit in 32 bits.
    db().exec(QStringLiteral("INSERT INTO contas.TConta (CodConta, Banco, Conta) VALUES (?, 'Grande', '1')"), {big});
    test::addMovement(db(), big, kDia, euros("3"));
    EXPECT_EQ(Ledger::saldoConta(db(), big), euros("3"));
    EXPECT_TRUE(Ledger::temMovimentos(db(), big));

    // Takes the session, not the database. It deletes contaA's movements, reports success in its
    // message and leaves contaB's 999 alone.
    const Outcome gone = Ledger::eliminaMovimentosConta(session(), contaA);
    EXPECT_TRUE(gone.ok);
    EXPECT_EQ(gone.message, texto(txt::EliminouOsMovimentosComSucesso));
    EXPECT_FALSE(Ledger::temMovimentos(db(), contaA));
    EXPECT_EQ(Ledger::saldoConta(db(), contaB), euros("999"));
}

TEST_P(LedgerTest, DeletingAnAccountsMovementsTakesTheirLinksWithThem)
{
    ASSERT_TRUE(gera({{tipodoc::Recibo, euros("100"), 1}}).ok);
    ASSERT_TRUE(Ledger::geraMovimentoDocumentos(db(), 0, contaB, QStringLiteral("B"), kDia,
                                                {{tipodoc::Recibo, euros("5"), 2}})
                    .ok);
    // Deleting contaA's movements also removes their links, so receipt 1 counts as not posted,
    // while contaB's receipt 2 keeps its link.
    EXPECT_TRUE(Ledger::eliminaMovimentosConta(session(), contaA).ok);
    EXPECT_EQ(movements().size(), 1u);
    ASSERT_EQ(links().size(), 1u);
    EXPECT_EQ(links()[0].documento, 2);
    // The receipt counts as not posted again.
    EXPECT_EQ(Ledger::contaMovimentoDocumento(db(), tipodoc::Recibo, 1), 0);
}

TEST_P(LedgerTest, TheOnlyLinkOfACondominiumBecomesItsPrincipalAccount)
{
    test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Sol"));
    const auto principal = [this](std::int64_t link) {
        return db().scalar(QStringLiteral("SELECT ContaPrincipal FROM TContaCondom WHERE CodContaCondom = ?"), {link})
            .toBool();
    };
    // Called before any account is linked; nothing is checked after it.
    Ledger::defineContaPrincipal(db(), QStringLiteral("C1"));
    const std::int64_t first = test::linkAccount(db(), QStringLiteral("C1"), contaA);
    // The condominium code is trimmed, so " C1 " finds C1, and its single link becomes principal.
    Ledger::defineContaPrincipal(db(), QStringLiteral(" C1 "));
    EXPECT_TRUE(principal(first));
    const std::int64_t second = test::linkAccount(db(), QStringLiteral("C1"), contaB);
    // With two links and neither principal, neither is chosen: only a sole link is promoted.
    db().exec(QStringLiteral("UPDATE TContaCondom SET ContaPrincipal = 0 WHERE CodContaCondom = ?"), {first});
    Ledger::defineContaPrincipal(db(), QStringLiteral("C1"));
    EXPECT_FALSE(principal(first));
    EXPECT_FALSE(principal(second));
}

TEST_P(LedgerTest, PaymentFormsPostByTheirSettingsFlag)
{
    // Each setting key pairs a side with a payment form.
    SetupRow::write(db(), {{QStringLiteral("DC"), true}, {QStringLiteral("RC"), false},
                           {QStringLiteral("RM"), true}, {QStringLiteral("DM"), false},
                           {QStringLiteral("RO"), true}, {QStringLiteral("RDD"), true},
                           {QStringLiteral("RN"), false}, {QStringLiteral("DN"), true}});
    const SetupRow setup = SetupRow::read(db());
    struct Case {
        const char* lado;
        const char* forma;
        bool posts;
    };
    // Forms are given padded or in lower case to show they are trimmed and matched regardless of
    // case: side D with " c " answers by DC, which is true. Unknown forms such as X or a whole
    // word answer false.
    for (const Case& c : {Case{"D", " c ", true}, Case{"R", "C", false}, Case{"RE", "B", true}, Case{"D", "B", false},
                          Case{"C", "L", true}, Case{"R", "", true}, Case{"R", "S", true}, Case{"D", "D", true},
                          Case{"R", "D", false}, Case{"R", "X", false}, Case{"R", "Cheque", false}})
        EXPECT_EQ(Ledger::lancamentoAutomatico(setup, QString::fromLatin1(c.lado), QString::fromLatin1(c.forma)),
                  c.posts)
            << c.lado << " " << c.forma;
}

TEST_P(LedgerTest, TheDatabaseRefusesASecondLinkOfADocument)
{
    // Two workstations posting one receipt at once: the second link fails
    // whatever the case of its kind, so its generator undoes its movement.
    const auto link = [this](std::int64_t movimento, const char* tipo) {
        db().exec(QStringLiteral("INSERT INTO contas.TMovimentosDocumentos (NIDMovimento, NidDocumento, TipoDoc) "
                                 "VALUES (?, 15, ?)"),
                  {movimento, QString::fromLatin1(tipo)});
    };
    // Links are written directly for document 15, without a generator.
    link(1, "R");
    try {
        // The same document with kind "r" must raise a duplicate error, so the database's
        // uniqueness ignores the case of TipoDoc.
        link(2, "r");
        FAIL() << "a document was linked twice";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.isDuplicate()) << e.engineMessage().toStdString();
    }
    // A different kind for the same document id is accepted: uniqueness covers the kind and the
    // document together.
    EXPECT_NO_THROW(link(2, "C"));
}
