/*
 * Tests the bank-account records on both engines: saving with trimming and duplicate refusal,
 * field checks, deletion refused while an account is in use, rights on writing, and the filtered
 * account list. Each test starts from `EngineTest`'s database and session. It writes through
 * `Accounts` or the `test::` fixtures and reads back through `Accounts::read`, plain counts or the
 * list rows. The `column` helper turns a filter into one column of list text, so filter and
 * ordering checks compare plain vectors.
 */
#include "banking/Accounts.h"
#include "banking/CondominiumAccounts.h"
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

// Builds a minimal form from bank, number and type, with the type defaulting to "Conta à ordem".
// The opening date is the empty input mask, which `check` accepts: `account("Banco Z", "1")`
// yields `textId` 0 below.
AccountForm account(const char* banco, const char* conta, const char* tipo = "Conta à ordem")
{
    AccountForm f;
    f.banco = QString::fromUtf8(banco);
    f.conta = QString::fromUtf8(conta);
    f.tipoConta = QString::fromUtf8(tipo);
    f.dtAbertura = QStringLiteral("__-__-____");
    return f;
}

} // namespace

// Runs once per engine through `LUMIRO_BOTH_ENGINES`.
class AccountsTest : public test::EngineTest {
protected:
    // A column of the list of a filter, by a title (1, the bank, by default).
    std::vector<QString> column(const lists::Filter& f, int c, int title = 1)
    {
        std::vector<QString> out;
        // The `title` argument picks the list ordering: 1 orders by bank and 2 by number, as the
        // "by number" case below shows. The filter itself still decides which rows appear.
        for (const QStringList& r : Accounts::list().rows(db(), Accounts::listQuery(f), title))
            out.push_back(r.at(c));
        return out;
    }
};
LUMIRO_BOTH_ENGINES(AccountsTest);

TEST_P(AccountsTest, AnAccountIsSavedOnceForItsBankAndNumber)
{
    // Surrounding blanks are cut from bank and holder. The number and NIB are stored as typed,
    // blanks included.
    AccountForm f = account("  Banco X ", "123 ");
    f.nib = QStringLiteral("0007 0000 ");
    f.titular = QStringLiteral(" Condomínio Sol ");
    f.dtAbertura = QStringLiteral("05-03-2024");
    f.obs = QStringLiteral("Conta d'obras");
    // `key` holds the new row's key as text, so it is converted to read the row back.
    const records::Result first = Accounts::save(session(), f, records::Mode::Insert);
    ASSERT_TRUE(first.isDone());
    const AccountForm stored = *Accounts::read(db(), first.key.toLongLong());
    EXPECT_EQ(stored.banco, QStringLiteral("Banco X"));
    EXPECT_EQ(stored.conta, QStringLiteral("123 ")); // as typed
    EXPECT_EQ(stored.nib, QStringLiteral("0007 0000 "));
    EXPECT_EQ(stored.tipoConta, QStringLiteral("Conta à ordem"));
    EXPECT_EQ(stored.titular, QStringLiteral("Condomínio Sol"));
    EXPECT_EQ(stored.dtAbertura, QStringLiteral("05-03-2024"));
    EXPECT_EQ(stored.obs, QStringLiteral("Conta d'obras"));

    // The same bank and number, whatever their case, accents or blanks.
    for (const char* banco : {"BANCO X", "banco x", "Bânco X"}) {
        const records::Result again = Accounts::save(session(), account(banco, "123"), records::Mode::Insert);
        EXPECT_EQ(again.outcome, records::Result::Outcome::Refused) << banco;
        EXPECT_EQ(again.refusal.textId, txt::BancoENDeContaJa) << banco;
        EXPECT_TRUE(again.refusal.focuses(AccountField::Banco));
    }
    // Only the pair of bank and number must be unique, so either alone may repeat.
    EXPECT_TRUE(Accounts::save(session(), account("Banco X", "124"), records::Mode::Insert).isDone());
    EXPECT_TRUE(Accounts::save(session(), account("Banco Y", "123"), records::Mode::Insert).isDone());
    // Its own row does not count against a change.
    AccountForm change = stored;
    change.gestor = QStringLiteral("Rui");
    EXPECT_TRUE(Accounts::save(session(), change, records::Mode::Alter).isDone());
    EXPECT_EQ(Accounts::read(db(), first.key.toLongLong())->gestor, QStringLiteral("Rui"));
    // An Alter aimed at a code with no row reports `Missing` rather than writing a new row.
    change.codigo = QStringLiteral("9999");
    change.conta = QStringLiteral("777");
    EXPECT_EQ(Accounts::save(session(), change, records::Mode::Alter).outcome, records::Result::Outcome::Missing);

    // Missing fields and a type that does not exist.
    struct Case {
        AccountForm form;
        int text;
        AccountField box;
    };
    // 31 February does not exist, so the date check refuses it and focuses the date box.
    AccountForm badDate = account("Banco Z", "1");
    badDate.dtAbertura = QStringLiteral("31-02-2024");
    // An empty bank, a blank-only number and an empty type all share one message on the bank box.
    // A type that is not in the list gets `DadosInvalidos` on the type box instead.
    for (const Case& c : {Case{account("", "1"), txt::BancoNumeroETipoDeConta, AccountField::Banco},
                          Case{account("Banco Z", " "), txt::BancoNumeroETipoDeConta, AccountField::Banco},
                          Case{account("Banco Z", "1", ""), txt::BancoNumeroETipoDeConta, AccountField::Banco},
                          Case{account("Banco Z", "1", "Nenhum"), txt::DadosInvalidos, AccountField::TipoConta},
                          Case{badDate, txt::DataInvalida, AccountField::DtAbertura}}) {
        const records::Refusal r = Accounts::check(db(), c.form);
        EXPECT_EQ(r.textId, c.text);
        EXPECT_TRUE(r.focuses(c.box));
    }
    EXPECT_TRUE(Accounts::check(db(), account("Banco Z", "1")).textId == 0);
}

