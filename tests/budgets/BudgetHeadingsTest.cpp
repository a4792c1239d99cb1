// A budget's headings on both engines: the checks and the save of a
// heading with its fraction shares, its alteration and deletion, and the
// rebuild of a reserve fund that is a percentage of the budget.
#include "budgets/BudgetHeadings.h"
#include "budgets/BudgetFixtures.h"

#include "core/LookupRecord.h"
#include "core/TextIds.h"
#include "entities/Headings.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::budgets;
using namespace lumiro::test::budgets;
using records::Refusal;

namespace {

// Seeds condominium C1 with two zones and three fractions, a 2024 calendar budget and two
// headings. User U1 gets every Orcamento right. Zone A's per-mille (1000) differs from its
// fractions' total (600), so the shares show which figure the split uses.
class BudgetHeadingsTest : public test::EngineTest {
protected:
    void seed() override
    {
        addCondominium(db(), {.counter = false});
        session().userCode = QStringLiteral("U1");
        // As the tests below use the four flags, the third gates inserting a heading, the fourth
        // deleting one, and the second the reserve fund rebuild.
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Orcamento"), 1, 1, 1, 1);
        // Zone A's own per-mille is 1000 while its fractions hold 600.
        zoneA = addZone(db(), c1, {QStringLiteral("Bloco A"), eur("1000"), 2});
        zoneB = addZone(db(), c1, {QStringLiteral("Bloco B"), eur("400"), 1});
        // Fraction codes are padded with spaces to four characters; shares() trims them back to
        // "1", "2" and "3".
        addBudgetFraction(db(), c1, {QStringLiteral("   1"), zoneA, eur("300")});
        addBudgetFraction(db(), c1, {QStringLiteral("   2"), zoneA, eur("300")});
        addBudgetFraction(db(), c1, {QStringLiteral("   3"), zoneB, eur("400")});
        orc = addBudget(db(), c1, 2024);
        limpeza = addHeading(db(), QStringLiteral("Limpeza"), 1);
        agua = addHeading(db(), QStringLiteral("Água"), 2);
        // The budget starts as launched, so each test can see whether a save clears the flag or
        // leaves it.
        db().exec(QStringLiteral("UPDATE TOrcamento SET ValLancado = ? WHERE CodOrcamento = ?"), {true, orc});
    }
    // Builds a heading form with its name read from TRubrica. The cells hold one value per zone,
    // in the order splitZones gives; an empty cell leaves that zone out of the heading.
    HeadingForm form(std::int64_t rubrica, const char* valor, QStringList cells, SplitKey key = SplitKey::Proporcional)
    {
        HeadingForm f;
        f.codRubrica = rubrica;
        f.nome = db().scalar(QStringLiteral("SELECT Nome FROM TRubrica WHERE CodRubrica = ?"), {rubrica}).toText();
        f.valor = QString::fromUtf8(valor);
        f.key = key;
        f.cells = std::move(cells);
        return f;
    }
    records::Result save(const HeadingForm& f, bool altering = false)
    {
        // Every save targets budget orc of C1 and passes that condominium's zones, so the form's
        // cells line up with the same zones.
        return gravarRubrica(session(), orc, c1, f, splitZones(db(), c1), altering);
    }
    // The fraction shares of a heading, by fraction code.
    QStringList shares(std::int64_t rubrica, const QString& table = QStringLiteral("TOrcFraccao"))
    {
        QStringList out;
        // Only TOrcFraccao is filtered by heading. For any other table, such as TOrcFraccaoFR,
        // every row of the budget is listed and `rubrica` is ignored.
        const QString where = table == QLatin1String("TOrcFraccao") ? QStringLiteral(" AND CodRubrica = %1").arg(rubrica)
                                                                    : QString();
        for (const db::Row& r : db().query(QStringLiteral("SELECT CodFraccao, Valor FROM %1 WHERE CodOrcamento = ?%2 "
                                                          "ORDER BY CodFraccao")
                                               .arg(table, where),
                                           {orc}))
            out << r.text(u"CodFraccao").trimmed() + QLatin1Char('=') + r.money(u"Valor").asTyped();
        return out;
    }
    Money budgetField(const char* column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM TOrcamento WHERE CodOrcamento = ?").arg(QLatin1String(column)),
                           {orc})
            .toMoney();
    }
    bool launched()
    {
        return db().scalar(QStringLiteral("SELECT ValLancado FROM TOrcamento WHERE CodOrcamento = ?"), {orc}).toBool();
    }

