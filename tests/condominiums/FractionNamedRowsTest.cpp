// A fraction names its zone, its owner and tenant, the insurer of an
// individual policy and its litigation state. Another workstation deletes
// one of them at the same moment as the fraction is saved, or while the
// save's question waits: the save reads them again under its transaction
// and refuses with the box's "does not exist" text, or the deletion waits
// for the save and then refuses because the fraction names the row. Never
// a fraction naming a row that is gone.
#include "CondominiumFixtures.h"
#include "budgets/Insurers.h"
#include "condominiums/FractionRecord.h"
#include "condominiums/ZoneRecord.h"
#include "core/LookupRecord.h"
#include "core/TextIds.h"
#include "entities/Lookups.h"
#include "entities/Payers.h"
#include "support/RaceTable.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace lumiro;
using namespace lumiro::condominiums;

namespace {

const QString kA = QStringLiteral("A1");

QString answerOf(const records::Result& r)
{
    switch (r.outcome) {
    case records::Result::Outcome::Done: return QStringLiteral("done");
    case records::Result::Outcome::Missing: return QStringLiteral("missing %1").arg(r.refusal.textId);
    case records::Result::Outcome::Refused: break;
    }
    return QStringLiteral("refused %1 focus %2").arg(r.refusal.textId).arg(r.refusal.field);
}
QString refused(int textId, FractionField field = FractionField::None)
{
    return QStringLiteral("refused %1 focus %2").arg(textId).arg(int(field));
}
using test::races::guarded;
using test::races::kDone;

// Condominium A1 under construction. Each round: a zone, an owner, a
// tenant, an insurer and a litigation state of their own, and a new
// fraction naming them all.
class FractionNamedRowsTest : public test::EngineTest {
protected:
    void seed() override { test::addCondominium(db(), kA, QStringLiteral("Um"), QStringLiteral("1")); }

    void fresh()
    {
        db().exec(QStringLiteral("DELETE FROM TFraccao"));
        zona = test::addZone(db(), kA, QStringLiteral("Bloco %1").arg(++n));
        dono = test::addPayer(db(), QStringLiteral("Ana %1").arg(n));
        inquilino = test::addPayer(db(), QStringLiteral("Rui %1").arg(n));
        companhia = test::RowBuilder(QStringLiteral("TCompanhia"))
                        .set(QStringLiteral("Nome"), QStringLiteral("Seguradora %1").arg(n))
                        .insert(db(), QStringLiteral("CodCompanhia"));
        estado = test::RowBuilder(QStringLiteral("TEstadoContenc"))
                     .set(QStringLiteral("Nome"), QStringLiteral("Tribunal %1").arg(n))
                     .insert(db(), QStringLiteral("CodEstadoContenc"));
    }
    // The new fraction as the window checked it: every name box resolved.
    FractionForm form()
    {
        FractionForm f = FractionRecord::cleared();
        f.codigo = QStringLiteral("1");
        f.nome = QStringLiteral("R/C");
        f.zona = {zona, QStringLiteral("Bloco %1").arg(n)};
        f.proprietario = {dono, QStringLiteral("Ana %1").arg(n)};
        f.inquilino = {inquilino, QStringLiteral("Rui %1").arg(n)};
        f.permilagem = QStringLiteral("100");
        f.seguro = Individual;
        f.companhia = {companhia, QStringLiteral("Seguradora %1").arg(n)};
        f.dtInicioContenc = QStringLiteral("01-02-2024");
        f.estadoContenc = {estado, QStringLiteral("Tribunal %1").arg(n)};
        EXPECT_FALSE(FractionRecord::validate(db(), kA, records::Mode::Insert, f));
        return f;
    }
    // No fraction names a row that is gone.
    void expectNothingNamesARowGone()
    {
        const struct {
            const char* column;
            const char* table;
            const char* key;
        } named[] = {{"CodZona", "TZona", "CodZona"},
                     {"CodProprietario", "TPagador", "CodPagador"},
                     {"CodInquilino", "TPagador", "CodPagador"},
                     {"CodCompanhia", "TCompanhia", "CodCompanhia"},
                     {"CodEstadoContenc", "TEstadoContenc", "CodEstadoContenc"}};
        for (const auto& r : named)
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TFraccao f LEFT JOIN %2 n ON n.%3 = f.%1 "
                                                 "WHERE f.%1 <> 0 AND n.%3 IS NULL")
                                      .arg(QLatin1String(r.column), QLatin1String(r.table), QLatin1String(r.key)))
                          .toInt(),
                      0)
                << "a fraction's " << r.column << " names a row gone";
    }

    int n = 0;
    std::int64_t zona = 0, dono = 0, inquilino = 0, companhia = 0, estado = 0;
};

