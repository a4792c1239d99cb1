/*
 * Checks saving receipts from a PedidoRecibo. ReceiptSave::verifica reviews a request and returns
 * a refusal, and ReceiptSave::grava writes the receipts, their lines, the lowered debits, the
 * counters, an optional credit note, the payer's bank account and the bank movement. seed() signs
 * in a clerk with rights, creates two condominiums each with a 2024 budget, one payer owning a
 * fraction in each, and a bank account. The helpers make fully open notices and fully unused
 * credits, and pedido() builds a per-fraction cheque request dated kDia. The tests show that a
 * refusal or a thrown error leaves receipts, debits and counters unchanged, while a failed
 * movement keeps the receipts.
 */
#include "receivables/ReceiptSave.h"
#include "receivables/ReceivingSelection.h"

#include "banking/FormaPagamento.h"
#include "core/Numbering.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/db/DbError.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include "ReceivablesFixtures.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::receivables;
using lumiro::test::eur;

namespace {

// Lies inside the 2024 exercise given by the budgets made in seed().
const QDate kDia(2024, 6, 10);

} // namespace

class ReceiptSaveTest : public test::EngineTest {
protected:
    void seed() override
    {
        // The rights rows below are written for this same user code, so the two must match.
        session().userCode = QStringLiteral("U1");
        // A clerk who makes receipts and may keep a cheque's account on the payer.
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Recebimentos"), 1, 0, 1, 0);
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Pagador"), 1, 1, 0, 0);
        for (const char* c : {"A", "B"}) {
            test::addCondominium(db(), QString::fromLatin1(c), QStringLiteral("Cond ") + c);
            budget(QString::fromLatin1(c));
        }
        rita = test::receivingPayer(db(), QStringLiteral("Rita Faria-Lopes"));
        // The fraction code keeps its leading blanks; a note given "1" is later stored as "   1".
        test::receivingFraction(db(), QStringLiteral("A"), QStringLiteral("   1"), QStringLiteral("R/C"), rita);
        test::receivingFraction(db(), QStringLiteral("B"), QStringLiteral("   1"), QStringLiteral("Loja"), rita);
        conta = test::bankAccount(db(), QStringLiteral("BPI"), QStringLiteral("111"));
    }
    void budget(const QString& c)
    {
        test::budget2024(db(), c);
    }
    // Debit equals value, so the whole notice is still open.
    std::int64_t notice(const QString& c, const char* valor)
    {
        return test::addNotice(db(), c, {.dtEmissao = QDate(2024, 1, 1),
                                         .fraccao = QStringLiteral("   1"),
                                         .pagador = rita,
                                         .valor = eur(valor),
                                         .debito = eur(valor)});
    }
    // The remaining credit equals the value, so nothing of the credit has been used yet.
    std::int64_t credit(const QString& c, const char* valor)
    {
        return test::RowBuilder(QStringLiteral("TCredito"))
            .set(QStringLiteral("CodCondominio"), c)
            .set(QStringLiteral("CodPagador"), rita)
            .set(QStringLiteral("Valor"), eur(valor))
            .set(QStringLiteral("Credito"), eur(valor))
            .insert(db(), QStringLiteral("CodCredito"));
    }
    // Per-fraction requests name condominium A; per-payer ones leave it empty because their
    // notices can span condominiums. The bank name carries blanks that the save is expected to
    // trim.
    PedidoRecibo pedido(ModoRecebimento modo = ModoRecebimento::PorFraccao, int forma = banking::forma::Cheque)
    {
        PedidoRecibo p;
        p.modo = modo;
        p.condominio = modo == ModoRecebimento::PorFraccao ? QStringLiteral("A") : QString();
        p.codPagador = rita;
        p.nomePagador = QStringLiteral("Rita Faria-Lopes");
        p.data = kDia;
        p.pagamento.forma = forma;
        p.pagamento.banco = QStringLiteral(" BPI ");
        p.pagamento.nDocumento = QStringLiteral("TR-77");
        p.codConta = conta;
        p.dataMovimento = kDia;
        return p;
    }
    Money debit(std::int64_t aviso)
    {
        return db().scalar(QStringLiteral("SELECT Debito FROM TAviso WHERE CodAviso = ?"), {aviso}).toMoney();
    }
    int count(const char* sql)
    {
        return db().scalar(QString::fromLatin1(sql)).toInt();
    }
    // Sets the last number used, so the next receipt of that condominium gets n + 1.
    void counter(const QString& c, int n)
    {
        db().exec(QStringLiteral("UPDATE TContador SET NRecibo = ? WHERE CodCondominio = ?"), {n, c});
    }
    std::int64_t rita = 0;
    std::int64_t conta = 0;
};

