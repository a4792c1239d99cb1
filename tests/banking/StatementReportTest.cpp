/*
 * Tests the account statement report, the bank-accounts listing, and how both are built from
 * command-line arguments through the report registry. The statement fixture links condominium
 * "Sol" to one account with a reconciled and an open movement in each of February and March.
 * options() asks for March, with "today" set to 30 June. The listing fixture has three
 * condominiums with different states and managers, and three accounts of types 1, 2 and 4, the
 * last linked to none. descriptions and listed flatten the report values into strings so the
 * expectations can be compared as lists.
 */
#include "banking/AccountsListing.h"
#include "banking/MovementsReport.h"
#include "banking/StatementReport.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include "BankingFixtures.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::banking;
using lumiro::test::euros;

namespace {

// Each row of the "linhas" list becomes "Descricao Saldo", for example "Mar aberto 85,00". An
// absent list gives an empty result.
QStringList descriptions(const report::Values& v)
{
    QStringList out;
    if (const auto* rows = v.findList(QStringLiteral("linhas")))
        for (const report::Values& r : *rows)
            out << r.text(QStringLiteral("Descricao")) + QLatin1Char(' ') + r.text(QStringLiteral("Saldo"));
    return out;
}

} // namespace

class StatementReportTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Sol"));
        conta = test::addAccount(db(), QStringLiteral("Banco A"), QStringLiteral("111"));
        test::linkAccount(db(), QStringLiteral("C1"), conta);
        // Reconciled on 2 March, so by value date this February movement falls in March.
        test::addMovement(db(), conta, {2024, 2, 10}, euros("100"), QStringLiteral("MR"), {2024, 3, 2},
                          QStringLiteral("Fev conferido"));
        test::addMovement(db(), conta, {2024, 2, 20}, euros("10"), QStringLiteral("MR"), {}, QStringLiteral("Fev aberto"));
        test::addMovement(db(), conta, {2024, 3, 5}, euros("-30"), QStringLiteral("LM"), {2024, 3, 6},
                          QStringLiteral("Mar conferido"));
        test::addMovement(db(), conta, {2024, 3, 7}, euros("5"), QStringLiteral("MR"), {}, QStringLiteral("Mar aberto"));
    }
    StatementOptions options() const
    {
        StatementOptions o;
        o.conta = conta;
        o.desde = QDate(2024, 3, 1);
        o.ate = QDate(2024, 3, 31);
        o.hoje = QDate(2024, 6, 30);
        return o;
    }
    std::int64_t conta = 0;
};
LUMIRO_BOTH_ENGINES(StatementReportTest);

TEST_P(StatementReportTest, TheStatementRunsFromTheBalanceBeforeThePeriod)
{
    StatementOptions o = options();
    StatementData d = StatementReport::values(db(), o, 0);
    ASSERT_EQ(d.refusal, 0);
    // By movement date, both February movements come before 1 March, so the opening balance is 100
    // + 10 = 110. The March rows then run 110 - 30 = 80 and 80 + 5 = 85.
    EXPECT_EQ(d.values.text(QStringLiteral("saldoInicial")), QStringLiteral("110,00"));
    EXPECT_EQ(descriptions(d.values), (QStringList{QStringLiteral("Mar conferido 80,00"), QStringLiteral("Mar aberto 85,00")}));
    EXPECT_EQ(d.values.text(QStringLiteral("condominio")), QStringLiteral("Sol"));
    EXPECT_EQ(d.values.text(QStringLiteral("periodo")), QStringLiteral("De 01-03-2024 até 31-03-2024"));

    // Reconciled only, by movement date.
    o.estado = StatementState::Conferidos;
    // With only reconciled movements, the opening balance is 100 and the single March row is 100 -
    // 30 = 70. With only open movements it is 10 + 5 = 15.
    d = StatementReport::values(db(), o, 0);
    EXPECT_EQ(d.values.text(QStringLiteral("saldoInicial")), QStringLiteral("100,00"));
    EXPECT_EQ(descriptions(d.values), QStringList{QStringLiteral("Mar conferido 70,00")});
    o.estado = StatementState::PorConferir;
    d = StatementReport::values(db(), o, 0);
    EXPECT_EQ(descriptions(d.values), QStringList{QStringLiteral("Mar aberto 15,00")});

    // By value date the reconciled movements count, whatever is chosen: the
    // February movement reconciled in March is in March.
    o.baseado = StatementDate::Valor;
    o.ordem = StatementDate::Valor;
    d = StatementReport::values(db(), o, 0);
    // No value date falls before March, so the opening balance is 0. Open movements have no value
    // date, so only 100 and then 100 - 30 = 70 remain.
    EXPECT_EQ(d.values.text(QStringLiteral("saldoInicial")), QStringLiteral("0,00"));
    EXPECT_EQ(descriptions(d.values),
              (QStringList{QStringLiteral("Fev conferido 100,00"), QStringLiteral("Mar conferido 70,00")}));

    // A general-use account names no condominium; a gone account is refused.
    db().exec(QStringLiteral("UPDATE contas.TConta SET CodTipoConta = 4 WHERE CodConta = ?"), {conta});
    // CodTipoConta 4 leaves the condominium name empty. An account number that does not exist is
    // refused with ContaInexistente.
    EXPECT_EQ(StatementReport::values(db(), o, 0).values.text(QStringLiteral("condominio")), QString());
    o.conta = conta + 100;
    EXPECT_EQ(StatementReport::values(db(), o, 0).refusal, txt::ContaInexistente);
}

