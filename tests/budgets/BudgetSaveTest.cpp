// A budget's dates, months and deletion on both engines: what edit mode
// unlocks, the checks of the date boxes, the save in one transaction and
// the deletion of the five tables.
#include "budgets/BudgetSave.h"
#include "budgets/BudgetFixtures.h"
#include "budgets/DalOrcamento.h"

#include "core/TextIds.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::budgets;
using namespace lumiro::test::budgets;
using records::Refusal;

namespace {

// Fixture on condominium C1 with two zones, Bloco A and Bloco B, whose codes the tests keep; user
// U1 holds the budget rights that the writers check.
class BudgetSaveTest : public test::EngineTest {
protected:
    void seed() override
    {
        addCondominium(db(), {.counter = false});
        session().userCode = QStringLiteral("U1");
        // All four flags are on; TheUsersRightsAreCheckedAtTheWrite clears the second and fourth,
        // which refuses both the save and the deletion.
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Orcamento"), 1, 1, 1, 1);
        zoneA = addZone(db(), c1, QStringLiteral("Bloco A"));
        zoneB = addZone(db(), c1, QStringLiteral("Bloco B"));
    }
    // A save of budget `orc` for `exercicio`, with the date boxes as typed. Each zone gets masks
    // of one distinct month: zone A months 1 and 2, zone B months 3 and 4. The first goes to
    // MesesOrc and the second to MesesFR, so a read-back tells which row and column was written.
    SaveRequest request(std::int64_t orc, int exercicio, const char* inicio, const char* fim)
    {
        SaveRequest r{c1, exercicio, orc, {QString::fromLatin1(inicio), QString::fromLatin1(fim)}, {}};
        r.zones.push_back({zoneA, QStringLiteral("Bloco A"), MonthMask::fromText(QStringLiteral("SNNNNNNNNNNN")),
                           MonthMask::fromText(QStringLiteral("NSNNNNNNNNNN"))});
        r.zones.push_back({zoneB, QStringLiteral("Bloco B"), MonthMask::fromText(QStringLiteral("NNSNNNNNNNNN")),
                           MonthMask::fromText(QStringLiteral("NNNSNNNNNNNN"))});
        return r;
    }
    // Reads one zone row's mask, MesesOrc unless `column` names another; the column is spliced
    // into the statement, so it takes only names written in the tests.
    QString mask(std::int64_t orc, std::int64_t zona, const char* column = "MesesOrc")
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM TOrcZona WHERE CodOrcamento = ? AND CodZona = ?")
                               .arg(QLatin1String(column)),
                           {orc, zona})
            .toText();
    }
    // The budget's start as stored, to see whether a save moved it.
    QDate start(std::int64_t orc)
    {
        return db().scalar(QStringLiteral("SELECT DtInicio FROM TOrcamento WHERE CodOrcamento = ?"), {orc}).toDate();
    }

    const QString c1 = QStringLiteral("C1");
    std::int64_t zoneA = 0;
    std::int64_t zoneB = 0;
};

} // namespace

TEST_P(BudgetSaveTest, EditModeUnlocksTheDatesNothingDependsOn)
{
    // Kept so it can be deleted below, which leaves 2009 the condominium's only budget.
    const std::int64_t b2008 = addBudget(db(), c1, 2008);
    addBudget(db(), c1, 2009);
    // Between two budgets only the months change; the last one's end moves.
    EXPECT_EQ(editLocks(db(), c1, 2008, d("31-12-2008")).inicio, false);
    EXPECT_EQ(editLocks(db(), c1, 2008, d("31-12-2008")).fim, false);
    EXPECT_EQ(editLocks(db(), c1, 2009, d("31-12-2009")).inicio, false);
    EXPECT_EQ(editLocks(db(), c1, 2009, d("31-12-2009")).fim, true);

    // A lone budget's start moves until its exercise is processed.
    db().exec(QStringLiteral("DELETE FROM TOrcamento WHERE CodOrcamento = ?"), {b2008});
    EXPECT_TRUE(editLocks(db(), c1, 2009, d("31-12-2009")).inicio);
    // A run of type "O" for month 1 of 2009 counts as the exercise processed.
    addRun(db(), c1, 2009, QStringLiteral("O"), 1, 2009);
    EXPECT_FALSE(editLocks(db(), c1, 2009, d("31-12-2009")).inicio);
    EXPECT_TRUE(editLocks(db(), c1, 2009, d("31-12-2009")).fim);

    // A notice issued after the end locks both.
    addNotice(db(), c1, {.dtEmissao = d("05-01-2010"), .mes = QStringLiteral("1"), .ano = QStringLiteral("2010")});
    // Dated 05-01-2010 for month 1 of 2010, past the end 31-12-2009.
    EXPECT_FALSE(editLocks(db(), c1, 2009, d("31-12-2009")).fim);
}

