/*
 * Exercises ProcessingDeletion on both database engines. The fixture seeds one condominium with
 * the ConfElim and ActDespMovConf settings off. Each test builds runs, notices, documents and bank
 * movements with the deletion fixtures, then calls eliminarProcessamento for a month (single or
 * batch) or eliminarProcessamentoPontual for one processing code. Questions go through a callback
 * that the fixture answers and records. Results are checked through their messages, focus, deleted
 * flag and batch rows, then against row counts and the TContador counters. One test races posting
 * generation on one workstation against deletion on another, in both orders.
 */
#include "processing/DeletionFixtures.h"
#include "processing/ProcessingDeletion.h"

#include "banking/PostingGeneration.h"
#include "banking/Postings.h"

#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include "../banking/BankingFixtures.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>

using namespace lumiro;
using namespace lumiro::processing;
using namespace lumiro::test::processing;

namespace {

// Code of the condominium seeded for every test; the month requests, batch rows and posting rows
// all name it.
const QString kC1 = QStringLiteral("C001");

class ProcessingDeletionTest : public test::EngineTest {
protected:
    // Runs before each test. With ConfElim off only the warning question is asked, and with
    // ActDespMovConf off a reconciled movement makes the deletion refuse; tests that need the
    // other behaviour rewrite the setting themselves.
    void seed() override
    {
        SetupRow::write(db(), {{QStringLiteral("ConfElim"), false}, {QStringLiteral("ActDespMovConf"), false}});
        deletionCondominium(db(), kC1, QStringLiteral("Edifício Sol"));
    }

    // Deletes a month answering every question with `answer`; the questions
    // asked are kept.
    DeletionResult deleteMonth(DeletionRequest r, bool answer = true)
    {
        // Cleared per call, so asked holds only the questions of the latest deletion.
        asked.clear();
        ProcessingDeletion deletion(session());
        // Each question's text is recorded and the same answer returned; returning false cancels
        // the deletion, as RefusalsChangeNothing shows.
        return deletion.eliminarProcessamento(r, [this, answer](const DeletionQuestion& q) {
            asked << q.text;
            return answer;
        });
    }
    // Defaults to March 2025 and answers yes to every question; the condominium may be a bare code
    // or the combo text "code - name".
    DeletionResult single(const QString& condominio, int mes = 3, int ano = 2025)
    {
        DeletionRequest r;
        r.condominio = condominio;
        r.mes = mes;
        r.ano = ano;
        return deleteMonth(r);
    }
    // Deletes one processing by its code rather than by month, answering yes throughout.
    DeletionResult oneOff(std::int64_t code)
    {
        ProcessingDeletion deletion(session());
        return deletion.eliminarProcessamentoPontual(code, [](const DeletionQuestion&) { return true; });
    }
    static QStringList texts(const DeletionResult& r)
    {
        QStringList out;
        for (const DeletionMessage& m : r.messages)
            out << m.text;
        return out;
    }
    // Used only with SELECT COUNT(*) queries, so the value returned is that count.
    std::int64_t count(const QString& sql, const db::Params& params = {}) { return rowsOf(db(), sql, params); }

    QStringList asked;
};
// TEST_P tests need this instantiation; every test below runs once per engine.
LUMIRO_BOTH_ENGINES(ProcessingDeletionTest);

} // namespace

