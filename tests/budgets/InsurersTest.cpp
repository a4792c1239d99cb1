// The insurers' register on both engines: a policy keeps its insurer, a
// fraction's own insurance does not.
#include "budgets/Insurers.h"
#include "core/TextIds.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using records::LookupRecord;

namespace {
// LUMIRO_BOTH_ENGINES at the end of the file instantiates every test of this fixture once per
// engine.
class InsurersTest : public test::EngineTest {};
} // namespace

TEST_P(InsurersTest, AnInsurerNamedByAPolicyOrAFractionIsKept)
{
    const records::Lookup& companhias = budgets::companhias();
    // Inserts through the same lookup record the user would use, and turns the new key into an
    // integer.
    const auto add = [&](const QString& name) {
        return LookupRecord::save(session(), companhias, records::Mode::Insert, 0, name).key.toLongLong();
    };
    const std::int64_t fidelidade = add(QStringLiteral("Fidelidade"));
    const std::int64_t allianz = add(QStringLiteral("Allianz"));
    // A name that differs from an existing one only in letter case is refused, so ALLIANZ collides
    // with Allianz.
    EXPECT_EQ(LookupRecord::save(session(), companhias, records::Mode::Insert, 0, QStringLiteral("ALLIANZ")).refusal.textId,
              txt::NomeJaExistenteNaoEPermitido);
    // An inactive policy keeps it too.
    test::RowBuilder(QStringLiteral("TSeguro"))
        .set(QStringLiteral("CodCompanhia"), fidelidade)
        .set(QStringLiteral("CodCondominio"), "A1")
        .set(QStringLiteral("Activa"), false)
        .insert(db());
    // The fraction names allianz as its own insurer, and no TSeguro row references allianz.
    test::addFraction(db(), "A1", {.codigo = "   1", .companhia = allianz});

    // The only policy of fidelidade is inactive, yet it still blocks the removal.
    EXPECT_EQ(LookupRecord::remove(session(), companhias, fidelidade),
              records::Result::refused(records::Refusal(txt::ExistemSegurosAssociadosAEstaCompanhia)));
    EXPECT_EQ(records::deletionRefusalText(txt::ExistemSegurosAssociadosAEstaCompanhia, 0),
              QStringLiteral("Existem seguros associados a esta companhia!\n Não pode ser eliminada!"));
    // A fraction's individual policy with the company keeps it too.
    EXPECT_EQ(LookupRecord::remove(session(), companhias, allianz),
              records::Result::refused(records::Refusal(txt::ExistemSegurosAssociadosAEstaCompanhia)));
    // Clearing the fraction's insurer removes the last reference to allianz, so the next removal
    // succeeds.
    db().exec(QStringLiteral("UPDATE TFraccao SET CodCompanhia = 0 WHERE CodCompanhia = ?"), {allianz});
    EXPECT_TRUE(LookupRecord::remove(session(), companhias, allianz).isDone());
    // Removing the same key a second time reports the insurer as missing, not as refused.
    EXPECT_EQ(LookupRecord::remove(session(), companhias, allianz),
              records::Result::missing(txt::CompanhiaDeSegurosInexistente));
}

LUMIRO_BOTH_ENGINES(InsurersTest);