TEST(StatementRules, ThePeriodText)
{
    const QDate hoje(2024, 6, 30);
    // With no start date the text is "Até" and the end date, or today's date when there is no end.
    // A start with no end uses "a" and today's date. Two dates use "até".
    EXPECT_EQ(StatementReport::periodo({}, {}, hoje, 0), QStringLiteral("Até 30-06-2024"));
    EXPECT_EQ(StatementReport::periodo({2024, 1, 1}, {}, hoje, 0), QStringLiteral("De 01-01-2024 a 30-06-2024"));
    EXPECT_EQ(StatementReport::periodo({2024, 1, 1}, {2024, 2, 1}, hoje, 0),
              QStringLiteral("De 01-01-2024 até 01-02-2024"));
    EXPECT_EQ(StatementReport::periodo({}, {2024, 2, 1}, hoje, 0), QStringLiteral("Até 01-02-2024"));
}

class AccountsListingTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addUser(db(), QStringLiteral("G1"), QStringLiteral("Gestora Ana"), 1);
        // States "2", "3" and "1"; C2 has an empty manager code and C3 a code that belongs to no
        // user.
        addCondominium(QStringLiteral("C1"), QStringLiteral("Sol"), QStringLiteral("2"), QStringLiteral("G1"));
        addCondominium(QStringLiteral("C2"), QStringLiteral("Lua"), QStringLiteral("3"), QString());
        addCondominium(QStringLiteral("C3"), QStringLiteral("Mar"), QStringLiteral("1"), QStringLiteral("ZZ"));
        ordem = test::addAccount(db(), QStringLiteral("Banco A"), QStringLiteral("111"), 1);
        prazo = test::addAccount(db(), QStringLiteral("Banco B"), QStringLiteral("222"), 2);
        geral = test::addAccount(db(), QStringLiteral("Banco C"), QStringLiteral("333"), 4);
        test::linkAccount(db(), QStringLiteral("C1"), ordem);
        test::linkAccount(db(), QStringLiteral("C2"), ordem);
        test::linkAccount(db(), QStringLiteral("C3"), prazo);
    }
    // Sets the manager code after creating the condominium; an empty QString is written as given.
    void addCondominium(const QString& code, const QString& name, const QString& estado, const QString& gestor)
    {
        test::addCondominium(db(), code, name, estado);
        db().exec(QStringLiteral("UPDATE TCondominio SET CodGestor = ? WHERE CodCondominio = ?"), {gestor, code});
    }
    // "group: line, line" for each group.
    QStringList listed(const AccountsListingOptions& o)
    {
        const report::Values v = AccountsListing::values(db(), o, 0);
        QStringList out;
        if (const auto* groups = v.findList(QStringLiteral("grupos")))
            for (const report::Values& g : *groups) {
                QStringList lines;
                for (const report::Values& l : *g.findList(QStringLiteral("linhas")))
                    lines << (o.porBanco ? l.text(QStringLiteral("Condominio")) : l.text(QStringLiteral("Conta")));
                out << g.text(QStringLiteral("titulo")) + QStringLiteral(": ") + lines.join(QStringLiteral(", "));
            }
        return out;
    }
    std::int64_t ordem = 0, prazo = 0, geral = 0;
};
LUMIRO_BOTH_ENGINES(AccountsListingTest);

TEST_P(AccountsListingTest, AccountsAreListedWithTheCondominiumsTheyServe)
{
    AccountsListingOptions o;
    o.excluirInactivos = false;
    // Account type 4 (Banco C) serves no condominium but is still listed, with no lines.
    EXPECT_EQ(listed(o), (QStringList{QStringLiteral("Banco A - 111: C1 - Sol, C2 - Lua"),
                                      QStringLiteral("Banco B - 222: C3 - Mar"), QStringLiteral("Banco C - 333: ")}));
    // Inactive condominiums left out; an account left without any is not listed.
    o.excluirInactivos = true;
    // Of the three, only C2 (state "3") is dropped as inactive.
    EXPECT_EQ(listed(o), (QStringList{QStringLiteral("Banco A - 111: C1 - Sol"), QStringLiteral("Banco B - 222: C3 - Mar"),
                                      QStringLiteral("Banco C - 333: ")}));
    // By condominium.
    o.porBanco = false;
    // By condominium, the account that serves none sits under an empty title.
    EXPECT_EQ(listed(o), (QStringList{QStringLiteral("C1 - Sol: 111"), QStringLiteral("C3 - Mar: 222"),
                                      QStringLiteral(": 333")}));
    // Types: only the general-use accounts; none ticked lists nothing.
    o.porBanco = true;
    // bitDoTipo(3) selects only the type-4 account in this data. A mask of 0 lists nothing and
    // leaves temLinhas unset.
    o.tiposConta = AccountsListing::bitDoTipo(3);
    EXPECT_EQ(listed(o), QStringList{QStringLiteral("Banco C - 333: ")});
    o.tiposConta = 0;
    EXPECT_TRUE(listed(o).isEmpty());
    EXPECT_FALSE(AccountsListing::values(db(), o, 0).flag(QStringLiteral("temLinhas")));
}