    const QString c1 = QStringLiteral("C1");
    std::int64_t zoneA = 0;
    std::int64_t zoneB = 0;
    std::int64_t orc = 0;
    std::int64_t limpeza = 0;
    std::int64_t agua = 0;
};

} // namespace

TEST_P(BudgetHeadingsTest, AHeadingIsSavedWithItsZoneRowsAndFractionShares)
{
    // Worked through: 150 is split as zone A 100 and zone B 50. In zone A each fraction holds 300
    // of the zone's 1000 per-mille, so each gets 100 × 300/1000 = 30. Fraction 3 holds 400 of zone
    // B's 400, so it gets the whole 50. The proportional total ValProp becomes 150, and the save
    // clears the launched flag.
    ASSERT_TRUE(save(form(limpeza, "150", {"100,00", "50"})).isDone());
    // Against the zone's own per-mille field: 300 of 1000.
    EXPECT_EQ(shares(limpeza), (QStringList{QStringLiteral("1=30"), QStringLiteral("2=30"), QStringLiteral("3=50")}));
    const auto rows = db().query(QStringLiteral("SELECT CodZona, Valor, Pagamento, Reparticao, Comum FROM TOrcRubrica "
                                                "WHERE CodOrcamento = ? ORDER BY CodZona"),
                                 {orc});
    ASSERT_EQ(rows.size(), 2u);
    // "100,00" typed in the form is stored as 100.
    EXPECT_EQ(rows[0].money(u"Valor"), eur("100"));
    EXPECT_EQ(rows[0].text(u"Pagamento"), QStringLiteral("P"));
    EXPECT_EQ(rows[0].text(u"Reparticao"), QStringLiteral("A"));
    EXPECT_FALSE(rows[0].boolean(u"Comum"));
    EXPECT_EQ(budgetField("ValProp"), eur("150"));
    EXPECT_FALSE(launched());

    // Equal shares, a zone value typed with more decimals stored rounded,
    // a fraction's share of 0 written too.
    db().exec(QStringLiteral("UPDATE TOrcamento SET ValLancado = ? WHERE CodOrcamento = ?"), {true, orc});
    // An equal split with automatic off and a zero value. Zone A's cell is "0", so fractions 1 and
    // 2 each get a row of 0. Zone B's cell is blank, so fraction 3 gets no row. The zone row is
    // stored with Reparticao "M", and ValProp keeps the 150 of the first heading.
    HeadingForm f = form(agua, "0", {"0", ""}, SplitKey::Equitativa);
    f.automatic = false;
    ASSERT_TRUE(save(f).isDone());
    EXPECT_EQ(shares(agua), (QStringList{QStringLiteral("1=0"), QStringLiteral("2=0")}));
    EXPECT_EQ(budgetField("ValEquit"), Money());
    EXPECT_EQ(budgetField("ValProp"), eur("150"));
    EXPECT_FALSE(launched());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Reparticao FROM TOrcRubrica WHERE CodRubrica = ?"), {agua}).toText(),
              QStringLiteral("M"));
}

TEST_P(BudgetHeadingsTest, TheChecksComeInOrder)
{
    // Each case is a form, whether it alters a heading, and the refusal expected from
    // checkHeading, naming both the text and the field it points at.
    const struct {
        HeadingForm form;
        bool altering;
        Refusal refusal;
    } cases[] = {
        {[&] {
             HeadingForm f = form(limpeza, "", {"10", ""});
             f.comum = true;
             return f;
         }(),
         false, Refusal(txt::RubricaComumSeleccionarTodasAsZonas, HeadingField::Zonas)},
        {[&] {
             // A common heading must have a value in every zone; a zone cell of "0,00" counts as
             // not chosen, like a blank one.
             HeadingForm f = form(limpeza, "10", {"10", "0,00"});
             f.comum = true;
             return f;
         }(),
         false, Refusal(txt::RubricaComumSeleccionarTodasAsZonas, HeadingField::Zonas)},
        {form(limpeza, " ", {"10", ""}), false, Refusal(txt::DadosIncompletos, HeadingField::Rubrica)},
        {form(limpeza, "", {"10", ""}), true, Refusal(txt::DadosIncompletos, HeadingField::Valor)},
        {[&] {
             // Code 0 with a name that is no heading in TRubrica is refused as a missing record.
             HeadingForm f = form(0, "10", {"10", ""});
             f.nome = QStringLiteral("Jardim");
             return f;
         }(),
         false, Refusal(txt::RegistoInexistente, HeadingField::Rubrica)},
        {form(limpeza, "10", {"1,2,3", ""}), false, Refusal(txt::ValorInvalido, HeadingField::Zonas)},
        {form(limpeza, "1a", {"10", ""}), false, Refusal(txt::ValorInvalido, HeadingField::Valor)},
    };
    for (const auto& c : cases) {
        HeadingForm f = c.form;
        // The form is copied because checkHeading may fill it in; streaming the value names the
        // failing case in the output.
        EXPECT_EQ(checkHeading(db(), f, c.altering), c.refusal) << f.valor.toStdString();
    }
    // A name typed without choosing it is resolved.
    HeadingForm typed = form(0, "10", {"10", ""});
    typed.nome = QStringLiteral("Água");
    EXPECT_FALSE(checkHeading(db(), typed, false));
    EXPECT_EQ(typed.codRubrica, agua);
}