// Counters fall to the highest number still held by a kept row: notices 1 and 2 stay, so NAviso
// goes from 4 to 2; expense 5 stays, so NDespesa is 5; revenue 2 stays, so NReceita is 2.
TEST_P(ProcessingDeletionTest, AMonthGoesWithItsNoticesAndDocumentsAndTheCountersFallToWhatStays)
{
    const std::int64_t feb = addRun(db(), kC1, TipoProcessamento::Orcamento, 2, 2025);
    addNotice(db(), kC1, feb, 1, 2, 2025);
    addNotice(db(), kC1, feb, 2, 2, 2025);
    const std::int64_t marO = addRun(db(), kC1, TipoProcessamento::Orcamento, 3, 2025);
    const std::int64_t marS = addRun(db(), kC1, TipoProcessamento::Seguro, 3, 2025);
    addNotice(db(), kC1, marO, 3, 3, 2025);
    addNotice(db(), kC1, marS, 4, 3, 2025);
    // After the condominium come the run (0 for none), whether it is revenue, the document number
    // and the amount; a document tied to a March run goes with the month.
    addDocument(db(), kC1, 0, false, 5, Money::fromUnits(30));    // stays
    addDocument(db(), kC1, marO, false, 7, Money::fromUnits(40)); // the newest expense goes
    addDocument(db(), kC1, 0, true, 2, Money::fromUnits(15));     // stays
    addDocument(db(), kC1, marS, true, 3, Money::fromUnits(25));  // the newest revenue goes
    // The four notices were numbered 1 to 4, so the counter starts at the highest of them.
    ASSERT_EQ(counterOf(db(), kC1, "NAviso"), 4);

    // Both March runs go together, the Orcamento and the Seguro, with their notices 3 and 4.
    const DeletionResult r = single(QStringLiteral("C001 - Edifício Sol"));
    EXPECT_EQ(texts(r), QStringList{texto(txt::ProcessamentoEliminadoComSucesso)});
    EXPECT_EQ(asked, QStringList{texto(txt::EstaOperacaoVaiEliminarTodosOs)}) << "no confirmation while ConfElim is off";
    EXPECT_TRUE(r.deleted);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento WHERE Mes = 3")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE Mes = '3'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE Mes = '2'")), 2);
    // The count of 2 covers the kept expense and the kept revenue, so both kinds of document are
    // rows of TDespesa.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TDespesa")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TLinhasDespesa")), 2);
    EXPECT_EQ(counterOf(db(), kC1, "NAviso"), 2);
    EXPECT_EQ(counterOf(db(), kC1, "NDespesa"), 5);
    EXPECT_EQ(counterOf(db(), kC1, "NReceita"), 2);

    // The last month with notices: the counters fall to 0 where nothing stays.
    db().exec(QStringLiteral("DELETE FROM TDespesa"));
    // With every document removed and February the last month holding notices, deleting it leaves
    // no row for any counter, so all three drop to 0; the bare code works as well as the combo
    // text.
    EXPECT_EQ(texts(single(QStringLiteral("C001"), 2)), QStringList{texto(txt::ProcessamentoEliminadoComSucesso)});
    for (const char* column : {"NAviso", "NDespesa", "NReceita"})
        EXPECT_EQ(counterOf(db(), kC1, column), 0) << column;
}

TEST_P(ProcessingDeletionTest, RefusalsChangeNothing)
{
    const std::int64_t mar = addRun(db(), kC1, TipoProcessamento::Orcamento, 3, 2025);
    addNotice(db(), kC1, mar, 1, 3, 2025);
    const std::int64_t received = addNotice(db(), kC1, mar, 2, 3, 2025);
    // One received notice among the month's two is enough to refuse the whole month.
    receive(db(), received);

    struct Case {
        const char* what;
        QString condominio;
        int mes;
        int ano;
        int text;
        DeletionFocus focus;
    };
    // Each case expects exactly one message and the field to focus; a missing month or year share
    // one text and both point at the month.
    const Case cases[] = {
        {"a received notice", kC1, 3, 2025, txt::NaoEPossivelEliminarOProcessamento, DeletionFocus::None},
        {"no processing that month", kC1, 4, 2025, txt::NaoExisteProcessamentoNesteMesPara, DeletionFocus::None},
        {"no condominium", QString(), 3, 2025, txt::CondominioEDePreenchimentoObrigatorio, DeletionFocus::Condominio},
        {"no month", kC1, 0, 2025, txt::MesEAnoSaoDePreenchimento, DeletionFocus::Mes},
        {"no year", kC1, 3, 0, txt::MesEAnoSaoDePreenchimento, DeletionFocus::Mes},
    };
    for (const Case& c : cases) {
        const DeletionResult r = single(c.condominio, c.mes, c.ano);
        EXPECT_EQ(texts(r), QStringList{texto(c.text)}) << c.what;
        EXPECT_EQ(r.focus, c.focus) << c.what;
        EXPECT_FALSE(r.deleted) << c.what;
    }
    // An unknown condominium is refused by the combo's check, and so is one
    // that is not active however it is named.
    const DeletionResult unknown = single(QStringLiteral("ZZ99"));
    ASSERT_EQ(unknown.messages.size(), 1u);
    // An unknown code gives one message and a condominium check marked refused.
    EXPECT_TRUE(unknown.condominio && unknown.condominio->refused());
    db().exec(QStringLiteral("UPDATE TCondominio SET Estado = '3' WHERE CodCondominio = ?"), {kC1});
    for (const QString& box : {kC1, QStringLiteral("C001 - Edifício Sol")}) {
        // Month 4 has no processing, so getting the inactive text instead of
        // NaoExisteProcessamentoNesteMesPara shows the active check comes first.
        const DeletionResult inactive = single(box, 4);
        EXPECT_EQ(texts(inactive), QStringList{texto(txt::EsteCondominioNaoEstaActivo)}) << box.toStdString();
        EXPECT_EQ(inactive.focus, DeletionFocus::Condominio) << box.toStdString();
        EXPECT_FALSE(inactive.deleted) << box.toStdString();
    }
    // Set back to '2' so the cancellation checks below get past the active check.
    db().exec(QStringLiteral("UPDATE TCondominio SET Estado = '2' WHERE CodCondominio = ?"), {kC1});

    // Cancelling the warning or the settings' question ends without a word.
    SetupRow::write(db(), {{QStringLiteral("ConfElim"), true}});
    // ConfElim is now on, so a second question from the settings follows the warning.
    DeletionRequest r;
    r.condominio = kC1;
    r.mes = 3;
    r.ano = 2025;
    // Answering no to the warning stops at once. No message comes back even though month 3 holds a
    // received notice, so the questions come before that check.
    EXPECT_TRUE(deleteMonth(r, false).messages.empty());
    EXPECT_EQ(asked.size(), 1) << "cancelled at the warning";
    int question = 0;
    ProcessingDeletion deletion(session());
    // Accepts only the Warning kind, so the settings question is the one refused; two questions
    // are counted.
    const DeletionResult no = deletion.eliminarProcessamento(r, [&question](const DeletionQuestion& q) {
        ++question;
        return q.kind == DeletionQuestion::Kind::Warning;
    });
    EXPECT_EQ(question, 2);
    EXPECT_TRUE(no.messages.empty());

    // Every refusal and cancellation above left both notices and the run in place.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento")), 1);
}

