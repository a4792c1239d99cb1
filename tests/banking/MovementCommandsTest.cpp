// The checks of the movements window's commands (which refusal, which kind,
// which question, whether the record opens), and deleting every movement of
// an account on both engines.
#include "banking/MovementCommands.h"
#include "banking/Transfer.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include "BankingFixtures.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::banking;
using lumiro::records::CommandCheck;
using lumiro::records::Refusal;
using lumiro::test::euros;

// Runs MovementCommands::check with no database, over small MovementsState values, and compares
// every field of the returned CommandCheck.
TEST(MovementCommands, EachCommandRefusesAsksOrGoesOn)
{
    using C = MovementCommand;
    const MovementsState none{};
    // "MR" marks a typed movement and "lm" a launched one; "Recibos" marks one generated from
    // documents.
    const MovementsState typed{.conta = 7, .row = true, .origem = QStringLiteral("MR")};
    const MovementsState launched{.conta = 7, .row = true, .origem = QStringLiteral("lm")};
    const MovementsState reconciled{.conta = 7, .row = true, .origem = QStringLiteral("MR"), .conferido = true};
    const MovementsState generated{.conta = 7, .row = true, .origem = QStringLiteral("Recibos"), .conferido = true};
    const MovementsState empty{.conta = 7};
    // A selected row with no account, already reconciled.
    const MovementsState rowWithoutAccount{.row = true, .origem = QStringLiteral("MR"), .conferido = true};
    // The delete-all question is the two texts joined by a newline.
    const QString deleteAll =
        texto(txt::SeleccionouEliminarTodosOsMovimentos) + QLatin1Char('\n') + texto(txt::DesejaContinuar_10707);
    struct Case {
        const char* name;
        C command;
        MovementsState state;
        CommandCheck expected;
    };
    // Read down the table: a typed or launched movement can be altered or deleted, a generated one
    // is refused, and altering a reconciled one asks first. Deleting a reconciled row asks even
    // without an account. Viewing, inserting and printing need only an account, not a row.
    const Case cases[] = {
        {"view, no account", C::Ver, none, CommandCheck::stops(Refusal::informing(txt::InsiraAContaBancariaQueDeseja))},
        {"view", C::Ver, empty, CommandCheck::proceeds()},
        {"insert, no account", C::Inserir, none, CommandCheck::stops(Refusal(txt::PorFavorSeleccioneUmaContaBancaria))},
        {"insert into an empty list", C::Inserir, empty, CommandCheck::proceeds()},
        {"print, no account", C::Imprimir, none, CommandCheck::stops(Refusal(txt::SeleccioneUmaConta))},
        {"print", C::Imprimir, empty, CommandCheck::proceeds()},
        {"alter, no account", C::Alterar, rowWithoutAccount, CommandCheck::stops()},
        {"alter, no row", C::Alterar, empty, CommandCheck::stops()},
        {"alter a typed one", C::Alterar, typed, CommandCheck::proceeds()},
        {"alter a launched one", C::Alterar, launched, CommandCheck::proceeds()},
        {"alter a generated one", C::Alterar, generated, CommandCheck::stops(Refusal(txt::NaoEPossivelAlterarOMovimento))},
        {"alter a reconciled one", C::Alterar, reconciled,
         CommandCheck::asks(texto(txt::MovimentoConferidoPretendeAlterar))},
        {"delete, no row", C::Eliminar, empty, CommandCheck::stops()},
        {"delete without an account", C::Eliminar, rowWithoutAccount,
         CommandCheck::asks(texto(txt::MovimentoConferidoPretendeEliminar), true)},
        {"delete a typed one", C::Eliminar, typed, CommandCheck::proceeds()},
        {"delete a generated one", C::Eliminar, generated,
         CommandCheck::stops(Refusal(txt::NaoEPossivelEliminarOMovimento))},
        {"consult, no movement", C::Consultar, empty, CommandCheck::stops()},
        {"consult a reconciled one", C::Consultar, reconciled, CommandCheck::proceeds()},
        {"consult a generated one", C::Consultar, generated,
         CommandCheck::stops(Refusal::informing(txt::NaoEPossivelConsultarOMovimento))},
        {"delete all, no account", C::EliminarTodos, none,
         CommandCheck::stops(Refusal::informing(txt::InsiraAContaBancariaParaA))},
        {"delete all", C::EliminarTodos, empty, CommandCheck::asks(deleteAll, true)},
    };
    for (const Case& c : cases) {
        // The third argument is passed as 0 in every case.
        const CommandCheck got = MovementCommands::check(c.command, c.state, 0);
        EXPECT_EQ(got.goesOn, c.expected.goesOn) << c.name;
        EXPECT_EQ(got.refusal.textId, c.expected.refusal.textId) << c.name;
        EXPECT_EQ(got.refusal.kind, c.expected.refusal.kind) << c.name;
        EXPECT_EQ(got.question, c.expected.question) << c.name;
        EXPECT_EQ(got.defaultNo, c.expected.defaultNo) << c.name;
    }
}

