// An account or a heading deleted by another workstation while a transfer or
// a movement naming it is written: each race ends with one side's own
// refusal, or both done with the movement naming no heading, never an engine
// error, a deadlock or a movement naming a row that is gone; and an account
// or a heading deleted between the window's choice and the write is refused
// with its "does not exist" text, nothing written.
#include "banking/Accounts.h"
#include "banking/Adc.h"
#include "banking/AuthorisationCreation.h"
#include "banking/Ledger.h"
#include "banking/MovementRecord.h"
#include "banking/PayerAuthorisations.h"
#include "banking/PostingGeneration.h"
#include "banking/Postings.h"
#include "banking/Transfer.h"

#include "core/DocumentWriter.h"
#include "core/LookupRecord.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "condominiums/CondominiumDeletion.h"
#include "entities/Headings.h"
#include "entities/Payers.h"
#include "receivables/ReceiptRecord.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include "BankingFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

using namespace lumiro;
using namespace lumiro::banking;

namespace banking_races {

// Builds a refusal as "refused " followed by the wording that texto gives for the text id.
// Expectations made from a text id can then be compared with outcomes whose refusal arrives as a
// message.
std::string said(int text)
{
    return "refused " + texto(text, 0).toStdString();
}

// Every result, refusal and outcome type is reduced to one string, either "done" or "refused
// <text>". A race can then check answers from different write paths against one set of allowed
// strings.
std::string outcome(const records::Result& r)
{
    return r.isDone() ? "done" : said(r.refusal.textId);
}

// A Refusal that tests true means the write was refused. A false one means nothing was refused, so
// the write counts as done.
std::string outcome(const records::Refusal& r)
{
    return r ? said(r.textId) : "done";
}

std::string outcome(const Outcome& o)
{
    return o.ok ? "done" : "refused " + o.message.toStdString();
}

std::string outcome(const CreationOutcome& o)
{
    return o.ok ? "done" : "refused " + o.message.toStdString();
}

std::string outcome(const AdcOutcome& o)
{
    return o.ok ? "done" : "refused " + o.message.toStdString();
}

// Any std::exception the write throws becomes "error <what>", a string that no allowed set
// contains. An engine error or a deadlock therefore fails the expectation and the loop goes on to
// the next round instead of aborting the test.
template <typename F>
std::string guarded(F write)
{
    try {
        return write();
    } catch (const std::exception& e) {
        return std::string("error ") + e.what();
    }
}

// Account 1 of every transfer's origin; each round a destination account and
// a heading of its own.
class BankingRacesTest : public test::EngineTest {
protected:
    // Creates account 1, the origin of every transfer and kept across all rounds. It also creates
    // condominiums A1, B2 and B3, which the receipt and deletion cases use, and a user XX at work
    // with the rights every write and deletion here asks for.
    void seed() override
    {
        origem_ = test::addAccount(db(), QStringLiteral("Banco A"), QStringLiteral("111"));
        for (const char* cod : {"A1", "B2", "B3"})
            test::addCondominium(db(), QString::fromLatin1(cod), QStringLiteral("Sol"));
        test::userAtWork(db(), session(), QStringLiteral("XX"), QStringLiteral("Ana"),
                         {Transfer::rightsKey(), Accounts::rightsKey(), entities::rubricas().rightsKey,
                          Postings::rightsKey(), AuthorisationCreation::rightsKey(), PayerAuthorisations::rightsKey(),
                          entities::PayerRecord::rightsKey(), QStringLiteral("Condominio"), QStringLiteral("Recibo")});
    }
    // Each round gets a new destination account, payer and heading, each numbered by the round, so
    // a row deleted in one round never affects another. For round 3 that is account "23", payer
    // "Rita 3" and heading "Obras 3".
    void freshRows(int round)
    {
        const QString n = QString::number(round);
        conta_ = test::addAccount(db(), QStringLiteral("Banco B"), QStringLiteral("2") + n);
        pagador_ = test::addPayer(db(), QStringLiteral("Rita ") + n);
        rubrica_ = test::RowBuilder(QStringLiteral("TRubrica"))
                       .set(QStringLiteral("Nome"), QStringLiteral("Obras ") + n)
                       .insert(db(), QStringLiteral("CodRubrica"));
        // The name is kept as well as the code because the movement record takes its heading by
        // name, while a transfer takes it by code.
        nomeRubrica_ = QStringLiteral("Obras ") + n;
    }