// Worked case: lines of 40 + 60 + 30 make one receipt of 130. The 50,00 notice keeps 50 - 30 = 20
// open, and counter 4 gives receipt number 5.
TEST_P(ReceiptSaveTest, NoticesPaidGiveOneNumberedReceiptAndLowerTheDebits)
{
    counter(QStringLiteral("A"), 4);
    const std::int64_t a40 = notice(QStringLiteral("A"), "40,00");
    const std::int64_t a60 = notice(QStringLiteral("A"), "60,00");
    const std::int64_t a50 = notice(QStringLiteral("A"), "50,00");
    PedidoRecibo p = pedido();
    p.avisos = {{a40, QStringLiteral("A"), eur("40")}, {a60, QStringLiteral("A"), eur("60")},
                {a50, QStringLiteral("A"), eur("30")}};
    // An empty refusal means the request passes every check.
    EXPECT_FALSE(ReceiptSave::verifica(db(), p));
    const ResultadoRecibo r = ReceiptSave::grava(session(), p);
    ASSERT_FALSE(r.recusa);
    ASSERT_EQ(r.recibos.size(), 1u);
    EXPECT_EQ(r.recibos[0].nRecibo, 5);
    EXPECT_EQ(r.recibos[0].valor, eur("130"));
    const std::optional<db::Row> row =
        db().queryOne(QStringLiteral("SELECT * FROM TRecibo WHERE CodRecibo = ?"), {r.recibos[0].codRecibo});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->integer(u"NRecibo"), 5);
    EXPECT_EQ(row->money(u"Valor"), eur("130"));
    EXPECT_EQ(row->integer(u"CodPagador"), rita);
    EXPECT_EQ(row->text(u"TipoDoc"), QStringLiteral("C"));
    EXPECT_EQ(row->text(u"Banco"), QStringLiteral("BPI"));
    EXPECT_EQ(row->date(u"Data"), kDia);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TLinhasRecibo WHERE TipoDoc = 'A'"), 3);
    // The notices paid in full drop to a zero debit.
    EXPECT_EQ(debit(a40), Money());
    EXPECT_EQ(debit(a60), Money());
    EXPECT_EQ(debit(a50), eur("20"));
    // The counter now holds the number just used.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NRecibo FROM TContador WHERE CodCondominio = 'A'")).toInt(), 5);
    // Cheques post nothing by themselves.
    EXPECT_FALSE(r.movimento);
}

// Each case starts from a valid request that marks only the 10,00 notice of A, then changes one
// thing; a refusal id of 0 means the request is accepted. B's last receipt is dated kDia, so the
// same day passes and the day before is refused.
TEST_P(ReceiptSaveTest, TheChecksBeforeAnythingIsWritten)
{
    const std::int64_t a10 = notice(QStringLiteral("A"), "10,00");
    const std::int64_t c30 = credit(QStringLiteral("A"), "30,00");
    // These settings turn on the checks the cases exercise, including the receipt date order.
    SetupRow::write(db(), {{QStringLiteral("SeqDtRecibo"), true}, {QStringLiteral("RT"), true}});
    test::addReceipt(db(), QStringLiteral("B"), {.data = kDia, .numero = 1});
    counter(QStringLiteral("B"), 1);

    struct Case {
        const char* what;
        std::function<void(PedidoRecibo&)> change;
        int refusal;
    };
    // B's notice is created after B's last receipt, so it is open for the per-payer cases.
    const std::int64_t b10 = notice(QStringLiteral("B"), "10,00");
    const Case cases[] = {
        {"a credit above the notices", [&](PedidoRecibo& p) { p.creditos = {{c30, QStringLiteral("A"), eur("30")}}; },
         txt::ValorDoReciboNegativoNaoE},
        {"nothing marked", [](PedidoRecibo& p) { p.avisos.clear(); }, txt::NaoEPossivelGravarReciboPois},
        // Per payer the second condominium's order is checked too.
        {"dated before B's last receipt",
         [&](PedidoRecibo& p) {
             // Only in per-payer mode can notices of both condominiums share a request.
             p.modo = ModoRecebimento::PorCondomino;
             p.condominio.clear();
             p.avisos.push_back({b10, QStringLiteral("B"), eur("10")});
             p.data = kDia.addDays(-1);
         },
         txt::DataDoReciboInvalidaInferiorA},
        {"a transfer dated before the receipt",
         [](PedidoRecibo& p) {
             p.pagamento.forma = banking::forma::Transferencia;
             p.dataMovimento = p.data.addDays(-1);
         },
         txt::ADataDoMovimentoBancarioNao},
        {"a transfer without an account",
         [](PedidoRecibo& p) {
             p.pagamento.forma = banking::forma::Transferencia;
             p.codConta = 0;
         },
         txt::PorFavorInsiraAContaBancaria},
        {"dated as B's last receipt", [&](PedidoRecibo& p) { p.avisos = {{b10, QStringLiteral("B"), eur("10")}}; }, 0},
    };
    for (const Case& c : cases) {
        PedidoRecibo p = pedido();
        p.avisos = {{a10, QStringLiteral("A"), eur("10")}};
        c.change(p);
        // textId 0 means no refusal.
        EXPECT_EQ(ReceiptSave::verifica(db(), p).textId, c.refusal) << c.what;
    }
    // With negative receipts allowed, credits alone may be used.
    SetupRow::write(db(), {{QStringLiteral("PermiteRecibosNegativos"), true}});
    // pedido() marks no notices, so this request carries the 30,00 credit alone.
    PedidoRecibo p = pedido();
    p.creditos = {{c30, QStringLiteral("A"), eur("30")}};
    EXPECT_FALSE(ReceiptSave::verifica(db(), p));
}