TEST_P(AccountsTest, AnAccountInUseIsNotDeleted)
{
    // Four accounts, each blocked by a different use except `free`: a condominium link, a
    // movement, and an expense.
    test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Sol"));
    const std::int64_t linked = test::addAccount(db(), QStringLiteral("A"), QStringLiteral("1"));
    const std::int64_t moved = test::addAccount(db(), QStringLiteral("B"), QStringLiteral("2"));
    const std::int64_t free = test::addAccount(db(), QStringLiteral("C"), QStringLiteral("3"));
    const std::int64_t paying = test::addAccount(db(), QStringLiteral("E"), QStringLiteral("6"));
    test::linkAccount(db(), QStringLiteral("C1"), linked);
    test::addMovement(db(), moved, {2024, 1, 1}, euros("10"));
    // An expense paid from it by a form that posts no movement.
    test::RowBuilder(QStringLiteral("TDespesa"))
        .set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
        .set(QStringLiteral("DtPag"), QDate(2024, 1, 2))
        .set(QStringLiteral("FormPagam"), QStringLiteral("D"))
        .set(QStringLiteral("CodContaBancaria"), paying)
        .insert(db());

    records::Result r = Accounts::remove(session(), linked);
    EXPECT_EQ(r.outcome, records::Result::Outcome::Refused);
    // The refusal's text id is turned into the shown message by `deletionRefusalText`.
    EXPECT_EQ(records::deletionRefusalText(r.refusal.textId, 0),
              QStringLiteral("Existem condomínios com esta conta associada!\n Não pode ser eliminada!"));
    r = Accounts::remove(session(), moved);
    EXPECT_EQ(r.outcome, records::Result::Outcome::Refused);
    EXPECT_EQ(r.refusal.textId, txt::ExistemMovimentosBancariosNestaConta);
    r = Accounts::remove(session(), paying);
    EXPECT_EQ(r.outcome, records::Result::Outcome::Refused);
    EXPECT_EQ(r.refusal.textId, txt::ExistemDespesasOuReceitasComEsta_14530);
    EXPECT_TRUE(Accounts::remove(session(), free).isDone());
    // A second removal of the same key finds nothing and reports `Missing`.
    EXPECT_EQ(Accounts::remove(session(), free).outcome, records::Result::Outcome::Missing);
    // Four accounts were added and only `free` was removed, leaving 3.
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT count(*) FROM contas.TConta")), 3);

    // Writing needs the mode's right on "Conta": no rights row, or a row
    // without the right, refuses before anything is written.
    const std::int64_t kept = test::addAccount(db(), QStringLiteral("D"), QStringLiteral("4"));
    // "XX" has no rights row, which refuses with `RegistoInexistente` before any delete.
    session().userCode = QStringLiteral("XX");
    EXPECT_EQ(Accounts::remove(session(), kept).refusal.textId, txt::RegistoInexistente);
    // With this rights row, removal, insertion and linking an account to a condominium are all
    // refused with the permission text.
    test::setRights(db(), QStringLiteral("XX"), Accounts::rightsKey(), 1, 1, 0, 0);
    EXPECT_EQ(Accounts::remove(session(), kept).refusal.textId, txt::OUtilizadorNaoTemPermissaoPara_11555);
    EXPECT_EQ(Accounts::save(session(), account("Banco E", "5"), records::Mode::Insert).refusal.textId,
              txt::OUtilizadorNaoTemPermissaoPara_11555);
    EXPECT_EQ(CondominiumAccounts::liga(session(), QStringLiteral("C1"), kept).refusal,
              txt::OUtilizadorNaoTemPermissaoPara_11555);
    // The count is still 4, the three before plus `kept`, so the refused calls wrote nothing.
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT count(*) FROM contas.TConta")), 4);
    // A rights row with different flags lets the same removal through.
    test::setRights(db(), QStringLiteral("XX"), Accounts::rightsKey(), 1, 0, 0, 1);
    EXPECT_TRUE(Accounts::remove(session(), kept).isDone());
}