using Write = std::function<QString(Session&)>;

} // namespace

TEST_P(FractionNamedRowsTest, AFractionSavedWhileARowItNamesIsDeleted)
{
    FractionForm f;
    const Write save = [&](Session& s) {
        return guarded([&] { return answerOf(FractionRecord::save(s, kA, records::Mode::Insert, f)); });
    };
    const auto payerDeleted = [&](const std::int64_t& payer) -> Write {
        return [&payer](Session& s) { return guarded([&] { return answerOf(entities::PayerRecord::remove(s, payer)); }); };
    };
    struct Race {
        const char* what;
        Write deletion;
        std::set<QString> saveMay;
        std::set<QString> deletionMay;
    };
    const QString payerNamed = refused(txt::ExistemFraccoesComEstePagadorAssociado);
    const Race races[] = {
        {"the owner deleted", payerDeleted(dono), {kDone, refused(txt::RegistoInexistente, FractionField::Proprietario)},
         {kDone, payerNamed}},
        {"the tenant deleted", payerDeleted(inquilino),
         {kDone, refused(txt::RegistoInexistente, FractionField::Inquilino)}, {kDone, payerNamed}},
        {"the litigation state deleted",
         [&](Session& s) {
             return guarded([&] {
                 return answerOf(records::LookupRecord::remove(s, entities::estadosContencioso(), estado));
             });
         },
         {kDone, refused(txt::RegistoInexistente, FractionField::EstadoContenc)},
         {kDone, refused(txt::ExistemFraccoesComEsteEstadoDe)}},
        {"the zone deleted",
         [&](Session& s) { return guarded([&] { return answerOf(ZoneRecord::remove(s, zona)); }); },
         {kDone, refused(txt::DadosInvalidos, FractionField::Zona)},
         {kDone, refused(txt::ExistemFraccoesComEstaZonaAssociada)}},
    };
    auto a = test::workstation(folder(), QStringLiteral("1"));
    auto b = test::workstation(folder(), QStringLiteral("1"));
    constexpr int kRounds = 10;
    for (const Race& race : races)
        for (const bool saveFirst : {true, false})
            for (int round = 0; round < kRounds; ++round) {
                SCOPED_TRACE(testing::Message() << race.what << (saveFirst ? ", the save first" : ", the deletion first")
                                                << ", round " << round);
                fresh();
                f = form();
                const auto [saved, deleted] = test::raceEitherWay(saveFirst, a, b, save, race.deletion);
                EXPECT_TRUE(race.saveMay.count(saved)) << "save: " << saved.toStdString();
                EXPECT_TRUE(race.deletionMay.count(deleted)) << "deletion: " << deleted.toStdString();
                EXPECT_TRUE(saved == kDone || deleted == kDone) << saved.toStdString() << " / " << deleted.toStdString();
                expectNothingNamesARowGone();
            }
}

// The window checked the fraction while the row was there; another
// workstation deleted it through its own deletion while the save's
// question waited: the save refuses on the box of that row, writing nothing.
TEST_P(FractionNamedRowsTest, ARowDeletedWhileTheSavesQuestionWaitsRefusesTheSave)
{
    struct Case {
        const char* what;
        std::function<records::Result()> deletion;
        QString expected;
    };
    const auto lookupDeleted = [&](const records::Lookup& lookup, const std::int64_t& key) {
        return [&] { return records::LookupRecord::remove(session(), lookup, key); };
    };
    const Case cases[] = {
        {"the owner", [&] { return entities::PayerRecord::remove(session(), dono); },
         refused(txt::RegistoInexistente, FractionField::Proprietario)},
        {"the tenant", [&] { return entities::PayerRecord::remove(session(), inquilino); },
         refused(txt::RegistoInexistente, FractionField::Inquilino)},
        {"the insurer", lookupDeleted(budgets::companhias(), companhia),
         refused(txt::RegistoInexistente, FractionField::Companhia)},
        {"the litigation state", lookupDeleted(entities::estadosContencioso(), estado),
         refused(txt::RegistoInexistente, FractionField::EstadoContenc)},
        {"the zone", [&] { return ZoneRecord::remove(session(), zona); }, refused(txt::DadosInvalidos, FractionField::Zona)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        const FractionForm f = form();
        ASSERT_TRUE(c.deletion().isDone());
        EXPECT_EQ(guarded([&] { return answerOf(FractionRecord::save(session(), kA, records::Mode::Insert, f)); }),
                  c.expected);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TFraccao")).toInt(), 0);
    }
}

LUMIRO_BOTH_ENGINES(FractionNamedRowsTest);
