/*
 * Tests the rights checks that decide whether the session user may open a window or act on a menu.
 * The checks read rows from TAcessos, one per user and menu, each with four flags: consult, alter,
 * insert and delete. Each check returns a Decision with allowed, warning texts in the session
 * language and, when a row let a window through, that row. The fixture runs on both database
 * engines, adds user 2 with a fixed set of rows, and sets the session user with loginAs before
 * each check.
 */
#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;

namespace {

// Adds an active user with language PT at the given level; the name is derived from the code.
void addUser(db::Database& db, const QString& code, int level)
{
    db.exec(QStringLiteral("INSERT INTO TUtilizador (CodUtilizador, Nome, NivelUtilizador, Lingua, Ativo) "
                           "VALUES (?, ?, ?, 'PT', 1)"),
            {code, QStringLiteral("Utilizador ") + code, level});
}

// c, a, i and e fill Consultar, Alterar, Inserir and Eliminar, in that order.
void setRights(db::Database& db, const QString& code, const QString& key, int c, int a, int i, int e)
{
    db.exec(QStringLiteral("INSERT INTO TAcessos (CodUtilizador, Menu, Consultar, Alterar, Inserir, Eliminar) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {code, key, c, a, i, e});
}

QString missingText()
{
    // Expected warning when the user has no row for the menu.
    return texto(txt::RegistoInexistente);
}
QString noRightsText()
{
    // Expected warning when the row exists but refuses.
    return texto(txt::NaoTemPermissoesParaEsteMenu);
}

} // namespace

class Rights : public test::EngineTest {
protected:
    // User "2" (level 3) holds: "Pagador" without any right, "Aviso" with the
    // consult right only, "Conta" with every right but consult, "Copias de
    // Seguranca" with insert only. The administrator "1" has no row for "Extra".
    void SetUp() override
    {
        test::EngineTest::SetUp();
        // When the engine is not available the base fixture skips the test, and nothing is
        // inserted.
        if (IsSkipped())
            return;
        addUser(db(), QStringLiteral("2"), 3);
        setRights(db(), QStringLiteral("2"), QStringLiteral("Pagador"), 0, 0, 0, 0);
        setRights(db(), QStringLiteral("2"), QStringLiteral("Aviso"), 1, 0, 0, 0);
        setRights(db(), QStringLiteral("2"), QStringLiteral("Conta"), 0, 1, 1, 1);
        setRights(db(), QStringLiteral("2"), QStringLiteral("Copias de Seguranca"), 0, 0, 1, 0);
    }
    // Only the session fields change; the database is not consulted, so the level passed is the
    // one the checks see.
    void loginAs(const QString& code, int level)
    {
        session().userCode = code;
        session().userLevel = level;
    }
};
LUMIRO_BOTH_ENGINES(Rights);

TEST_P(Rights, WindowsOpenOnlyWithTheConsultRight)
{
    loginAs(QStringLiteral("2"), 3);
    struct Case {
        const char* key;
        bool permissoes;          // menu list windows
        QStringList permWarnings;
        bool sePermitido;         // windows guarded by "any right"
        QStringList seWarnings;
    } cases[] = {
        {"Aviso", true, {}, true, {}},
        {"Pagador", false, {noRightsText()}, false, {noRightsText()}},
        {"Conta", false, {noRightsText()}, false, {noRightsText()}},
        {"Lancamentos", false, {missingText()}, false, {missingText(), noRightsText()}},
        // Keys compare without regard to case.
        {"AVISO", true, {}, true, {}},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromUtf8(c.key);
        // The menu-list check allows only Aviso, the one row with consult set. Conta, with every
        // other right, is refused.
        const rights::Decision p = rights::abreFormPermissoes(session(), key);
        EXPECT_EQ(p.allowed, c.permissoes) << c.key;
        EXPECT_EQ(p.warnings, c.permWarnings) << c.key;
        const rights::Decision s = rights::abreFormSePermitido(session(), key);
        EXPECT_EQ(s.allowed, c.sePermitido) << c.key;
        EXPECT_EQ(s.warnings, c.seWarnings) << c.key;
    }
    // The row that let a window through sets its record buttons.
    const rights::Decision open = rights::abreFormPermissoes(session(), QStringLiteral("Aviso"));
    // The Decision carries the row that allowed the window, so its flags can drive the record
    // buttons.
    ASSERT_TRUE(open.row);
    EXPECT_TRUE(open.row->consultar);
    EXPECT_FALSE(open.row->inserir);
}

TEST_P(Rights, NamedRightsAndAdministrators)
{
    loginAs(QStringLiteral("2"), 3);
    // A named right needs the consult right as well.
    EXPECT_FALSE(rights::requireRight(session(), QStringLiteral("Conta"), rights::Right::Inserir,
                                      txt::UtilizadorSemPermissaoParaEfectuar)
                     .allowed);
    EXPECT_EQ(rights::requireRight(session(), QStringLiteral("Conta"), rights::Right::Inserir,
                                   txt::UtilizadorSemPermissaoParaEfectuar)
                  .warnings,
              QStringList{texto(txt::UtilizadorSemPermissaoParaEfectuar)});
    EXPECT_FALSE(rights::requireRight(session(), QStringLiteral("Aviso"), rights::Right::Alterar,
                                      txt::UtilizadorSemPermissaoParaAlterarA)
                     .allowed);
    EXPECT_TRUE(rights::requireRight(session(), QStringLiteral("Aviso"), rights::Right::Consultar,
                                     txt::OUtilizadorNaoTemPermissaoPara_11555)
                    .allowed);
    EXPECT_EQ(rights::requireRight(session(), QStringLiteral("Nada"), rights::Right::Consultar,
                                   txt::OUtilizadorNaoTemPermissaoPara_11555)
                  .warnings,
              QStringList{missingText()});
    // A silent refusal shows nothing.
    EXPECT_TRUE(rights::requireRight(session(), QStringLiteral("Pagador"), rights::Right::Consultar, 0).warnings.isEmpty());
    EXPECT_FALSE(rights::administratorOnly(session()).allowed);
    EXPECT_EQ(rights::administratorOnly(session()).warnings, QStringList{texto(txt::UtilizadorSemPermissaoDeAcederA)});

    // An administrator passes "any right" and administrator-only checks
    // without a row, but the menu lists still need a row.
    loginAs(QStringLiteral("1"), 5);
    EXPECT_TRUE(rights::abreFormSePermitido(session(), QStringLiteral("Extra")).allowed);
    EXPECT_TRUE(rights::abreFormSePermitido(session(), QStringLiteral("Extra")).warnings.isEmpty());
    EXPECT_TRUE(rights::administratorOnly(session()).allowed);
    // Even an administrator needs a row for the menu-list check.
    EXPECT_FALSE(rights::abreFormPermissoes(session(), QStringLiteral("Extra")).allowed);
    EXPECT_TRUE(rights::permissaoCopiasSeguranca(session()).allowed);
}

TEST_P(Rights, ConsultResultsAndBackupPermission)
{
    loginAs(QStringLiteral("2"), 3);
    QStringList warnings;
    // permissaoConsulta returns a code and appends to the warnings. The cases show 1 when allowed,
    // 3 when the row refuses, 0 when there is no row and 4 when the table is empty, so each check
    // reads last().
    EXPECT_EQ(rights::permissaoConsulta(session(), QStringLiteral("Aviso"), &warnings), 1);
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(rights::permissaoConsulta(session(), QStringLiteral("Pagador"), &warnings), 3);
    // Refused in the user's language, accents and all.
    EXPECT_EQ(warnings.last(), QStringLiteral("O utilizador não tem permissão para aceder a este menu !"));
    // The refusal text follows languageOffset, which is reset afterwards so later expected texts
    // stay Portuguese.
    session().languageOffset = kSpanishOffset;
    EXPECT_EQ(rights::permissaoConsulta(session(), QStringLiteral("Pagador"), &warnings), 3);
    EXPECT_EQ(warnings.last(), QStringLiteral("¡El usuario no tiene permiso para acceder a este menú !"));
    session().languageOffset = 0;
    EXPECT_EQ(rights::permissaoConsulta(session(), QStringLiteral("Nada"), &warnings), 0);
    EXPECT_EQ(warnings.last(), missingText());

    // Any right on the backup key lets the user make backups.
    EXPECT_TRUE(rights::permissaoCopiasSeguranca(session()).allowed);
    // Insert was the only right on the backup key, so clearing it refuses without a warning.
    db().exec(QStringLiteral("UPDATE TAcessos SET Inserir = 0 WHERE CodUtilizador = '2'"));
    rights::Decision none = rights::permissaoCopiasSeguranca(session());
    EXPECT_FALSE(none.allowed);
    EXPECT_TRUE(none.warnings.isEmpty());
    // With the row gone, the refusal carries the missing-record warning instead.
    db().exec(QStringLiteral("DELETE FROM TAcessos WHERE CodUtilizador = '2' AND Menu = 'Copias de Seguranca'"));
    EXPECT_EQ(rights::permissaoCopiasSeguranca(session()).warnings, QStringList{missingText()});

    // With TAcessos empty, the result is 4 and the warning is the empty-table text, not the
    // missing-record one.
    db().exec(QStringLiteral("DELETE FROM TAcessos"));
    EXPECT_EQ(rights::permissaoConsulta(session(), QStringLiteral("Aviso"), &warnings), 4);
    EXPECT_EQ(warnings.last(), texto(txt::TabelaVazia));
}
