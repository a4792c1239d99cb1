/*
 * Checks that the occurrence rights are granted by user level, and only once. On a new database
 * the start-up checks find the rights already present and add nothing. Once both menu keys are
 * removed from TOpcao and TAcessos and users of levels 1, 2, 3, 4 and 7 are added,
 * grantOccurrenceRights writes one TAcessos row per user and key, and it restores the two TOpcao
 * keys. A second call writes nothing.
 */
#include "occurrences/OccurrenceRights.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using occurrences::grantOccurrenceRights;

namespace {
// Builds a QString from a UTF-8 literal; the SQL texts below go through it.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }
} // namespace

class OccurrenceRightsTest : public test::EngineTest {};
// Runs every test of this fixture on both database engines.
LUMIRO_BOTH_ENGINES(OccurrenceRightsTest);

TEST_P(OccurrenceRightsTest, GrantedByLevelOnce)
{
    // A new database has them: the opening's check grants nothing.
    const int rights = db().scalar(s("SELECT COUNT(*) FROM TAcessos")).toInt();
    startup::StartupChecks checks;
    occurrences::addStartupChecks(checks);
    EXPECT_TRUE(checks.run(db()).empty());
    EXPECT_EQ(db().scalar(s("SELECT COUNT(*) FROM TAcessos")).toInt(), rights);

    db().exec(s("DELETE FROM TOpcao WHERE Opcao IN ('Ocorrencias', 'TipoOcorrencia')"));
    db().exec(s("DELETE FROM TAcessos WHERE Menu IN ('Ocorrencias', 'TipoOcorrencia')"));
    for (int level : {1, 2, 3, 4, 7})
        db().exec(s("INSERT INTO TUtilizador (CodUtilizador, Nome, NivelUtilizador) VALUES (?, ?, ?)"),
                  {QStringLiteral("U%1").arg(level), QStringLiteral("Utilizador %1").arg(level), level});

    // Six users means the five added here plus the user "1" the test database already has. Six
    // users times the two keys "Ocorrencias" and "TipoOcorrencia" gives 12 rows.
    EXPECT_EQ(grantOccurrenceRights(db()), 12); // six users, two keys
    EXPECT_EQ(db().scalar(s("SELECT COUNT(*) FROM TOpcao WHERE Opcao IN ('Ocorrencias', 'TipoOcorrencia')")).toInt(), 2);

    struct Expected { const char* user; int consultar, alterar, inserir, eliminar; };
    // Each level adds one right in the order consult, alter, insert, delete, so level 1 only
    // consults and level 4 has all four. User "1" has all four too. Level 7 still gets its rows,
    // all four rights at zero.
    for (const Expected& e : {Expected{"U1", 1, 0, 0, 0}, Expected{"U2", 1, 1, 0, 0}, Expected{"U3", 1, 1, 1, 0},
                              Expected{"U4", 1, 1, 1, 1}, Expected{"1", 1, 1, 1, 1}, Expected{"U7", 0, 0, 0, 0}}) {
        for (const char* key : {"Ocorrencias", "TipoOcorrencia"}) {
            const auto row = db().queryOne(s("SELECT Consultar, Alterar, Inserir, Eliminar FROM TAcessos "
                                             "WHERE CodUtilizador = ? AND Menu = ?"), {e.user, key});
            ASSERT_TRUE(row) << e.user << " " << key;
            EXPECT_EQ(row->integer(u"Consultar"), e.consultar) << e.user;
            EXPECT_EQ(row->integer(u"Alterar"), e.alterar) << e.user;
            EXPECT_EQ(row->integer(u"Inserir"), e.inserir) << e.user;
            EXPECT_EQ(row->integer(u"Eliminar"), e.eliminar) << e.user;
        }
    }
    // The rows already exist, so nothing is added, and "Ocorrencias" still has exactly one row per
    // user, six in all.
    EXPECT_EQ(grantOccurrenceRights(db()), 0);
    EXPECT_EQ(db().scalar(s("SELECT COUNT(*) FROM TAcessos WHERE Menu = 'Ocorrencias'")).toInt(), 6);
}
