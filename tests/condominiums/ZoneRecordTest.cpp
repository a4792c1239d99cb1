/*
 * Checks ZoneRecord, which writes and reads a condominium's zones. checkBalance and validate vet a
 * ZoneForm before save inserts or alters a TZona row and keeps TCondominio.NZonas in step. show
 * turns a stored row back into a form, and browseKeys lists zone keys in a grid order. remove
 * refuses while other rows refer to the zone, and otherwise deletes it together with its leftover
 * rows. The file also checks estados::structureLocked, and that the zone, fraction and condominium
 * writers test the session user's rights before writing anything.
 */
#include "CondominiumFixtures.h"
#include "condominiums/CondominiumDeletion.h"
#include "condominiums/CondominiumState.h"
#include "condominiums/FractionRecord.h"
#include "condominiums/ZoneRecord.h"
#include "core/TextIds.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace lumiro;
using namespace lumiro::condominiums;

namespace {

class ZoneRecordTest : public test::EngineTest {
protected:
    // Dereferences the optional read result, so it is used only for zones known to exist.
    db::Row zone(std::int64_t id) { return *ZoneRecord::read(db(), id); }
    std::int64_t nZonas(const QString& code)
    {
        return db().scalar(QStringLiteral("SELECT NZonas FROM TCondominio WHERE CodCondominio = ?"), {code}).toInt();
    }
    std::int64_t count(const QString& table)
    {
        // The table name is formatted into the SQL because a name cannot be bound as a parameter.
        return db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
    }
};

} // namespace

TEST(ZoneRecordRules, BalancesAreDigitsWithOneCommaAndALeadingMinus)
{
    // Blank input is left as "0" and outer spaces are trimmed; only digits, one comma and a
    // leading minus pass, so a dot, a second comma, an inner or doubled minus, or a letter fail.
    const struct {
        const char* typed;
        bool valid;
        const char* left; // the box once left
    } cases[] = {
        {"", true, "0"},          {"  ", true, "0"},         {"1250", true, "1250"}, {"-12,5", true, "-12,5"},
        {" 7,25 ", true, "7,25"}, {"1,2,3", false, ""},      {"1-2", false, ""},     {"--1", false, ""},
        {"12a", false, ""},       {"12.5", false, ""},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.typed);
        // checkBalance rewrites the text in place, emptying it when invalid, and its Refusal is
        // false when the value passes; a refusal focuses the field passed in.
        const records::Refusal r = ZoneRecord::checkBalance(text, ZoneField::SaldoInicialFR);
        EXPECT_EQ(!r, c.valid) << c.typed;
        EXPECT_EQ(text, QString::fromUtf8(c.left)) << c.typed;
        if (!c.valid) {
            EXPECT_EQ(r.textId, txt::ValorInvalido);
            EXPECT_TRUE(r.focuses(ZoneField::SaldoInicialFR));
        }
    }
    // The reserved-name test ignores capitals and outer spaces but matches only the whole name, so
    // a longer name such as "Todas as Zonas B" is allowed.
    for (const char* name : {"Todas as Zonas", "todas as zonas", "  TODAS AS ZONAS  ", "Todas As zonas"})
        EXPECT_TRUE(ZoneRecord::reservedName(QString::fromUtf8(name))) << name;
    EXPECT_FALSE(ZoneRecord::reservedName(QStringLiteral("Todas as Zonas B")));
    // Maps grid column 1 to the name, 2 to the fraction count and 8 to the permilage.
    EXPECT_EQ(ZoneRecord::orderOfGridColumn(1), ZoneRecord::Order::Nome);
    EXPECT_EQ(ZoneRecord::orderOfGridColumn(2), ZoneRecord::Order::NFraccoes);
    EXPECT_EQ(ZoneRecord::orderOfGridColumn(8), ZoneRecord::Order::Permilagem);
}