TEST_P(ProcessingDeletionTest, DocumentsLeaveTheirMovementsAndAReconciledOneRollsEverythingBack)
{
    const std::int64_t mar = addRun(db(), kC1, TipoProcessamento::Orcamento, 3, 2025);
    addNotice(db(), kC1, mar, 1, 3, 2025);
    const std::int64_t expense = addDocument(db(), kC1, mar, false, 1, Money::fromUnits(30));
    const std::int64_t other = addDocument(db(), kC1, 0, false, 2, Money::fromUnits(20));
    const std::int64_t revenue = addDocument(db(), kC1, mar, true, 1, Money::fromUnits(40));
    // An expense payment shared with another document, and a revenue alone.
    const std::int64_t shared = addDocumentMovement(db(), Money::fromUnits(-50), {{expense, "D"}, {other, "D"}});
    // A movement linked to the revenue alone, with type RE, so deleting the revenue leaves it with
    // no document.
    const std::int64_t alone = addDocumentMovement(db(), Money::fromUnits(40), {{revenue, "RE"}});

    // A reconciled movement of another document of the month refuses and
    // rolls back everything done before it.
    const std::int64_t late = addDocument(db(), kC1, mar, false, 3, Money::fromUnits(5));
    // The dated movement is the reconciled one; late belongs to March, so the month cannot go
    // while ActDespMovConf is off.
    const std::int64_t reconciled = addDocumentMovement(db(), Money::fromUnits(-5), {{late, "D"}}, QDate(2025, 3, 12));
    // After the refusal all four documents, the notice, all four links and the shared movement's
    // -50 are as they were, so the work done before reaching late was undone.
    EXPECT_EQ(texts(single(kC1)), QStringList{texto(txt::MovimentoBancarioJaConferidoNaoE)});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TDespesa")), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentosDocumentos")), 4);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Valor FROM contas.TMovimentos WHERE nid = ?"), {shared}).toMoney(),
              Money::fromUnits(-50));

    // Settings that let reconciled documents change: the month goes.
    SetupRow::write(db(), {{QStringLiteral("ActDespMovConf"), true}});
    // With ActDespMovConf on, the reconciled movement no longer blocks the month.
    EXPECT_EQ(texts(single(kC1)), QStringList{texto(txt::ProcessamentoEliminadoComSucesso)});
    // The shared movement paid -50 for expense (30) and other (20); giving back the deleted
    // expense's 30 leaves -50 + 30 = -20, and one link, to other, remains.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Valor FROM contas.TMovimentos WHERE nid = ?"), {shared}).toMoney(),
              Money::fromUnits(-20))
        << "the expense's amount is given back to the movement it shared";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentosDocumentos WHERE NIDMovimento = ?"), {shared}), 1);
    // Both alone and reconciled lost their only document, so the movements themselves are deleted.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos WHERE nid = ? OR nid = ?"), {alone, reconciled}), 0)
        << "a movement left without documents goes";
    // Only other, which has no run, is left of the four documents.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TDespesa")), 1);
}