// Notices of A, B, A give A's receipt first, holding 10 + 30 = 40 over two lines, and then B's
// receipt. Each condominium draws from its own counter: A gets 1, and B, set to 7, gets 8.
TEST_P(ReceiptSaveTest, PerPayerOneReceiptPerCondominiumInTheOrderTheyFirstOccur)
{
    const std::int64_t a1 = notice(QStringLiteral("A"), "10,00");
    const std::int64_t b1 = notice(QStringLiteral("B"), "20,00");
    const std::int64_t a2 = notice(QStringLiteral("A"), "30,00");
    counter(QStringLiteral("B"), 7);
    PedidoRecibo p = pedido(ModoRecebimento::PorCondomino);
    p.avisos = {{a1, QStringLiteral("A"), eur("10")}, {b1, QStringLiteral("B"), eur("20")},
                {a2, QStringLiteral("A"), eur("30")}};
    const ResultadoRecibo r = ReceiptSave::grava(session(), p);
    ASSERT_EQ(r.recibos.size(), 2u);
    EXPECT_EQ(r.recibos[0].condominio, QStringLiteral("A"));
    EXPECT_EQ(r.recibos[0].nRecibo, 1);
    EXPECT_EQ(r.recibos[0].valor, eur("40"));
    EXPECT_EQ(r.recibos[1].condominio, QStringLiteral("B"));
    EXPECT_EQ(r.recibos[1].nRecibo, 8);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TLinhasRecibo WHERE CodRecibo = ?"),
                          {r.recibos[0].codRecibo})
                  .toInt(),
              2);
}