namespace {

class MovementCommandsTest : public test::EngineTest {
protected:
    // Seeding sets user code 1 at level 1, whose rights setRights edits later. conta holds two
    // movements, one typed and already reconciled, and outra holds one.
    void seed() override
    {
        session().userCode = QStringLiteral("1");
        session().userLevel = 1;
        conta = test::addAccount(db(), QStringLiteral("Banco A"), QStringLiteral("111"));
        outra = test::addAccount(db(), QStringLiteral("Banco B"), QStringLiteral("222"));
        test::addMovement(db(), conta, {2024, 3, 5}, euros("12,70"), QStringLiteral("MR"), {2024, 3, 6});
        test::addMovement(db(), conta, {2024, 3, 7}, euros("13"));
        test::addMovement(db(), outra, {2024, 3, 7}, euros("5"));
    }
    int movementsOf(std::int64_t account)
    {
        return test::countOf(db(), QStringLiteral("SELECT count(*) FROM contas.TMovimentos WHERE nidConta = ?"),
                             {account});
    }
    std::int64_t conta = 0;
    std::int64_t outra = 0;
};

} // namespace

LUMIRO_BOTH_ENGINES(MovementCommandsTest);

TEST_P(MovementCommandsTest, DeletingEveryMovementWantsTheAccountAndTheDeleteRight)
{
    // Gone meanwhile: said, nothing else happens.
    AccountClearing cleared = MovementCommands::deleteAll(session(), conta + outra + 1);
    EXPECT_TRUE(cleared.accountGone);
    EXPECT_EQ(cleared.outcome.message, texto(txt::ContaInexistente));
    EXPECT_EQ(cleared.outcome.kind, MessageKind::Warning);

    // Without the delete right the movements stay.
    test::setRights(db(), QStringLiteral("1"), Transfer::rightsKey(), 1, 1, 1, 0);
    cleared = MovementCommands::deleteAll(session(), conta);
    EXPECT_FALSE(cleared.accountGone);
    EXPECT_FALSE(cleared.outcome.ok);
    EXPECT_EQ(cleared.outcome.kind, MessageKind::Warning);
    EXPECT_EQ(movementsOf(conta), 2);

    test::setRights(db(), QStringLiteral("1"), Transfer::rightsKey(), 1, 1, 1, 1);
    // With the delete right granted, conta's two movements go and outra keeps its one.
    cleared = MovementCommands::deleteAll(session(), conta);
    EXPECT_FALSE(cleared.accountGone);
    EXPECT_EQ(cleared.outcome.message, texto(txt::EliminouOsMovimentosComSucesso));
    EXPECT_EQ(movementsOf(conta), 0);
    EXPECT_EQ(movementsOf(outra), 1);
}
