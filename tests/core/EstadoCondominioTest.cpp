/*
 * Checks the estados mapping between EstadoCondominio values, their one-character codes, their
 * positions in the combo and their name text ids, then the database form of isActive. fromCode
 * accepts a code with trailing spaces, and an empty or unknown code reads as Inactivo, while
 * isKnownCode accepts only the bare code.
 */
#include "core/EstadoCondominio.h"
#include "core/TextIds.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;

TEST(EstadoCondominio, CodesComboPositionsAndNamesMatch)
{
    const struct {
        EstadoCondominio estado;
        const char* code;
        int combo;
        int name;
    } cases[] = {
        {EstadoCondominio::EmConstrucao, "1", 0, txt::Construcao},
        {EstadoCondominio::Activo, "2", 1, txt::Activo},
        {EstadoCondominio::Inactivo, "3", 2, txt::Inactivo},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(estados::code(c.estado), QString::fromLatin1(c.code));
        // A trailing space is appended, so "1 " must still read as EmConstrucao.
        EXPECT_EQ(estados::fromCode(QString::fromLatin1(c.code) + QStringLiteral(" ")), c.estado);
        EXPECT_EQ(estados::comboIndex(c.estado), c.combo);
        EXPECT_EQ(estados::atComboIndex(c.combo), c.estado);
        EXPECT_EQ(estados::nameText(c.estado), c.name);
        EXPECT_TRUE(estados::isKnownCode(QString::fromLatin1(c.code)));
    }
    // Anything else reads as inactive and is no code of a state.
    EXPECT_EQ(estados::fromCode(QString()), EstadoCondominio::Inactivo);
    // The padded code that fromCode accepts is not a known code here.
    EXPECT_FALSE(estados::isKnownCode(QStringLiteral("2 ")));
    EXPECT_FALSE(estados::isActive(QStringLiteral("9")));
}

class EstadoCondominioDb : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(EstadoCondominioDb);

TEST_P(EstadoCondominioDb, OnlyAnExistingActiveCondominiumIsActive)
{
    // A1 is stored as state "2" (active) and C1 as "1" (under construction).
    for (const auto& [code, estado] : {std::pair{"A1", "2"}, std::pair{"C1", "1"}})
        test::addCondominium(db(), QString::fromLatin1(code), QString(), QString::fromLatin1(estado));
    // The code is trimmed before lookup; a condominium counts as active only if its row exists
    // with the active state, so C1 and the absent ZZ both fail.
    EXPECT_TRUE(estados::isActive(db(), QStringLiteral(" A1 ")));
    EXPECT_FALSE(estados::isActive(db(), QStringLiteral("C1")));
    EXPECT_FALSE(estados::isActive(db(), QStringLiteral("ZZ")));
}