TEST_P(BudgetHeadingsTest, InsertingTwiceAndAlteringWhatIsNotThereAreRefused)
{
    // limpeza gets 100 in zone A only, so fractions 1 and 2 get 30 each and zone B has no row.
    ASSERT_TRUE(save(form(limpeza, "100", {"100", ""})).isDone());
    db().exec(QStringLiteral("UPDATE TOrcamento SET ValLancado = ? WHERE CodOrcamento = ?"), {true, orc});
    // Inserting a heading the budget already holds is refused, and so is altering one it does not
    // hold. Neither refusal touches the shares or the launched flag set just above.
    EXPECT_EQ(save(form(limpeza, "40", {"", "40"})),
              records::Result::refused(Refusal(txt::RubricaJaLancadaNaoEPossivel, HeadingField::Rubrica)));
    EXPECT_EQ(save(form(agua, "40", {"", "40"}), true),
              records::Result::refused(Refusal(txt::EstaRubricaAindaNaoFoiLancada, HeadingField::Valor)));
    EXPECT_EQ(shares(limpeza), (QStringList{QStringLiteral("1=30"), QStringLiteral("2=30")}));
    EXPECT_EQ(shares(agua), QStringList());
    EXPECT_TRUE(launched());

    // The user's right for the operation, when it writes.
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Orcamento"), 1, 1, 0, 1);
    EXPECT_EQ(save(form(agua, "40", {"", "40"})).refusal.textId, txt::OUtilizadorNaoTemPermissaoPara_11555);
    EXPECT_EQ(shares(agua), QStringList());
}

// The heading the window chose, deleted through its own record before the
// save: the save refuses with the heading's warning on its box and writes
// nothing.
TEST_P(BudgetHeadingsTest, AHeadingDeletedSinceTheWindowChoseItIsRefused)
{
    // Rights on Rubrica are needed for LookupRecord::remove to delete the heading.
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Rubrica"), 1, 1, 1, 1);
    const std::int64_t gas = addHeading(db(), QStringLiteral("Gás"), 3);
    HeadingForm chosen = form(gas, "100", {"60", "40"});
    // The check passes while the heading exists. The save checks again, sees it gone, and refuses
    // without writing any zone or fraction rows and without clearing the launched flag.
    ASSERT_EQ(checkHeading(db(), chosen, false), Refusal());
    ASSERT_TRUE(records::LookupRecord::remove(session(), entities::rubricas(), gas).isDone());
    EXPECT_EQ(save(chosen), records::Result::refused(Refusal(txt::RubricaInexistente, HeadingField::Rubrica)));
    EXPECT_EQ(count(db(), QStringLiteral("TOrcRubrica"), orc), 0);
    EXPECT_EQ(count(db(), QStringLiteral("TOrcFraccao"), orc), 0);
    EXPECT_TRUE(launched());
}

