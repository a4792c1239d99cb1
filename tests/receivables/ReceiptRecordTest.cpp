/*
 * Tests ReceiptRecord, which reads, validates, alters and deletes receipts that ReceiptSave::grava
 * wrote, on both SQLite and Postgres. The fixture seeds user U1's rights, condominiums A and B
 * with 2024 budgets, Rita with a fraction in each, and accounts conta and outra linked to A.
 * Helpers build requests, read debits, credit balances, counters and movements, and snapshot every
 * table a deletion touches; comparing two snapshots shows that refusals and failures changed
 * nothing. The record is created on first use and shared through rec(), so ultimaEliminacao
 * reports the latest removal.
 */
#include "receivables/ReceiptRecord.h"
#include "receivables/ReceiptSave.h"

#include "banking/FormaPagamento.h"
#include "banking/Ledger.h"
#include "core/Log.h"
#include "core/Numbering.h"
#include "core/SetupRow.h"
#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/DbError.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include "ReceivablesFixtures.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace lumiro;
using namespace lumiro::receivables;
using lumiro::test::eur;

namespace {
namespace FILE_LOCAL {
// The default date of receipts and their movements, also used to mark a movement as reconciled.
const QDate kDia(2024, 6, 10);
} // namespace FILE_LOCAL
} // namespace

