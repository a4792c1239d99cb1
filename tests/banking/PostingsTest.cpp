/*
 * Tests the posting of condominium documents to a bank account. Postings::consulta lists the
 * documents of a period (kinds R, C, RE and D) with their posting state, and Postings::totais sums
 * them. PostingGeneration::gera turns the rows read into movements, one for all of them or one per
 * document, and links each document through contas.TMovimentosDocumentos. The fixture seeds two
 * condominiums, one account, a payer and a supplier. The tests cover the listing filters,
 * payment-form codes, documents already posted, the three generation modes, two workstations
 * posting at once, documents deleted after the list was read, a failed generation and the order in
 * which the rules are checked.
 */
#include "banking/Ledger.h"
#include "banking/PostingGeneration.h"
#include "banking/Postings.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include "BankingFixtures.h"
#include "DocumentFixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace lumiro;
using namespace lumiro::banking;
using lumiro::test::euros;

namespace {

// The day given to most documents and used as the generation date.
const QDate kDiaLanc(2024, 3, 5);

// Every one of the kPostingForms payment forms ticked.
std::array<bool, kPostingForms> every()
{
    std::array<bool, kPostingForms> a{};
    a.fill(true);
    return a;
}

// Only the form at `index` ticked; the caller must keep it below kPostingForms.
std::array<bool, kPostingForms> only(int index)
{
    std::array<bool, kPostingForms> a{};
    a[std::size_t(index)] = true;
    return a;
}

// A generation into `conta` dated kDiaLanc, described "Depósito" in a
// single movement and automatically by document otherwise.
PostingRequest depositInto(PostingMode mode, std::int64_t conta)
{
    PostingRequest r;
    r.modo = mode;
    r.conta = conta;
    // Only a single movement uses the fixed "Depósito"; the per-document modes build their
    // descriptions automatically.
    r.descricaoAutomatica = mode != PostingMode::Unico;
    r.descricao = QStringLiteral("Depósito");
    // Both dates are set, so the request passes the check in whichever mode is chosen.
    r.dataUnico = r.dataIndividual = kDiaLanc;
    return r;
}

// Reduces rows to "kind number" strings so whole listings compare in one assertion.
QStringList kindsAndNumbers(const std::vector<PostingRow>& rows)
{
    QStringList out;
    for (const PostingRow& r : rows)
        out << r.tipo + QLatin1Char(' ') + r.numero;
    return out;
}

} // namespace

class PostingsTest : public test::EngineTest {
protected:
    // The keys kept here are shared by the tests to create documents and to choose the account to
    // post into.
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Sol"));
        test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Lua"));
        conta = test::addAccount(db(), QStringLiteral("Banco A"), QStringLiteral("111"));
        pagador = test::addPayer(db(), QStringLiteral("Ana Silva"));
        fornecedor = test::addSupplier(db(), QStringLiteral("Águas SA"));
    }
    // The whole of 2024 with every receipt and payment form ticked; the kind flags keep their
    // defaults.
    PostingSelection all() const
    {
        PostingSelection s;
        s.desde = QDate(2024, 1, 1);
        s.ate = QDate(2024, 12, 31);
        s.formasRecebimento = every();
        s.formasPagamento = every();
        return s;
    }
    // Ordered by nid, so the movements come in the order they were written.
    std::vector<db::Row> movements()
    {
        return db().query(QStringLiteral("SELECT nid, nidConta, Valor, Descricao, DataMov, Aplicacao "
                                         "FROM contas.TMovimentos ORDER BY nid"));
    }
    // The number of document-to-movement links, one per posted document.
    std::int64_t links() { return test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentosDocumentos")); }

    std::int64_t conta = 0;
    std::int64_t pagador = 0;
    std::int64_t fornecedor = 0;
};
LUMIRO_BOTH_ENGINES(PostingsTest);

