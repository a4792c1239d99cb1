// Deleting an expense or revenue: the counter of its kind set back only for
// the newest document, its bank link undone, a reconciled movement refused
// or asked about, and all or nothing shown by an injected failure.
#include "expenses/ExpenseDeletion.h"

#include "ExpenseFixtures.h"
#include "../banking/BankingFixtures.h"

#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::expenses;

namespace {

class ExpenseDeletionTest : public test::EngineTest {
protected:
    // The user XX gets all four rights under kRightsKey, and the last test clears the fourth to
    // take away deleting; ActDespMovConf starts on.
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Sol"));
        zona_ = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Norte"));
        fornecedor_ = test::addThirdParty(db(), QStringLiteral("Limpezas Sol"));
        rubrica_ = test::addHeading(db(), QStringLiteral("Limpeza"));
        conta_ = test::addAccount(db(), QStringLiteral("BEX"), QStringLiteral("0012345"));
        test::noConfirmations(db());
        SetupRow::write(db(), {{QStringLiteral("ActDespMovConf"), true}});
        test::addUser(db(), QStringLiteral("XX"), QStringLiteral("Ana"), 3);
        test::setRights(db(), QStringLiteral("XX"), kRightsKey, 1, 1, 1, 1);
        session().userCode = QStringLiteral("XX");
    }

    // A stored document with one zone line; its counter follows it.
    std::int64_t documento(bool receita, std::int64_t numero, std::int64_t cents)
    {
        const std::int64_t cod = test::ExpenseRow{QStringLiteral("A1"), receita, numero, fornecedor_, rubrica_,
                                                  QDate(2024, 2, 1), Money::fromCents(cents), QDate(2024, 2, 3)}
                                     .insert(db());
        db().exec(QStringLiteral("INSERT INTO TLinhasDespesa (CodDespesa, CodZona, Valor) VALUES (?, ?, ?)"),
                  {cod, zona_, Money::fromCents(cents)});
        db().exec(QStringLiteral("UPDATE TContador SET %1 = ? WHERE CodCondominio = 'A1'")
                      .arg(receita ? QStringLiteral("NReceita") : QStringLiteral("NDespesa")),
                  {numero});
        return cod;
    }
    // One movement settling the documents, reconciled when `conferido`.
    std::int64_t movimento(const std::vector<banking::DocumentoMovimento>& documentos, bool conferido)
    {
        // The new movement's nid is taken as the largest in TMovimentos; reconciling it means
        // setting DataValor.
        const banking::Outcome o = banking::Ledger::geraMovimentoDocumentos(
            db(), 0, conta_, QStringLiteral("Pagamento"), QDate(2024, 2, 3), documentos);
        EXPECT_TRUE(o.ok) << o.message.toStdString();
        const std::int64_t nid = db().scalar(QStringLiteral("SELECT MAX(nid) FROM contas.TMovimentos")).toInt();
        if (conferido)
            db().exec(QStringLiteral("UPDATE contas.TMovimentos SET DataValor = ? WHERE nid = ?"),
                      {QDate(2024, 2, 10), nid});
        return nid;
    }
    std::int64_t contador(const char* coluna)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM TContador WHERE CodCondominio = 'A1'")
                               .arg(QString::fromLatin1(coluna)))
            .toInt();
    }
    std::optional<db::Row> mov(std::int64_t nid)
    {
        return db().queryOne(QStringLiteral("SELECT Valor, DataValor FROM contas.TMovimentos WHERE nid = ?"), {nid});
    }
    std::int64_t linhas(std::int64_t cod)
    {
        return test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM TLinhasDespesa WHERE CodDespesa = ?"), {cod});
    }
    ResultadoEliminacao elimina(std::int64_t cod, bool sim = true, std::vector<Questao>* perguntas = nullptr)
    {
        // When perguntas is given each question is recorded, and every question is answered sim
        // with AcertoZonas::Cancelar.
        return ExpenseDeletion::elimina(session(), cod, [&](const Questao& q) {
            if (perguntas)
                perguntas->push_back(q);
            return Resposta{sim, AcertoZonas::Cancelar};
        });
    }

    std::int64_t zona_ = 0, fornecedor_ = 0, rubrica_ = 0, conta_ = 0;
};
LUMIRO_BOTH_ENGINES(ExpenseDeletionTest);

} // namespace

TEST_P(ExpenseDeletionTest, OnlyTheNewestDocumentOfItsKindSetsItsCounterBack)
{
    const std::int64_t d1 = documento(false, 1, 1000);
    documento(false, 2, 1000);
    const std::int64_t d3 = documento(false, 3, 1000);
    const std::int64_t r1 = documento(true, 1, 1000);
    // d3 holds the counter value 3, so deleting it sets NDespesa back to 2 and removes its lines
    // and its row.
    ASSERT_TRUE(elimina(d3).eliminado);
    EXPECT_EQ(contador("NDespesa"), 2);
    EXPECT_EQ(linhas(d3), 0);
    EXPECT_FALSE(leDocumento(db(), d3));
    ASSERT_TRUE(elimina(d1).eliminado);
    // d1 is not the newest, so deleting it leaves the counter at 2.
    EXPECT_EQ(contador("NDespesa"), 2);
    ASSERT_TRUE(elimina(r1).eliminado);
    // The revenue counter goes from 1 to 0 while NDespesa stays: each kind has its own counter.
    EXPECT_EQ(contador("NReceita"), 0);
    EXPECT_EQ(contador("NDespesa"), 2);
    // Gone meanwhile.
    const ResultadoEliminacao r = elimina(d1);
    EXPECT_FALSE(r.eliminado);
    EXPECT_EQ(r.mensagens.at(0).texto, texto(txt::DocumentoInexistente, 0));
}