// Receipts written by the receiving save, then altered or deleted through
// their record: Rita pays notices of condominiums A and B by transfer, which
// posts a movement to A's account.
class ReceiptRecordTest : public test::EngineTest {
protected:
    void seed() override
    {
        session().userCode = QStringLiteral("U1");
        test::addUser(db(), QStringLiteral("U1"), QStringLiteral("Ana"), 1);
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Recibo"), 1, 1, 0, 1);
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Recebimentos"), 1, 0, 1, 0);
        test::noConfirmations(db());
        SetupRow::write(db(), {{QStringLiteral("RT"), true}});
        for (const char* c : {"A", "B"}) {
            test::addCondominium(db(), QString::fromLatin1(c), QStringLiteral("Cond ") + c);
            test::budget2024(db(), QString::fromLatin1(c));
        }
        rita = test::receivingPayer(db(), QStringLiteral("Rita Faria-Lopes"));
        test::receivingFraction(db(), QStringLiteral("A"), QStringLiteral("   1"), QStringLiteral("R/C"), rita);
        test::receivingFraction(db(), QStringLiteral("B"), QStringLiteral("   1"), QStringLiteral("Loja"), rita);
        conta = test::bankAccount(db(), QStringLiteral("BPI"), QStringLiteral("111"));
        test::linkAccount(db(), QStringLiteral("A"), conta, true);
        outra = test::bankAccount(db(), QStringLiteral("CGD"), QStringLiteral("222"));
        test::linkAccount(db(), QStringLiteral("A"), outra);
    }
    // Valor equals Debito, so the notice starts fully owing.
    std::int64_t notice(const QString& c, const char* valor)
    {
        return test::addNotice(db(), c, {.dtEmissao = QDate(2024, 1, 1),
                                         .fraccao = QStringLiteral("   1"),
                                         .pagador = rita,
                                         .valor = eur(valor),
                                         .debito = eur(valor)});
    }
    // NCredito 0 makes this a plain credit rather than a numbered credit note; Credito equal to
    // Valor leaves all of it unused.
    std::int64_t credit(const char* valor)
    {
        return test::RowBuilder(QStringLiteral("TCredito"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("A"))
            .set(QStringLiteral("CodPagador"), rita)
            .set(QStringLiteral("NCredito"), 0)
            .set(QStringLiteral("Valor"), eur(valor))
            .set(QStringLiteral("Credito"), eur(valor))
            .insert(db(), QStringLiteral("CodCredito"));
    }
    // Per-fraction mode in condominium A by transfer TR-1 into conta, with the movement on the
    // receipt's date; a test may switch the mode.
    PedidoRecibo pedido(std::vector<AvisoAPagar> avisos, std::vector<CreditoAUsar> creditos = {},
                        const QDate& dia = FILE_LOCAL::kDia)
    {
        PedidoRecibo p;
        p.modo = ModoRecebimento::PorFraccao;
        p.condominio = QStringLiteral("A");
        p.codPagador = rita;
        p.nomePagador = QStringLiteral("Rita Faria-Lopes");
        p.data = dia;
        p.pagamento.forma = banking::forma::Transferencia;
        p.pagamento.nDocumento = QStringLiteral("TR-1");
        p.codConta = conta;
        p.dataMovimento = dia;
        p.avisos = std::move(avisos);
        p.creditos = std::move(creditos);
        return p;
    }
    ResultadoRecibo grava(const PedidoRecibo& p)
    {
        // The refusal is recorded with EXPECT rather than ASSERT, so the caller still gets the
        // result.
        ResultadoRecibo r = ReceiptSave::grava(session(), p);
        EXPECT_FALSE(r.recusa);
        return r;
    }
    // A receipt of A paying a new notice of `valor` in full.
    std::int64_t receipt(const char* valor, const QDate& dia = FILE_LOCAL::kDia)
    {
        const std::int64_t a = notice(QStringLiteral("A"), valor);
        return grava(pedido({{a, QStringLiteral("A"), eur(valor)}}, {}, dia)).recibos.at(0).codRecibo;
    }
    ReciboForm form(std::int64_t codRecibo)
    {
        // A missing receipt is recorded as a failure and an empty form is returned, so the
        // caller's test continues.
        std::optional<ReciboForm> f = rec().read(QString::number(codRecibo));
        EXPECT_TRUE(f);
        return f.value_or(ReciboForm{});
    }
    Money money(const QString& sql, const db::Params& params)
    {
        return db().scalar(sql, params).toMoney();
    }
    Money debit(std::int64_t aviso)
    {
        return money(QStringLiteral("SELECT Debito FROM TAviso WHERE CodAviso = ?"), {aviso});
    }
    Money balance(std::int64_t credito)
    {
        return money(QStringLiteral("SELECT Credito FROM TCredito WHERE CodCredito = ?"), {credito});
    }
    // Also used to read keys, such as a receipt's movement or payer, through toInt.
    std::int64_t count(const QString& sql, const db::Params& params = {})
    {
        return db().scalar(sql, params).toInt();
    }
    int counter(const char* column, const QString& c = QStringLiteral("A"))
    {
        // The column name is spliced in with arg, since it cannot be a bound parameter; callers
        // pass only fixed names.
        return int(count(QStringLiteral("SELECT %1 FROM TContador WHERE CodCondominio = ?").arg(QLatin1String(column)),
                         {c}));
    }
    std::int64_t movementOf(std::int64_t codRecibo)
    {
        // Tests rely on this giving 0 when the receipt has no link left.
        return count(QStringLiteral("SELECT NIDMovimento FROM contas.TMovimentosDocumentos "
                                    "WHERE NidDocumento = ? AND TipoDoc = 'R'"),
                     {codRecibo});
    }
    std::optional<db::Row> movement(std::int64_t nid)
    {
        return db().queryOne(QStringLiteral("SELECT * FROM contas.TMovimentos WHERE nid = ?"), {nid});
    }
    // Everything a deletion touches, to compare before and after a refusal.
    QStringList snapshot()
    {
        // Each row becomes one line of its cells joined by '|', in a fixed order, so two snapshots
        // are equal only if every listed column is unchanged.
        QStringList out;
        for (const char* sql :
             {"SELECT CodAviso, Debito FROM TAviso ORDER BY CodAviso",
              "SELECT CodCredito, Credito FROM TCredito ORDER BY CodCredito",
              "SELECT CodRecibo, Data, TipoDoc, CodPagador FROM TRecibo ORDER BY CodRecibo",
              "SELECT CodRecibo, CodDoc, TipoDoc, Valor FROM TLinhasRecibo ORDER BY CodRecibo, CodDoc, TipoDoc",
              "SELECT NRecibo, NCredito FROM TContador ORDER BY CodCondominio",
              "SELECT nid, nidConta, DataMov, DataValor, Valor FROM contas.TMovimentos ORDER BY nid",
              "SELECT NIDMovimento, NidDocumento, TipoDoc FROM contas.TMovimentosDocumentos ORDER BY NID"})
            for (const db::Row& r : db().query(QString::fromLatin1(sql))) {
                QStringList cells;
                for (int i = 0; i < r.size(); ++i)
                    cells << r.at(i).toText();
                out << cells.join(QLatin1Char('|'));
            }
        return out;
    }

    ReceiptRecord& rec()
    {
        // Built on first call, after seed has run, then reused for the rest of the test.
        if (!record_)
            record_.emplace(session());
        return *record_;
    }

    std::optional<ReceiptRecord> record_;
    std::int64_t rita = 0;
    std::int64_t conta = 0;
    std::int64_t outra = 0;
};

TEST_P(ReceiptRecordTest, DeletionGivesBackWhatTheReceiptSettledAndLowersItsMovement)
{
    // Rita pays in both condominiums at once: one movement carries both
    // receipts; the receipt of A paid 22,40 on N1 and 17,60 on N2 and used
    // 8,00 of C1.
    const std::int64_t n1 = notice(QStringLiteral("A"), "30,00");
    const std::int64_t n2 = notice(QStringLiteral("A"), "17,60");
    const std::int64_t nb = notice(QStringLiteral("B"), "10,00");
    const std::int64_t c1 = credit("20,00");
    // In A the receipt settles 22,40 + 17,60 = 40,00 less 8,00 of credit = 32,00 by transfer; B
    // adds 10,00, so the shared movement is 42,00.
    PedidoRecibo p = pedido({{n1, QStringLiteral("A"), eur("22,40")},
                             {n2, QStringLiteral("A"), eur("17,60")},
                             {nb, QStringLiteral("B"), eur("10,00")}},
                            {{c1, QStringLiteral("A"), eur("8,00")}});
    // Per-payer mode with no condominium makes the save write one receipt per condominium, here
    // A's first and B's second.
    p.modo = ModoRecebimento::PorCondomino;
    p.condominio.clear();
    const ResultadoRecibo saved = grava(p);
    ASSERT_EQ(saved.recibos.size(), 2u);
    const std::int64_t ra = saved.recibos[0].codRecibo;
    const std::int64_t rb = saved.recibos[1].codRecibo;
    const std::int64_t nid = movementOf(ra);
    ASSERT_EQ(nid, movementOf(rb));
    ASSERT_EQ(movement(nid)->money(u"Valor"), eur("42,00"));
    ASSERT_EQ(counter("NRecibo"), 1);

    const ReciboForm f = form(ra);
    // A falsy refusal means nothing stops the deletion.
    EXPECT_FALSE(rec().checkRemove(f));
    ASSERT_TRUE(rec().remove(f).isDone());
    EXPECT_EQ(debit(n1), eur("30,00"));
    EXPECT_EQ(debit(n2), eur("17,60"));
    // B's notice stays fully paid, since only A's receipt was removed.
    EXPECT_EQ(debit(nb), Money());
    EXPECT_EQ(balance(c1), eur("20,00"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TRecibo WHERE CodRecibo = ?"), {ra}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TLinhasRecibo WHERE CodRecibo = ?"), {ra}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TLinhasRecibo WHERE CodRecibo = ?"), {rb}), 1);
    EXPECT_EQ(movementOf(ra), 0);
    // The movement keeps B's receipt, lowered by A's 32,00.
    EXPECT_EQ(movementOf(rb), nid);
    EXPECT_EQ(movement(nid)->money(u"Valor"), eur("10,00"));
    // A's only receipt was numbered 1, so A's counter drops to 0 while B's stays at 1.
    EXPECT_EQ(counter("NRecibo"), 0);
    EXPECT_EQ(counter("NRecibo", QStringLiteral("B")), 1);
    EXPECT_TRUE(rec().ultimaEliminacao().contadorConfere);
}

TEST_P(ReceiptRecordTest, OnlyTheNewestReceiptSetsTheCounterBack)
{
    // Numbered 1 and 2.
    const std::int64_t r1 = receipt("10,00");
    const std::int64_t r2 = receipt("12,00");
    ASSERT_EQ(counter("NRecibo"), 2);
    // An older receipt leaves a gap.
    ASSERT_TRUE(rec().remove(form(r1)).isDone());
    EXPECT_EQ(counter("NRecibo"), 2);
    EXPECT_TRUE(rec().ultimaEliminacao().contadorConfere);
    // The newest goes back to the highest number still stored: none.
    ASSERT_TRUE(rec().remove(form(r2)).isDone());
    EXPECT_EQ(counter("NRecibo"), 0);
    // With the counter back at 0, the next two receipts take 1 and 2 again, and removing number 2
    // leaves the counter at 1.
    const std::int64_t r3 = receipt("10,00");
    const std::int64_t r4 = receipt("12,00");
    EXPECT_EQ(form(r3).nRecibo, 1);
    ASSERT_EQ(form(r4).nRecibo, 2);
    ASSERT_TRUE(rec().remove(form(r4)).isDone());
    EXPECT_EQ(counter("NRecibo"), 1);
    EXPECT_TRUE(rec().ultimaEliminacao().contadorConfere);
}

TEST_P(ReceiptRecordTest, TheReceiptsCreditNoteGoesWithItUnlessAnotherReceiptUsedIt)
{
    // An over-payment of 5,00 kept as the credit note, the newest credit.
    const std::int64_t a = notice(QStringLiteral("A"), "20,00");
    PedidoRecibo p = pedido({{a, QStringLiteral("A"), eur("20,00")}});
    // Offering 25,00 for a 20,00 notice proposes a 5,00 credit note, the first numbered note of A.
    p.nota = ReceiptSave::propostaCredito(p, eur("25,00"));
    ASSERT_TRUE(p.nota);
    const ResultadoRecibo saved = grava(p);
    ASSERT_TRUE(saved.nota);
    const std::int64_t ra = saved.recibos.at(0).codRecibo;
    ASSERT_EQ(counter("NCredito"), 1);

    // Another receipt uses 2,00 of the note: the deletion is refused.
    const std::int64_t b = notice(QStringLiteral("A"), "4,00");
    // This receipt uses 2,00 of the note, which ties the note to another receipt.
    const std::int64_t rb =
        grava(pedido({{b, QStringLiteral("A"), eur("4,00")}}, {{saved.nota->codCredito, QStringLiteral("A"), eur("2,00")}}))
            .recibos.at(0)
            .codRecibo;
    const QStringList before = snapshot();
    const records::Refusal refusal = rec().checkRemove(form(ra));
    EXPECT_EQ(refusal.textId, txt::ExistemRecibosAUtilizarEsteS);
    EXPECT_TRUE(refusal.message.contains(texto(txt::NaoPodeSerEliminada, 0)));
    const records::Result refused = rec().remove(form(ra));
    EXPECT_EQ(refused.outcome, records::Result::Outcome::Refused);
    EXPECT_EQ(refused.refusal.textId, txt::ExistemRecibosAUtilizarEsteS);
    // A refused deletion leaves every table in the snapshot unchanged.
    EXPECT_EQ(snapshot(), before);

    // Once that receipt is gone, the note goes with its receipt and the
    // credit counter comes back.
    ASSERT_TRUE(rec().remove(form(rb)).isDone());
    ASSERT_TRUE(rec().remove(form(ra)).isDone());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TCredito")), 0);
    EXPECT_EQ(counter("NCredito"), 0);
    EXPECT_EQ(counter("NRecibo"), 0);
    // Both receipts were alone on their movements, so no movement or document link remains.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentosDocumentos")), 0);
    EXPECT_EQ(debit(a), eur("20,00"));
    EXPECT_EQ(debit(b), eur("4,00"));
}

// The deletion's banner reaches the workstation's log while the settings'
// log switch is on, and nothing of it while it is off.
TEST_P(ReceiptRecordTest, TheDeletionIsLoggedOnlyWhileTheSwitchIsOn)
{
    const QString path = WorkstationLog(session()).filePath();
    // Off first, then on, each with a fresh receipt.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        SetupRow::write(db(), {{QStringLiteral("writeLogs"), on}});
        const std::int64_t r = receipt("10,00");
        QFile::remove(path); // the save's own lines
        const ReciboForm f = form(r);
        ASSERT_TRUE(rec().remove(f).isDone());
        QFile file(path);
        // The log's lines are split on CRLF; a missing file counts as no lines.
        const QStringList lines =
            file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n")) : QStringList();
        EXPECT_EQ(lines.contains(QStringLiteral("Apagar Recibo sem creditos")), on);
        EXPECT_EQ(lines.contains(QStringLiteral("NDoc a eliminar: %1").arg(f.nRecibo)), on);
        EXPECT_EQ(lines.count(WorkstationLog::asterisks()), on ? 2 : 0) << "the banner opened and closed";
    }
}

// Setting DataValor on the movement makes it reconciled, so the deletion is refused with nothing
// changed until the ActDespMovConf setting is on.
TEST_P(ReceiptRecordTest, AReconciledMovementKeepsItsReceiptUnlessTheSettingsAllow)
{
    const std::int64_t r = receipt("15,00");
    db().exec(QStringLiteral("UPDATE contas.TMovimentos SET DataValor = ?"), {FILE_LOCAL::kDia});
    const QStringList before = snapshot();
    const records::Result refused = rec().remove(form(r));
    EXPECT_EQ(refused.outcome, records::Result::Outcome::Refused);
    EXPECT_EQ(refused.refusal.textId, txt::MovimentoBancarioJaConferidoNaoE);
    EXPECT_EQ(snapshot(), before);

    SetupRow::write(db(), {{QStringLiteral("ActDespMovConf"), true}});
    ASSERT_TRUE(rec().remove(form(r)).isDone());
    // The movement carried this receipt alone, so it is deleted with it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos")), 0);
}

TEST_P(ReceiptRecordTest, AFailureInsideTheDeletionLeavesEverythingAsItWas)
{
    // The receipt pays 30,00 using the whole 9,00 credit, so the deletion has a debit, a credit
    // balance and a 21,00 movement to restore.
    const std::int64_t c1 = credit("9,00");
    const std::int64_t a = notice(QStringLiteral("A"), "30,00");
    const std::int64_t r =
        grava(pedido({{a, QStringLiteral("A"), eur("30,00")}}, {{c1, QStringLiteral("A"), eur("9,00")}}))
            .recibos.at(0)
            .codRecibo;
    const QStringList before = snapshot();
    // The receipt's row is the last thing deleted.
    test::failOn(db(), QStringLiteral("BEFORE DELETE"), QStringLiteral("TRecibo"));
    EXPECT_THROW(rec().remove(form(r)), std::exception);
    test::stopFailing(db(), QStringLiteral("TRecibo"));
    // The second attempt must succeed too, showing that the failed one left nothing half-done.
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(rec().remove(form(r)).isDone());
}

TEST_P(ReceiptRecordTest, AlteringMovesTheReceiptOnlyWhenAccountDateOrFormChange)
{
    // Each case below alters a fresh receipt of 15,00 and checks whether its movement is kept,
    // replaced by a new one, or removed.
    SetupRow::write(db(), {{QStringLiteral("RN"), false}});
    struct Case {
        const char* what;
        std::function<void(ReciboForm&)> change;
        enum { Kept, Replaced, Removed } movement;
        std::int64_t account; // of the movement after (0: none)
        QDate date;
    };
    const std::vector<Case> cases{
        {"document number", [](ReciboForm& f) { f.nDocumento = QStringLiteral("TR-9"); }, Case::Kept, conta, FILE_LOCAL::kDia},
        {"bank and account number",
         [](ReciboForm& f) {
             f.banco = QStringLiteral("Millennium");
             f.nConta = QStringLiteral("999");
         },
         Case::Kept, conta, FILE_LOCAL::kDia},
        {"account", [this](ReciboForm& f) { f.codConta = outra; }, Case::Replaced, outra, FILE_LOCAL::kDia},
        {"cash, which does not post",
         [](ReciboForm& f) {
             f.forma = banking::forma::Numerario;
             f.codConta = 0;
         },
         Case::Removed, 0, QDate()},
        // Last: a receipt after it may not be dated before it.
        {"date", [](ReciboForm& f) { f.data = QStringLiteral("12-06-2024"); }, Case::Replaced, conta,
         QDate(2024, 6, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int64_t r = receipt("15,00");
        const std::int64_t nid = movementOf(r);
        ASSERT_NE(nid, 0);
        ReciboForm f = form(r);
        EXPECT_EQ(f.codConta, conta);
        c.change(f);
        // A falsy refusal means the altered form passes validation.
        ASSERT_FALSE(rec().validate(records::Mode::Alter, f));
        ASSERT_TRUE(rec().save(records::Mode::Alter, f).isDone());
        const std::int64_t after = movementOf(r);
        if (c.movement == Case::Kept) {
            EXPECT_EQ(after, nid);
        } else {
            // A replaced or removed movement must be gone, since it carried only this receipt.
            EXPECT_FALSE(movement(nid)) << "the old movement carried this receipt alone";
        }
        if (c.movement == Case::Removed) {
            EXPECT_EQ(after, 0);
            continue;
        }
        ASSERT_TRUE(movement(after));
        EXPECT_EQ(movement(after)->integer(u"nidConta"), c.account);
        EXPECT_EQ(movement(after)->date(u"DataMov"), c.date);
        EXPECT_EQ(movement(after)->money(u"Valor"), eur("15,00"));
        if (c.movement == Case::Replaced) {
            // A new movement is described as "R <receipt number>-<payer name>".
            EXPECT_EQ(movement(after)->text(u"Descricao"),
                      QStringLiteral("R %1-Rita Faria-Lopes").arg(form(r).nRecibo));
        }
        const ReciboForm stored = form(r);
        EXPECT_EQ(stored.data, dates::format(c.date));
        // Stored text fields are compared trimmed, matching how the alteration stores them.
        EXPECT_EQ(stored.nDocumento, f.nDocumento.trimmed());
        EXPECT_EQ(stored.banco, f.banco.trimmed());
    }
}

TEST_P(ReceiptRecordTest, AlteredDatesAreCheckedAsTheSaveChecksThem)
{
    // With SeqDtRecibo on, receipt dates are checked against their neighbours: receipts of 1 March
    // and 1 May, the later one altered.
    SetupRow::write(db(), {{QStringLiteral("SeqDtRecibo"), true}});
    receipt("10,00", QDate(2024, 3, 1));
    const std::int64_t r = receipt("10,00", QDate(2024, 5, 1));
    const QStringList before = snapshot();
    struct Case {
        const char* date;
        int refusal; // 0: accepted
    };
    // After the exercise, a malformed date, an empty date mask, and 28 February, which falls
    // before the 1 March receipt: each has its own refusal.
    for (const Case c : {Case{"01-01-2025", txt::OReciboNaoPodeSerCriado_11548},
                         Case{"29-02-2024x", txt::PorFavorInsiraUmaDataValida_11777},
                         Case{"__-__-____", txt::FormaDePagamentoEDataSao},
                         Case{"28-02-2024", txt::DataDoReciboInvalidaInferiorA}}) {
        SCOPED_TRACE(c.date);
        ReciboForm f = form(r);
        f.data = QString::fromLatin1(c.date);
        const records::Refusal refusal = rec().validate(records::Mode::Alter, f);
        EXPECT_EQ(refusal.textId, c.refusal);
        EXPECT_TRUE(refusal.focuses(ReciboField::Data));
    }
    // Outside the exercise the message names the budget's dates; the save
    // refuses on its own too.
    ReciboForm f = form(r);
    f.data = QStringLiteral("01-01-2025");
    // The budget is for 2024, so the message names its end, 31-12-2024.
    EXPECT_TRUE(rec().validate(records::Mode::Alter, f).message.contains(QStringLiteral("31-12-2024")));
    EXPECT_EQ(rec().save(records::Mode::Alter, f).outcome, records::Result::Outcome::Refused);
    EXPECT_EQ(snapshot(), before);
    // A date after the receipt before it is accepted.
    f.data = QStringLiteral("02-03-2024");
    EXPECT_FALSE(rec().validate(records::Mode::Alter, f));
}

TEST_P(ReceiptRecordTest, AFailureAfterTheRowIsUpdatedLeavesRowAndMovementAsBefore)
{
    const std::int64_t r = receipt("15,00");
    const QStringList before = snapshot();
    ReciboForm f = form(r);
    // A new date forces a new movement, so the failing insert comes after the receipt's row is
    // updated.
    f.data = QStringLiteral("20-06-2024");
    f.nDocumento = QStringLiteral("TR-2");
    // The new movement cannot be written.
    test::failOn(db(), QStringLiteral("BEFORE INSERT"), QStringLiteral("contas.TMovimentos"));
    EXPECT_THROW(rec().save(records::Mode::Alter, f), std::exception);
    test::stopFailing(db(), QStringLiteral("contas.TMovimentos"));
    EXPECT_EQ(snapshot(), before);
    // The row's update is rolled back with the movement: the stored document number is still TR-1.
    EXPECT_EQ(form(r).nDocumento, QStringLiteral("TR-1"));
}

TEST_P(ReceiptRecordTest, AReceiptWhosePayerIsGoneIsGivenOneFromTheCondominium)
{
    const std::int64_t r = receipt("15,00");
    const std::int64_t joao = test::receivingPayer(db(), QStringLiteral("João Sá"));
    // João owns fraction 2 with Rita, so both are payers of condominium A.
    test::receivingFraction(db(), QStringLiteral("A"), QStringLiteral("   2"), QStringLiteral("1º"), rita, joao);
    // 9999 matches no payer, so the form flags the receipt as having none and leaves codPagador at
    // 0.
    db().exec(QStringLiteral("UPDATE TRecibo SET CodPagador = 9999 WHERE CodRecibo = ?"), {r});
    ReciboForm f = form(r);
    EXPECT_TRUE(f.semPagador);
    EXPECT_EQ(f.codPagador, 0);
    const std::vector<banking::KeyedChoice> list = rec().pagadores(f.condominio);
    ASSERT_EQ(list.size(), 2u);
    // João is listed first and Rita second.
    EXPECT_EQ(list[0].text, QStringLiteral("João Sá"));
    EXPECT_EQ(list[1].key, rita);
    const records::Refusal none = rec().validate(records::Mode::Alter, f);
    EXPECT_EQ(none.textId, txt::PagadorEDePreenchimentoObrigatorio);
    EXPECT_TRUE(none.focuses(ReciboField::Pagador));
    f.codPagador = joao;
    ASSERT_FALSE(rec().validate(records::Mode::Alter, f));
    ASSERT_TRUE(rec().save(records::Mode::Alter, f).isDone());
    EXPECT_EQ(count(QStringLiteral("SELECT CodPagador FROM TRecibo WHERE CodRecibo = ?"), {r}), joao);
    EXPECT_FALSE(form(r).semPagador);
}

TEST_P(ReceiptRecordTest, TheStoredFormAndTheMovementsAccountAreShownAsStored)
{
    const std::int64_t r = receipt("15,00");
    struct Case {
        db::Value letra;
        int forma;
    };
    // A NULL letter reads as cash, blank and unknown letters as -1, and lowercase "b" as CTT.
    for (const Case& c : {Case{db::Value(), banking::forma::Numerario}, Case{QStringLiteral(" "), -1},
                          Case{QStringLiteral("Z"), -1}, Case{QStringLiteral("b"), banking::forma::CTT}}) {
        db().exec(QStringLiteral("UPDATE TRecibo SET TipoDoc = ? WHERE CodRecibo = ?"), {c.letra, r});
        EXPECT_EQ(form(r).forma, c.forma) << c.letra.toText().toStdString();
    }
    // The movement's account belongs to another condominium: it is offered
    // too, and the window warns.
    const std::int64_t alheia = test::bankAccount(db(), QStringLiteral("BES"), QStringLiteral("333"));
    // The account belongs to no condominium, but the movement now posts to it.
    db().exec(QStringLiteral("UPDATE contas.TMovimentos SET nidConta = ?"), {alheia});
    const ReciboForm f = form(r);
    EXPECT_EQ(f.contaMovimento, alheia);
    const ContasDocumento contas = rec().contas(f);
    EXPECT_TRUE(contas.alheia);
    // A's two accounts plus the foreign one, which is listed last.
    ASSERT_EQ(contas.contas.size(), 3u);
    EXPECT_EQ(contas.contas[0].key, conta);
    EXPECT_EQ(contas.contas.back().key, alheia);
    // A new receipt posts to conta, which belongs to A, so no warning.
    EXPECT_FALSE(rec().contas(form(receipt("1,00"))).alheia);
}

TEST_P(ReceiptRecordTest, WritingNeedsTheRightOnReceipts)
{
    const std::int64_t r = receipt("15,00");
    // Read-only rights on receipts: both the alteration and the deletion are refused and nothing
    // changes.
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Recibo"), 1, 0, 0, 0);
    const QStringList before = snapshot();
    ReciboForm f = form(r);
    f.nDocumento = QStringLiteral("X");
    EXPECT_EQ(rec().save(records::Mode::Alter, f).outcome, records::Result::Outcome::Refused);
    EXPECT_EQ(rec().remove(f).outcome, records::Result::Outcome::Refused);
    EXPECT_EQ(snapshot(), before);
}

TEST_P(ReceiptRecordTest, TheLinesShowWhatEachNoticeAndCreditGave)
{
    const std::int64_t a = notice(QStringLiteral("A"), "30,00");
    const std::int64_t c1 = credit("9,00");
    // Pays 12,50 of the 30,00 notice and uses 2,50 of the 9,00 credit.
    const std::int64_t r =
        grava(pedido({{a, QStringLiteral("A"), eur("12,50")}}, {{c1, QStringLiteral("A"), eur("2,50")}}))
            .recibos.at(0)
            .codRecibo;
    const std::vector<LinhaAvisoRecibo> avisos = rec().linhasAvisos(r);
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].codAviso, a);
    // The fraction is shown trimmed as "1", though it is stored as "   1".
    EXPECT_EQ(avisos[0].codFraccao, QStringLiteral("1"));
    EXPECT_EQ(avisos[0].nomeFraccao, QStringLiteral("R/C"));
    EXPECT_EQ(avisos[0].dtEmissao, QDate(2024, 1, 1));
    EXPECT_EQ(avisos[0].valor, eur("12,50"));
    const std::vector<LinhaCreditoRecibo> creditos = rec().linhasCreditos(r);
    ASSERT_EQ(creditos.size(), 1u);
    EXPECT_EQ(creditos[0].codCredito, c1);
    EXPECT_EQ(creditos[0].valor, eur("2,50"));
}

// Each test runs once on SQLite and once on Postgres, named by backendName.
INSTANTIATE_TEST_SUITE_P(Engines, ReceiptRecordTest,
                         ::testing::Values(db::Backend::Sqlite, db::Backend::Postgres), test::backendName);