TEST_P(ZoneRecordTest, NamesAreRequiredNotReservedAndUniqueWithinTheCondominiumIgnoringCapitals)
{
    test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Um"), QStringLiteral("1"));
    test::addCondominium(db(), QStringLiteral("B1"), QStringLiteral("Dois"), QStringLiteral("1"));
    const auto blocoA = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco A"));

    const struct {
        const char* condominium;
        const char* name;
        std::int64_t zone; // the zone being altered, 0 when inserting
        int refusal;
    } cases[] = {
        {"A1", "   ", 0, txt::NomeEDePreenchimentoObrigatorio},
        {"A1", " todas AS zonas ", 0, txt::EsteNomeEUtilizadoInternamentePela},
        {"A1", "bloco a", 0, txt::NomeJaExistenteNaoEPermitido},
        {"A1", "BLOCO A", 0, txt::NomeJaExistenteNaoEPermitido},
        {"B1", "Bloco A", 0, 0},      // another condominium
        {"A1", "Bloco A", blocoA, 0}, // altering the zone itself
        {"A1", "Bloco B", 0, 0},
    };
    // A refusal id of 0 means accepted: duplicates are refused ignoring capitals, but the same
    // name passes in another condominium or when the zone being altered keeps its own name.
    for (const auto& c : cases) {
        ZoneForm form{c.zone, QString::fromUtf8(c.name), {}, {}, {}};
        EXPECT_EQ(ZoneRecord::validate(db(), QString::fromUtf8(c.condominium), form).textId, c.refusal)
            << c.condominium << " " << c.name;
    }
    // An invalid balance stops the save with the box emptied.
    ZoneForm form{0, QStringLiteral("Bloco B"), {}, QStringLiteral("1,2,3"), {}};
    // Names pass here, so the balance check refuses; it empties the box and focuses SaldoInicial.
    const records::Refusal r = ZoneRecord::validate(db(), QStringLiteral("A1"), form);
    EXPECT_EQ(r.textId, txt::ValorInvalido);
    EXPECT_TRUE(r.focuses(ZoneField::SaldoInicial));
    EXPECT_TRUE(form.saldoInicial.isEmpty());
}

TEST_P(ZoneRecordTest, SavedZonesShowAgainAndTheCondominiumCountsThem)
{
    test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Um"), QStringLiteral("1"));
    // A cleared form starts with the address passed in and is otherwise empty.
    ZoneForm form = ZoneRecord::cleared(QStringLiteral("Rua Direita, 5"));
    EXPECT_EQ(form.morada, QStringLiteral("Rua Direita, 5"));
    // The outer spaces are trimmed before saving, so the stored name is "Bloco A".
    form.nome = QStringLiteral("  Bloco A ");
    form.saldoInicial = QStringLiteral("-12,56");
    // An empty reserve balance is stored as zero and shown again as "0,00", while "-12,56" is
    // stored as -1256 cents.
    form.saldoInicialFR = QString();
    ASSERT_FALSE(ZoneRecord::validate(db(), QStringLiteral("A1"), form));
    const auto saved = ZoneRecord::save(session(), QStringLiteral("A1"), records::Mode::Insert, form);
    ASSERT_FALSE(saved.refusal);
    // The result carries the new CodZona, and inserting raises the condominium's NZonas from 0 to
    // 1.
    ASSERT_NE(saved.key.toLongLong(), 0);
    EXPECT_EQ(nZonas(QStringLiteral("A1")), 1);
    const db::Row row = zone(saved.key.toLongLong());
    EXPECT_EQ(row.text(u"Nome"), QStringLiteral("Bloco A"));
    EXPECT_EQ(row.text(u"CodCondominio"), QStringLiteral("A1"));
    EXPECT_EQ(row.money(u"SaldoInicial"), Money::fromCents(-1256));
    EXPECT_EQ(row.money(u"SaldoInicialFR"), Money());
    const ZoneForm shown = ZoneRecord::show(row);
    EXPECT_EQ(shown.saldoInicial, QStringLiteral("-12,56"));
    EXPECT_EQ(shown.saldoInicialFR, QStringLiteral("0,00"));
    EXPECT_EQ(shown.morada, QStringLiteral("Rua Direita, 5"));

    ZoneForm altered = shown;
    altered.nome = QStringLiteral("Bloco Norte");
    ASSERT_FALSE(ZoneRecord::save(session(), QStringLiteral("A1"), records::Mode::Alter, altered).refusal);
    EXPECT_EQ(zone(saved.key.toLongLong()).text(u"Nome"), QStringLiteral("Bloco Norte"));
    altered.codZona = 999999; // deleted by another workstation meanwhile
    altered.nome = QStringLiteral("Bloco Sul");
    EXPECT_EQ(ZoneRecord::save(session(), QStringLiteral("A1"), records::Mode::Alter, altered).refusal.textId,
              txt::ZonaInexistente);

    // The structure is unlocked for a condominium in state '1' and becomes locked once Estado is
    // '2'.
    EXPECT_FALSE(estados::structureLocked(db(), QStringLiteral("A1")));
    db().exec(QStringLiteral("UPDATE TCondominio SET Estado = '2' WHERE CodCondominio = 'A1'"));
    EXPECT_TRUE(estados::structureLocked(db(), QStringLiteral("A1")));
}

