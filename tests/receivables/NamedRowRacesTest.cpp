// A notice, a credit or a receipt names a payer and the bank account it
// posts to. Another workstation deletes that payer or account at the same
// moment, or between the window's checks and the save: the save holds them
// under its transaction and refuses with the row's "does not exist" text,
// or the deletion waits for it and then refuses because the document names
// the row. Never a document or a movement naming a row that is gone.
#include "receivables/CreditRecord.h"
#include "receivables/NoticeRecord.h"
#include "receivables/ReceiptRecord.h"
#include "receivables/ReceiptSave.h"

#include "banking/Accounts.h"
#include "banking/FormaPagamento.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "entities/Payers.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include "ReceivablesFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

using namespace lumiro;
using namespace lumiro::receivables;
using lumiro::records::Mode;
using lumiro::records::Result;
using lumiro::test::eur;

namespace named_row_races {

// Code of the one condominium the seed creates; every form, notice and receipt below is for it.
const QString kA = QStringLiteral("A");

// Turns a record result into a short string so that each side of a race can be checked against a
// set of allowed endings. A refusal carries its text id, so a refusal for a missing payer and one
// for a missing account compare unequal.
std::string outcome(const Result& r)
{
    switch (r.outcome) {
    case Result::Outcome::Done: return "done";
    case Result::Outcome::Missing: return "missing " + std::to_string(r.refusal.textId);
    case Result::Outcome::Refused: return "refused " + std::to_string(r.refusal.textId);
    }
    return "?";
}
// A receipt save has only done or refused, so a row that is gone reaches the receipt races as
// "refused N", never as "missing N".
std::string outcome(const ResultadoRecibo& r)
{
    return r.recusa ? "refused " + std::to_string(r.recusa.textId) : "done";
}
// Catches any exception and returns it as an "error ..." string. A throw then fails the membership
// check and names itself, instead of ending the whole loop of races.
template <typename F>
std::string guarded(F write)
{
    try {
        return write();
    } catch (const std::exception& e) {
        return std::string("error ") + e.what();
    }
}
std::string refused(int text)
{
    return "refused " + std::to_string(text);
}
std::string missing(int text)
{
    return "missing " + std::to_string(text);
}
// The ending of a side that went through; both tests compare against it.
const std::string kDone = "done";

// Condominium A (budget 2024), fraction 1 of Rita with a notice to pay;
// Eva, who owns nothing, names a notice without a fraction, a credit and a
// receipt; a general-use account takes what a transfer posts.
class NamedRowRacesTest : public test::EngineTest {
protected:
    // Holds rows that no race deletes: Rita, her fraction "   1", the budget and the quotas
    // processing. These last across every round, while reset() rebuilds the rows a round can
    // remove.
    void seed() override
    {
        SetupRow::write(db(), {{QStringLiteral("SeqDtRecibo"), false},
                               {QStringLiteral("SeqDtAviso"), false},
                               {QStringLiteral("RN"), false},
                               {QStringLiteral("RT"), true}});
        test::addCondominium(db(), kA, QStringLiteral("Jardins"));
        test::budget2024(db(), kA);
        rita = test::receivingPayer(db(), QStringLiteral("Rita Faria"));
        test::receivingFraction(db(), kA, QStringLiteral("   1"), QStringLiteral("R/C"), rita);
        // Processing row that a hand-made notice names through codProcessamento.
        quotas = test::RowBuilder(QStringLiteral("TProcessamento"))
                     .set(QStringLiteral("CodCondominio"), kA)
                     .set(QStringLiteral("Descricao"), QStringLiteral("Quotas 2024"))
                     .set(QStringLiteral("Exercicio"), QStringLiteral("2024"))
                     .set(QStringLiteral("TipoProc"), QStringLiteral("O"))
                     .insert(db(), QStringLiteral("CodProcessamento"));
    }
    // No document, Eva and the account there again, a notice of Rita's to pay.
    void reset()
    {
        // Empties every document and bank movement so that no earlier round's document blocks this
        // round's deletion.
        for (const char* table : {"TLinhasRecibo", "TRecibo", "TCredito", "TAviso", "contas.TMovimentosDocumentos",
                                  "contas.TMovimentos"})
            db().exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        // Zeroes the counters so that each round numbers its documents again from 1.
        db().exec(QStringLiteral("UPDATE TContador SET NRecibo = 0, NCredito = 0, NAviso = 0"));
        // A round's deletion may or may not have removed Eva and the account, so both are deleted
        // outright and inserted again. On the first call eva and conta are still 0.
        db().exec(QStringLiteral("DELETE FROM TPagador WHERE CodPagador = ?"), {eva});
        db().exec(QStringLiteral("DELETE FROM contas.TConta WHERE CodConta = ?"), {conta});
        eva = test::receivingPayer(db(), QStringLiteral("Eva Sá"));
        conta = test::bankAccount(db(), QStringLiteral("Caixa"), QStringLiteral("0001"), 4);
        // The notice Eva's receipt pays: 10 issued and 10 still owed.
        toPay = test::addNotice(db(), kA, {.dtEmissao = QDate(2024, 1, 1),
                                           .fraccao = QStringLiteral("   1"),
                                           .pagador = rita,
                                           .valor = eur("10"),
                                           .debito = eur("10")});
    }
    // A hand-made notice of Eva's without a fraction.
    NoticeForm notice() const
    {
        // No fraction is set, so the only rows this notice names are Eva, as its payer, and the
        // quotas processing.
        NoticeForm f;
        f.codPagador = eva;
        f.dtEmissao = QStringLiteral("01-03-2024");
        f.dtVencimento = QStringLiteral("10-03-2024");
        f.codProcessamento = quotas;
        f.valor = QStringLiteral("12,50");
        return f;
    }
    // Eva's credit on fraction 1, in cash, or by transfer posted to the
    // account.
    CreditoForm credit(bool posted) const
    {
        CreditoForm f;
        f.condominio = kA;
        // The fraction is given as its entry text, "1 - R/C", not as the padded code "   1" that
        // the receipt uses.
        f.fraccao = QStringLiteral("1 - R/C");
        f.codPagador = eva;
        f.pagador = QStringLiteral("Eva Sá");
        f.data = QStringLiteral("15-06-2024");
        f.valor = QStringLiteral("30,00");
        f.forma = posted ? banking::forma::Transferencia : banking::forma::Numerario;
        // A cash credit names no account, so 0 here keeps the account out of it.
        f.codConta = posted ? conta : 0;
        return f;
    }
    // Eva pays Rita's notice: keeping the cheque's account on her record, or
    // by transfer posted to the account.
    PedidoRecibo receipt(bool posted) const
    {
        PedidoRecibo p;
        p.condominio = kA;
        p.fraccao = QStringLiteral("   1");
        p.codPagador = eva;
        p.nomePagador = QStringLiteral("Eva Sá");
        p.data = QDate(2024, 6, 1);
        p.pagamento.forma = posted ? banking::forma::Transferencia : banking::forma::Numerario;
        // Pays all 10 of toPay.
        p.avisos = {{toPay, kA, eur("10")}};
        // When posted, the receipt names the account and a movement date. Otherwise it keeps
        // cheque details through associaConta, which is the payer-side write that the third race
        // has the payer's deletion meet.
        if (posted) {
            p.codConta = conta;
            p.dataMovimento = p.data;
        } else {
            p.associaConta = ContaDoPagador{QStringLiteral("BPI"), QStringLiteral("123456")};
        }
        return p;
    }