TEST_P(PostingsTest, TheDocumentsOfThePeriodAreListedWithTheirTotals)
{
    // A receipt of value 0 is never listed, while the credit of value 0 below is.
    test::addReceipt(db(), QStringLiteral("C1"), 1, kDiaLanc, pagador, Money());                 // value 0: never
    test::addReceipt(db(), QStringLiteral("C1"), 2, kDiaLanc, pagador, euros("100"));
    test::addCredit(db(), QStringLiteral("C1"), 1, kDiaLanc, pagador, Money());                  // value 0: listed
    // With no payment date the expense counts as unpaid and is left out.
    test::addExpense(db(), QStringLiteral("C1"), 7, QDate(), fornecedor, euros("99"));       // unpaid: never
    test::addExpense(db(), QStringLiteral("C1"), 8, kDiaLanc, fornecedor, euros("120"));
    // These extra arguments give a document listed as kind RE; the one below, with no date, never
    // appears.
    test::addExpense(db(), QStringLiteral("C1"), 3, kDiaLanc, fornecedor, euros("40"), QStringLiteral("T"), true);
    test::addExpense(db(), QStringLiteral("C1"), 4, QDate(), fornecedor, euros("41"), QStringLiteral("T"), true);
    // Dated before the period, so it is listed only when the period is open.
    test::addReceipt(db(), QStringLiteral("C1"), 9, QDate(2023, 12, 31), pagador, euros("5")); // before the period

    const std::vector<PostingRow> rows = Postings::consulta(db(), all());
    // Receipts, then credits, then RE, then expenses.
    EXPECT_EQ(kindsAndNumbers(rows), (QStringList{QStringLiteral("R 2"), QStringLiteral("C 1"),
                                                   QStringLiteral("RE 3"), QStringLiteral("D 8")}));
    ASSERT_EQ(rows.size(), 4u);
    // The expense shows negative; the debit total counts what was paid.
    const QStringList expense = Postings::gridRow(rows[3]);
    EXPECT_EQ(expense[6], QStringLiteral("-120,00"));
    EXPECT_EQ(expense[5], QStringLiteral("Águas SA"));
    EXPECT_EQ(expense[7], QStringLiteral("C"));
    EXPECT_EQ(expense[9], QStringLiteral("X"));
    EXPECT_EQ(Postings::gridRow(rows[0])[5], QStringLiteral("Ana Silva"));
    EXPECT_EQ(Postings::gridRow(rows[0])[7], QStringLiteral("N"));
    const PostingTotals t = Postings::totais(rows);
    // The credit total is 100 + 0 + 40 = 140, the receipt, the zero credit and the RE row. Nothing
    // is posted yet, so all 120 of debit is still to post.
    EXPECT_EQ(t.debitoTotal, euros("120"));
    EXPECT_EQ(t.creditoTotal, euros("140"));
    EXPECT_EQ(t.creditoLancado, Money());
    EXPECT_EQ(t.debitoPorLancar(), euros("120"));

    // Only one condominium, only one kind.
    PostingSelection s = all();
    s.condominio = QStringLiteral("C2");
    // C2 has no documents, so nothing is listed.
    EXPECT_TRUE(Postings::consulta(db(), s).empty());
    s = all();
    // With the receipt, credit and revenue kinds off, only the paid expense remains.
    s.recibos = s.creditos = s.receitas = false;
    EXPECT_EQ(kindsAndNumbers(Postings::consulta(db(), s)), QStringList{QStringLiteral("D 8")});
    // Without dates the period is open.
    s = all();
    s.desde = s.ate = QDate();
    // With no dates the 2023 receipt is added, making 5; the unpaid and zero-value documents stay
    // out.
    EXPECT_EQ(Postings::consulta(db(), s).size(), 5u);
}