// 02-01-2025 falls outside the 2024 exercise. The per-fraction refusal names the allowed range,
// while the per-payer one uses its own wording.
TEST_P(ReceiptSaveTest, ADateOutsideTheExerciseOrABadCounterWritesNothing)
{
    const std::int64_t a10 = notice(QStringLiteral("A"), "10,00");
    PedidoRecibo p = pedido();
    p.avisos = {{a10, QStringLiteral("A"), eur("10")}};
    p.data = QDate(2025, 1, 2);
    ResultadoRecibo r = ReceiptSave::grava(session(), p);
    EXPECT_EQ(r.recusa.message, QStringLiteral("O recibo não pode ser criado com datas fora do exercício!\n"
                                                 "tem de estar entre 01-01-2024 e 31-12-2024"));
    EXPECT_TRUE(r.recibos.empty());
    // Per payer, over several condominiums, its own texts.
    p.modo = ModoRecebimento::PorCondomino;
    p.condominio.clear();
    r = ReceiptSave::grava(session(), p);
    EXPECT_TRUE(r.recusa.message.startsWith(QStringLiteral("O recibo não pode ser criado fora do exercício!\nDeverá ser entre")))
        << r.recusa.message.toStdString();
    // With B's budget removed, a valid date still fails for a request that includes B, and nothing
    // of A's part is written either.
    db().exec(QStringLiteral("DELETE FROM TOrcamento WHERE CodCondominio = 'B'"));
    const std::int64_t b10 = notice(QStringLiteral("B"), "10,00");
    p.data = kDia;
    p.avisos.push_back({b10, QStringLiteral("B"), eur("10")});
    r = ReceiptSave::grava(session(), p);
    EXPECT_EQ(r.recusa.textId, txt::OrcamentoInexistenteNesteExercicio);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TRecibo"), 0);
    // The refused saves leave A's notice fully open.
    EXPECT_EQ(debit(a10), eur("10"));

    // A counter behind the receipts stored, or none at all: the numbering
    // refuses, nothing is written and the counter stays.
    test::addReceipt(db(), QStringLiteral("A"), {.data = QDate(2024, 1, 2), .numero = 10});
    counter(QStringLiteral("A"), 9);
    p = pedido();
    p.avisos = {{a10, QStringLiteral("A"), eur("10")}};
    // The numbering throws instead of refusing, and the counter keeps its value afterwards.
    EXPECT_THROW(ReceiptSave::grava(session(), p), NumberingError);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NRecibo FROM TContador WHERE CodCondominio = 'A'")).toInt(), 9);
    // A condominium with no counter row at all throws the same error.
    db().exec(QStringLiteral("DELETE FROM TContador WHERE CodCondominio = 'A'"));
    EXPECT_THROW(ReceiptSave::grava(session(), p), NumberingError);
    // Only the receipt added by the fixture exists, with no lines from the failed saves.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TRecibo"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TLinhasRecibo"), 0);
    EXPECT_EQ(debit(a10), eur("10"));
}