TEST_P(BudgetHeadingsTest, AlteringRewritesEveryRowOfTheHeading)
{
    ASSERT_TRUE(save(form(limpeza, "150", {"100", "50"})).isDone());
    // A share corrected by hand.
    db().exec(QStringLiteral("UPDATE TOrcFraccao SET Valor = ? WHERE CodFraccao = '   1'"), {eur("40")});
    const ShownHeading shown = mostrarRubrica(db(), orc, limpeza, splitZones(db(), c1));
    ASSERT_FALSE(shown.refusal);
    EXPECT_EQ(shown.form.valor, QStringLiteral("150"));
    EXPECT_EQ(shown.form.cells, (QStringList{QStringLiteral("100"), QStringLiteral("50")}));
    EXPECT_EQ(shown.form.key, SplitKey::Proporcional);
    EXPECT_TRUE(shown.form.automatic);

    HeadingForm f = shown.form;
    f.cells = QStringList{QStringLiteral("200"), QString()};
    f.valor = QStringLiteral("200");
    f.comum = false;
    f.obs = QStringLiteral("Contrato anual");
    // The altering save rewrites every row of the heading. Zone A's 200 gives 200 × 300/1000 = 60
    // to fractions 1 and 2, replacing the hand edit, and the blank zone B cell removes fraction
    // 3's share.
    ASSERT_TRUE(save(f, true).isDone());
    EXPECT_EQ(shares(limpeza), (QStringList{QStringLiteral("1=60"), QStringLiteral("2=60")}));
    EXPECT_EQ(budgetField("ValProp"), eur("200"));
    EXPECT_EQ(mostrarRubrica(db(), orc, limpeza, splitZones(db(), c1)).form.obs, QStringLiteral("Contrato anual"));

    // agua was never saved in this budget, so it is refused as a missing record. Code 999 is no
    // heading at all, so it is refused as a missing heading.
    EXPECT_EQ(mostrarRubrica(db(), orc, agua, splitZones(db(), c1)).refusal.textId, txt::RegistoInexistente);
    EXPECT_EQ(mostrarRubrica(db(), orc, 999, splitZones(db(), c1)).refusal.textId, txt::RubricaInexistente);
}

TEST_P(BudgetHeadingsTest, DeletingAHeadingTakesItFromEveryZone)
{
    // A third zone whose per-mille of 100 is wholly held by fraction 4, so limpeza's 300 spans
    // three zones.
    const std::int64_t zoneC = addZone(db(), c1, {QStringLiteral("Garagens"), eur("100"), 1});
    addBudgetFraction(db(), c1, {QStringLiteral("   4"), zoneC, eur("100")});
    ASSERT_TRUE(save(form(limpeza, "300", {"100", "100", "100"})).isDone());
    // agua's 30 is split equally within zone A only: 15 each for fractions 1 and 2.
    ASSERT_TRUE(save(form(agua, "30", {"30", "", ""}, SplitKey::Equitativa)).isDone());
    EXPECT_EQ(budgetField("ValProp"), eur("300"));
    db().exec(QStringLiteral("UPDATE TOrcamento SET ValLancado = ? WHERE CodOrcamento = ?"), {true, orc});

    // Deleting limpeza removes its row and shares in all three zones. ValProp falls to zero while
    // ValEquit keeps agua's 30.
    EXPECT_TRUE(eliminaRubrica(session(), orc, limpeza).isDone());
    EXPECT_EQ(int(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TOrcRubrica WHERE CodRubrica = ?"), {limpeza}).toInt()), 0);
    EXPECT_EQ(shares(limpeza), QStringList());
    EXPECT_EQ(shares(agua), (QStringList{QStringLiteral("1=15"), QStringLiteral("2=15")}));
    EXPECT_EQ(budgetField("ValProp"), Money());
    EXPECT_EQ(budgetField("ValEquit"), eur("30"));
    // The launched flag stays.
    EXPECT_TRUE(launched());

    // An unknown heading and an unknown budget both come back as missing, each with its own text.
    EXPECT_EQ(eliminaRubrica(session(), orc, 999), records::Result::missing(txt::RubricaInexistente));
    EXPECT_EQ(eliminaRubrica(session(), orc + 1, agua), records::Result::missing(txt::OrcamentoInexistente));
    // With the fourth flag at 0, deletion is refused and agua keeps both of its shares.
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Orcamento"), 1, 1, 1, 0);
    EXPECT_EQ(eliminaRubrica(session(), orc, agua).refusal.textId, txt::OUtilizadorNaoTemPermissaoPara_11555);
    EXPECT_EQ(shares(agua).size(), 2);
}

TEST_P(BudgetHeadingsTest, APercentageReserveFundIsRebuiltFromTheShares)
{
    // A fraction with per-mille 0 in zone B, which has no heading rows.
    addBudgetFraction(db(), c1, {QStringLiteral("   5"), zoneB, eur("0")});
    // Zone A's first heading row is split by the first auxiliary key.
    addBudgetHeading(db(), orc, zoneA, limpeza, eur("312,5"), QStringLiteral("A"));
    for (auto [fraccao, valor] : {std::pair{"   1", "300"}, std::pair{"   2", "12,5"}})
        test::RowBuilder(QStringLiteral("TOrcFraccao"))
            .set(QStringLiteral("CodOrcamento"), orc)
            .set(QStringLiteral("CodZona"), zoneA)
            .set(QStringLiteral("CodRubrica"), limpeza)
            .set(QStringLiteral("CodFraccao"), QString::fromLatin1(fraccao))
            .set(QStringLiteral("Valor"), eur(valor))
            .insert(db());
    ShownBudget b;
    b.codOrcamento = orc;
    b.codCondominio = c1;
    // The reserve fund is 5 % of each fraction's share.
    b.frPerc = eur("5");
    ASSERT_TRUE(rebuildPercentageReserve(session(), b));
    // 5 % of 300 is 15; a fraction without shares gets a row of 0; 5 % of
    // 12,50 is 0,625, rounded to 0,62 while its zone counts it whole.
    EXPECT_EQ(shares(0, QStringLiteral("TOrcFraccaoFR")),
              (QStringList{QStringLiteral("1=15"), QStringLiteral("2=0,62"), QStringLiteral("3=0"),
                           QStringLiteral("5=0")}));
    const auto zones = db().query(QStringLiteral("SELECT CodZona, ValorFR, PagamentoFR FROM TOrcZona WHERE CodOrcamento = ? "
                                                 "ORDER BY CodZona"),
                                  {orc});
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0].money(u"ValorFR"), eur("15,62")); // 15,625 rounded to even
    EXPECT_EQ(zones[0].text(u"PagamentoFR"), QStringLiteral("A"));
    // Zone B has no heading rows, so its reserve fund value is zero and its payment field is
    // empty.
    EXPECT_EQ(zones[1].money(u"ValorFR"), Money());
    EXPECT_TRUE(zones[1].text(u"PagamentoFR").isEmpty());
    // The auxiliary key counts with the proportional total.
    EXPECT_EQ(budgetField("ValFRProp"), eur("15,62"));
    EXPECT_EQ(budgetField("ValFREquit"), Money());
    EXPECT_EQ(budgetField("ValProp"), eur("312,5"));

    // Rebuilt whole each time; a user without a right to change the
    // headings writes nothing.
    db().exec(QStringLiteral("DELETE FROM TOrcFraccao WHERE CodFraccao = '   2'"));
    // With only the first flag set, the rebuild returns false; adding the second flag lets it run.
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Orcamento"), 1, 0, 0, 0);
    EXPECT_FALSE(rebuildPercentageReserve(session(), b));
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Orcamento"), 1, 1, 0, 0);
    ASSERT_TRUE(rebuildPercentageReserve(session(), b));
    EXPECT_EQ(shares(0, QStringLiteral("TOrcFraccaoFR")),
              (QStringList{QStringLiteral("1=15"), QStringLiteral("2=0"), QStringLiteral("3=0"), QStringLiteral("5=0")}));
    // The rebuild updates the existing zone rows and adds none.
    EXPECT_EQ(count(db(), QStringLiteral("TOrcZona"), orc), 2);
}