TEST_P(PostingsTest, PaymentFormsSelectByTheirCodesOutraAlsoWithoutOne)
{
    // Receipt forms "O", NULL, empty, "L" and "S", and an expense with a NULL form.
    test::addReceipt(db(), QStringLiteral("C1"), 1, kDiaLanc, pagador, euros("1"), QStringLiteral("O"));
    test::addReceipt(db(), QStringLiteral("C1"), 2, kDiaLanc, pagador, euros("2"), db::Value());
    test::addReceipt(db(), QStringLiteral("C1"), 3, kDiaLanc, pagador, euros("3"), QString());
    test::addReceipt(db(), QStringLiteral("C1"), 4, kDiaLanc, pagador, euros("4"), QStringLiteral("L"));
    test::addReceipt(db(), QStringLiteral("C1"), 5, kDiaLanc, pagador, euros("5"), QStringLiteral("S"));
    test::addExpense(db(), QStringLiteral("C1"), 6, kDiaLanc, fornecedor, euros("6"), db::Value());

    struct Case {
        std::array<bool, kPostingForms> recebimento;
        std::array<bool, kPostingForms> pagamento;
        QStringList listed;
    };
    // kFormaOutra picks up "O" and also NULL and empty forms. Ticked among payment forms it adds
    // the expense with a NULL form but no receipt. Indexes 3 and 4 select "L" and "S".
    const Case cases[] = {
        {only(kFormaOutra), only(0), {QStringLiteral("R 1"), QStringLiteral("R 2"), QStringLiteral("R 3")}},
        // "Outra" in the payments list alone adds no receipt.
        {only(0), only(kFormaOutra), {QStringLiteral("D 6")}},
        {only(3), only(0), {QStringLiteral("R 4")}},   // Multibanco: "L"
        {only(4), only(0), {QStringLiteral("R 5")}},   // Débito directo: "S"
    };
    for (const Case& c : cases) {
        PostingSelection s = all();
        s.formasRecebimento = c.recebimento;
        s.formasPagamento = c.pagamento;
        EXPECT_EQ(kindsAndNumbers(Postings::consulta(db(), s)), c.listed);
    }
    // formaAbreviada gives the short label of a code, and nothing for an empty code.
    EXPECT_EQ(formaAbreviada(QStringLiteral("L")), QStringLiteral("MB"));
    EXPECT_EQ(formaAbreviada(QStringLiteral("S")), QStringLiteral("DD"));
    EXPECT_EQ(formaAbreviada(QStringLiteral("B")), QStringLiteral("CTT"));
    EXPECT_EQ(formaAbreviada(QString()), QString());
}

TEST_P(PostingsTest, APostedDocumentShowsItsAccountAndCannotBeMarked)
{
    const std::int64_t r1 = test::addReceipt(db(), QStringLiteral("C1"), 1, kDiaLanc, pagador, euros("100"));
    const std::int64_t r2 = test::addReceipt(db(), QStringLiteral("C1"), 2, kDiaLanc, pagador, euros("50"));
    const std::int64_t r3 = test::addReceipt(db(), QStringLiteral("C1"), 3, kDiaLanc, pagador, euros("25"));
    // Receipt 1 is posted through Ledger into `conta`.
    ASSERT_TRUE(Ledger::geraMovimentoDocumentos(db(), 0, conta, QStringLiteral("x"), kDiaLanc,
                                                {{QStringLiteral("r"), euros("100"), r1}})
                    .ok);
    // Posted to an account that is gone: not posted any more.
    const std::int64_t gone = test::addAccount(db(), QStringLiteral("Banco B"), QStringLiteral("222"));
    // Receipt 3 is posted to an account that is then deleted, so its link names no existing
    // account.
    Ledger::gravaMovimentoDocumento(db(), QStringLiteral("y"), tipodoc::Recibo, euros("25"), kDiaLanc, gone, r3);
    db().exec(QStringLiteral("DELETE FROM contas.TConta WHERE CodConta = ?"), {gone});

    // R 1 shows its account and is not marked. R 2, never posted, and R 3, whose account is gone,
    // both count as unposted and come marked, and R 3 shows no account.
    std::vector<PostingRow> rows = Postings::consulta(db(), all());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].conta, QStringLiteral("Banco A - 111"));
    EXPECT_FALSE(rows[0].marcado);
    EXPECT_TRUE(rows[1].marcado);
    EXPECT_TRUE(rows[2].marcado);
    EXPECT_EQ(rows[2].conta, QString());
    PostingTotals t = Postings::totais(rows);
    // Posted credit is R 1's 100; still to post are 50 + 25 = 75.
    EXPECT_EQ(t.creditoLancado, euros("100"));
    EXPECT_EQ(t.creditoPorLancar(), euros("75"));

    // The posting-state filter.
    PostingSelection s = all();
    s.estado = PostingState::Lancados;
    // Lancados lists only R 1 and NaoLancados lists R 2 and R 3, so R 3 again counts as unposted.
    EXPECT_EQ(kindsAndNumbers(Postings::consulta(db(), s)), QStringList{QStringLiteral("R 1")});
    s.estado = PostingState::NaoLancados;
    EXPECT_EQ(kindsAndNumbers(Postings::consulta(db(), s)), (QStringList{QStringLiteral("R 2"), QStringLiteral("R 3")}));
    s.condominio = QStringLiteral("C2");
    s.estado = PostingState::Lancados;
    // The condominium filter still applies together with the state filter.
    EXPECT_TRUE(Postings::consulta(db(), s).empty());
    (void)r2;
}