    // No document names a payer gone, no movement an account gone.
    void expectNothingNamesARowGone()
    {
        // The LEFT JOIN keeps documents whose payer code has no row in TPagador. Code 0 means no
        // payer and is left out.
        for (const char* table : {"TAviso", "TRecibo", "TCredito"})
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 d LEFT JOIN TPagador p ON p.CodPagador = d.CodPagador "
                                                 "WHERE d.CodPagador <> 0 AND p.CodPagador IS NULL")
                                      .arg(QLatin1String(table)))
                          .toInt(),
                      0)
                << table << " names a payer gone";
        // Counts movements whose nidConta matches no account. Every movement is counted, because
        // reset() leaves only the movements this round wrote.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos m LEFT JOIN contas.TConta c "
                                             "ON c.CodConta = m.nidConta WHERE c.CodConta IS NULL"))
                      .toInt(),
                  0)
            << "a movement names an account gone";
    }

    std::int64_t rita = 0;
    std::int64_t eva = 0;
    // Key of the bank account; reset() replaces it each round.
    std::int64_t conta = 0;
    std::int64_t quotas = 0;
    // The notice of Rita's that the receipts pay.
    std::int64_t toPay = 0;
};
LUMIRO_BOTH_ENGINES(NamedRowRacesTest);

using Side = std::function<std::string(Session&)>;

