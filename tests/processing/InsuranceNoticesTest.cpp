#include "ProcessingFixtures.h"

#include "processing/InsuranceNotices.h"
#include "processing/PeriodicRun.h"

#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::processing;
using namespace lumiro::test::processing;

// The insurance notices of the periodic run, through the run itself with
// the real insurance step.
class InsuranceNoticesTest : public test::EngineTest {
protected:
    void seed() override
    {
        SetupRow::write(db(), {{QStringLiteral("ConfExec"), false},
                               {QStringLiteral("SeqDtAviso"), false},
                               {QStringLiteral("MensSeg"), QStringLiteral("Seguro do mês")}});
    }

    RunResult run(const RunRequest& r, const RunProgress& progress = {})
    {
        InsuranceNotices insurance;
        PeriodicRun periodicRun(session(), insurance);
        return periodicRun.run(r, [](const RunQuestion&) { return true; }, progress);
    }
    RunRequest individual(const QString& cod, int mes)
    {
        RunRequest r;
        r.condominio = cod;
        r.mes = mes;
        r.ano = 2025;
        return r;
    }
    RunRequest batch(const QStringList& marked, int mes)
    {
        RunRequest r;
        r.mode = RunMode::Batch;
        for (const QString& c : marked)
            r.lote.push_back({c, c, true});
        r.mes = mes;
        r.ano = 2025;
        return r;
    }

    // "<NAviso> <TipoProc> <fraction> <payer name or -> <value>" for the
    // condominium's notices of the month, in number order.
    QStringList notices(const QString& cod, int mes = 3)
    {
        QStringList out;
        db().forEach(QStringLiteral("SELECT a.NAviso, a.TipoProc, a.CodFraccao, p.Nome, a.Valor, a.Debito FROM TAviso a "
                                    "LEFT JOIN TPagador p ON p.CodPagador = a.CodPagador WHERE a.CodCondominio = ? AND "
                                    "a.Mes = ? ORDER BY a.NAviso"),
                     {cod, QString::number(mes)}, [&out](const db::Row& r) {
                         EXPECT_EQ(r.money(u"Debito"), r.money(u"Valor"));
                         out << QStringLiteral("%1 %2 %3 %4 %5")
                                    .arg(r.integer(u"NAviso"))
                                    .arg(r.text(u"TipoProc"), r.text(u"CodFraccao").trimmed(),
                                         r.isNull(u"Nome") ? QStringLiteral("-") : r.text(u"Nome"),
                                         r.money(u"Valor").format(2, false));
                         return true;
                     });
        return out;
    }
    std::vector<db::Row> insuranceRuns()
    {
        return db().query(QStringLiteral("SELECT CodProcessamento, CodCondominio, Descricao, Exercicio, NProc, Mes, Ano, Data, "
                                         "Valor, PluriAnual FROM TProcessamento WHERE TipoProc = 'S' ORDER BY CodProcessamento"));
    }
    std::int64_t count(const QString& sql, const db::Params& params = {}) { return db().scalar(sql, params).toInt(); }

    // A condominium of one zone billing its budget every month of 2025 (the
    // issue day 5, due 8 days later), with fractions A, B, ... of a budget
    // quota of 1200 paid by their owner; each fraction has an owner and a
    // tenant named after it.
    std::int64_t condominium(const QString& cod, int fractions, std::optional<int> diaEmisAviso = 5,
                             const QString& mesesOrc = kEveryMonth)
    {
        CondominiumSpec c = chargedCondominium();
        c.codigo = cod;
        c.nome = QStringLiteral("Edifício %1").arg(cod);
        c.diaEmisAviso = diaEmisAviso;
        addCondominium(db(), c);
        const std::int64_t zona = addZone(db(), cod, QStringLiteral("Habitação"));
        for (int i = 0; i < fractions; ++i) {
            FractionSpec f = chargedFraction();
            f.codigo = fractionCode(QString(QChar(u'A' + i)));
            f.zona = zona;
            f.quotaOrc = eur("1200");
            f.proprietario = addPayer(db(), QStringLiteral("Dono%1").arg(f.codigo.trimmed()));
            f.inquilino = addPayer(db(), QStringLiteral("Inq%1").arg(f.codigo.trimmed()));
            addFraction(db(), cod, f);
            setInsurance(db(), cod, f.codigo, std::nullopt, Money::fromUnits(100));
        }
        const std::int64_t orcamento = addBudget(db(), cod, QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31));
        addBudgetZone(db(), orcamento, zona, mesesOrc, kNoMonth);
        return zona;
    }
};
LUMIRO_BOTH_ENGINES(InsuranceNoticesTest);