// The request still expects the full 20,00 of a notice that another save has cut to 5,00. The
// stored rule rejects it with a DbError, and the save is undone as a whole, so the 40,00 notice is
// not lowered either.
TEST_P(ReceiptSaveTest, ANoticeOrCreditChangedSinceListedRefusesTheWholeSave)
{
    const std::int64_t a40 = notice(QStringLiteral("A"), "40,00");
    const std::int64_t a20 = notice(QStringLiteral("A"), "20,00");
    const std::int64_t c5 = credit(QStringLiteral("A"), "5,00");
    // Another workstation's receipt took part of a notice meanwhile.
    PedidoRecibo other = pedido();
    other.avisos = {{a20, QStringLiteral("A"), eur("15")}};
    ASSERT_EQ(ReceiptSave::grava(session(), other).recibos.size(), 1u);

    PedidoRecibo p = pedido();
    p.avisos = {{a40, QStringLiteral("A"), eur("40")}, {a20, QStringLiteral("A"), eur("20")}};
    try {
        ReceiptSave::grava(session(), p);
        ADD_FAILURE() << "saved over a changed notice";
    } catch (const db::DbError& e) {
        // The error carries the legacy validation-rule number, so callers can tell it apart from
        // other database failures.
        EXPECT_EQ(e.legacyNumber(), db::legacy::ValidationRule);
    }
    EXPECT_EQ(debit(a40), eur("40"));
    EXPECT_EQ(debit(a20), eur("5"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM TRecibo"), 1);

    // A credit used up meanwhile.
    db().exec(QStringLiteral("UPDATE TCredito SET Credito = 2 WHERE CodCredito = ?"), {c5});
    p.avisos = {{a40, QStringLiteral("A"), eur("40")}};
    p.creditos = {{c5, QStringLiteral("A"), eur("5")}};
    EXPECT_THROW(ReceiptSave::grava(session(), p), db::DbError);
    EXPECT_EQ(debit(a40), eur("40"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM TRecibo"), 1);
}

// With these settings, a transfer posts one bank movement for the receipt's value, linked to it as
// a document of kind R.
TEST_P(ReceiptSaveTest, ThePostingFormsMovementCoversEveryReceiptWorthSomething)
{
    SetupRow::write(db(), {{QStringLiteral("RT"), true}, {QStringLiteral("RN"), true}});
    const std::int64_t a80 = notice(QStringLiteral("A"), "80,00");
    counter(QStringLiteral("A"), 11);
    PedidoRecibo p = pedido(ModoRecebimento::PorFraccao, banking::forma::Transferencia);
    p.avisos = {{a80, QStringLiteral("A"), eur("80")}};
    ResultadoRecibo r = ReceiptSave::grava(session(), p);
    // movimento is present when a movement was attempted, and ok tells whether it succeeded.
    ASSERT_TRUE(r.movimento);
    EXPECT_TRUE(r.movimento->ok);
    const std::optional<db::Row> mov = db().queryOne(QStringLiteral("SELECT * FROM contas.TMovimentos"));
    ASSERT_TRUE(mov);
    EXPECT_EQ(mov->money(u"Valor"), eur("80"));
    EXPECT_EQ(mov->text(u"Aplicacao"), QStringLiteral("LM"));
    const std::optional<db::Row> link = db().queryOne(QStringLiteral("SELECT * FROM contas.TMovimentosDocumentos"));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->text(u"TipoDoc"), QStringLiteral("R"));
    EXPECT_EQ(link->integer(u"NidDocumento"), r.recibos[0].codRecibo);

    // Per payer, a receipt of A worth 30,00 and one of B that a credit
    // covers whole: one movement of 30,00, linked to A's receipt only.
    db().exec(QStringLiteral("DELETE FROM contas.TMovimentosDocumentos"));
    db().exec(QStringLiteral("DELETE FROM contas.TMovimentos"));
    const std::int64_t a30 = notice(QStringLiteral("A"), "30,00");
    const std::int64_t b10 = notice(QStringLiteral("B"), "10,00");
    const std::int64_t c10 = credit(QStringLiteral("B"), "10,00");
    // Per payer in cash: A's receipt is worth 30, and B's is 10 - 10 = 0, so only A's receipt is
    // posted and linked.
    p = pedido(ModoRecebimento::PorCondomino, banking::forma::Numerario);
    p.avisos = {{a30, QStringLiteral("A"), eur("30")}, {b10, QStringLiteral("B"), eur("10")}};
    p.creditos = {{c10, QStringLiteral("B"), eur("10")}};
    r = ReceiptSave::grava(session(), p);
    ASSERT_EQ(r.recibos.size(), 2u);
    // B's receipt is kept at a value of zero rather than dropped.
    EXPECT_EQ(r.recibos[1].valor, Money());
    EXPECT_EQ(count("SELECT COUNT(*) FROM contas.TMovimentos"), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Valor FROM contas.TMovimentos")).toMoney(), eur("30"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NidDocumento FROM contas.TMovimentosDocumentos")).toInt(),
              r.recibos[0].codRecibo);

    // A generator that fails keeps the receipts and says so.
    db().exec(QStringLiteral("DELETE FROM contas.TMovimentosDocumentos"));
    db().exec(QStringLiteral("DELETE FROM contas.TMovimentos"));
    const std::int64_t a5 = notice(QStringLiteral("A"), "5,00");
    // A trigger now makes any insert into the movements table fail, and it is removed right after
    // the save.
    test::failOn(db(), QStringLiteral("BEFORE INSERT"), QStringLiteral("contas.TMovimentos"));
    p = pedido(ModoRecebimento::PorFraccao, banking::forma::Transferencia);
    p.avisos = {{a5, QStringLiteral("A"), eur("5")}};
    r = ReceiptSave::grava(session(), p);
    test::stopFailing(db(), QStringLiteral("contas.TMovimentos"));
    ASSERT_EQ(r.recibos.size(), 1u);
    ASSERT_TRUE(r.movimento);
    // The receipts stay, the debit is lowered, and the failure shows only in movimento, with no
    // partial movement or link left behind.
    EXPECT_FALSE(r.movimento->ok);
    EXPECT_EQ(debit(a5), Money());
    EXPECT_EQ(count("SELECT COUNT(*) FROM contas.TMovimentos"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM contas.TMovimentosDocumentos"), 0);
}

// propostaCredito proposes a note only when the amount paid exceeds the lines: 90 paid for 75
// gives a note of 15 that copies the date, form, trimmed bank, account, document and fraction.
// Counters at 6 and 3 give receipt 7 and note 4.
TEST_P(ReceiptSaveTest, AnOverPaymentBecomesACreditNoteOfTheReceipt)
{
    SetupRow::write(db(), {{QStringLiteral("RT"), true}});
    const std::int64_t a75 = notice(QStringLiteral("A"), "75,00");
    counter(QStringLiteral("A"), 6);
    // The condominium's credit counter stands at its highest note.
    test::RowBuilder(QStringLiteral("TCredito"))
        .set(QStringLiteral("CodCondominio"), QStringLiteral("A"))
        .set(QStringLiteral("NCredito"), 3)
        .set(QStringLiteral("Data"), QDate(2024, 2, 1))
        .insert(db(), QStringLiteral("CodCredito"));
    db().exec(QStringLiteral("UPDATE TContador SET NCredito = 3 WHERE CodCondominio = 'A'"));

    PedidoRecibo p = pedido(ModoRecebimento::PorFraccao, banking::forma::Transferencia);
    p.fraccao = QStringLiteral("   1");
    p.pagamento.nConta = QStringLiteral("0099");
    p.avisos = {{a75, QStringLiteral("A"), eur("75")}};
    // Paying exactly the lines proposes no note.
    EXPECT_FALSE(ReceiptSave::propostaCredito(p, eur("75")));
    std::optional<NotaCredito> nota = ReceiptSave::propostaCredito(p, eur("90"));
    ASSERT_TRUE(nota);
    EXPECT_EQ(nota->valor, eur("15"));
    EXPECT_EQ(nota->data, kDia);
    EXPECT_EQ(nota->forma, banking::forma::Transferencia);
    EXPECT_EQ(nota->banco, QStringLiteral("BPI"));
    EXPECT_EQ(nota->nConta, QStringLiteral("0099"));
    EXPECT_EQ(nota->nDocumento, QStringLiteral("TR-77"));
    // The proposal keeps the fraction's padded code.
    EXPECT_EQ(nota->codFraccao.trimmed(), QStringLiteral("1"));

    // Changed in the window to 10,00: the note holds 10,00, the movement
    // the receipt's 75,00 and the note's 10,00.
    nota->valor = eur("10");
    nota->codFraccao = QStringLiteral("1");
    nota->descricao = QStringLiteral(" troco ");
    p.nota = nota;
    // The note stores its own value of 10 and receipt number 7. The receipt stays at 75, and the
    // single movement adds the two values: 75 + 10 = 85.
    const ResultadoRecibo r = ReceiptSave::grava(session(), p);
    ASSERT_FALSE(r.recusa);
    ASSERT_EQ(r.recibos.size(), 1u);
    ASSERT_TRUE(r.nota);
    EXPECT_EQ(r.nota->nCredito, 4);
    const std::optional<db::Row> row =
        db().queryOne(QStringLiteral("SELECT * FROM TCredito WHERE CodCredito = ?"), {r.nota->codCredito});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->money(u"Valor"), eur("10"));
    EXPECT_EQ(row->money(u"Credito"), eur("10"));
    EXPECT_EQ(row->integer(u"NRecibo"), 7);
    EXPECT_EQ(row->integer(u"NCredito"), 4);
    EXPECT_EQ(row->integer(u"CodPagador"), rita);
    // The fraction was given as "1" but is stored in its padded form.
    EXPECT_EQ(row->text(u"CodFraccao"), QStringLiteral("   1"));
    EXPECT_EQ(row->text(u"TipoDoc"), QStringLiteral("T"));
    // The description is stored trimmed.
    EXPECT_EQ(row->text(u"Descricao"), QStringLiteral("troco"));
    EXPECT_EQ(row->date(u"Data"), kDia);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NCredito FROM TContador WHERE CodCondominio = 'A'")).toInt(), 4);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Valor FROM TRecibo WHERE CodRecibo = ?"), {r.recibos[0].codRecibo})
                  .toMoney(),
              eur("75"));
    ASSERT_TRUE(r.movimento && r.movimento->ok);
    const std::optional<db::Row> mov = db().queryOne(QStringLiteral("SELECT * FROM contas.TMovimentos"));
    ASSERT_TRUE(mov);
    EXPECT_EQ(mov->money(u"Valor"), eur("85"));
    // The description names both the receipt and the note.
    EXPECT_TRUE(mov->text(u"Descricao").contains(QStringLiteral("R 7 / NC 4 "))) << mov->text(u"Descricao").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM contas.TMovimentosDocumentos WHERE TipoDoc = 'C'"), 1);

    // A note of 0 is written and posts nothing.
    const std::int64_t a20 = notice(QStringLiteral("A"), "20,00");
    p.avisos = {{a20, QStringLiteral("A"), eur("20")}};
    p.nota->valor = Money();
    // A zero note still takes number 5, but posts no note link. The new movement carries only the
    // receipt's 20, the largest value below the earlier 85.
    const ResultadoRecibo zero = ReceiptSave::grava(session(), p);
    ASSERT_TRUE(zero.nota);
    ASSERT_TRUE(zero.movimento);
    EXPECT_TRUE(zero.movimento->ok) << zero.movimento->message.toStdString();
    EXPECT_EQ(zero.nota->nCredito, 5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM contas.TMovimentosDocumentos WHERE TipoDoc = 'C'"), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MAX(Valor) FROM contas.TMovimentos WHERE Valor < ?"), {eur("85")})
                  .toMoney(),
              eur("20"));

    // A credit counter behind the notes stored undoes the whole save,
    // receipt included.
    db().exec(QStringLiteral("UPDATE TContador SET NCredito = 4 WHERE CodCondominio = 'A'"));
    const std::int64_t a30 = notice(QStringLiteral("A"), "30,00");
    p.avisos = {{a30, QStringLiteral("A"), eur("30")}};
    p.nota->valor = eur("5");
    EXPECT_THROW(ReceiptSave::grava(session(), p), NumberingError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TRecibo"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TCredito"), 3);
    EXPECT_EQ(debit(a30), eur("30"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NRecibo FROM TContador WHERE CodCondominio = 'A'")).toInt(), 8);

    // Per payer over several condominiums there is no one receipt to
    // hang a note on.
    const std::int64_t b10 = notice(QStringLiteral("B"), "10,00");
    // Two condominiums give two receipts, so a note is refused before anything is written.
    PedidoRecibo varios = pedido(ModoRecebimento::PorCondomino);
    varios.avisos = {{a30, QStringLiteral("A"), eur("30")}, {b10, QStringLiteral("B"), eur("10")}};
    varios.nota = nota;
    EXPECT_EQ(ReceiptSave::grava(session(), varios).recusa.textId, txt::NaoPodeCriarCreditosSemSeleccionar);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TRecibo"), 2);
}

// A credit of A is dated kDia. With the date-order setting on, an earlier note date is refused,
// the same day passes, and B, which has no credits, accepts any date.
TEST_P(ReceiptSaveTest, ACreditNoteDatedBeforeTheLastCreditIsRefused)
{
    const std::int64_t a75 = notice(QStringLiteral("A"), "75,00");
    test::RowBuilder(QStringLiteral("TCredito"))
        .set(QStringLiteral("CodCondominio"), QStringLiteral("A"))
        .set(QStringLiteral("Data"), kDia)
        .insert(db(), QStringLiteral("CodCredito"));
    const QDate before = kDia.addDays(-1);
    // Without the setting any date goes.
    SetupRow::write(db(), {{QStringLiteral("SeqDtRecibo"), false}});
    // With the setting off, any date is accepted.
    EXPECT_FALSE(ReceiptSave::verificaDataCredito(db(), QStringLiteral("A"), before));
    SetupRow::write(db(), {{QStringLiteral("SeqDtRecibo"), true}});
    EXPECT_EQ(ReceiptSave::verificaDataCredito(db(), QStringLiteral("A"), before).textId,
              txt::DataDoCreditoInvalidaInferiorA);
    EXPECT_FALSE(ReceiptSave::verificaDataCredito(db(), QStringLiteral("A"), kDia));
    EXPECT_FALSE(ReceiptSave::verificaDataCredito(db(), QStringLiteral("B"), before));

    // Under the transaction too: nothing is written.
    PedidoRecibo p = pedido();
    p.avisos = {{a75, QStringLiteral("A"), eur("75")}};
    // 80 paid for 75 gives a 5,00 note, whose date is then moved before A's last credit.
    p.nota = ReceiptSave::propostaCredito(p, eur("80"));
    ASSERT_TRUE(p.nota);
    p.nota->data = before;
    // The same check runs inside grava, and the refusal comes before the receipt or the debit is
    // touched.
    EXPECT_EQ(ReceiptSave::grava(session(), p).recusa.textId, txt::DataDoCreditoInvalidaInferiorA);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TRecibo"), 0);
    EXPECT_EQ(debit(a75), eur("75"));
    p.nota->data = kDia;
    EXPECT_TRUE(ReceiptSave::grava(session(), p).nota);
}

TEST_P(ReceiptSaveTest, TheChequesAccountIsStoredOnThePayerWithTheReceipt)
{
    // A box never typed holds its mask's blanks: no account yet.
    db().exec(QStringLiteral("UPDATE TPagador SET Banco = '', NConta = '____________', NIB = NULL WHERE CodPagador = ?"),
              {rita});
    EXPECT_FALSE(ReceiptSave::pagadorTemConta(db(), rita));
    const std::int64_t a10 = notice(QStringLiteral("A"), "10,00");
    PedidoRecibo p = pedido();
    p.avisos = {{a10, QStringLiteral("A"), eur("10")}};

    // Refused with the receipt: the payer keeps what he had.
    p.data = QDate(2025, 1, 2);
    // The account is written only if the receipt itself is saved, so the refusal below leaves the
    // payer as it was.
    p.associaConta = ContaDoPagador{QStringLiteral(" CGD "), QStringLiteral("40211355012")};
    EXPECT_TRUE(ReceiptSave::grava(session(), p).recusa);
    EXPECT_FALSE(ReceiptSave::pagadorTemConta(db(), rita));

    p.data = kDia;
    ASSERT_FALSE(ReceiptSave::grava(session(), p).recusa);
    const std::optional<db::Row> r =
        db().queryOne(QStringLiteral("SELECT Banco, NConta, NIB FROM TPagador WHERE CodPagador = ?"), {rita});
    ASSERT_TRUE(r);
    // The bank name is stored trimmed and the NIB stays empty.
    EXPECT_EQ(r->text(u"Banco"), QStringLiteral("CGD"));
    EXPECT_EQ(r->text(u"NConta"), QStringLiteral("40211355012"));
    EXPECT_TRUE(r->text(u"NIB").isEmpty());
    EXPECT_TRUE(ReceiptSave::pagadorTemConta(db(), rita));
    // Once stored, the account finds this payer through the account lookup.
    EXPECT_EQ(ReceivingSelection::pagadoresDaConta(db(), QStringLiteral("40211355012")).size(), 1u);
}

TEST_P(ReceiptSaveTest, ACreditNoteOffersThePayersOwnFractionsOfTheCondominium)
{
    const std::int64_t other = test::receivingPayer(db(), QStringLiteral("Outro"));
    // Fraction 3 lists the other payer and then this one, so it is offered; fraction 2, without
    // this payer, is not. Results come ordered by code.
    test::receivingFraction(db(), QStringLiteral("A"), QStringLiteral("   3"), QStringLiteral("2 Dto"), other, rita);
    test::receivingFraction(db(), QStringLiteral("A"), QStringLiteral("   2"), QStringLiteral("1 Esq"), other);
    const std::vector<FraccaoEscolha> f = ReceivingSelection::fraccoesDoPagador(db(), QStringLiteral("A"), rita);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].codigo, QStringLiteral("   1"));
    // The item text trims the code's padding and joins it to the fraction's name with " - ".
    EXPECT_EQ(f[1].item(), QStringLiteral("3 - 2 Dto"));
}