TEST_P(PostingsTest, MarkedDocumentsBecomeOneMovementOrOneEach)
{
    // Receipt 100 on 5 March, receipt 50 on 6 March and an expense paid 30 on 7 March.
    test::addReceipt(db(), QStringLiteral("C1"), 1, kDiaLanc, pagador, euros("100"));
    test::addReceipt(db(), QStringLiteral("C1"), 2, QDate(2024, 3, 6), pagador, euros("50"));
    test::addExpense(db(), QStringLiteral("C1"), 3, QDate(2024, 3, 7), fornecedor, euros("30"));
    const std::vector<PostingRow> rows = Postings::consulta(db(), all());
    ASSERT_EQ(rows.size(), 3u);

    PostingRequest single;
    single.modo = PostingMode::Unico;
    single.conta = conta;
    single.descricaoAutomatica = false;
    single.descricao = QStringLiteral("Depósito");
    single.dataUnico = QDate(2024, 3, 10);
    // A check of 0 means the request is complete enough to generate.
    ASSERT_EQ(PostingGeneration::check(single), 0);
    Outcome o = PostingGeneration::gera(session(), single, rows);
    EXPECT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_EQ(o.message, texto(txt::InsercaoDeMovimentosEfectuadaComSucesso));
    std::vector<db::Row> m = movements();
    ASSERT_EQ(m.size(), 1u);
    // One movement of 100 + 50 - 30 = 120, dated dataUnico, with the description given, origin
    // Documentos and three links.
    EXPECT_EQ(m[0].money(u"Valor"), euros("120"));
    EXPECT_EQ(m[0].text(u"Descricao"), QStringLiteral("Depósito"));
    EXPECT_EQ(m[0].date(u"DataMov"), QDate(2024, 3, 10));
    EXPECT_EQ(m[0].text(u"Aplicacao"), origem::Documentos);
    EXPECT_EQ(links(), 3);
    // Posting them again adds nothing and is no failure.
    EXPECT_TRUE(PostingGeneration::gera(session(), single, rows).ok);
    EXPECT_EQ(movements().size(), 1u);

    // The same documents one by one, each with its own date.
    db().exec(QStringLiteral("DELETE FROM contas.TMovimentosDocumentos"));
    db().exec(QStringLiteral("DELETE FROM contas.TMovimentos"));
    PostingRequest own;
    // Each movement takes its document's own date, so dataIndividual (1 April) goes unused, and
    // the descriptions are built automatically.
    own.modo = PostingMode::IndividualDataDocumento;
    own.conta = conta;
    own.dataIndividual = QDate(2024, 4, 1);
    ASSERT_TRUE(PostingGeneration::gera(session(), own, rows).ok);
    m = movements();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].money(u"Valor"), euros("100"));
    EXPECT_EQ(m[1].money(u"Valor"), euros("50"));
    EXPECT_EQ(m[2].money(u"Valor"), euros("-30"));
    EXPECT_EQ(m[1].date(u"DataMov"), QDate(2024, 3, 6));
    EXPECT_EQ(m[2].date(u"DataMov"), QDate(2024, 3, 7));
    EXPECT_EQ(m[0].text(u"Descricao"), QStringLiteral("R 1 - Ana Silva"));
    EXPECT_EQ(m[2].text(u"Descricao"), QStringLiteral("D 3 - Águas SA"));
    EXPECT_EQ(links(), 3);

    // Again with a fixed day: every document is linked already, nothing is written.
    PostingRequest fixed = own;
    fixed.modo = PostingMode::IndividualData;
    // IndividualData also finds every document linked, so it writes nothing and still succeeds.
    EXPECT_TRUE(PostingGeneration::gera(session(), fixed, rows).ok);
    EXPECT_EQ(movements().size(), 3u);
}

