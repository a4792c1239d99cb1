/*
 * Checks the static menu table and the access decisions made from it. The first test walks
 * menuEntries() in order, keeping the ids and menus seen so far, so a duplicate id or a parent
 * listed after its child fails. It also counts the non-menu entries. It then checks that every
 * side-bar item resolves through findCommand, and that chosen commands carry the expected modal
 * flag, shortcut and mode. The second test seeds rights rows for user 2. For each case it sets the
 * session's user and level, looks the command up, and compares decide()'s allowed flag and ordered
 * warnings with the expected ones.
 */
#include "core/TextIds.h"
#include "core/Texts.h"
#include "shell/MenuCommands.h"
#include "ShellFixtures.h"
#include "support/TestDatabase.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::shell;

TEST(MenuCommands, EveryEntryHasItsPlace)
{
    // ids collects every entry seen so far, while menus holds only entries of kind Menu, so a
    // parent must be an earlier menu and not just any earlier id.
    QSet<QString> ids;
    QSet<QString> menus;
    int commands = 0;
    for (const MenuEntry& e : menuEntries()) {
        EXPECT_FALSE(ids.contains(e.id)) << "twice: " << e.id.toStdString();
        ids.insert(e.id);
        // A menu comes before everything it holds.
        if (!e.parent.isEmpty()) {
            EXPECT_TRUE(menus.contains(e.parent)) << e.id.toStdString();
        }
        if (e.kind == MenuEntry::Kind::Menu) {
            menus.insert(e.id);
            continue;
        }
        // Only commands reach this point, since menus leave the loop body above, so only commands
        // are counted and checked for texts and targets.
        ++commands;
        EXPECT_FALSE(e.text(0).isEmpty()) << e.id.toStdString();
        // A text beginning with '[' is what this test treats as a missing text, both at offset 0
        // and at kSpanishOffset.
        EXPECT_FALSE(e.text(0).startsWith(QLatin1Char('['))) << "text missing: " << e.id.toStdString();
        EXPECT_FALSE(e.text(kSpanishOffset).startsWith(QLatin1Char('['))) << "Spanish missing: " << e.id.toStdString();
        // A command whose action opens a window must name that window.
        if (e.action == CommandAction::OpenWindow) {
            EXPECT_FALSE(e.window.isEmpty()) << e.id.toStdString();
        }
        // These three check kinds need a key to look the right up, so the key may not be empty;
        // other kinds are not checked for one.
        if (e.check == CheckKind::Permissoes || e.check == CheckKind::SePermitido || e.check == CheckKind::Right) {
            EXPECT_FALSE(e.key.isEmpty()) << e.id.toStdString();
        }
    }
    // The counts are fixed, so adding or removing a command or side-bar item means changing these
    // numbers.
    EXPECT_EQ(commands, 68);
    EXPECT_EQ(sideBarItems().size(), 22u);
    for (const SideBarItem& item : sideBarItems()) {
        // Each side-bar item must name an existing command, and its own textId must have a text.
        const MenuEntry* command = findCommand(item.command);
        ASSERT_NE(command, nullptr) << item.key.toStdString();
        EXPECT_FALSE(texto(item.textId).startsWith(QLatin1Char('['))) << item.key.toStdString();
    }
    // The ten list windows are modal; the working windows are not.
    for (const char* id : {"Pagadores", "Procuradores", "Terceiros", "Contactos", "Rubricas", "TiposEntidade",
                           "EstadosContencioso", "Companhias", "Accoes", "Seguros"})
        EXPECT_TRUE(findCommand(QString::fromLatin1(id))->modal) << id;
    // The working windows, including the one bound to F1 below, open without being modal.
    for (const char* id : {"Condominios", "RecebimentosFraccao", "Despesas", "Pagamentos", "ProcessamentoPontual"})
        EXPECT_FALSE(findCommand(QString::fromLatin1(id))->modal) << id;
    EXPECT_EQ(findCommand(QStringLiteral("RecebimentosFraccao"))->shortcut, QStringLiteral("F1"));
    // These two commands are told apart by their mode strings.
    EXPECT_EQ(findCommand(QStringLiteral("RecebimentoCondomino"))->mode, QStringLiteral("condomino"));
    EXPECT_EQ(findCommand(QStringLiteral("ReceitasExtra"))->mode, QStringLiteral("receitas"));
}

// Database-backed fixture; db() and session() come from test::EngineTest.
class MenuDecisions : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(MenuDecisions);