TEST_P(ZoneRecordTest, BrowsingFollowsTheGridsOrder)
{
    test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Um"), QStringLiteral("1"));
    // Inserted in the order Cave, Átrio, Bloco, so the table order differs from the name order.
    const auto c = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Cave"));
    const auto a = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Átrio"));
    const auto b = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco"));
    test::addZone(db(), QStringLiteral("B1"), QStringLiteral("Alheia"));
    // The counts and permilages are set so that each order gives a different sequence: by count
    // Bloco (1), Cave (2), Átrio (3); by permilage Átrio (100), Cave (400), Bloco (500).
    db().exec(QStringLiteral("UPDATE TZona SET NFraccoes = 3, Permilagem = ? WHERE CodZona = ?"), {Money::fromUnits(100), a});
    db().exec(QStringLiteral("UPDATE TZona SET NFraccoes = 1, Permilagem = ? WHERE CodZona = ?"), {Money::fromUnits(500), b});
    db().exec(QStringLiteral("UPDATE TZona SET NFraccoes = 2, Permilagem = ? WHERE CodZona = ?"), {Money::fromUnits(400), c});
    // browseKeys returns keys as text, so the expected ids are turned into strings.
    const auto keys = [](std::initializer_list<std::int64_t> ids) {
        QStringList out;
        for (auto id : ids)
            out << QString::number(id);
        return out;
    };
    // Átrio sorts before Bloco, which a plain code-point comparison of the accented letter would
    // not give; B1's zone never appears.
    EXPECT_EQ(ZoneRecord::browseKeys(db(), QStringLiteral("A1"), ZoneRecord::Order::Nome), keys({a, b, c}));
    EXPECT_EQ(ZoneRecord::browseKeys(db(), QStringLiteral("A1"), ZoneRecord::Order::NFraccoes), keys({b, c, a}));
    EXPECT_EQ(ZoneRecord::browseKeys(db(), QStringLiteral("A1"), ZoneRecord::Order::Permilagem), keys({a, c, b}));
    EXPECT_EQ(ZoneRecord::browseKeys(db(), QStringLiteral("A1"), ZoneRecord::Order::Table), keys({c, a, b}));
}