// A split fraction: the tenant's share first, then the owner's, each
// numbered right after the fraction's budget notice; the fractions of the
// condominium share the month's one insurance processing.
TEST_P(InsuranceNoticesTest, SplitSharesTenantFirstConsecutiveNumbersOneProcessing)
{
    condominium(QStringLiteral("S001"), 2);
    const std::int64_t policy = addPolicy(db(), QStringLiteral("S001"), {1, 3, 5, 7, 9, 11});
    setInsurance(db(), QStringLiteral("S001"), QStringLiteral("A"), eur("120"), Money::fromUnits(30));
    setInsurance(db(), QStringLiteral("S001"), QStringLiteral("B"), eur("60"), Money::fromUnits(100));

    const RunResult r = run(individual(QStringLiteral("S001"), 3));
    EXPECT_EQ(r.outcome, RunOutcome::Done);
    EXPECT_EQ(r.estado, Processado);
    EXPECT_EQ(notices(QStringLiteral("S001")),
              (QStringList{QStringLiteral("1 O A DonoA 100,00"), QStringLiteral("2 S A InqA 14,00"),
                           QStringLiteral("3 S A DonoA 6,00"), QStringLiteral("4 O B DonoB 100,00"),
                           QStringLiteral("5 S B DonoB 10,00")}));
    EXPECT_EQ(count(QStringLiteral("SELECT NAviso FROM TContador WHERE CodCondominio = 'S001'")), 5);

    const auto runs = insuranceRuns();
    ASSERT_EQ(runs.size(), 1u);
    const db::Row& s = runs[0];
    EXPECT_EQ(s.text(u"CodCondominio"), QStringLiteral("S001"));
    EXPECT_EQ(s.integer(u"NProc"), policy);
    EXPECT_EQ(s.text(u"Exercicio"), QStringLiteral("2025"));
    EXPECT_EQ(s.integer(u"Mes"), 3);
    EXPECT_EQ(s.integer(u"Ano"), 2025);
    EXPECT_EQ(s.date(u"Data"), QDate::currentDate());
    EXPECT_FALSE(s.boolean(u"PluriAnual"));
    EXPECT_EQ(s.money(u"Valor"), eur("30"));
    EXPECT_EQ(s.text(u"Descricao"), QStringLiteral("Seguro do mês")) << "the budget pass's default: the settings' text";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE TipoProc = 'S' AND CodProc = ? AND DtEmissao = ? "
                                   "AND DtVencimento = ?"),
                    {s.integer(u"CodProcessamento"), QDate(2025, 3, 5), QDate(2025, 3, 13)}),
              3);

    // A month the policy does not flag, or only an inactive policy flags:
    // no insurance processing, no insurance notice.
    addPolicy(db(), QStringLiteral("S001"), {4}, false);
    run(individual(QStringLiteral("S001"), 4));
    EXPECT_EQ(notices(QStringLiteral("S001"), 4), (QStringList{QStringLiteral("6 O A DonoA 100,00"), QStringLiteral("7 O B DonoB 100,00")}));
    EXPECT_EQ(insuranceRuns().size(), 1u);
}

// The amount of one payer alone: the quota over the flagged months, rounded
// on its own half to even; the payer of the side that pays, empty when the
// fraction has none.
TEST_P(InsuranceNoticesTest, OnePayerAmountsAndPayers)
{
    condominium(QStringLiteral("S001"), 4);
    addPolicy(db(), QStringLiteral("S001"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    setInsurance(db(), QStringLiteral("S001"), QStringLiteral("A"), eur("100"), Money::fromUnits(100));
    setInsurance(db(), QStringLiteral("S001"), QStringLiteral("B"), eur("100"), Money());
    setInsurance(db(), QStringLiteral("S001"), QStringLiteral("C"), eur("100,38"), Money::fromUnits(100)); // 8,365
    setInsurance(db(), QStringLiteral("S001"), QStringLiteral("D"), eur("100"), Money::fromUnits(100));
    db().exec(QStringLiteral("UPDATE TFraccao SET CodProprietario = NULL WHERE CodFraccao = '   D'"));

    RunRequest request = individual(QStringLiteral("S001"), 3);
    request.descricaoSeguro = QStringLiteral(" Seguro d'Março ");
    run(request);
    QStringList insured;
    for (const QString& n : notices(QStringLiteral("S001")))
        if (n.contains(QStringLiteral(" S ")))
            insured << n;
    EXPECT_EQ(insured, (QStringList{QStringLiteral("2 S A DonoA 8,33"), QStringLiteral("4 S B InqB 8,33"),
                                    QStringLiteral("6 S C DonoC 8,36"), QStringLiteral("8 S D - 8,33")}));
    ASSERT_EQ(insuranceRuns().size(), 1u);
    EXPECT_EQ(insuranceRuns()[0].text(u"Descricao"), QStringLiteral("Seguro d\u00B4Março"));
}

// Fractions that do not pay the collective insurance: the month's insurance
// processing is written all the same (the closing pass's default
// description), with no notice and no total; the run has billed.
TEST_P(InsuranceNoticesTest, NoFractionPaysTheProcessingIsWrittenWithoutNotices)
{
    condominium(QStringLiteral("S001"), 2, 5, kNoMonth);
    addPolicy(db(), QStringLiteral("S001"), {3});
    setInsurance(db(), QStringLiteral("S001"), QStringLiteral("A"), eur("120"), Money::fromUnits(100), false);
    setInsurance(db(), QStringLiteral("S001"), QStringLiteral("B"), eur("120"), Money::fromUnits(100), false);

    const RunResult r = run(individual(QStringLiteral("S001"), 3));
    EXPECT_EQ(r.estado, Processado);
    ASSERT_FALSE(r.steps.empty());
    EXPECT_EQ(r.steps.back().text, texto(txt::MesProcessadoComSucesso));
    EXPECT_TRUE(notices(QStringLiteral("S001")).isEmpty());
    const auto runs = insuranceRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].isNull(u"Valor"));
    EXPECT_EQ(runs[0].text(u"Descricao"), texto(txt::PagamentoDeSeguro));
}