TEST_P(ProcessingDeletionTest, ABatchDeletesTheMarkedMonthsAndTellsEachCondominiumsOutcome)
{
    for (const char* cod : {"C002", "C003", "C004"})
        deletionCondominium(db(), QString::fromLatin1(cod));
    // C001 can go, C002 has no run, C003 holds a received notice, and C004 is left unmarked.
    const std::int64_t c1 = addRun(db(), kC1, TipoProcessamento::Orcamento, 3, 2025);
    addNotice(db(), kC1, c1, 1, 3, 2025);
    const std::int64_t c3 = addRun(db(), QStringLiteral("C003"), TipoProcessamento::Orcamento, 3, 2025);
    receive(db(), addNotice(db(), QStringLiteral("C003"), c3, 1, 3, 2025));
    // An unmarked condominium whose counter runs ahead of its notices.
    const std::int64_t c4 = addRun(db(), QStringLiteral("C004"), TipoProcessamento::Orcamento, 3, 2025);
    addNotice(db(), QStringLiteral("C004"), c4, 1, 3, 2025);
    // 9 is above C004's only notice number, so a recount would lower it; the value staying at 9
    // shows an unmarked row is not touched.
    db().exec(QStringLiteral("UPDATE TContador SET NAviso = 9 WHERE CodCondominio = 'C004'"));

    DeletionRequest r;
    r.mode = RunMode::Batch;
    r.mes = 3;
    r.ano = 2025;
    r.lote = {{kC1, QString(), true}, {QStringLiteral("C002"), QString(), true}, {QStringLiteral("C003"), QString(), true},
              {QStringLiteral("C004"), QString(), false}};
    // One deletion among refusals is enough for the overall success text; the outcome per
    // condominium is in result.lote, in request order, with an empty estado for the unmarked row.
    DeletionResult result = deleteMonth(r);
    EXPECT_EQ(texts(result), QStringList{texto(txt::ProcessamentoEliminadoComSucesso)});
    ASSERT_TRUE(result.showBatch);
    const std::vector<std::pair<QString, QString>> expected{{kC1, texto(txt::ProcessamentoEliminado)},
                                                            {QStringLiteral("C002"), texto(txt::NaoExisteProcessamentoNesteMesPara)},
                                                            {QStringLiteral("C003"), texto(txt::NaoEPossivelEliminarOProcessamento)},
                                                            {QStringLiteral("C004"), QString()}};
    ASSERT_EQ(result.lote.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result.lote[i].codigo, expected[i].first);
        EXPECT_EQ(result.lote[i].estado, expected[i].second) << expected[i].first.toStdString();
    }
    // Only C001's run went; C003's and C004's stay.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento")), 2);
    EXPECT_EQ(counterOf(db(), kC1, "NAviso"), 0);
    EXPECT_EQ(counterOf(db(), QStringLiteral("C004"), "NAviso"), 9) << "a condominium not deleted keeps its counters";

    // Nothing marked: nothing deleted, and the batch says so.
    for (BatchRow& row : r.lote)
        row.marcado = false;
    // With nothing marked no run is touched and the overall text changes.
    result = deleteMonth(r);
    EXPECT_EQ(texts(result), QStringList{texto(txt::NenhumProcessamentoFoiEliminado)});
    EXPECT_FALSE(result.deleted);
    EXPECT_EQ(counterOf(db(), QStringLiteral("C004"), "NAviso"), 9);

    // A reconciled movement further down undoes the deletions before it,
    // and their rows say so.
    const std::int64_t again = addRun(db(), kC1, TipoProcessamento::Orcamento, 3, 2025);
    addNotice(db(), kC1, again, 1, 3, 2025);
    // An expense of C004's March run paid by a reconciled movement, while ActDespMovConf is still
    // off.
    addDocumentMovement(db(), Money::fromUnits(-5), {{addDocument(db(), QStringLiteral("C004"), c4, false, 1, Money::fromUnits(5)), "D"}},
                        QDate(2025, 3, 12));
    // C001 comes first, so its deletion is done before C004 reaches the reconciled movement.
    r.lote = {{kC1, QString(), true}, {QStringLiteral("C004"), QString(), true}};
    result = deleteMonth(r);
    EXPECT_EQ(texts(result), QStringList{texto(txt::MovimentoBancarioJaConferidoNaoE)});
    // C001's row is marked as undone rather than deleted.
    EXPECT_EQ(result.lote[0].estado, texto(txt::EliminacaoAnuladaOProcessamentoDeste));
    EXPECT_EQ(result.lote[3].estado, texto(txt::MovimentoBancarioJaConferidoNaoE));
    // C001's run and its NAviso of 1 are back, so the earlier deletion was rolled back.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento WHERE CodCondominio = 'C001'")), 1);
    EXPECT_EQ(counterOf(db(), kC1, "NAviso"), 1);
}