TEST_P(BudgetHeadingsTest, AFailureMidwayLeavesTheHeadingsAsBefore)
{
    ASSERT_TRUE(save(form(limpeza, "150", {"100", "50"})).isDone());
    db().exec(QStringLiteral("UPDATE TOrcamento SET ValLancado = ? WHERE CodOrcamento = ?"), {true, orc});
    const QStringList before = shares(limpeza);
    // At the second zone's shares; at the totals.
    const struct {
        const char* when;
        const char* table;
        QString condition;
        bool deletionFails;
    } failures[] = {
        {"BEFORE INSERT", "TOrcFraccao", QStringLiteral("NEW.CodZona = %1").arg(zoneB), false},
        {"BEFORE UPDATE", "TOrcamento", QString(), true},
    };
    for (const auto& f : failures) {
        // The failure is armed on the table with its condition, and cleared by table before the
        // reads below, so those reads see what the failed save left behind.
        failOn(db(), QString::fromLatin1(f.when), QString::fromLatin1(f.table), f.condition);
        HeadingForm altered = form(limpeza, "400", {"200", "200"});
        EXPECT_ANY_THROW(save(altered, true)) << f.table;
        if (f.deletionFails) {
            EXPECT_ANY_THROW(eliminaRubrica(session(), orc, limpeza)) << f.table;
        }
        stopFailing(db(), QString::fromLatin1(f.table));
        // The shares, the 150 total and the launched flag are all unchanged, so the failed save or
        // deletion undid every write it had made.
        EXPECT_EQ(shares(limpeza), before) << f.table;
        EXPECT_EQ(budgetField("ValProp"), eur("150")) << f.table;
        EXPECT_TRUE(launched()) << f.table;
    }
}

LUMIRO_BOTH_ENGINES(BudgetHeadingsTest);