TEST_P(BudgetSaveTest, DocumentsAfterTheEndAreFoundInOrder)
{
    addBudget(db(), c1, 2009);
    // No documents of any kind yet.
    EXPECT_EQ(laterDocuments(db(), c1, 2009, d("30-09-2009")), 0);
    addReceipt(db(), c1, {.data = d("15-12-2009")});
    EXPECT_EQ(laterDocuments(db(), c1, 2009, d("30-11-2009")), txt::ExistemRecibosComDataPosteriorA);
    // Only dates strictly after the end count: a receipt on the end day itself is not later.
    EXPECT_EQ(laterDocuments(db(), c1, 2009, d("15-12-2009")), 0);
    addExpense(db(), c1, 2009, d("10-11-2009"));
    addExpense(db(), c1, 2010, d("10-12-2009")); // another exercise's
    // Both the expense of 10-11-2009 and the receipt are later, yet the expenses' text is given,
    // so expenses are looked at before receipts.
    EXPECT_EQ(laterDocuments(db(), c1, 2009, d("31-10-2009")), txt::ExistemDespesasReceitasComDataPosterior);
    // A notice of a later month though issued earlier.
    addNotice(db(), c1, {.dtEmissao = d("20-09-2009"), .mes = QStringLiteral("10"), .ano = QStringLiteral("2009")});
    // Though issued before the end, the notice counts by its month and year, and its text is given
    // before the expense's.
    EXPECT_EQ(laterDocuments(db(), c1, 2009, d("30-09-2009")), txt::ExistemAvisosPosterioresADataQue);
    addRun(db(), c1, 2009, QStringLiteral("O"), 10, 2009);
    // Runs come before notices. At an end of 31-10-2009, the month-10 run and notice are no longer
    // later, so the expenses' text is given again.
    EXPECT_EQ(laterDocuments(db(), c1, 2009, d("30-09-2009")), txt::ExistemProcessamentosPosterioresADataQue);
    EXPECT_EQ(laterDocuments(db(), c1, 2009, d("31-10-2009")), txt::ExistemDespesasReceitasComDataPosterior);
    // Another condominium sees none of C1's documents.
    EXPECT_EQ(laterDocuments(db(), QStringLiteral("C2"), 2009, d("01-01-2000")), 0);
}