    // 100,00 from account 1 into the round's account, under the round's
    // heading when asked.
    TransferForm transfer(bool withHeading) const
    {
        TransferForm f;
        f.origem = origem_;
        f.destino = conta_;
        f.dtMov = QStringLiteral("05-03-2024");
        f.dtValor = QStringLiteral("__-__-____");
        f.valor = QStringLiteral("100,00");
        f.descricao = QStringLiteral("Reforço");
        if (withHeading)
            f.rubrica = rubrica_;
        return f;
    }
    // A credit of 12,50 into the round's account typed in the movement
    // record, under the round's heading by its name when asked.
    MovementForm movement(bool withHeading) const
    {
        MovementForm f;
        f.dtMov = QStringLiteral("05-03-2024");
        f.dtValor = QStringLiteral("__-__-____");
        f.valor = QStringLiteral("12,50");
        f.descricao = QStringLiteral("Juros");
        if (withHeading)
            f.rubrica = nomeRubrica_;
        return f;
    }

    // Adds two counts: movements whose account row is gone, and movements with a non-zero heading
    // that has no row. A nidRubrica of 0 counts as naming no heading and is never counted, so a
    // typed movement that lost its heading still passes.
    std::int64_t orphans()
    {
        return test::countOf(db(), QStringLiteral("SELECT (SELECT COUNT(*) FROM contas.TMovimentos m WHERE NOT EXISTS "
                                                  "(SELECT 1 FROM contas.TConta c WHERE c.CodConta = m.nidConta)) "
                                                  "+ (SELECT COUNT(*) FROM contas.TMovimentos m WHERE m.nidRubrica <> 0 "
                                                  "AND NOT EXISTS (SELECT 1 FROM TRubrica r WHERE r.CodRubrica = m.nidRubrica))"));
    }
    std::int64_t movements() { return test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos")); }

    // origem_ is set in seed; conta_, rubrica_, pagador_ and nomeRubrica_ are replaced by
    // freshRows each round.
    std::int64_t origem_ = 0;
    std::int64_t conta_ = 0;
    std::int64_t rubrica_ = 0;
    std::int64_t pagador_ = 0;
    QString nomeRubrica_;
};
LUMIRO_BOTH_ENGINES(BankingRacesTest);

using Side = std::function<std::string(Session&)>;

// Each race: a write naming the round's account or heading against that
// row's deletion, raced both ways; what each side may answer, and whether
// both may be done (a movement whose heading went names none).
TEST_P(BankingRacesTest, AnAccountOrHeadingDeletedWhileAMovementNamesItIsNeverLeftNamed)
{
    // Each side returns its outcome string and never lets an exception escape, so both answers
    // come back whichever way the race went.
    const Side removeAccount = [&](Session& s) { return guarded([&] { return outcome(Accounts::remove(s, conta_)); }); };
    const Side removeHeading = [&](Session& s) {
        return guarded([&] { return outcome(records::LookupRecord::remove(s, entities::rubricas(), rubrica_)); });
    };
    // withHeading is captured by value because the returned Side outlives this call. The fixture
    // is captured by reference, so transfer() reads conta_ and rubrica_ when the side runs, after
    // freshRows has set the round's rows.
    const auto transferring = [&](bool withHeading) -> Side {
        return [&, withHeading](Session& s) { return guarded([&] { return outcome(Transfer::write(s, transfer(withHeading))); }); };
    };
    const auto typing = [&](bool withHeading) -> Side {
        return [&, withHeading](Session& s) {
            return guarded([&] { return outcome(MovementRecord::save(s, std::nullopt, conta_, movement(withHeading))); });
        };
    };
    // writeMay and removeMay hold every answer each side is allowed to give. bothMayBeDone lets
    // the write and the deletion both end done.
    struct Race {
        const char* what;
        Side write;
        Side remove;
        std::set<std::string> writeMay;
        std::set<std::string> removeMay;
        bool bothMayBeDone;
    };
    // The deletion refuses with one of these texts when the written movement already names the
    // row, which happens when the write commits first.
    const std::string done = "done";
    const std::string accountGone = said(txt::ContaInexistente);
    const std::string accountMoved = said(txt::ExistemMovimentosBancariosNestaConta);
    const std::string headingMoved = said(txt::ExistemMovimentosBancariosComEstaRubrica);
    // Only the typed movement under a heading has bothMayBeDone set, and its write may only answer
    // done. If its heading goes first, the movement is saved naming no heading, and orphans()
    // accepts that.
    const Race races[] = {
        {"a transfer into an account deleted", transferring(false), removeAccount, {done, accountGone},
         {done, accountMoved}, false},
        {"a movement typed into an account deleted", typing(false), removeAccount, {done, accountGone},
         {done, accountMoved}, false},
        {"a transfer under a heading deleted", transferring(true), removeHeading,
         {done, said(txt::RubricaInexistente)}, {done, headingMoved}, false},
        {"a movement typed under a heading deleted", typing(true), removeHeading, {done}, {done, headingMoved}, true},
    };
    // Two workstations on the test's folder, both signed in as XX. The two sides of each race run
    // against each other between them.
    auto a = test::workstation(folder(), QStringLiteral("XX"));
    auto b = test::workstation(folder(), QStringLiteral("XX"));
    // round keeps counting across every race and order: 4 races, 2 orders and 10 rounds give
    // rounds 0 to 79, each with its own rows.
    int round = 0;
    for (const Race& race : races) {
        for (const bool writeFirst : {true, false}) {
            // Enough rounds for the server to interleave the two every way.
            for (int i = 0; i < 10; ++i, ++round) {
                SCOPED_TRACE(std::string(race.what) + (writeFirst ? ", write first" : ", deletion first") + ", round "
                             + std::to_string(i));
                freshRows(round);
                // Counted before the race so that a done write can be checked to have added
                // movements.
                const std::int64_t before = movements();
                // writeFirst chooses which side starts first. The two answers are bound as written
                // and removed in either order.
                const auto [written, removed] = test::raceEitherWay(writeFirst, a, b, race.write, race.remove);
                EXPECT_TRUE(race.writeMay.count(written)) << "write: " << written;
                EXPECT_TRUE(race.removeMay.count(removed)) << "deletion: " << removed;
                // Unless both sides may be done, exactly one side must end done: the write and the
                // deletion cannot both succeed. The check after this one rules out both sides
                // refusing.
                if (!race.bothMayBeDone) {
                    EXPECT_NE(written == done, removed == done) << written << " / " << removed;
                }
                EXPECT_TRUE(written == done || removed == done) << written << " / " << removed;
                // Whatever the interleaving, no movement may be left naming an account or a
                // heading that is gone.
                EXPECT_EQ(orphans(), 0);
                // A transfer may write more than one movement, so a done write is only checked to
                // have raised the count, not to have raised it by one.
                if (written == done) {
                    EXPECT_GT(movements(), before);
                }
            }
        }
    }
}

// The posting window listed two receipts; one of them is deleted by another
// workstation while "Gerar" posts them: the deletion waits for the
// generation and takes its link and movement away with the receipt, or the
// generation finds it gone and leaves it out. Both are done, the other
// receipt is posted, and no link names a receipt that is gone.
TEST_P(BankingRacesTest, AReceiptDeletedWhileItIsPostedKeepsNoLink)
{
    // Sets the condominium's NRecibo counter to the given number. It then inserts a receipt with
    // that number, worth 20 and dated 1 March 2024, and returns its CodRecibo.
    const auto receipt = [&](const QString& condominio, int numero) {
        db().exec(QStringLiteral("UPDATE TContador SET NRecibo = ? WHERE CodCondominio = ?"), {numero, condominio});
        return test::RowBuilder(QStringLiteral("TRecibo"))
            .set(QStringLiteral("CodCondominio"), condominio)
            .set(QStringLiteral("NRecibo"), numero)
            .set(QStringLiteral("Data"), QDate(2024, 3, 1))
            .set(QStringLiteral("Valor"), test::euros("20"))
            .insert(db(), QStringLiteral("CodRecibo"));
    };
    // A posting-window row for a receipt of 20, with the receipt's code also used as its displayed
    // number.
    const auto rowOf = [](std::int64_t codigo) {
        PostingRow row;
        row.codigo = codigo;
        row.tipo = tipodoc::Recibo;
        row.numero = QString::number(codigo);
        row.valor = test::euros("20");
        return row;
    };
    // Counts the links in TMovimentosDocumentos between movements and this receipt.
    const auto linksOf = [&](std::int64_t codigo) {
        return test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentosDocumentos "
                                                  "WHERE NidDocumento = ? AND TipoDoc = ?"),
                             {codigo, tipodoc::Recibo});
    };
    auto a = test::workstation(folder(), QStringLiteral("XX"));
    auto b = test::workstation(folder(), QStringLiteral("XX"));
    int round = 0;
    // The trace names Unico as one movement for all marked rows and IndividualData as one movement
    // each, and both modes are raced.
    for (const PostingMode modo : {PostingMode::Unico, PostingMode::IndividualData}) {
        for (const bool postFirst : {true, false}) {
            for (int i = 0; i < 10; ++i, ++round) {
                SCOPED_TRACE(std::string(modo == PostingMode::Unico ? "one movement" : "one each")
                             + (postFirst ? ", posting first" : ", deletion first") + ", round " + std::to_string(i));
                freshRows(round);
                // Each receipt gets number round + 1 in its own condominium, so numbers never
                // repeat within A1 or B2 across rounds. The A1 receipt is the one deleted; the B2
                // receipt is kept.
                const std::int64_t apagado = receipt(QStringLiteral("A1"), round + 1);
                const std::int64_t mantido = receipt(QStringLiteral("B2"), round + 1);
                PostingRequest r;
                r.conta = conta_;
                r.modo = modo;
                // An automatic description is asked for only when each document gets its own
                // movement.
                r.descricaoAutomatica = modo != PostingMode::Unico;
                r.descricao = QStringLiteral("Depósito");
                r.dataUnico = r.dataIndividual = QDate(2024, 3, 2);
                // post captures marcados and r by reference, so they must stay alive until
                // raceEitherWay returns. They do, because both are declared inside this round.
                const std::vector<PostingRow> marcados{rowOf(apagado), rowOf(mantido)};
                const Side post = [&](Session& s) {
                    return guarded([&] { return outcome(PostingGeneration::gera(s, r, marcados)); });
                };
                const Side remove = [&](Session& s) {
                    return guarded([&] {
                        receivables::ReciboForm f;
                        // The receipt record deletes by the code typed in its form, so the code is
                        // given as text.
                        f.codRecibo = QString::number(apagado);
                        return outcome(receivables::ReceiptRecord(s).remove(f));
                    });
                };
                const auto [posted, removed] = test::raceEitherWay(postFirst, a, b, post, remove);
                // Both sides must be done whatever the order: neither the posting nor the deletion
                // may refuse because of the other.
                EXPECT_EQ(posted, "done");
                EXPECT_EQ(removed, "done");
                EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM TRecibo WHERE CodRecibo = ?"),
                                        {apagado}),
                          0);
                EXPECT_EQ(linksOf(apagado), 0);
                EXPECT_EQ(linksOf(mantido), 1);
                // The round's movements carry the kept receipt alone.
                EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos WHERE nidConta = ?"),
                                        {conta_}),
                          1);
                // The sum also checks the amount: a movement still carrying the deleted receipt
                // would total 40 instead of 20.
                EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM(Valor) FROM contas.TMovimentos WHERE nidConta = ?"),
                                      {conta_})
                              .toMoney(),
                          test::euros("20"));
            }
        }
    }
}