// Two workstations post the same documents at once, the second while the
// first's transaction is open: each document keeps the one link the first
// gave it, and the second ends as a generation whose documents were all
// posted already, in every mode.
TEST_P(PostingsTest, TwoWorkstationsPostingTheSameDocuments)
{
    test::addReceipt(db(), QStringLiteral("C1"), 1, kDiaLanc, pagador, euros("100"));
    test::addExpense(db(), QStringLiteral("C1"), 3, QDate(2024, 3, 7), fornecedor, euros("30"));
    const std::vector<PostingRow> rows = Postings::consulta(db(), all());
    ASSERT_EQ(rows.size(), 2u);
    for (const PostingMode mode : {PostingMode::Unico, PostingMode::IndividualData, PostingMode::IndividualDataDocumento}) {
        SCOPED_TRACE(int(mode));
        db().exec(QStringLiteral("DELETE FROM contas.TMovimentosDocumentos"));
        db().exec(QStringLiteral("DELETE FROM contas.TMovimentos"));
        const PostingRequest r = depositInto(mode, conta);
        // Two sessions on the same data folder with the same user, as two workstations would be.
        auto a = test::workstation(folder(), QStringLiteral("U1"));
        auto b = test::workstation(folder(), QStringLiteral("U1"));
        auto post = [&](Session& s) { return PostingGeneration::gera(s, r, rows); };
        // Runs `post` on both, the second while the first's transaction is open, and returns their
        // outcomes in that order.
        const auto [first, second] = test::race(a, b, post, post);
        EXPECT_TRUE(first.ok) << first.message.toStdString();
        EXPECT_TRUE(second.ok) << second.message.toStdString();
        // The second reports the usual success message although the first had already posted
        // everything.
        EXPECT_EQ(second.message, texto(txt::InsercaoDeMovimentosEfectuadaComSucesso));
        EXPECT_EQ(links(), 2);
        // One movement in single mode, otherwise one for each of the two documents.
        EXPECT_EQ(movements().size(), mode == PostingMode::Unico ? 1u : 2u);
    }
}