// The first argument chooses the layout. With true the receipt comes first, followed by "-" and
// the form's letter; with false the form and document come first and then the receipt. The
// document number is trimmed, and a note number, when given, is inserted after the receipt number
// as "/ NC n".
TEST(ReceiptMovementTest, TheDescriptionInBothLayouts)
{
    const QString rita = QStringLiteral("Rita Faria-Lopes");
    EXPECT_EQ(ReceiptSave::descricaoMovimento(true, 12, rita, banking::forma::Transferencia, QStringLiteral(" TR-77 "), {}),
              QStringLiteral("R 12 Rita Faria-Lopes -T TR-77"));
    EXPECT_EQ(ReceiptSave::descricaoMovimento(false, 12, rita, banking::forma::Transferencia, QStringLiteral("TR-77"), {}),
              QStringLiteral("T TR-77 - R 12 Rita Faria-Lopes"));
    EXPECT_EQ(ReceiptSave::descricaoMovimento(true, 12, rita, banking::forma::Cheque, QStringLiteral("9"),
                                              QStringLiteral("quota")),
              QStringLiteral("R 12 Rita Faria-Lopes -Ch 9 quota"));
    EXPECT_EQ(ReceiptSave::descricaoMovimento(false, 12, rita, banking::forma::Cheque, QStringLiteral("9"),
                                              QStringLiteral("quota")),
              QStringLiteral("Ch 9 quota - R 12 Rita Faria-Lopes"));
    EXPECT_EQ(ReceiptSave::descricaoMovimento(false, 12, rita, banking::forma::Transferencia, QStringLiteral("TR-77"), {},
                                              4),
              QStringLiteral("T TR-77 - R 12 / NC 4 Rita Faria-Lopes"));
    const QString longName(60, QLatin1Char('x'));
    // A 60-character name is cut so that the whole description is 50 characters long.
    EXPECT_EQ(ReceiptSave::descricaoMovimento(false, 3, longName, banking::forma::Numerario, {}, {}).size(), 50);
}

// Instantiates ReceiptSaveTest for each database backend.
LUMIRO_BOTH_ENGINES(ReceiptSaveTest);