TEST_P(ExpenseDeletionTest, TheBankLinkIsUndoneAfterAskingAboutAReconciledMovement)
{
    // An expense sharing a reconciled movement with another expense.
    const std::int64_t a = documento(false, 1, 10000);
    const std::int64_t b = documento(false, 2, 5000);
    // One reconciled movement of -150.00 settles a (100.00) and b (50.00); expenses enter the
    // movement as negative amounts.
    const std::int64_t partilhado = movimento({{QStringLiteral("D"), Money::fromCents(10000), a},
                                               {QStringLiteral("D"), Money::fromCents(5000), b}},
                                              true);
    // With the switch off it stays, unasked.
    SetupRow::write(db(), {{QStringLiteral("ActDespMovConf"), false}});
    std::vector<Questao> perguntas;
    ResultadoEliminacao r = elimina(a, true, &perguntas);
    EXPECT_FALSE(r.eliminado);
    EXPECT_EQ(r.mensagens.at(0).texto, texto(txt::MovimentoBancarioJaConferidoNaoE, 0));
    EXPECT_TRUE(perguntas.empty());
    EXPECT_EQ(linhas(a), 1);
    EXPECT_EQ(mov(partilhado)->money(u"Valor"), -Money::fromCents(15000));
    SetupRow::write(db(), {{QStringLiteral("ActDespMovConf"), true}});

    // On: asked, with the shared line; No leaves everything.
    r = elimina(a, false, &perguntas);
    EXPECT_FALSE(r.eliminado);
    ASSERT_EQ(perguntas.size(), 1u);
    EXPECT_TRUE(perguntas[0].texto.contains(texto(txt::ExistemOutrasDespesasAssociadasAo, 0)));
    EXPECT_EQ(linhas(a), 1);
    // Yes: the movement gives the expense's value back and is no longer reconciled.
    ASSERT_TRUE(elimina(a).eliminado);
    EXPECT_EQ(mov(partilhado)->money(u"Valor"), -Money::fromCents(5000));
    EXPECT_TRUE((*mov(partilhado))[u"DataValor"].isNull());

    // A movement of its own goes with it.
    const std::int64_t c = documento(false, 3, 2000);
    // A movement that settles only c is deleted together with it.
    const std::int64_t proprio = movimento({{QStringLiteral("D"), Money::fromCents(2000), c}}, false);
    ASSERT_TRUE(elimina(c).eliminado);
    EXPECT_FALSE(mov(proprio));

    // A revenue's movement is lowered by its value.
    const std::int64_t re = documento(true, 1, 4000);
    const std::int64_t d = documento(false, 4, 1000);
    // The revenue's 40.00 and the expense's -10.00 net to 30.00; deleting the revenue leaves
    // -10.00.
    const std::int64_t misto = movimento({{QStringLiteral("RE"), Money::fromCents(4000), re},
                                          {QStringLiteral("D"), Money::fromCents(1000), d}},
                                         false);
    EXPECT_EQ(mov(misto)->money(u"Valor"), Money::fromCents(3000));
    ASSERT_TRUE(elimina(re).eliminado);
    EXPECT_EQ(mov(misto)->money(u"Valor"), -Money::fromCents(1000));
}

TEST_P(ExpenseDeletionTest, AFailureAfterTheLinesAreDeletedLeavesEverythingAsBefore)
{
    documento(false, 1, 1000);
    const std::int64_t d = documento(false, 2, 3000);
    const std::int64_t nid = movimento({{QStringLiteral("D"), Money::fromCents(3000), d}}, false);
    // The trigger makes the delete of the TDespesa row fail after the lines are deleted; the
    // counter, lines, document, movement and its document link must all be as before.
    test::failOn(db(), QStringLiteral("BEFORE DELETE"), QStringLiteral("TDespesa"));
    EXPECT_ANY_THROW(elimina(d));
    EXPECT_EQ(contador("NDespesa"), 2);
    EXPECT_EQ(linhas(d), 1);
    EXPECT_TRUE(leDocumento(db(), d));
    ASSERT_TRUE(mov(nid));
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentosDocumentos WHERE NidDocumento = ?"),
                            {d}),
              1);
}

TEST_P(ExpenseDeletionTest, DeletingNeedsTheDeleteRight)
{
    const std::int64_t d = documento(false, 1, 1000);
    // Clearing the fourth right takes away deleting, so the document stays in place.
    test::setRights(db(), QStringLiteral("XX"), kRightsKey, 1, 1, 1, 0);
    EXPECT_FALSE(elimina(d).eliminado);
    EXPECT_TRUE(leDocumento(db(), d));
}