TEST_P(AccountsListingTest, ManagersAndSemGestor)
{
    // Because some condominium has no known manager, "Sem gestor" comes first, followed by the one
    // user who manages a condominium.
    const std::vector<ManagerChoice> gestores = AccountsListing::gestores(db(), 0);
    ASSERT_EQ(gestores.size(), 2u);
    EXPECT_TRUE(gestores[0].semGestor());
    EXPECT_EQ(gestores[0].nome, texto(txt::SemGestor));
    EXPECT_EQ(gestores[1].codigo, QStringLiteral("G1"));
    EXPECT_EQ(gestores[1].nome, QStringLiteral("Gestora Ana"));

    AccountsListingOptions o;
    o.excluirInactivos = false;
    o.gestor = gestores[1];
    EXPECT_EQ(listed(o), QStringList{QStringLiteral("Banco A - 111: C1 - Sol")});
    EXPECT_EQ(AccountsListing::values(db(), o, 0).text(QStringLiteral("filtroGestor")), QStringLiteral("Gestor: Gestora Ana"));
    // "Sem gestor": no code, or a code of no user.
    o.gestor = gestores[0];
    EXPECT_EQ(listed(o), (QStringList{QStringLiteral("Banco A - 111: C2 - Lua"), QStringLiteral("Banco B - 222: C3 - Mar")}));
    EXPECT_EQ(AccountsListing::filtroGestor(o.gestor, 0), QString());
    EXPECT_EQ(AccountsListing::filtroGestor(std::nullopt, 0), QString());

    // Every condominium with a manager: no "Sem gestor", and the first
    // manager's filter is named too.
    db().exec(QStringLiteral("UPDATE TCondominio SET CodGestor = ?"), {QStringLiteral("G1")});
    const std::vector<ManagerChoice> only = AccountsListing::gestores(db(), 0);
    ASSERT_EQ(only.size(), 1u);
    EXPECT_EQ(AccountsListing::filtroGestor(only[0], 0), QStringLiteral("Gestor: Gestora Ana"));
}

TEST_P(StatementReportTest, ReportsSixtyTwoAndFortyTwoAreAskedForFromTheCommandLine)
{
    report::ReportRegistry registry;
    registerReports(registry);
    const report::ReportContext now{0, QString(), QDateTime::currentDateTime()};
    const QString account = QStringLiteral("conta=%1").arg(conta);
    const report::BuiltReport built = registry.buildFromArguments(
        kStatementReport, db(),
        {account, QStringLiteral("desde=01-03-2024"), QStringLiteral("ate=31-03-2024"), QStringLiteral("movimentos=1")},
        now);
    EXPECT_EQ(built.title, texto(txt::ExtractoDeConta));
    EXPECT_EQ(descriptions(built.values), QStringList{QStringLiteral("Mar aberto 15,00")});
    EXPECT_THROW(registry.buildFromArguments(kStatementReport, db(), {QStringLiteral("conta=%1").arg(conta + 100)}, now),
                 std::invalid_argument)
        << "an account gone";
    // An unknown movimentos value, like an account that does not exist, throws
    // std::invalid_argument.
    EXPECT_THROW(registry.buildFromArguments(kStatementReport, db(), {account, QStringLiteral("movimentos=3")}, now),
                 std::invalid_argument);

    // "Sem gestor" by its empty code: the condominium has no manager; a
    // code no user has lists nothing.
    const report::BuiltReport listing =
        registry.buildFromArguments(kAccountsListingReport, db(), {QStringLiteral("gestor=")}, now);
    EXPECT_EQ(listing.title, texto(txt::ContasBancarias_10561));
    ASSERT_NE(listing.values.findList(QStringLiteral("grupos")), nullptr);
    EXPECT_EQ(listing.values.findList(QStringLiteral("grupos"))->size(), 1u);
    EXPECT_EQ(registry.buildFromArguments(kAccountsListingReport, db(), {QStringLiteral("gestor=G9")}, now)
                  .values.findList(QStringLiteral("grupos")),
              nullptr);
}