TEST_P(BudgetSaveTest, LeavingADateBoxChecksItAgainstTheOtherAndTheNeighbours)
{
    // The neighbours of exercise 2024: 2023 before it, and 2025 after it, starting 01-01-2025.
    addBudget(db(), c1, 2023);
    addBudget(db(), c1, 2025, d("01-01-2025"), d("31-12-2025"));
    // Each case gives the boxes as typed, the box being left, and the refusal expected (empty when
    // accepted). Blank boxes pass. A reversed pair is marked on the start box even when the end is
    // left. A span of a year and a day is refused on the box left. The start may fall on the
    // previous end's day, and the end on the next start's day.
    const struct {
        const char* inicio;
        const char* fim;
        DateField leaving;
        Refusal refusal;
    } cases[] = {
        {"__-__-____", "31-12-2024", DateField::Inicio, {}},
        {"32-01-2024", "31-12-2024", DateField::Inicio, Refusal(txt::DataInvalida, DateField::Inicio)},
        {"01-01-2024", "__-__-____", DateField::Fim, {}},
        {"01-01-2024", "31-13-2024", DateField::Fim, Refusal(txt::DataInvalida, DateField::Fim)},
        {"01-01-2024", "31-12-2023", DateField::Fim, Refusal(txt::DataInvalidaSuperiorADataDe_10658, DateField::Inicio)},
        {"01-01-2024", "01-01-2025", DateField::Fim, Refusal(txt::ADiferencaEntreAsDatasNao, DateField::Fim)},
        {"01-01-2024", "01-01-2025", DateField::Inicio, Refusal(txt::ADiferencaEntreAsDatasNao, DateField::Inicio)},
        {"01-01-2024", "31-12-2024", DateField::Fim, {}},
        // The next budget starts on 01-01-2025: an end after it is refused.
        {"03-01-2024", "02-01-2025", DateField::Fim,
         Refusal(txt::DataInvalidaInferiorADataInicial_10656, DateField::Fim)},
        {"03-01-2024", "01-01-2025", DateField::Fim, {}},
        // The previous budget ends on 31-12-2023: a start before it is refused.
        {"30-12-2023", "29-12-2024", DateField::Inicio,
         Refusal(txt::DataInvalidaInferiorADataFinal_10654, DateField::Inicio)},
        {"31-12-2023", "30-12-2024", DateField::Inicio, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkLeaving(db(), c1, 2024, {QString::fromLatin1(c.inicio), QString::fromLatin1(c.fim)}, c.leaving),
                  c.refusal)
            << c.inicio << " " << c.fim;
}

TEST_P(BudgetSaveTest, TheSaveChecksInOrderAndWritesNothingWhenRefused)
{
    // 2023 comes before it; the receipt of 15-12-2024 lies inside the year.
    addBudget(db(), c1, 2023);
    const std::int64_t orc = addBudget(db(), c1, 2024);
    addReceipt(db(), c1, {.data = d("15-12-2024")});
    // The cases follow the order in which the checks run, each passing the ones before it: blank
    // boxes, start, end, span, order, overlap with 2023, then later documents. Only the last is
    // LaterDocuments, carrying the receipt's text.
    const struct {
        const char* inicio;
        const char* fim;
        SaveOutcome::Kind kind;
        Refusal refusal;
    } cases[] = {
        {"__-__-____", "31-12-2024", SaveOutcome::Kind::Refused, Refusal(txt::AsDatasDoPeriodoSaoDe, DateField::Fim)},
        {"1_-01-2024", "31-12-2024", SaveOutcome::Kind::Refused, Refusal(txt::DataInicialInvalida, DateField::Fim)},
        {"01-01-2024", "31-02-2024", SaveOutcome::Kind::Refused, Refusal(txt::DataFinalInvalida, DateField::Fim)},
        {"01-01-2024", "01-01-2025", SaveOutcome::Kind::Refused, Refusal(txt::ADiferencaEntreAsDatasNao, DateField::Fim)},
        {"01-02-2024", "31-01-2024", SaveOutcome::Kind::Refused,
         Refusal(txt::DataInvalidaSuperiorADataDe_10658, DateField::Inicio)},
        {"30-12-2023", "30-11-2024", SaveOutcome::Kind::Refused,
         Refusal(txt::DataInvalidaInferiorADataFinal_10654, DateField::Inicio)},
        {"01-01-2024", "30-11-2024", SaveOutcome::Kind::LaterDocuments,
         Refusal(txt::ExistemRecibosComDataPosteriorA, DateField::Fim)},
    };
    for (const auto& c : cases) {
        const SaveRequest r = request(orc, 2024, c.inicio, c.fim);
        // checkSave only checks; gravarDados must give the same refusal and write nothing.
        const SaveOutcome checked = checkSave(db(), r);
        EXPECT_EQ(checked.kind, c.kind) << c.inicio << " " << c.fim;
        EXPECT_EQ(checked.refusal, c.refusal) << c.inicio << " " << c.fim;
        const SaveOutcome saved = gravarDados(session(), r);
        EXPECT_EQ(saved.refusal, c.refusal) << c.inicio << " " << c.fim;
    }
    // After every case was refused, no zone row was written and the start is still 01-01-2024.
    EXPECT_EQ(test::budgets::count(db(), QStringLiteral("TOrcZona"), orc), 0);
    EXPECT_EQ(start(orc), d("01-01-2024"));
}

TEST_P(BudgetSaveTest, TheSaveWritesMasksDatesAndThePreviousEnd)
{
    const std::int64_t b2008 = addBudget(db(), c1, 2008);
    // 2009 starts on 31-12-2008, the same day 2008 ends with its dates from addBudget.
    const std::int64_t b2009 = addBudget(db(), c1, 2009, d("31-12-2008"), d("30-12-2009"));
    // Only zone A has a row before the save, with every month set.
    addZoneRow(db(), b2009, zoneA, QStringLiteral("SSSSSSSSSSSS"), QStringLiteral("SSSSSSSSSSSS"));

    const SaveOutcome o = gravarDados(session(), request(b2009, 2009, "31-12-2008", "30-12-2009"));
    ASSERT_TRUE(o.saved()) << o.refusal.textId;
    EXPECT_TRUE(o.otherExercise); // the condominium is in 2024
    // The existing row rewritten, the missing one added.
    EXPECT_EQ(test::budgets::count(db(), QStringLiteral("TOrcZona"), b2009), 2);
    // Zone A's row is overwritten with the request's masks; zone B's row is new.
    EXPECT_EQ(mask(b2009, zoneA), QStringLiteral("SNNNNNNNNNNN"));
    EXPECT_EQ(mask(b2009, zoneA, "MesesFR"), QStringLiteral("NSNNNNNNNNNN"));
    EXPECT_EQ(mask(b2009, zoneB), QStringLiteral("NNSNNNNNNNNN"));
    // A start on the previous budget's end takes that day from it.
    EXPECT_EQ(DalOrcamento::datafim(db(), c1, 2008), d("30-12-2008"));
    // Only the previous budget's end moves; its start stays.
    EXPECT_EQ(start(b2008), d("01-01-2008"));

    // The condominium's current exercise.
    const std::int64_t b2024 = addBudget(db(), c1, 2024);
    EXPECT_FALSE(gravarDados(session(), request(b2024, 2024, "01-01-2024", "31-12-2024")).otherExercise);
}

TEST_P(BudgetSaveTest, AZoneOrTheBudgetGoneUndoesTheWholeSave)
{
    // 2023 ends on 01-01-2024 and 2024 starts on 02-01-2024. The request moves 2024's start back
    // to 01-01-2024, which would take that day from 2023.
    const std::int64_t b2023 = addBudget(db(), c1, 2023, d("01-01-2023"), d("01-01-2024"));
    const std::int64_t orc = addBudget(db(), c1, 2024, d("02-01-2024"), d("31-12-2024"));
    SaveRequest r = request(orc, 2024, "01-01-2024", "31-12-2024");
    // A zone code past both seeded ones, so it is not found when the rows are written.
    r.zones.push_back({zoneB + 100, QStringLiteral("Demolida"), {}, {}});
    const SaveOutcome missing = gravarDados(session(), r);
    // The save stops as ZoneMissing, naming the zone by the request's name. Zone rows, the start
    // and 2023's end are all as before.
    EXPECT_EQ(missing.kind, SaveOutcome::Kind::ZoneMissing);
    EXPECT_EQ(missing.refusal.textId, txt::NaoFoiEncontradaAZona);
    EXPECT_EQ(missing.zoneName, QStringLiteral("Demolida"));
    EXPECT_EQ(test::budgets::count(db(), QStringLiteral("TOrcZona"), orc), 0);
    EXPECT_EQ(start(orc), d("02-01-2024"));
    EXPECT_EQ(DalOrcamento::datafim(db(), c1, 2023), d("01-01-2024"));

    // The budget shown is no longer the exercise's.
    const SaveOutcome gone = gravarDados(session(), request(b2023, 2024, "01-01-2024", "31-12-2024"));
    EXPECT_EQ(gone.kind, SaveOutcome::Kind::BudgetMissing);
    EXPECT_EQ(gone.refusal.textId, txt::OrcamentoInexistente);
}

TEST_P(BudgetSaveTest, AFailureMidwayLeavesTheDatabaseAsBefore)
{
    // The same dates as above, so the save rewrites both zone rows, 2024's start and 2023's end.
    const std::int64_t b2023 = addBudget(db(), c1, 2023, d("01-01-2023"), d("01-01-2024"));
    const std::int64_t orc = addBudget(db(), c1, 2024, d("02-01-2024"), d("31-12-2024"));
    addZoneRow(db(), orc, zoneA, QStringLiteral("SSSSSSSSSSSS"), QStringLiteral("SSSSSSSSSSSS"));
    addZoneRow(db(), orc, zoneB, QStringLiteral("SSSSSSSSSSSS"), QStringLiteral("SSSSSSSSSSSS"));
    // After the first zone row; at the budget's dates; at the previous end.
    const struct {
        const char* when;
        const char* table;
        QString condition;
    } failures[] = {
        {"BEFORE UPDATE", "TOrcZona", QStringLiteral("NEW.CodZona = %1").arg(zoneB)},
        {"BEFORE UPDATE", "TOrcamento", QStringLiteral("NEW.CodOrcamento = %1").arg(orc)},
        {"BEFORE UPDATE", "TOrcamento", QStringLiteral("NEW.CodOrcamento = %1").arg(b2023)},
    };
    // Each failure hits one update. The reads after it show that every write before it was undone
    // too.
    for (const auto& f : failures) {
        failOn(db(), QString::fromLatin1(f.when), QString::fromLatin1(f.table), f.condition);
        EXPECT_ANY_THROW(gravarDados(session(), request(orc, 2024, "01-01-2024", "31-12-2024"))) << f.table;
        // Removed before the reads and the next case, so each case fails at one place only.
        stopFailing(db(), QString::fromLatin1(f.table));
        EXPECT_EQ(mask(orc, zoneA), QStringLiteral("SSSSSSSSSSSS")) << f.table;
        EXPECT_EQ(start(orc), d("02-01-2024")) << f.table;
        EXPECT_EQ(DalOrcamento::datafim(db(), c1, 2023), d("01-01-2024")) << f.table;
    }
    // With no failure left the same request saves, so the failed attempts left nothing behind.
    EXPECT_TRUE(gravarDados(session(), request(orc, 2024, "01-01-2024", "31-12-2024")).saved());
    EXPECT_EQ(mask(orc, zoneA), QStringLiteral("SNNNNNNNNNNN"));
}

TEST_P(BudgetSaveTest, TheUsersRightsAreCheckedAtTheWrite)
{
    const std::int64_t orc = addBudget(db(), c1, 2024);
    // With the second and fourth flags cleared, the save and the deletion are both refused with
    // the permission text.
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Orcamento"), 1, 0, 1, 0);
    EXPECT_EQ(gravarDados(session(), request(orc, 2024, "01-01-2024", "31-12-2024")).refusal.textId,
              txt::OUtilizadorNaoTemPermissaoPara_11555);
    EXPECT_EQ(eliminaOrcamento(session(), c1, 2024).refusal.textId, txt::OUtilizadorNaoTemPermissaoPara_11555);
    // With no rights row at all, the save is refused as RegistoInexistente instead.
    db().exec(QStringLiteral("DELETE FROM TAcessos"));
    EXPECT_EQ(gravarDados(session(), request(orc, 2024, "01-01-2024", "31-12-2024")).refusal.textId,
              txt::RegistoInexistente);
    // Neither refusal wrote a zone row or removed the budget.
    EXPECT_EQ(test::budgets::count(db(), QStringLiteral("TOrcZona"), orc), 0);
    EXPECT_EQ(test::budgets::count(db(), QStringLiteral("TOrcamento"), orc), 1);
}

TEST_P(BudgetSaveTest, ADeletionTakesTheFiveTablesUnlessARunKeepsTheBudget)
{
    const std::int64_t orc = addBudget(db(), c1, 2024);
    const std::int64_t other = addBudget(db(), c1, 2023);
    const std::int64_t rubrica = addHeading(db(), QStringLiteral("Limpeza"));
    // Both budgets get a row in each of the five tables, so the counts below show that only
    // `orc`'s rows went.
    for (std::int64_t b : {orc, other}) {
        addZoneRow(db(), b, zoneA, QStringLiteral("SSSSSSSSSSSS"), QStringLiteral("SSSSSSSSSSSS"));
        addBudgetHeading(db(), b, zoneA, rubrica, eur("10"), QStringLiteral("P"));
        test::RowBuilder(QStringLiteral("TOrcFraccao")).set(QStringLiteral("CodOrcamento"), b).insert(db());
        test::RowBuilder(QStringLiteral("TOrcFraccaoFR")).set(QStringLiteral("CodOrcamento"), b).insert(db());
    }
    EXPECT_EQ(eliminaOrcamento(session(), QString(), 2024).refusal.textId, txt::CondominioEPeriodoSaoDePreenchimento_12288);
    // No 2020 budget exists: the answer is missing, not refused.
    EXPECT_EQ(eliminaOrcamento(session(), c1, 2020), records::Result::missing(txt::OrcamentoInexistente));

    // The condominium as the box holds it: an unknown one, or one that is
    // not active by its code or by its list text, keeps its budget.
    addCondominium(db(), {.codigo = QStringLiteral("X9"), .nome = QStringLiteral("Antigo"),
                          .estado = QStringLiteral("3"), .counter = false});
    // X9's 2024 budget must stay through every box text below.
    const std::int64_t inactive = addBudget(db(), QStringLiteral("X9"), 2024);
    // The box is looked up by the code before " - ": "ZZ - Antigo" is unknown even though Antigo
    // is X9's name.
    const struct {
        const char* box;
        int refusal;
    } refused[] = {
        {"X9", txt::EsteCondominioNaoEstaActivo},
        {"X9 - Antigo", txt::EsteCondominioNaoEstaActivo},
        {"ZZ - Antigo", txt::RegistoInexistente},
    };
    for (const auto& r : refused)
        EXPECT_EQ(eliminaOrcamento(session(), QString::fromUtf8(r.box), 2024), records::Result::refused(Refusal(r.refusal)))
            << r.box;
    EXPECT_EQ(test::budgets::count(db(), QStringLiteral("TOrcamento"), inactive), 1);

    // A run of type "O" tied to the budget keeps it. Once that run is cleared, a run of type "S"
    // tied to it does not.
    addRun(db(), c1, 2024, QStringLiteral("O"), 1, 2024, orc);
    EXPECT_EQ(eliminaOrcamento(session(), c1, 2024), records::Result::refused(Refusal(txt::OOrcamentoNaoPodeSerEliminado)));
    db().exec(QStringLiteral("DELETE FROM TProcessamento"));
    addRun(db(), c1, 2024, QStringLiteral("S"), 1, 2024, orc);

    // The box's list-text form is accepted for an active condominium.
    EXPECT_TRUE(eliminaOrcamento(session(), QStringLiteral("C1 - Edifício Sol"), 2024).isDone());
    // Only `orc` lost rows; `other` kept one in each table.
    for (const char* table : {"TOrcamento", "TOrcZona", "TOrcRubrica", "TOrcFraccao", "TOrcFraccaoFR"}) {
        EXPECT_EQ(test::budgets::count(db(), QString::fromLatin1(table), orc), 0) << table;
        EXPECT_EQ(test::budgets::count(db(), QString::fromLatin1(table), other), 1) << table;
    }
}

LUMIRO_BOTH_ENGINES(BudgetSaveTest);