TEST_P(ProcessingDeletionTest, AOneOffProcessingGoesAloneSettingBackOnlyTheNoticeCounter)
{
    const std::int64_t periodic = addRun(db(), kC1, TipoProcessamento::Orcamento, 3, 2025);
    addNotice(db(), kC1, periodic, 1, 3, 2025);
    // This run has no month or year, so only its code reaches it.
    const std::int64_t penalty = addRun(db(), kC1, TipoProcessamento::PenaPecuniaria, std::nullopt, std::nullopt);
    addNotice(db(), kC1, penalty, 2, std::nullopt, std::nullopt);
    addNotice(db(), kC1, penalty, 3, std::nullopt, std::nullopt);
    const std::int64_t expense = addDocument(db(), kC1, penalty, false, 4, Money::fromUnits(12));
    addDocumentMovement(db(), Money::fromUnits(-12), {{expense, "D"}});

    // Only the penalty run goes, with its two notices, its expense and the movement left with no
    // document.
    EXPECT_EQ(texts(oneOff(penalty)), QStringList{texto(txt::ProcessamentoEliminadoComSucesso)});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TDespesa")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos")), 0);
    // The remaining notice is number 1, so NAviso falls from 3 to 1, while NDespesa keeps 4 though
    // expense 4 is gone.
    EXPECT_EQ(counterOf(db(), kC1, "NAviso"), 1);
    EXPECT_EQ(counterOf(db(), kC1, "NDespesa"), 4) << "the expense counter is left as it is";

    // A received notice refuses; a processing deleted meanwhile is missing.
    const std::int64_t oneOffRun = addRun(db(), kC1, TipoProcessamento::Extraordinario, std::nullopt, std::nullopt);
    receive(db(), addNotice(db(), kC1, oneOffRun, 2, std::nullopt, std::nullopt));
    // A received notice refuses a one-off deletion with its own text, and the notice stays.
    EXPECT_EQ(texts(oneOff(oneOffRun)), QStringList{texto(txt::NaoEPossivelEliminarEsteProcessamento)});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE CodProc = ?"), {oneOffRun}), 1);
    // The penalty run was deleted above, so its code no longer finds a row.
    EXPECT_EQ(texts(oneOff(penalty)), QStringList{texto(txt::RegistoInexistente)});
}