TEST_P(NamedRowRacesTest, ADeletionAndASaveNamingItsRowMeetAtThatRow)
{
    // Each side runs on the session of the workstation it is given and returns its ending as a
    // string.
    const Side payerDeleted = [&](Session& s) {
        return guarded([&] { return outcome(entities::PayerRecord::remove(s, eva)); });
    };
    const Side accountDeleted = [&](Session& s) {
        return guarded([&] { return outcome(banking::Accounts::remove(s, conta)); });
    };
    const Side saveNotice = [&](Session& s) {
        return guarded([&] { return outcome(NoticeRecord::save(s, kA, Mode::Insert, notice())); });
    };
    // posted is captured by value because the returned side outlives this call, while the captures
    // by reference point at the test's own fields.
    const auto saveCredit = [&](bool posted) -> Side {
        return [&, posted](Session& s) {
            return guarded([&] { return outcome(CreditRecord(s, kA).save(Mode::Insert, credit(posted))); });
        };
    };
    const auto saveReceipt = [&](bool posted) -> Side {
        return [&, posted](Session& s) {
            return guarded([&] { return outcome(ReceiptSave::grava(s, receipt(posted))); });
        };
    };
    // Texts for a save that finds its named row already gone.
    const std::string payerGone = missing(txt::PagadorInexistente);
    const std::string accountGone = missing(txt::ContaInexistente);
    // The account's deletion is refused because movements exist in it, whether the save posted a
    // credit or a receipt.
    const std::string moved = refused(txt::ExistemMovimentosBancariosNestaConta);
    // A save, the deletion of a row it names, and what each may end with.
    struct Race {
        const char* what;
        Side save;
        Side deletion;
        std::set<std::string> saveMay;
        std::set<std::string> deletionMay;
    };
    // For a payer, the deletion's refusal names the kind of document that holds the payer:
    // notices, credits or receipts.
    const Race races[] = {
        {"a notice without a fraction and its payer's deletion", saveNotice, payerDeleted, {kDone, payerGone},
         {kDone, refused(txt::ExistemAvisosComEstePagadorAssociado)}},
        {"a credit and its payer's deletion", saveCredit(false), payerDeleted, {kDone, payerGone},
         {kDone, refused(txt::ExistemCreditosComEstePagadorAssociado)}},
        {"a receipt keeping a cheque's account on its payer and the payer's deletion", saveReceipt(false),
         payerDeleted, {kDone, refused(txt::PagadorInexistente)},
         {kDone, refused(txt::ExistemRecibosComEstePagadorAssociado)}},
        {"a credit posted to an account and the account's deletion", saveCredit(true), accountDeleted,
         {kDone, accountGone}, {kDone, moved}},
        {"a receipt posted to an account and the account's deletion", saveReceipt(true), accountDeleted,
         {kDone, refused(txt::ContaInexistente)}, {kDone, moved}},
    };
    // Two workstations of the same user "1". Each gives its own Session, so the two sides of a
    // race run apart.
    auto a = test::workstation(folder(), QStringLiteral("1"));
    auto b = test::workstation(folder(), QStringLiteral("1"));
    // Each race repeats ten times in each order to reach more interleavings.
    constexpr int kRounds = 10;
    for (const Race& race : races)
        for (const bool saveFirst : {true, false})
            for (int round = 0; round < kRounds; ++round) {
                SCOPED_TRACE(std::string(race.what) + (saveFirst ? ", the save first" : ", the deletion first")
                             + ", round " + std::to_string(round));
                // Restores Eva, the account and toPay before every round, since the previous round
                // may have deleted them.
                reset();
                const auto [saved, deleted] = test::raceEitherWay(saveFirst, a, b, race.save, race.deletion);
                EXPECT_TRUE(race.saveMay.count(saved)) << "save: " << saved;
                EXPECT_TRUE(race.deletionMay.count(deleted)) << "deletion: " << deleted;
                // The two sides may not both fail. A save refuses only because the deletion went
                // through, and a deletion refuses only because the save did.
                EXPECT_TRUE(saved == kDone || deleted == kDone) << saved << " / " << deleted;
                // Checked after every round, since no allowed pair of endings may leave a document
                // or a movement naming a row that is gone.
                expectNothingNamesARowGone();
            }
}