// The list was read, then documents of it were deleted (by another
// workstation, or in another window) before "Gerar": each one gone is left
// out as one posted meanwhile is, in every mode, and the others are posted.
TEST_P(PostingsTest, ADocumentDeletedSinceTheListWasReadIsLeftOut)
{
    // A document table and its key column, used only to delete the whole table.
    struct Gone {
        const char* table;
        const char* key;
    };
    const Gone receipt{"TRecibo", "CodRecibo"};
    const Gone credit{"TCredito", "CodCredito"};
    const Gone expense{"TDespesa", "CodDespesa"};
    struct Case {
        const char* what;
        std::vector<Gone> deleted;
        // The single movement's value, none when nothing is left to post.
        std::optional<Money> single;
    };
    // Receipt 100,00, credit note 20,00, expense payment 30,00.
    const Case cases[] = {
        {"a receipt", {receipt}, euros("-10")},
        {"a credit note", {credit}, euros("70")},
        {"an expense", {expense}, euros("120")},
        {"every document", {receipt, credit, expense}, std::nullopt},
    };
    for (const Case& c : cases) {
        for (const PostingMode mode : {PostingMode::Unico, PostingMode::IndividualData, PostingMode::IndividualDataDocumento}) {
            SCOPED_TRACE(std::string(c.what) + ", mode " + std::to_string(int(mode)));
            // Every table is emptied so each case and mode starts from the same three documents.
            for (const char* table : {"contas.TMovimentosDocumentos", "contas.TMovimentos", "TRecibo", "TCredito", "TDespesa"})
                db().exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
            test::addReceipt(db(), QStringLiteral("C1"), 1, kDiaLanc, pagador, euros("100"));
            test::addCredit(db(), QStringLiteral("C1"), 1, kDiaLanc, pagador, euros("20"));
            test::addExpense(db(), QStringLiteral("C1"), 1, kDiaLanc, fornecedor, euros("30"));
            const std::vector<PostingRow> rows = Postings::consulta(db(), all());
            ASSERT_EQ(kindsAndNumbers(rows),
                      (QStringList{QStringLiteral("R 1"), QStringLiteral("C 1"), QStringLiteral("D 1")}));
            // Each table holds one document, so deleting the table removes exactly that document.
            for (const Gone& g : c.deleted)
                db().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(g.table)));

            const PostingRequest r = depositInto(mode, conta);
            const Outcome o = PostingGeneration::gera(session(), r, rows);
            EXPECT_TRUE(o.ok) << o.message.toStdString();
            EXPECT_EQ(o.message, texto(txt::InsercaoDeMovimentosEfectuadaComSucesso));

            // No link names a document that is gone; each one left is linked.
            EXPECT_EQ(test::countOf(db(), QStringLiteral(
                          "SELECT COUNT(*) FROM contas.TMovimentosDocumentos l WHERE NOT EXISTS "
                          "(SELECT 1 FROM TRecibo d WHERE l.TipoDoc = ? AND d.CodRecibo = l.NidDocumento) "
                          "AND NOT EXISTS (SELECT 1 FROM TCredito d WHERE l.TipoDoc = ? AND d.CodCredito = l.NidDocumento) "
                          "AND NOT EXISTS (SELECT 1 FROM TDespesa d WHERE l.TipoDoc = ? AND d.CodDespesa = l.NidDocumento)"),
                                    {tipodoc::Recibo, tipodoc::Credito, tipodoc::Despesa}),
                      0);
            // The links left equal the rows read minus those deleted, e.g. 3 - 1 = 2.
            const std::int64_t left = std::int64_t(rows.size() - c.deleted.size());
            EXPECT_EQ(links(), left);
            const std::vector<db::Row> m = movements();
            if (mode == PostingMode::Unico) {
                // In single mode a movement is written only if some document remains.
                EXPECT_EQ(m.size(), c.single ? 1u : 0u);
                // Guards the dereference and the index, so a wrong count does not crash the test.
                if (c.single && m.size() == 1) {
                    EXPECT_EQ(m[0].money(u"Valor"), *c.single);
                }
            } else {
                EXPECT_EQ(std::int64_t(m.size()), left);
            }
        }
    }
}

TEST_P(PostingsTest, AFailedGenerationWritesNothing)
{
    test::addReceipt(db(), QStringLiteral("C1"), 1, kDiaLanc, pagador, euros("100"));
    test::addReceipt(db(), QStringLiteral("C1"), 2, kDiaLanc, pagador, euros("50"));
    std::vector<PostingRow> rows = Postings::consulta(db(), all());
    ASSERT_EQ(rows.size(), 2u);
    // The second row's description cannot be stored: a NUL character.
    PostingRequest r;
    r.modo = PostingMode::IndividualData;
    r.conta = conta;
    r.dataIndividual = kDiaLanc;
    // The NUL in the entity reaches the second movement's automatic description, which cannot be
    // stored.
    rows[1].entidade = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    const Outcome o = PostingGeneration::gera(session(), r, rows);
    // The generation fails as an error whose message starts with the generation error text and " -
    // ".
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.kind, MessageKind::Error);
    EXPECT_TRUE(o.message.startsWith(texto(txt::OcorreuUmErroAoGerarMovimentos) + QStringLiteral(" - ")))
        << o.message.toStdString();
    // The first row's movement and link are gone too, so a failure writes nothing at all.
    EXPECT_TRUE(movements().empty());
    EXPECT_EQ(links(), 0);
}