// The closing pass bills the fractions that the budget pass left without a
// notice of the month (a zone that bills nothing this month), not those
// that have one.
TEST_P(InsuranceNoticesTest, TheClosingPassBillsFractionsWithoutNoticesOfTheMonth)
{
    const QString cod = QStringLiteral("S001");
    condominium(cod, 1);
    const std::int64_t garagens = addZone(db(), cod, QStringLiteral("Garagens"));
    const std::int64_t orcamento = db().scalar(QStringLiteral("SELECT CodOrcamento FROM TOrcamento")).toInt();
    addBudgetZone(db(), orcamento, garagens, kNoMonth, kNoMonth);
    for (const char* g : {"G1", "G2"}) {
        FractionSpec f = chargedFraction();
        f.codigo = fractionCode(QString::fromLatin1(g));
        f.zona = garagens;
        f.proprietario = addPayer(db(), QStringLiteral("Dono%1").arg(f.codigo.trimmed()));
        addFraction(db(), cod, f);
        setInsurance(db(), cod, f.codigo, eur("60"), Money::fromUnits(100));
    }
    setInsurance(db(), cod, QStringLiteral("A"), eur("120"), Money::fromUnits(100));
    addPolicy(db(), cod, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    // G2 already has a notice of the month (a charge of its own).
    test::addNotice(db(), cod,
                    {.mes = QStringLiteral("3"),
                     .ano = QStringLiteral("2025"),
                     .numero = 1,
                     .fraccao = QStringLiteral("  G2"),
                     .zona = garagens,
                     .tipoProc = QStringLiteral("E"),
                     .valor = eur("25"),
                     .debito = eur("25")});
    db().exec(QStringLiteral("UPDATE TContador SET NAviso = 1 WHERE CodCondominio = ?"), {cod});

    const RunResult r = run(batch({cod}, 3));
    EXPECT_EQ(notices(cod), (QStringList{QStringLiteral("1 E G2 - 25,00"), QStringLiteral("2 O A DonoA 100,00"),
                                         QStringLiteral("3 S A DonoA 10,00"), QStringLiteral("4 S G1 DonoG1 5,00")}));
    ASSERT_EQ(r.lote.size(), 1u);
    EXPECT_EQ(r.lote[0].seguro, eur("15"));
    EXPECT_EQ(r.lote[0].total, eur("115"));
}

// Without a day of issue the insurance notices are dated today (a date, no
// time of day), while the budget notices of the same run take the first of
// the month.
TEST_P(InsuranceNoticesTest, WithoutAnIssueDayInsuranceNoticesAreDatedToday)
{
    condominium(QStringLiteral("S001"), 1, std::nullopt);
    addPolicy(db(), QStringLiteral("S001"), {3});
    setInsurance(db(), QStringLiteral("S001"), QStringLiteral("A"), eur("50"), Money::fromUnits(100));

    run(individual(QStringLiteral("S001"), 3));
    const auto rows = db().query(QStringLiteral("SELECT TipoProc, DtEmissao, DtVencimento FROM TAviso ORDER BY NAviso"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].date(u"DtEmissao"), QDate(2025, 3, 1));
    EXPECT_EQ(rows[1].text(u"TipoProc"), QStringLiteral("S"));
    EXPECT_EQ(rows[1].date(u"DtEmissao"), QDate::currentDate());
    EXPECT_EQ(rows[1].date(u"DtVencimento"), QDate::currentDate().addDays(8));
}

// An insured fraction whose owner's percentage is empty cannot be valued:
// the run is refused before anything is written, naming it, when the run
// would bill it; elsewhere it does not matter.
TEST_P(InsuranceNoticesTest, AnEmptyOwnersPercentageIsRefusedBeforeTheRun)
{
    condominium(QStringLiteral("S001"), 1);
    condominium(QStringLiteral("S002"), 2);
    addPolicy(db(), QStringLiteral("S002"), {3});
    setInsurance(db(), QStringLiteral("S002"), QStringLiteral("B"), eur("120"), std::nullopt);

    const RunResult refused = run(batch({QStringLiteral("S001"), QStringLiteral("S002")}, 3));
    EXPECT_EQ(refused.outcome, RunOutcome::Refused);
    ASSERT_EQ(refused.steps.size(), 1u);
    EXPECT_EQ(refused.steps[0].text, QStringLiteral("A percentagem do proprietário no seguro da fracção B do condomínio S002 "
                                                    "não está preenchida. O processamento não pode ser efectuado."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso")), 0);

    // Not in the run, or in a month the policy does not bill: no refusal.
    EXPECT_EQ(run(batch({QStringLiteral("S001")}, 3)).outcome, RunOutcome::Done);
    EXPECT_EQ(run(individual(QStringLiteral("S002"), 4)).outcome, RunOutcome::Done);
}

// Cancelled while it works, a batch leaves nothing: no processing, no
// notice, every counter as it was.
TEST_P(InsuranceNoticesTest, ACancelledBatchLeavesNothing)
{
    for (const char* c : {"S001", "S002", "S003"}) {
        condominium(QString::fromLatin1(c), 2);
        addPolicy(db(), QString::fromLatin1(c), {3});
        setInsurance(db(), QString::fromLatin1(c), QStringLiteral("A"), eur("30"), Money::fromUnits(50));
    }
    const RunRequest request = batch({QStringLiteral("S001"), QStringLiteral("S002"), QStringLiteral("S003")}, 3);
    std::vector<std::pair<int, int>> seen;
    const RunResult r = run(request, [&seen](int done, int total) {
        seen.emplace_back(done, total);
        return done < 2;
    });
    EXPECT_EQ(r.outcome, RunOutcome::Cancelled);
    ASSERT_EQ(r.steps.size(), 1u);
    EXPECT_EQ(r.steps[0].text, texto(txt::ProcessamentoCanceladoNadaFoiGravado));
    EXPECT_TRUE(r.lote.empty());
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT SUM(NAviso) FROM TContador")), 0);

    // Let through, the same batch bills the three, one step each.
    seen.clear();
    EXPECT_EQ(run(request, [&seen](int done, int total) {
                  seen.emplace_back(done, total);
                  return true;
              }).estado,
              Processado);
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(notices(QStringLiteral("S003")).size(), 4);
}

// A condominium that is not active is refused however the box names it (its
// bare code, the list's "code - name" text, another case) before anything is
// written: neither its budget nor its insurance is billed.
TEST_P(InsuranceNoticesTest, ACondominiumThatIsNotActiveIsRefusedHoweverItIsNamed)
{
    const QString cod = QStringLiteral("S009");
    condominium(cod, 2);
    for (const char* fraccao : {"A", "B"})
        setInsurance(db(), cod, QString::fromLatin1(fraccao), eur("120"), Money::fromUnits(100));
    addPolicy(db(), cod, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    for (const char* estado : {"3", "1"}) {
        db().exec(QStringLiteral("UPDATE TCondominio SET Estado = ? WHERE CodCondominio = ?"),
                  {QString::fromLatin1(estado), cod});
        for (const char* box : {"S009", "S009 - Edifício S009", " s009 - Edifício S009 "}) {
            SCOPED_TRACE(std::string(estado) + " / " + box);
            const RunResult r = run(individual(QString::fromUtf8(box), 3));
            EXPECT_EQ(r.outcome, RunOutcome::Refused);
            ASSERT_EQ(r.steps.size(), 1u);
            EXPECT_EQ(r.steps[0].text, texto(txt::EsteCondominioNaoEstaActivo));
            EXPECT_EQ(r.focus, RunFocus::Condominio);
            ASSERT_TRUE(r.condominio);
            EXPECT_TRUE(r.condominio->refused());
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento")), 0);

    // Active again, the list's text bills its month with its insurance.
    db().exec(QStringLiteral("UPDATE TCondominio SET Estado = '2' WHERE CodCondominio = ?"), {cod});
    EXPECT_EQ(run(individual(QStringLiteral("S009 - Edifício S009"), 3)).outcome, RunOutcome::Done);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE TipoProc = 'S'")), 2);
}