TEST_P(ZoneRecordTest, DeletionIsRefusedWhileRowsNeedTheZoneAndTakesWhatIsLeftWithIt)
{
    test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Um"), QStringLiteral("1"));
    const auto z = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco"));
    const auto other = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Outro"));
    // Set by hand to 2 so the deletion further down can be seen lowering it to 1.
    db().exec(QStringLiteral("UPDATE TCondominio SET NZonas = 2 WHERE CodCondominio = 'A1'"));
    const db::Params zone{z};

    // Each reason in turn, the first of the order named; the message as shown.
    test::addNotice(db(), QStringLiteral("A1"), {.zona = z});
    // With both a notice and a fraction present, the notice reason is the one reported.
    test::addFraction(db(), QStringLiteral("A1"), {.codigo = QStringLiteral("   1"), .zona = z,
                                                   .permilagem = Money::fromUnits(10)});
    auto r = ZoneRecord::remove(session(), z);
    EXPECT_EQ(r.outcome, records::Result::Outcome::Refused);
    EXPECT_EQ(r.refusal.textId, txt::ExistemAvisosComEstaZonaAssociada);
    // The refusal id expands to the two-line message the user sees.
    EXPECT_EQ(records::deletionRefusalText(r.refusal.textId, 0),
              QStringLiteral("Existem avisos com esta zona associada!\n Não pode ser eliminada!"));
    db().exec(QStringLiteral("DELETE FROM TAviso"));
    // deletionRefusal gives the same reason remove would, without deleting anything; once the
    // notices are gone, the fractions are the next reason.
    EXPECT_EQ(ZoneRecord::deletionRefusal(db(), z), txt::ExistemFraccoesComEstaZonaAssociada);
    db().exec(QStringLiteral("DELETE FROM TFraccao"));

    // Lines of an expense document keep the zone whatever they add up to.
    const auto despesa = db().insert(QStringLiteral("INSERT INTO TDespesa (CodCondominio, E) VALUES ('A1', 0)"), {},
                                     QStringLiteral("CodDespesa"));
    // The lines of +40 and -40 sum to zero, yet they still block the deletion.
    db().exec(QStringLiteral("INSERT INTO TLinhasDespesa (CodDespesa, CodZona, Valor) VALUES (?, ?, ?)"),
              {despesa, z, Money::fromUnits(40)});
    db().exec(QStringLiteral("INSERT INTO TLinhasDespesa (CodDespesa, CodZona, Valor) VALUES (?, ?, ?)"),
              {despesa, z, Money::fromUnits(-40)});
    EXPECT_EQ(ZoneRecord::remove(session(), z).refusal.textId, txt::ExistemDespesasOuReceitasComEsta_12246);
    // Both lines are still there after the refused deletion.
    EXPECT_EQ(count(QStringLiteral("TLinhasDespesa")), 2);
    db().exec(QStringLiteral("DELETE FROM TLinhasDespesa"));

    // So do the rows of a budget, also when they add up to nothing.
    const auto orcamento = test::addBudget(db(), QStringLiteral("A1"), {.periodo = QStringLiteral("2024")});
    // Each budget table is tried alone, with a zero value, and emptied before the next one.
    for (const char* table : {"TOrcFraccao", "TOrcFraccaoFR", "TOrcRubrica"}) {
        db().exec(QStringLiteral("INSERT INTO %1 (CodOrcamento, CodZona, Valor) VALUES (?, ?, 0)")
                      .arg(QString::fromLatin1(table)),
                  {orcamento, z});
        EXPECT_EQ(ZoneRecord::deletionRefusal(db(), z), txt::ExistemOrcamentosComEstaZonaAssociada) << table;
        db().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
    }
    // A row in TOrcZona alone is enough to refuse the deletion.
    db().exec(QStringLiteral("INSERT INTO TOrcZona (CodOrcamento, CodZona, ValorFR) VALUES (?, ?, 0)"), {orcamento, z});
    EXPECT_EQ(ZoneRecord::deletionRefusal(db(), z), txt::ExistemOrcamentosComEstaZonaAssociada);
    db().exec(QStringLiteral("DELETE FROM TOrcZona"));

    // Rows of no budget and insurance shares go with the zone; the other
    // zone keeps its own.
    for (const auto& [table, id] : {std::pair{"TOrcFraccao", z}, std::pair{"TOrcFraccao", other},
                                    std::pair{"TOrcRubrica", z}, std::pair{"TOrcFraccaoFR", z}})
        db().exec(QStringLiteral("INSERT INTO %1 (CodOrcamento, CodZona, Valor) VALUES (0, ?, 5)")
                      .arg(QString::fromLatin1(table)),
                  {id});
    // These rows use CodOrcamento 0, which does not block the deletion, unlike the real budget
    // above.
    db().exec(QStringLiteral("INSERT INTO TOrcZona (CodOrcamento, CodZona, ValorFR) VALUES (0, ?, 5)"), zone);
    db().exec(QStringLiteral("INSERT INTO TOrcSegFrac (CodCondominio, CodFraccao, CodActSeguro, CodZona) "
                             "VALUES ('A1', '   9', 1, ?)"),
              zone);
    // With nothing blocking left, the zone is deleted; only the other zone's TOrcFraccao row
    // survives, and NZonas drops from 2 to 1.
    r = ZoneRecord::remove(session(), z);
    EXPECT_EQ(r.outcome, records::Result::Outcome::Done);
    EXPECT_FALSE(ZoneRecord::read(db(), z));
    EXPECT_EQ(count(QStringLiteral("TOrcFraccao")), 1);
    for (const char* table : {"TOrcRubrica", "TOrcFraccaoFR", "TOrcZona", "TOrcSegFrac"})
        EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
    EXPECT_EQ(nZonas(QStringLiteral("A1")), 1);
    // Removing a zone that is already gone gives Missing, and its refusal is ZonaInexistente.
    EXPECT_EQ(ZoneRecord::remove(session(), z).outcome, records::Result::Outcome::Missing);
    EXPECT_EQ(ZoneRecord::remove(session(), z).refusal.textId, txt::ZonaInexistente);
}