// The posting window listed an expense of the month and another expense;
// the month's processings are deleted by another workstation while "Gerar"
// posts them, in one movement or one each: the deletion waits for the
// generation and takes the expense's link away with it, or the generation
// finds the expense gone and leaves it out. Both are done, the other expense is posted alone, and no link names
// the expense that is gone.
TEST_P(ProcessingDeletionTest, AnExpenseOfAMonthDeletedWhileItIsPostedKeepsNoLink)
{
    // Both workstations log in as this user, who is given full rights on deletion and on postings.
    const QString user = QStringLiteral("U1");
    for (const QString& key : {QStringLiteral("Processamento"), banking::Postings::rightsKey()})
        test::setRights(db(), user, key, 1, 1, 1, 1);
    // Turns a thrown exception into "error ..." so the expectations print it instead of the test
    // aborting.
    const auto guarded = [](const std::function<std::string()>& write) {
        try {
            return write();
        } catch (const std::exception& e) {
            return std::string("error ") + e.what();
        }
    };
    // A failure held in the result is rethrown so guarded reports it as an error; a refusal
    // reports its messages.
    const auto removed = [](const DeletionResult& r) {
        if (r.failure)
            std::rethrow_exception(r.failure);
        return r.deleted ? std::string("done") : "refused " + texts(r).join(QStringLiteral(" / ")).toStdString();
    };
    // Builds the posting line for one expense as the posting window lists it.
    const auto rowOf = [](std::int64_t codigo, Money valor) {
        banking::PostingRow row;
        row.codigo = codigo;
        row.condominio = kC1;
        row.tipo = banking::tipodoc::Despesa;
        row.numero = QString::number(codigo);
        row.valor = valor;
        return row;
    };
    // Counts the bank links that still name a given expense.
    const auto linksOf = [&](std::int64_t codigo) {
        return count(QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentosDocumentos WHERE NidDocumento = ? AND TipoDoc = ?"),
                     {codigo, banking::tipodoc::Despesa});
    };
    // Two workstations on the same folder and user, one for each side of the race.
    auto a = test::workstation(folder(), user);
    auto b = test::workstation(folder(), user);
    int round = 0;
    // Two modes times two orders times ten rounds gives 40 rounds; round counts all of them.
    for (const banking::PostingMode modo : {banking::PostingMode::Unico, banking::PostingMode::IndividualData}) {
        for (const bool postFirst : {true, false}) {
            for (int i = 0; i < 10; ++i, ++round) {
                SCOPED_TRACE(std::string(modo == banking::PostingMode::Unico ? "one movement" : "one each")
                             + (postFirst ? ", posting first" : ", deletion first") + ", round " + std::to_string(i));
                // A fresh account per round lets the movement checks below see only this round's
                // postings.
                const std::int64_t conta = test::addAccount(db(), QStringLiteral("Banco"), QString::number(round));
                const std::int64_t mar = addRun(db(), kC1, TipoProcessamento::Orcamento, 3, 2025);
                // Numbers 2*round+1 and 2*round+2 never repeat across rounds; round 3, for
                // example, uses 7 and 8. apagada belongs to the March run that the deletion
                // removes, and mantida has no run.
                const std::int64_t apagada = addDocument(db(), kC1, mar, false, 2 * round + 1, Money::fromUnits(30));
                const std::int64_t mantida = addDocument(db(), kC1, 0, false, 2 * round + 2, Money::fromUnits(20));
                banking::PostingRequest r;
                r.conta = conta;
                r.modo = modo;
                // The description is automatic only in the one-each mode.
                r.descricaoAutomatica = modo != banking::PostingMode::Unico;
                r.descricao = QStringLiteral("Pagamento");
                r.dataUnico = r.dataIndividual = QDate(2025, 3, 20);
                const std::vector<banking::PostingRow> marcados{rowOf(apagada, Money::fromUnits(30)),
                                                                rowOf(mantida, Money::fromUnits(20))};
                const auto post = [&](Session& s) {
                    return guarded([&] {
                        const banking::Outcome o = banking::PostingGeneration::gera(s, r, marcados);
                        return o.ok ? std::string("done") : "refused " + o.message.toStdString();
                    });
                };
                const auto remove = [&](Session& s) {
                    return guarded([&] {
                        DeletionRequest d;
                        d.condominio = kC1;
                        d.mes = 3;
                        d.ano = 2025;
                        const auto yes = [](const DeletionQuestion&) { return true; };
                        return removed(ProcessingDeletion(s).eliminarProcessamento(d, yes));
                    });
                };
                // Either order must end with both operations done and the same rows: no apagada,
                // no link to it, one link to mantida.
                const auto [posted, deleted] = test::raceEitherWay(postFirst, a, b, post, remove);
                EXPECT_EQ(posted, "done");
                EXPECT_EQ(deleted, "done");
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TDespesa WHERE CodDespesa = ?"), {apagada}), 0);
                EXPECT_EQ(linksOf(apagada), 0);
                EXPECT_EQ(linksOf(mantida), 1);
                // The round's movements carry the kept expense alone.
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos WHERE nidConta = ?"), {conta}), 1);
                // One movement of -20 means only mantida's 20 was posted, in either mode: apagada
                // was already gone or its link went with it.
                EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM(Valor) FROM contas.TMovimentos WHERE nidConta = ?"), {conta})
                              .toMoney(),
                          Money::fromUnits(-20));
            }
        }
    }
}

TEST_P(ProcessingDeletionTest, TheStatusLineNamesTheMonthAndYear)
{
    // The status line joins the month name and year into the fixed sentence.
    EXPECT_EQ(deletionMonthStatus(QStringLiteral("Março"), 2025, 0), QStringLiteral("Eliminação do processamento do mês de Março de 2025"));
    // A zero year or an empty month name gives an empty status line.
    EXPECT_EQ(deletionMonthStatus(QStringLiteral("Março"), 0, 0), QString());
    EXPECT_EQ(deletionMonthStatus(QString(), 2025, 0), QString());
}