// One command of each kind of check, for a clerk (level 3) with a few rows
// and for an administrator without rows.
TEST_P(MenuDecisions, EachKindOfCheck)
{
    // User 2 at level 3 gets one rights row per menu used below, and the four flags differ row by
    // row to reach each kind of refusal. Pagador sets only the first flag, which its case calls
    // the consult right.
    test::addUser(db(), QStringLiteral("2"), QStringLiteral("Ana"), 3, QStringLiteral("x"));
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Pagador"), 1, 0, 0, 0);
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Condominio"), 0, 1, 1, 1);
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Orcamento"), 1, 1, 0, 1);
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Processamento"), 1, 0, 0, 0);
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Recebimentos"), 1, 0, 1, 0);
    // These all-zero rows still exist, so their refusals can differ from the no-row refusal that
    // Seguros gets.
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Parametros"), 0, 0, 0, 0);
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("ContasCorrentes"), 0, 0, 0, 0);
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Relatorios"), 1, 0, 0, 0);
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Listagens"), 0, 0, 0, 0);
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("QuadrosResumo"), 0, 0, 0, 0);
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Aviso"), 0, 1, 1, 1);
    // Removes any Lancamentos row of user 1, so that user's allowed case below cannot come from a
    // row.
    db().exec(QStringLiteral("DELETE FROM TAcessos WHERE CodUtilizador = '1' AND Menu = 'Lancamentos'"));

    // warnings is compared as a whole list, so both the texts and their order must match.
    struct Case {
        const char* command;
        const char* user;
        int level;
        bool allowed;
        QStringList warnings;
    } cases[] = {
        {"Pagadores", "2", 3, true, {}}, // list window with the consult right
        {"Condominios", "2", 3, false, {texto(txt::NaoTemPermissoesParaEsteMenu)}}, // a row without the consult right
        {"Seguros", "2", 3, false, {texto(txt::RegistoInexistente)}},               // no row
        {"Orcamentos", "2", 3, false, {texto(txt::OUtilizadorNaoTemPermissaoPara_11555)}}, // named right missing
        {"Processamento", "2", 3, false, {texto(txt::UtilizadorSemPermissaoParaEfectuar)}},
        {"RecebimentosFraccao", "2", 3, true, {}},                                       // named right present
        {"Parametros", "2", 3, false, {}},                                               // silent refusal
        {"Lancamentos",
         "2",
         3,
         false,
         {texto(txt::RegistoInexistente), texto(txt::NaoTemPermissoesParaEsteMenu)}}, // "any right" without a row
        {"Lancamentos", "1", 5, true, {}},                                            // the administrator needs no row
        {"Utilizadores", "2", 3, false, {texto(txt::UtilizadorSemPermissaoDeAcederA)}}, // administrators only
        {"Utilizadores", "1", 5, true, {}},
        {"RepararBd", "2", 3, false, {texto(txt::UtilizadorSemPermissaoDeAcederA)}}, // maintenance: administrators only
        {"EnviarBaseDados", "2", 3, false, {texto(txt::UtilizadorSemPermissaoDeAcederA)}},
        {"ContasCorrentes", "2", 3, false, {texto(txt::NaoTemPermissoesParaEsteMenu)}}, // no consult right
        {"ContasCorrentes", "1", 5, true, {}},
        {"Relatorios", "2", 3, true, {}}, // consult right
        {"Listagens", "2", 3, false, {texto(txt::NaoTemPermissoesParaEsteMenu)}}, // no consult right
        {"Listagens", "1", 5, true, {}},
        {"QuadrosResumo", "2", 3, false, {texto(txt::NaoTemPermissoesParaEsteMenu)}}, // no consult right
        {"QuadrosResumo", "1", 5, true, {}},
        {"Avisos", "2", 3, false, {texto(txt::NaoTemPermissoesParaEsteMenu)}}, // the ledger: every right but consult
    };
    // Each case sets both user and level on the shared session, so no case depends on the one
    // before it.
    for (const Case& c : cases) {
        session().userCode = QString::fromLatin1(c.user);
        session().userLevel = c.level;
        const MenuEntry* command = findCommand(QString::fromLatin1(c.command));
        ASSERT_NE(command, nullptr) << c.command;
        const rights::Decision d = decide(*command, session());
        EXPECT_EQ(d.allowed, c.allowed) << c.command << " / " << c.user;
        EXPECT_EQ(d.warnings, c.warnings) << c.command << " / " << c.user;
    }
}