// The window checked the save while the row was there; another workstation
// deleted it through its own deletion before the save: the save refuses
// with the row's text and writes nothing.
TEST_P(NamedRowRacesTest, ARowDeletedBetweenTheWindowsChecksAndTheSaveRefusesIt)
{
    // A receipt of Rita's without a payer, given Eva by the receipt record.
    const auto payerless = [&](bool posted) {
        // Saves a cash receipt of Rita's without cheque details. It then blanks its CodPagador by
        // SQL, so that nothing names Eva and her deletion later succeeds. Finally it reads the
        // receipt back as a form, gives it Eva and, for the posted case, a transfer to the
        // account.
        const ResultadoRecibo r = ReceiptSave::grava(session(), [&] {
            PedidoRecibo p = receipt(false);
            p.codPagador = rita;
            p.associaConta.reset();
            return p;
        }());
        EXPECT_FALSE(r.recusa);
        // The receipt just saved; its key is used to blank the payer and read the receipt back.
        const std::int64_t cod = r.recibos.front().codRecibo;
        db().exec(QStringLiteral("UPDATE TRecibo SET CodPagador = 0 WHERE CodRecibo = ?"), {cod});
        ReciboForm f = *ReceiptRecord(session()).read(QString::number(cod));
        f.codPagador = eva;
        if (posted) {
            f.forma = banking::forma::Transferencia;
            f.codConta = conta;
        }
        return f;
    };
    struct Case {
        const char* what;
        // The validation run first, standing for the window's checks.
        std::function<std::string()> checks; // the window's checks: empty when they pass
        std::function<Result()> deletion;
        std::function<std::string()> save;
        std::string expected;
    };
    ReciboForm given;
    const auto payerDeleted = [&] { return entities::PayerRecord::remove(session(), eva); };
    const auto accountDeleted = [&] { return banking::Accounts::remove(session(), conta); };
    // Maps a refusal to the same "refused N" text that outcome() uses, and a pass to an empty
    // string.
    const auto passes = [](const records::Refusal& r) { return r ? refused(r.textId) : std::string(); };
    const Case cases[] = {
        {"a notice without a fraction, its payer deleted",
         [&] { return passes(NoticeRecord::validate(db(), kA, Mode::Insert, notice(), 0)); }, payerDeleted,
         [&] { return outcome(NoticeRecord::save(session(), kA, Mode::Insert, notice())); },
         missing(txt::PagadorInexistente)},
        {"a credit, its payer deleted",
         [&] {
             CreditoForm f = credit(false);
             return passes(CreditRecord(session(), kA).validate(Mode::Insert, f));
         },
         payerDeleted, [&] { return outcome(CreditRecord(session(), kA).save(Mode::Insert, credit(false))); },
         missing(txt::PagadorInexistente)},
        {"a credit posted, its account deleted",
         [&] {
             CreditoForm f = credit(true);
             return passes(CreditRecord(session(), kA).validate(Mode::Insert, f));
         },
         accountDeleted, [&] { return outcome(CreditRecord(session(), kA).save(Mode::Insert, credit(true))); },
         missing(txt::ContaInexistente)},
        {"a receipt, its payer deleted", [&] { return passes(ReceiptSave::verifica(db(), receipt(false))); },
         payerDeleted, [&] { return outcome(ReceiptSave::grava(session(), receipt(false))); },
         refused(txt::PagadorInexistente)},
        {"a receipt posted, its account deleted", [&] { return passes(ReceiptSave::verifica(db(), receipt(true))); },
         accountDeleted, [&] { return outcome(ReceiptSave::grava(session(), receipt(true))); },
         refused(txt::ContaInexistente)},
        {"a receipt given a payer, the payer deleted",
         [&] {
             // given is set inside the checks so that the save below alters the very form that was
             // checked.
             given = payerless(false);
             return passes(ReceiptRecord(session()).validate(Mode::Alter, given));
         },
         payerDeleted, [&] { return outcome(ReceiptRecord(session()).save(Mode::Alter, given)); },
         missing(txt::PagadorInexistente)},
        {"a receipt posted again, its account deleted",
         [&] {
             given = payerless(true);
             return passes(ReceiptRecord(session()).validate(Mode::Alter, given));
         },
         accountDeleted, [&] { return outcome(ReceiptRecord(session()).save(Mode::Alter, given)); },
         missing(txt::ContaInexistente)},
    };
    // Counts documents and movements, plus receipts that name a payer. The last term catches an
    // Alter save that writes Eva onto the existing receipt without adding a row.
    const auto written = [&] {
        return db().scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM TAviso) + (SELECT COUNT(*) FROM TCredito) + "
                                          "(SELECT COUNT(*) FROM TRecibo) + (SELECT COUNT(*) FROM contas.TMovimentos) + "
                                          "(SELECT COUNT(*) FROM TRecibo WHERE CodPagador <> 0)"))
            .toInt();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        // The checks must pass while the row still exists, so the refusal that follows can come
        // only from the save itself.
        ASSERT_EQ(c.checks(), std::string());
        // The deletion must go through. No document names Eva or the account yet: the payerless
        // receipt has CodPagador 0, and nothing has been posted.
        ASSERT_TRUE(c.deletion().isDone());
        const int before = written();
        EXPECT_EQ(guarded(c.save), c.expected);
        // A refused save writes nothing, counted by the same measure as before it.
        EXPECT_EQ(written(), before);
        expectNothingNamesARowGone();
    }
}

} // namespace named_row_races