// The window chose the account, the heading, the payer or the condominium
// while it existed; another workstation deleted it before the write: the
// write refuses with the row's "does not exist" text and writes nothing.
TEST_P(BankingRacesTest, ARowDeletedBeforeTheWriteNamingItIsRefused)
{
    // The row deleted through its own deletion, as another workstation
    // deletes it.
    const auto deleted = [](std::function<records::Result()> remove) {
        // Wraps a deletion in a step that asserts it succeeded. If the setup deletion is refused,
        // the test is marked failed and the write is never judged against a row that is still
        // there.
        return [remove] { ASSERT_TRUE(remove().isDone()); };
    };
    const auto accountGone = deleted([&] { return Accounts::remove(session(), conta_); });
    const auto headingGone =
        deleted([&] { return records::LookupRecord::remove(session(), entities::rubricas(), rubrica_); });
    const auto payerGone = deleted([&] { return entities::PayerRecord::remove(session(), pagador_); });
    // code is captured by value so the returned step still holds it after condominiumGone returns.
    const auto condominiumGone = [&](const char* code) {
        return deleted([&, code] { return condominiums::CondominiumDeletion::remove(session(), QString::fromLatin1(code)); });
    };
    // The round's account posting a receipt stored in the table, one
    // movement for all or one each.
    const auto posting = [&](PostingMode modo) {
        // The receipt is inserted when the write runs, after the account's deletion, so the
        // account is the only row missing.
        return [&, modo] {
            const std::int64_t recibo = test::RowBuilder(QStringLiteral("TRecibo"))
                                            .set(QStringLiteral("CodCondominio"), QStringLiteral("A1"))
                                            .set(QStringLiteral("NRecibo"), 1)
                                            .set(QStringLiteral("Data"), QDate(2024, 3, 1))
                                            .set(QStringLiteral("Valor"), test::euros("20"))
                                            .insert(db(), QStringLiteral("CodRecibo"));
            PostingRequest r;
            r.conta = conta_;
            r.modo = modo;
            r.descricao = QStringLiteral("Depósito");
            r.dataUnico = QDate(2024, 3, 2);
            r.dataIndividual = QDate(2024, 3, 2);
            PostingRow row;
            row.codigo = recibo;
            row.tipo = tipodoc::Recibo;
            row.valor = test::euros("20");
            return outcome(PostingGeneration::gera(session(), r, {row}));
        };
    };
    // A receipt's own movement, written in its writer's transaction: new, or
    // moved from account 1 where it was posted before. The ledger refuses as
    // a document writer's step does.
    const auto ownMovement = [&](bool moved) {
        // The transaction is committed only if the ledger step does not throw. A DocumentRefused
        // leaves it uncommitted and returns the refusal's text, as a document writer's refused
        // step would.
        return [&, moved] {
            try {
                db::Transaction tx(db());
                // moved rewrites the movement already posted on account 1 so that it points to the
                // round's account. Otherwise a new movement is written straight into that account.
                if (moved)
                    Ledger::actualizaMovimentoDocumento(db(), QStringLiteral("R 1"), tipodoc::Recibo, test::euros("20"),
                                                        QDate(2024, 3, 2), conta_, 77, test::euros("20"));
                else
                    Ledger::gravaMovimentoDocumento(db(), QStringLiteral("R 1"), tipodoc::Recibo, test::euros("20"),
                                                    QDate(2024, 3, 2), conta_, 77);
                tx.commit();
                return std::string("done");
            } catch (const records::DocumentRefused& r) {
                return said(r.refusal.textId);
            }
        };
    };
    // Posts the document's movement on account 1 first, then deletes the round's account. The move
    // case therefore starts with an existing posting and a destination that is gone.
    const auto postedBefore = [&] {
        db::Transaction tx(db());
        Ledger::gravaMovimentoDocumento(db(), QStringLiteral("R 1"), tipodoc::Recibo, test::euros("20"),
                                        QDate(2024, 3, 1), origem_, 77);
        tx.commit();
        accountGone();
    };
    // The payer's authorisation for condominium A1 (or B2, B3), created from the
    // condominium's list or typed in the payer's window.
    const std::int64_t credor = 123456;
    const auto created = [&](const char* condominio) {
        return [&, condominio] {
            ProposedAdc row;
            row.codPagador = pagador_;
            row.numero = QStringLiteral("000000001");
            row.normalizado = adc::normalizado(row.numero, credor);
            return outcome(AuthorisationCreation::grava(session(), QString::fromLatin1(condominio), {row}));
        };
    };
    const auto typedAdc = [&](const char* condominio) {
        return [&, condominio] {
            AdcEntry e;
            e.novo = true;
            e.condominio = QString::fromLatin1(condominio);
            e.numero = QStringLiteral("000000002");
            e.credor = credor;
            e.digitos = adc::digitosControlo(credor, 2);
            return outcome(PayerAuthorisations::grava(session(), pagador_, e, e.condominio));
        };
    };
    // meanwhile runs the other workstation's deletion before the write; text is the refusal the
    // write must answer with.
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        std::function<std::string()> write;
        int text;
    };
    // B2 and B3 are each deleted in one case only. Each condominium case therefore has a
    // condominium of its own, and A1 stays for the other cases.
    const Case cases[] = {
        {"a transfer into an account deleted", accountGone,
         [&] { return outcome(Transfer::write(session(), transfer(false))); }, txt::ContaInexistente},
        {"a transfer under a heading deleted", headingGone,
         [&] { return outcome(Transfer::write(session(), transfer(true))); }, txt::RubricaInexistente},
        {"one movement of documents into an account deleted", accountGone, posting(PostingMode::Unico),
         txt::ContaInexistente},
        {"a movement for each document into an account deleted", accountGone, posting(PostingMode::IndividualData),
         txt::ContaInexistente},
        {"a document's own movement into an account deleted", accountGone, ownMovement(false), txt::ContaInexistente},
        {"a document's movement moved into an account deleted", postedBefore, ownMovement(true), txt::ContaInexistente},
        {"authorisations created for a payer deleted", payerGone, created("A1"),
         txt::PagadorInexistente},
        {"authorisations created in a condominium deleted", condominiumGone("B2"),
         created("B2"), txt::CondominioInexistente_10446},
        {"a payer's authorisation typed for a payer deleted", payerGone,
         typedAdc("A1"), txt::PagadorInexistente},
        {"a payer's authorisation typed in a condominium deleted", condominiumGone("B3"),
         typedAdc("B3"), txt::CondominioInexistente_10446},
    };
    // Folds three table counts into one number: movements × 10000 + links × 100 + authorisations.
    // One equality then shows that none of the three grew; for example, 3 movements, 2 links and 1
    // authorisation give 30201.
    const auto written = [&] {
        return test::countOf(db(), QStringLiteral("SELECT (SELECT COUNT(*) FROM contas.TMovimentos) * 10000 "
                                                  "+ (SELECT COUNT(*) FROM contas.TMovimentosDocumentos) * 100 "
                                                  "+ (SELECT COUNT(*) FROM TAdcsPagadores)"));
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // round++ gives each case fresh rows, so a row deleted in one case never matters to
        // another.
        freshRows(round++);
        // The deletion, and the earlier posting in the move case, run before the counts are taken,
        // so only what the write itself adds is measured.
        c.meanwhile();
        const std::int64_t before = written();
        // A refused move must leave the earlier posting on account 1 where it was, so account 1's
        // movements are counted on their own.
        const std::int64_t moved = test::countOf(
            db(), QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos WHERE nidConta = ?"), {origem_});
        // The whole string is compared, so an error, a done, or a refusal with another text all
        // fail the case.
        EXPECT_EQ(guarded(c.write), said(c.text));
        EXPECT_EQ(written(), before);
        EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos WHERE nidConta = ?"),
                                {origem_}),
                  moved);
        EXPECT_EQ(orphans(), 0);
    }
}

} // namespace banking_races