TEST(PostingRules, TheChecksComeInTheirOrder)
{
    PostingSelection s;
    // With no kind ticked, the kind rule is the first one to fail.
    s.recibos = s.creditos = s.receitas = s.despesas = false;
    EXPECT_EQ(Postings::check(s), txt::PorFavorSeleccionePeloMenosUm);
    s.despesas = true;
    // Expenses ticked but no payment form, so the next rule fails; a default selection ticks no
    // form.
    EXPECT_EQ(Postings::check(s), txt::PorFavorSeleccionePeloMenosUma_11771);
    s.formasPagamento = only(0);
    EXPECT_EQ(Postings::check(s), 0);
    s.creditos = true;
    // Credits ticked now also require a receipt form.
    EXPECT_EQ(Postings::check(s), txt::PorFavorSeleccionePeloMenosUma_11772);
    s.formasRecebimento = only(1);
    EXPECT_EQ(Postings::check(s), 0);

    PostingRequest r;
    // A default request fails first for lacking an account.
    EXPECT_EQ(PostingGeneration::check(r), txt::PorFavorEscolhaAContaBancaria);
    r.conta = 3;
    r.descricaoAutomatica = false;
    r.descricao = QStringLiteral("  ");
    // A description of only spaces counts as blank when the automatic description is off.
    EXPECT_EQ(PostingGeneration::check(r), txt::PorFavorPreenchaADescricaoDo);
    r.descricao = QStringLiteral("x");
    r.modo = PostingMode::Unico;
    // Single mode needs dataUnico and IndividualData needs dataIndividual, each with its own text;
    // IndividualDataDocumento needs neither.
    EXPECT_EQ(PostingGeneration::check(r), txt::PorFavorPreenchaUmaDataValida);
    r.modo = PostingMode::IndividualData;
    EXPECT_EQ(PostingGeneration::check(r), txt::PorFavorInsiraUmaDataValida_11757);
    r.modo = PostingMode::IndividualDataDocumento;
    EXPECT_EQ(PostingGeneration::check(r), 0);
}

TEST(PostingRules, TheAutomaticDescription)
{
    PostingRow r;
    r.tipo = QStringLiteral("R");
    r.numero = QStringLiteral("15");
    r.entidade = QStringLiteral("Ana Silva");
    // The description is kind, number, " - " and entity.
    EXPECT_EQ(Postings::descricaoAutomatica(r), QStringLiteral("R 15 - Ana Silva"));
    r.forma = QStringLiteral("C");
    r.nDocumento = QStringLiteral("1234");
    // With form "C" and a document number, the description gains a "C 1234 - -" prefix.
    EXPECT_EQ(Postings::descricaoAutomatica(r), QStringLiteral("C 1234 - -R 15 - Ana Silva"));
    r.tipo = QStringLiteral("RE");
    r.nDocumento.clear();
    EXPECT_EQ(Postings::descricaoAutomatica(r), QStringLiteral("RE 15 - Ana Silva"));
    r.entidade = QString(60, QLatin1Char('n'));
    // A 60-character entity is cut so the whole description is exactly kDescricaoMax long.
    EXPECT_EQ(Postings::descricaoAutomatica(r).size(), kDescricaoMax);
}

TEST(PostingRules, TheListsArePresetFromTheAutomaticPostingFlags)
{
    test::TestSession s;
    // Five setup flags are written and read back; formasPreSeleccionadas then presets the form
    // list for kind "R" or "D" from them.
    SetupRow::write(s.db(), {{QStringLiteral("RN"), true}, {QStringLiteral("RM"), true}, {QStringLiteral("RO"), false},
                             {QStringLiteral("DDD"), true}, {QStringLiteral("DC"), false}});
    const SetupRow setup = SetupRow::read(s.db());
    const auto r = Postings::formasPreSeleccionadas(setup, QStringLiteral("R"));
    EXPECT_TRUE(r[0]);  // Numerário
    EXPECT_TRUE(r[3]);  // Multibanco
    EXPECT_TRUE(r[6]);  // CTT goes with Multibanco
    EXPECT_FALSE(r[kFormaOutra]);
    const auto d = Postings::formasPreSeleccionadas(setup, QStringLiteral("D"));
    // For expenses the flags tick index 4 and leave index 1 clear.
    EXPECT_TRUE(d[4]);  // Débito directo
    EXPECT_FALSE(d[1]);
}