TEST_P(AccountsTest, TheListFiltersAsTextWithBoundValues)
{
    // The last argument sets the account type. Code 77 has no name and is listed as "77".
    test::addAccount(db(), QStringLiteral("Caixa Geral"), QStringLiteral("60"), 2);
    test::addAccount(db(), QStringLiteral("BCP"), QStringLiteral("100"), 1);
    test::addAccount(db(), QStringLiteral("Banco d'Água"), QStringLiteral("5"), 77);
    lists::Filter f;
    // An empty filter lists every account ordered by bank. Column 3 therefore follows the same
    // bank order.
    EXPECT_EQ(column(f, 1), (std::vector<QString>{"Banco d'Água", "BCP", "Caixa Geral"}));
    EXPECT_EQ(column(f, 3), (std::vector<QString>{"77", "Conta à ordem", "Conta a prazo"}));
    // The number is compared as text, so "100" and "5" are not greater than "5", while "60" is.
    f.field = int(Accounts::Field::Conta);
    f.condition = lists::Condition::Greater;
    f.value = QStringLiteral("5");
    EXPECT_EQ(column(f, 2), (std::vector<QString>{"60"}));
    f.field = int(Accounts::Field::Banco);
    f.condition = lists::Condition::Parte;
    f.value = QStringLiteral("d'água");
    EXPECT_EQ(column(f, 1), (std::vector<QString>{"Banco d'Água"}));
    // "Parte" matches a substring without case, and "cg" is found in no bank.
    f.value = QStringLiteral("cg");
    EXPECT_TRUE(column(f, 1).empty());
    // "c" is in all three banks. Title 2 orders them by number as text: "100" < "5" < "60".
    f.value = QStringLiteral("c");
    EXPECT_EQ(column(f, 2, 2), (std::vector<QString>{"100", "5", "60"})) << "by number";
    // An empty value restricts nothing, so all 3 keys come back.
    f.value.clear();
    EXPECT_EQ(Accounts::list().keys(db(), Accounts::listQuery(f), 1).size(), 3u);
    // "Equal" ignores case: "bcp" matches "BCP" only.
    f.condition = lists::Condition::Equal;
    f.value = QStringLiteral("bcp");
    EXPECT_EQ(column(f, 1), (std::vector<QString>{"BCP"}));
}
