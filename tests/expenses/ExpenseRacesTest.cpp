// The rows an expense names outside its condominium (its third party, its
// heading, the account it is paid from) deleted by another workstation while
// the expense is saved or paid: each race ends with one side's own refusal,
// never an engine error, a deadlock or a document or movement naming a row
// that is gone; and a row deleted between the window's choice and the save
// is refused with its "does not exist" text, nothing written.
#include "expenses/ExpenseRecords.h"
#include "expenses/ExpenseSave.h"
#include "expenses/PaymentRun.h"

#include "ExpenseFixtures.h"
#include "../banking/BankingFixtures.h"

#include "banking/Accounts.h"
#include "banking/FormaPagamento.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "entities/Headings.h"
#include "entities/ThirdParties.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

using namespace lumiro;
using namespace lumiro::expenses;

namespace expense_races {

std::string said(int text)
{
    return "refused " + texto(text, 0).toStdString();
}

std::string outcome(const records::Result& r)
{
    return r.isDone() ? "done" : said(r.refusal.textId);
}

std::string outcome(const ResultadoGravacao& r)
{
    if (r.gravado())
        return r.movimento && !r.movimento->ok ? "done without its movement" : "done";
    return r.mensagens.empty() ? "refused" : "refused " + r.mensagens.front().texto.toStdString();
}

std::string outcome(const ResultadoPagamento& r)
{
    if (r.pago())
        return r.movimento && !r.movimento->ok ? "done without its movement" : "done";
    return r.mensagens.empty() ? "refused" : "refused " + r.mensagens.front().texto.toStdString();
}

template <typename F>
std::string guarded(F write)
{
    try {
        return write();
    } catch (const std::exception& e) {
        return std::string("error ") + e.what();
    }
}

// Condominium A1 (budget 2024, two zones) and its processing; expenses paid
// by transfer post their movement by themselves. Each round names a third
// party, a heading and an account of its own, not linked to A1.
class ExpenseRacesTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Sol"));
        for (const char* nome : {"Norte", "Sul"})
            zonas_.push_back(test::addZone(db(), QStringLiteral("A1"), QString::fromLatin1(nome)));
        test::addBudget2024(db(), QStringLiteral("A1"));
        processamento_ = test::RowBuilder(QStringLiteral("TProcessamento"))
                             .set(QStringLiteral("CodCondominio"), QStringLiteral("A1"))
                             .set(QStringLiteral("Exercicio"), QStringLiteral("2024"))
                             .set(QStringLiteral("Descricao"), QStringLiteral("Orçamento 2024"))
                             .set(QStringLiteral("TipoProc"), QStringLiteral("O"))
                             .insert(db(), QStringLiteral("CodProcessamento"));
        SetupRow::write(db(), {{QStringLiteral("DT"), true}, {QStringLiteral("ContabilisticoBancario"), true},
                               {QStringLiteral("ActDespMovConf"), true}});
        test::userAtWork(db(), session(), QStringLiteral("XX"), QStringLiteral("Ana"),
                         {kRightsKey, entities::ThirdPartyRecord::rightsKey(), entities::rubricas().rightsKey,
                          banking::Accounts::rightsKey()});
    }

    // A third party, a heading and an account of their own.
    void freshRows(int round)
    {
        const QString n = QString::number(round);
        fornecedor_ = test::addThirdParty(db(), QStringLiteral("Limpezas ") + n);
        rubrica_ = test::addHeading(db(), QStringLiteral("Limpeza ") + n);
        conta_ = test::addAccount(db(), QStringLiteral("BEX"), QStringLiteral("00") + n);
    }

    // A new expense of 90,00 split 60/30, paid by transfer from the round's
    // account, as the window holds it once its rows were chosen.
    PedidoGravacao pedido() const
    {
        PedidoGravacao p;
        p.codCondominio = QStringLiteral("A1");
        p.exercicio = QStringLiteral("2024");
        p.codFornecedor = fornecedor_;
        p.fornecedor = QStringLiteral("Limpezas");
        p.codProcessamento = processamento_;
        p.codRubrica = rubrica_;
        p.metodo = Metodo::Manual;
        p.dtDesp = QDate(2024, 3, 10);
        p.valor = QStringLiteral("90");
        p.grelha = {{zonas_[0], {}, 0, true, QStringLiteral("60,00")}, {zonas_[1], {}, 0, true, QStringLiteral("30,00")}};
        p.dtPag = QDate(2024, 3, 12);
        p.formaPagamento = banking::forma::Transferencia;
        p.codConta = conta_;
        p.nDocPagam = QStringLiteral("TR-88");
        return p;
    }

    static std::string save(Session& s, const PedidoGravacao& p)
    {
        return guarded([&] { return outcome(ExpenseSave::grava(s, p, [](const Questao&) { return Resposta{true}; })); });
    }

    // Rows that name a row no longer stored.
    std::int64_t orphans()
    {
        return test::countOf(
            db(), QStringLiteral(
                      "SELECT (SELECT COUNT(*) FROM TDespesa d WHERE d.CodFornecedor <> 0 AND NOT EXISTS "
                      "(SELECT 1 FROM TFornecedor f WHERE f.CodFornecedor = d.CodFornecedor)) "
                      "+ (SELECT COUNT(*) FROM TDespesa d WHERE d.CodRubrica <> 0 AND NOT EXISTS "
                      "(SELECT 1 FROM TRubrica r WHERE r.CodRubrica = d.CodRubrica)) "
                      "+ (SELECT COUNT(*) FROM TDespesa d WHERE d.CodContaBancaria <> 0 AND NOT EXISTS "
                      "(SELECT 1 FROM contas.TConta c WHERE c.CodConta = d.CodContaBancaria)) "
                      "+ (SELECT COUNT(*) FROM contas.TMovimentos m WHERE NOT EXISTS "
                      "(SELECT 1 FROM contas.TConta c WHERE c.CodConta = m.nidConta)) "
                      "+ (SELECT COUNT(*) FROM contas.TMovimentos m WHERE m.nidRubrica <> 0 AND NOT EXISTS "
                      "(SELECT 1 FROM TRubrica r WHERE r.CodRubrica = m.nidRubrica))"));
    }
    std::int64_t documents() { return test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM TDespesa")); }
    std::int64_t movements() { return test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos")); }

    std::vector<std::int64_t> zonas_;
    std::int64_t processamento_ = 0;
    std::int64_t fornecedor_ = 0;
    std::int64_t rubrica_ = 0;
    std::int64_t conta_ = 0;
};
LUMIRO_BOTH_ENGINES(ExpenseRacesTest);

using Side = std::function<std::string(Session&)>;

// Each race: the deletion of one row the expense names, raced both ways
// against the save of an expense paid with its movement from the round's
// account; what each side may answer.
TEST_P(ExpenseRacesTest, ARowDeletedWhileAnExpenseNamingItIsSavedIsNeverLeftNamed)
{
    const Side saveIt = [&](Session& s) { return save(s, pedido()); };
    const auto deletion = [&](std::function<records::Result(Session&)> remove) -> Side {
        return [remove](Session& s) { return guarded([&] { return outcome(remove(s)); }); };
    };
    struct Race {
        const char* what;
        Side remove;
        std::set<std::string> saveMay;
        std::set<std::string> removeMay;
    };
    const std::string done = "done";
    const Race races[] = {
        {"its third party deleted",
         deletion([&](Session& s) { return entities::ThirdPartyRecord::remove(s, fornecedor_); }),
         {done, said(txt::TerceiroInexistente)}, {done, said(txt::ExistemDespesasOuReceitasComEste)}},
        {"its heading deleted",
         deletion([&](Session& s) { return records::LookupRecord::remove(s, entities::rubricas(), rubrica_); }),
         {done, said(txt::RubricaInexistente)}, {done, said(txt::ExistemDespesasOuReceitasComEsta_10947)}},
        {"the account it is paid from deleted",
         deletion([&](Session& s) { return banking::Accounts::remove(s, conta_); }),
         {done, said(txt::ContaInexistente)},
         {done, said(txt::ExistemMovimentosBancariosNestaConta), said(txt::ExistemDespesasOuReceitasComEsta_14530)}},
    };
    auto a = test::workstation(folder(), QStringLiteral("XX"));
    auto b = test::workstation(folder(), QStringLiteral("XX"));
    int round = 0;
    for (const Race& race : races) {
        for (const bool saveFirst : {true, false}) {
            // Enough rounds for the server to interleave the two every way.
            for (int i = 0; i < 10; ++i, ++round) {
                SCOPED_TRACE(std::string(race.what) + (saveFirst ? ", save first" : ", deletion first") + ", round "
                             + std::to_string(i));
                freshRows(round);
                const std::int64_t before = documents();
                const auto [saved, removed] = test::raceEitherWay(saveFirst, a, b, saveIt, race.remove);
                EXPECT_TRUE(race.saveMay.count(saved)) << "save: " << saved;
                EXPECT_TRUE(race.removeMay.count(removed)) << "deletion: " << removed;
                // One of the two waited for the other and refused.
                EXPECT_NE(saved == done, removed == done) << saved << " / " << removed;
                EXPECT_EQ(documents(), before + (saved == done ? 1 : 0));
                EXPECT_EQ(orphans(), 0);
            }
        }
    }
}

// The window chose the row while it existed; another workstation deleted it
// before the save: the save, or the payment run, refuses with the row's
// "does not exist" text and writes nothing.
TEST_P(ExpenseRacesTest, ARowDeletedBetweenTheWindowsChoiceAndTheSaveIsRefused)
{
    struct Case {
        const char* what;
        std::function<records::Result()> meanwhile;
        std::function<std::string()> write;
        int text;
        bool aRun = false;
    };
    // The row deleted through its own deletion, as another workstation
    // deletes it.
    const auto supplierDeleted = [&] { return entities::ThirdPartyRecord::remove(session(), fornecedor_); };
    const auto headingDeleted = [&] { return records::LookupRecord::remove(session(), entities::rubricas(), rubrica_); };
    const auto accountDeleted = [&] { return banking::Accounts::remove(session(), conta_); };
    // A third party's open expense of 50,00 paid in full by transfer.
    const auto run = [&] {
        const std::int64_t aberta = test::ExpenseRow{QStringLiteral("A1"), false, 0, fornecedor_, rubrica_,
                                                     QDate(2024, 2, 1), Money::fromUnits(50)}
                                        .insert(db());
        FiltroPagamento filtro;
        filtro.codFornecedor = fornecedor_;
        PedidoPagamento p;
        p.codFornecedor = fornecedor_;
        p.dtPag = QDate(2024, 3, 12);
        p.formaPagamento = banking::forma::Transferencia;
        p.codConta = conta_;
        for (const DocumentoAberto& d : documentosAbertos(db(), filtro))
            if (d.codDespesa == aberta)
                p.linhas.push_back({d, QStringLiteral("50,00")});
        return p;
    };
    PedidoPagamento pagamento;
    const Case cases[] = {
        {"expense of a third party deleted", supplierDeleted, [&] { return save(session(), pedido()); },
         txt::TerceiroInexistente},
        {"expense under a heading deleted", headingDeleted, [&] { return save(session(), pedido()); },
         txt::RubricaInexistente},
        {"expense paid from an account deleted", accountDeleted, [&] { return save(session(), pedido()); },
         txt::ContaInexistente},
        {"document written for a third party deleted", supplierDeleted,
         [&] {
             Documento d;
             d.codCondominio = QStringLiteral("A1");
             d.exercicio = QStringLiteral("2024");
             d.codFornecedor = fornecedor_;
             d.codRubrica = rubrica_;
             d.dtDesp = QDate(2024, 3, 10);
             d.valor = Money::fromUnits(90);
             d.linhas = {{zonas_[0], Money::fromUnits(90)}};
             return guarded([&] { return outcome(gravaNovoDocumento(session(), d)); });
         },
         txt::TerceiroInexistente},
        {"payment run from an account deleted", accountDeleted,
         [&] { return guarded([&] { return outcome(PaymentRun::paga(session(), pagamento)); }); }, txt::ContaInexistente,
         true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshRows(round++);
        if (c.aRun)
            pagamento = run();
        const std::int64_t before = documents();
        const std::int64_t paid = test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM TDespesa WHERE DtPag IS NOT NULL"));
        ASSERT_TRUE(c.meanwhile().isDone());
        EXPECT_EQ(c.write(), said(c.text));
        EXPECT_EQ(documents(), before);
        EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM TDespesa WHERE DtPag IS NOT NULL")), paid);
        EXPECT_EQ(movements(), 0);
    }
}

} // namespace expense_races