// The writers of a condominium's structure check the user's right on their
// key first: without a rights row, or without the mode's right, nothing is
// written.
TEST_P(ZoneRecordTest, EachStructureWriterNeedsTheUsersRightOnItsKey)
{
    test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Jardins"), QStringLiteral("1"));
    const std::int64_t zone = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco A"));
    test::addFraction(db(), QStringLiteral("A1"), {.codigo = QStringLiteral("   1"), .zona = zone,
                                                   .permilagem = Money::fromUnits(1000)});
    // User XX has no rights rows at first, so every writer below runs without any rights row.
    session().userCode = QStringLiteral("XX");
    ZoneForm newZone;
    newZone.nome = QStringLiteral("Bloco B");
    struct Case {
        const char* writer;
        const char* key;
        std::function<records::Result()> write;
    };
    const Case cases[] = {
        {"zone insert", "Zona", [&] { return ZoneRecord::save(session(), QStringLiteral("A1"), records::Mode::Insert, newZone); }},
        {"zone delete", "Zona", [&] { return ZoneRecord::remove(session(), zone); }},
        {"fraction delete", "Fraccao",
         [&] { return FractionDeletion::remove(session(), QStringLiteral("A1"), QStringLiteral("1")); }},
        {"condominium delete", "Condominio", [&] { return CondominiumDeletion::remove(session(), QStringLiteral("A1")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        // Clearing XX's rights each round means every writer is tried first with no rights row,
        // which gives RegistoInexistente, and then with the row setRights writes for its key,
        // which gives the permission refusal.
        db().exec(QStringLiteral("DELETE FROM TAcessos WHERE CodUtilizador = 'XX'"));
        EXPECT_EQ(c.write().refusal.textId, txt::RegistoInexistente);
        test::setRights(db(), QStringLiteral("XX"), QString::fromLatin1(c.key), 1, 1, 0, 0);
        EXPECT_EQ(c.write().refusal.textId, txt::OUtilizadorNaoTemPermissaoPara_11555);
    }
    // Every write was refused, so the zone, the fraction and the condominium are all still there.
    EXPECT_EQ(count(QStringLiteral("TZona")), 1);
    EXPECT_EQ(count(QStringLiteral("TFraccao")), 1);
    EXPECT_EQ(count(QStringLiteral("TCondominio")), 1);
}

LUMIRO_BOTH_ENGINES(ZoneRecordTest);
