/*
 * Runs periodic billing end to end through PeriodicRun against a test database, once per backend.
 * Each test seeds condominiums, fractions, budgets and budget zones, runs an individual or batch
 * request, then reads TAviso, TProcessamento and TContador directly to check what was written. The
 * fixture answers every question the run asks with a fixed yes or no and records it, and hands the
 * run a RecordingInsurance whose calls are inspected afterwards. Refusals, cancellations and
 * numbering errors are checked to leave no row behind. The later tests cover the workstation log,
 * the server's statement count, and a race between two workstations.
 */
#include "ProcessingFixtures.h"

#include "processing/PeriodicRun.h"

#include "budgets/BudgetSave.h"

#include "core/Log.h"
#include "core/Numbering.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace lumiro;
using namespace lumiro::processing;
using namespace lumiro::test::processing;

namespace {

// A TAviso row as read back by notices(); pagador is empty when CodPagador is NULL.
struct StoredNotice {
    int nAviso;
    QString codFraccao;
    QString tipo;
    std::optional<std::int64_t> pagador;
    Money valor;
    Money debito;
    std::int64_t codProc;
    QString mes;
    QString ano;
    QDate emissao;
    QDate vencimento;
};

} // namespace

// Builds requests, runs them with scripted answers and reads the stored results back. insurance
// and asked live across runs of one test: run() clears asked but never insurance.calls, which a
// test has to clear itself.
class PeriodicRunTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        test::EngineTest::SetUp();
        // When the base setup skipped the test, this returns before writing any settings through
        // db().
        if (IsSkipped())
            return;
        // No confirmation unless a test asks for it.
        SetupRow::write(db(), {{QStringLiteral("ConfExec"), false}, {QStringLiteral("SeqDtAviso"), false}});
    }

    // An individual request for one condominium code as typed; the year defaults to 2025, the year
    // of the budgets these tests add.
    RunRequest individual(const QString& cod, int mes, int ano = 2025)
    {
        RunRequest r;
        r.mode = RunMode::Individual;
        r.condominio = cod;
        r.mes = mes;
        r.ano = ano;
        return r;
    }
    // Each code becomes a marked lote row carrying its stored name; unmarked rows are pushed by
    // hand where a test needs them.
    RunRequest batch(const QStringList& marked, int mes, int ano = 2025)
    {
        RunRequest r;
        r.mode = RunMode::Batch;
        for (const QString& c : marked)
            r.lote.push_back({c, db().scalar(QStringLiteral("SELECT Nome FROM TCondominio WHERE CodCondominio = ?"), {c}).toText(),
                              true});
        r.mes = mes;
        r.ano = ano;
        return r;
    }
    RunResult run(const RunRequest& r, bool answer = true)
    {
        asked.clear();
        PeriodicRun periodicRun(session(), insurance);
        // Every question is recorded and given the same answer, so with answer false the run ends
        // at its first question.
        return periodicRun.run(r, [this, answer](const RunQuestion& q) {
            asked.push_back(q);
            return answer;
        });
    }

    // Rows come in NAviso order. CodFraccao is trimmed because fraction codes are stored padded
    // with leading spaces, as the '   A' literals below show.
    std::vector<StoredNotice> notices(const QString& cod)
    {
        std::vector<StoredNotice> out;
        db().forEach(QStringLiteral("SELECT NAviso, CodFraccao, TipoProc, CodPagador, Valor, Debito, CodProc, Mes, Ano, "
                                    "DtEmissao, DtVencimento FROM TAviso WHERE CodCondominio = ? ORDER BY NAviso"),
                     {cod}, [&out](const db::Row& r) {
                         out.push_back({int(r.integer(u"NAviso")), r.text(u"CodFraccao").trimmed(), r.text(u"TipoProc"),
                                        r.isNull(u"CodPagador") ? std::nullopt
                                                                : std::optional<std::int64_t>(r.integer(u"CodPagador")),
                                        r.money(u"Valor"), r.money(u"Debito"), r.integer(u"CodProc"), r.text(u"Mes"),
                                        r.text(u"Ano"), r.date(u"DtEmissao"), r.date(u"DtVencimento")});
                         return true;
                     });
        return out;
    }
    std::int64_t count(const QString& sql, const db::Params& params = {})
    {
        return db().scalar(sql, params).toInt();
    }
    // Reads the condominium's notice counter, which after a clean run equals the highest NAviso it
    // wrote.
    std::int64_t counter(const QString& cod)
    {
        return count(QStringLiteral("SELECT NAviso FROM TContador WHERE CodCondominio = ?"), {cod});
    }
    // Nothing of any run is stored.
    void expectNothingWritten()
    {
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso")), 0);
        // Counters start at zero in these tests, so a zero sum means no counter moved.
        EXPECT_EQ(count(QStringLiteral("SELECT COALESCE(SUM(NAviso), 0) FROM TContador")), 0);
    }
    QStringList messages(const RunResult& r)
    {
        // Flattens the steps into one list so their order can be compared: message text as is,
        // refusal and print steps as placeholders.
        QStringList out;
        for (const RunStep& s : r.steps)
            out << (s.kind == RunStep::Kind::Message ? s.text
                    : s.kind == RunStep::Kind::ShowRefusals ? QStringLiteral("[refusals]")
                                                            : QStringLiteral("[print]"));
        return out;
    }

    RecordingInsurance insurance;
    std::vector<RunQuestion> asked;
};
// Instantiates every TEST_P of the fixture for each database backend; GetParam() yields the
// backend, as the Postgres-only test checks.
LUMIRO_BOTH_ENGINES(PeriodicRunTest);

// The main case: budget 1200 split 30/70, reserve fund 240 paid by the owner.
TEST_P(PeriodicRunTest, BillsAFractionsSharesInOrderWithConsecutiveNumbers)
{
    CondominiumSpec c = chargedCondominium();
    c.codigo = QStringLiteral("C001");
    c.nome = QStringLiteral("Edifício Sol");
    addCondominium(db(), c);
    const std::int64_t zona = addZone(db(), c.codigo, QStringLiteral("Habitação"));
    const std::int64_t dono = addPayer(db(), QStringLiteral("Ana Proprietária"));
    const std::int64_t inquilino = addPayer(db(), QStringLiteral("Rui Inquilino"));
    FractionSpec f = chargedFraction();
    f.codigo = fractionCode(QStringLiteral("A"));
    f.zona = zona;
    f.quotaOrc = eur("1200");
    f.quotaFR = eur("240");
    f.percOrcProp = Money::fromUnits(30);
    f.percFrProp = Money::fromUnits(100);
    f.proprietario = dono;
    f.inquilino = inquilino;
    addFraction(db(), c.codigo, f);
    const std::int64_t orcamento = addBudget(db(), c.codigo, QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31));
    // Both masks bill every month, so month 3 bills the budget and the reserve fund.
    addBudgetZone(db(), orcamento, zona, kEveryMonth, kEveryMonth);

    RunRequest request = individual(c.codigo, 3);
    // The description is trimmed and its apostrophe stored as an acute accent, as the Descricao
    // check below shows.
    request.descricaoOrcamento = QStringLiteral("  Quota d'Março ");
    const RunResult r = run(request);

    EXPECT_EQ(r.outcome, RunOutcome::Done);
    EXPECT_EQ(r.estado, Processado);
    EXPECT_EQ(messages(r), QStringList{texto(txt::MesProcessadoComSucesso)});
    ASSERT_TRUE(r.condominio);
    // item() joins code and name with " - ".
    EXPECT_EQ(r.condominio->item(), QStringLiteral("C001 - Edifício Sol"));

    const auto stored = notices(c.codigo);
    ASSERT_EQ(stored.size(), 3u);
    struct Expected { int n; const char* tipo; std::int64_t pagador; const char* valor; };
    // Reserve notice first, then owner 30 and tenant 70 of the monthly 100 (1200 / 12), numbered
    // from 1 in that order.
    const Expected expected[] = {{1, "F", dono, "20"}, {2, "O", dono, "30"}, {3, "O", inquilino, "70"}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stored[i].nAviso, expected[i].n);
        EXPECT_EQ(stored[i].tipo, QLatin1String(expected[i].tipo));
        EXPECT_EQ(stored[i].pagador, expected[i].pagador);
        EXPECT_EQ(stored[i].valor, eur(expected[i].valor));
        // A new notice owes its whole value.
        EXPECT_EQ(stored[i].debito, stored[i].valor);
        EXPECT_EQ(stored[i].codFraccao, QStringLiteral("A"));
        EXPECT_EQ(stored[i].mes, QStringLiteral("3"));
        EXPECT_EQ(stored[i].ano, QStringLiteral("2025"));
        // The condominium's days put the issue on the 5th and the due date on the 13th.
        EXPECT_EQ(stored[i].emissao, QDate(2025, 3, 5));
        EXPECT_EQ(stored[i].vencimento, QDate(2025, 3, 13));
    }
    EXPECT_EQ(counter(c.codigo), 3);

    // One "O" and one "F" processing of the month for the budget, each with
    // the total of its notices.
    const auto runs = db().query(QStringLiteral("SELECT CodProcessamento, TipoProc, Mes, Ano, NProc, Exercicio, Descricao, Valor, "
                                                "Data, PluriAnual FROM TProcessamento ORDER BY TipoProc DESC"));
    ASSERT_EQ(runs.size(), 2u);
    const db::Row& o = runs[0];
    const db::Row& fr = runs[1];
    EXPECT_EQ(o.text(u"TipoProc"), QStringLiteral("O"));
    EXPECT_EQ(fr.text(u"TipoProc"), QStringLiteral("F"));
    for (const db::Row* row : {&o, &fr}) {
        EXPECT_EQ(row->integer(u"Mes"), 3);
        EXPECT_EQ(row->integer(u"Ano"), 2025);
        EXPECT_EQ(row->integer(u"NProc"), orcamento);
        EXPECT_EQ(row->text(u"Exercicio"), QStringLiteral("2025"));
        EXPECT_EQ(row->date(u"Data"), QDate::currentDate());
        EXPECT_FALSE(row->boolean(u"PluriAnual"));
    }
    // Each processing totals its own notices: 30 + 70 = 100 for the budget, and 20 for the
    // reserve.
    EXPECT_EQ(o.money(u"Valor"), eur("100"));
    EXPECT_EQ(fr.money(u"Valor"), eur("20"));
    EXPECT_EQ(o.text(u"Descricao"), QStringLiteral("Quota d\u00B4Março"));
    // With no reserve description in the request, the F text carries the monthly rank-3 word.
    EXPECT_EQ(fr.text(u"Descricao"), QStringLiteral("Fundo de reserva - 3ª mensalidade"));
    // Each notice points back at the processing of its own kind.
    EXPECT_EQ(stored[0].codProc, fr.integer(u"CodProcessamento"));
    EXPECT_EQ(stored[1].codProc, o.integer(u"CodProcessamento"));

    // The same month again: nothing more, the month is said to be processed.
    const RunResult again = run(individual(c.codigo, 3));
    EXPECT_EQ(again.outcome, RunOutcome::Done);
    EXPECT_EQ(messages(again), QStringList{texto(txt::MesJaProcessadoParaEsteCondominio)});
    EXPECT_EQ(notices(c.codigo).size(), 3u);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento")), 2);
    EXPECT_EQ(counter(c.codigo), 3);
}

// Amounts and texts by mask and periodicity, one condominium each.
TEST_P(PeriodicRunTest, AmountsAndDescriptionsOfTheMonth)
{
    struct Case {
        const char* cod;
        const char* mask;
        int pagOrcamento;
        const char* mensOrc;
        const char* quota;
        std::vector<int> months;       // billed one after the other
        std::vector<const char*> texts; // the "O" description of each
        const char* valor;
    };
    // The divisor is the number of S letters in the mask: quarterly gives 1200 / 4 = 300, and
    // C004's three S give 100 / 3 = 33,33 although its word stays monthly; month 5 is its second
    // S, hence 2ª. C001's 301,50 / 12 = 25,125 rounds half to even to 25,12.
    const std::vector<Case> cases = {
        {"C001", "SSSSSSSSSSSS", 1, "Quota de condomínio - ?", "301,50", {1}, {"Quota de condomínio - 1ª mensalidade"}, "25,12"},
        {"C002", "SNNSNNSNNSNN", 2, "Quota de condomínio - ?", "1200", {1, 4, 7, 10},
         {"Quota de condomínio - 1º trimestre", "Quota de condomínio - 2º trimestre", "Quota de condomínio - 3º trimestre",
          "Quota de condomínio - 4º trimestre"},
         "300"},
        {"C003", "SSSSSSSSSSSS", 1, "Quota ?", "1200", {3}, {"Quota 3ª mensalidade"}, "100"},
        {"C004", "SNNNSNNNSNNN", 1, "Quota ?", "100", {5}, {"Quota 2ª mensalidade"}, "33,33"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cod);
        const QString cod = QString::fromLatin1(k.cod);
        CondominiumSpec c = chargedCondominium();
        c.codigo = cod;
        c.nome = QStringLiteral("Edifício ") + cod;
        c.pagOrcamento = k.pagOrcamento;
        addCondominium(db(), c);
        const std::int64_t zona = addZone(db(), cod, QStringLiteral("Geral"));
        FractionSpec f = chargedFraction();
        f.codigo = fractionCode(QStringLiteral("A"));
        f.zona = zona;
        f.quotaOrc = eur(k.quota);
        addFraction(db(), cod, f);
        const std::int64_t orcamento = addBudget(db(), cod, QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31));
        // The reserve mask bills no month, so each month leaves a single O notice.
        addBudgetZone(db(), orcamento, zona, QString::fromLatin1(k.mask), kNoMonth);
        // The template is set for each case before its months run and is overwritten by the next
        // case.
        SetupRow::write(db(), {{QStringLiteral("MensOrc"), QString::fromUtf8(k.mensOrc)}});
        for (std::size_t i = 0; i < k.months.size(); ++i) {
            // Each description is read for its own month right after that month's run.
            const RunResult r = run(individual(cod, k.months[i]));
            EXPECT_EQ(r.estado, Processado) << k.months[i];
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT Descricao FROM TProcessamento WHERE CodCondominio = ? AND Mes = ?"),
                                  {cod, k.months[i]})
                          .toText(),
                      QString::fromUtf8(k.texts[i]));
        }
        const auto stored = notices(cod);
        ASSERT_EQ(stored.size(), k.months.size());
        for (std::size_t i = 0; i < stored.size(); ++i) {
            EXPECT_EQ(stored[i].valor, eur(k.valor));
            EXPECT_EQ(stored[i].nAviso, int(i) + 1); // numbers run on from month to month
        }
    }
    // A month the quarterly mask does not bill: nothing to process.
    const RunResult r = run(individual(QStringLiteral("C002"), 2));
    EXPECT_EQ(r.estado, NadaProcessado);
    EXPECT_EQ(messages(r), QStringList{texto(txt::NaoExistemValoresAProcessarNeste_11397)});
    EXPECT_EQ(notices(QStringLiteral("C002")).size(), 4u);
}

TEST_P(PeriodicRunTest, ChecksRefuseOrCancelBeforeAnythingIsWritten)
{
    // simpleCondominium returns the code of the budget it adds.
    simpleCondominium(db(), QStringLiteral("C001"), 2);
    const std::int64_t orcamento = simpleCondominium(db(), QStringLiteral("C002"), 2);
    simpleCondominium(db(), QStringLiteral("C003"), 2);
    // Only C002's budget keeps its launched value, so C001 and C003 have quotas not launched,
    // which the run asks about.
    db().exec(QStringLiteral("UPDATE TOrcamento SET ValLancado = 0 WHERE CodOrcamento <> ?"), {orcamento});

    // A blank code is refused before any lookup, and focus tells the caller which field to return
    // to.
    RunResult r = run(individual(QStringLiteral("  "), 3));
    EXPECT_EQ(r.outcome, RunOutcome::Refused);
    EXPECT_EQ(messages(r), QStringList{texto(txt::CondominioEDePreenchimentoObrigatorio)});
    EXPECT_EQ(r.focus, RunFocus::Condominio);

    r = run(individual(QStringLiteral("C999"), 3));
    EXPECT_EQ(r.outcome, RunOutcome::Refused);
    EXPECT_EQ(messages(r), QStringList{texto(txt::RegistoInexistente)});

    // A zero month and a zero year both point focus at the month.
    r = run(individual(QStringLiteral("C001"), 0));
    EXPECT_EQ(r.outcome, RunOutcome::Refused);
    EXPECT_EQ(messages(r), QStringList{texto(txt::MesEAnoSaoDePreenchimento)});
    EXPECT_EQ(r.focus, RunFocus::Mes);
    EXPECT_EQ(run(individual(QStringLiteral("C001"), 3, 0)).focus, RunFocus::Mes);

    // The settings ask to confirm; No ends it.
    SetupRow::write(db(), {{QStringLiteral("ConfExec"), true}});
    // C002's quotas are launched, so the confirmation is the only question asked.
    r = run(individual(QStringLiteral("C002"), 3), false);
    EXPECT_EQ(r.outcome, RunOutcome::Cancelled);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, RunQuestion::Kind::Confirm);
    EXPECT_EQ(asked[0].text, texto(txt::Confirma));
    SetupRow::write(db(), {{QStringLiteral("ConfExec"), false}});

    // Quotas not launched: the box names the condominium as typed; Cancel ends it.
    r = run(individual(QStringLiteral("C001 - Edifício C001"), 3), false);
    EXPECT_EQ(r.outcome, RunOutcome::Cancelled);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, RunQuestion::Kind::QuotasNotLaunched);
    // The question quotes the entry exactly as typed, as plain text with no '<' markup.
    EXPECT_TRUE(asked[0].text.contains(QStringLiteral(":\nC001 - Edifício C001\n"))) << asked[0].text.toStdString();
    EXPECT_FALSE(asked[0].text.contains(QLatin1Char('<')));

    // A batch lists every such condominium, one per line.
    r = run(batch({QStringLiteral("C001"), QStringLiteral("C002"), QStringLiteral("C003")}, 3), false);
    EXPECT_EQ(r.outcome, RunOutcome::Cancelled);
    ASSERT_EQ(asked.size(), 1u);
    // The list holds C001 and C003 but not the launched C002, framed by blank lines.
    EXPECT_TRUE(asked[0].text.contains(QStringLiteral(":\n\nC001\nC003\n\n"))) << asked[0].text.toStdString();
    // None of the refusals or cancellations above left a processing, a notice or a counter change.
    expectNothingWritten();

    // OK goes on.
    r = run(individual(QStringLiteral("C001"), 3), true);
    EXPECT_EQ(r.outcome, RunOutcome::Done);
    EXPECT_EQ(notices(QStringLiteral("C001")).size(), 2u);
}

TEST_P(PeriodicRunTest, ABatchStopsWhenAMarkedCondominiumHasNoBudgetForTheMonth)
{
    simpleCondominium(db(), QStringLiteral("C001"), 2);
    // C002 gets no budget, so any batch marking it is refused.
    CondominiumSpec c = chargedCondominium();
    c.codigo = QStringLiteral("C002");
    c.nome = QStringLiteral("Edifício Lua");
    addCondominium(db(), c);
    simpleCondominium(db(), QStringLiteral("C003"), 2);

    RunRequest request = batch({QStringLiteral("C001"), QStringLiteral("C002"), QStringLiteral("C003")}, 3);
    // The name is padded with spaces, and the message shows it trimmed.
    request.lote[1].nome = QStringLiteral(" Edifício Lua ");
    const RunResult r = run(request);
    // One marked condominium without a budget refuses the whole batch, C001 and C003 included,
    // with a single information step.
    EXPECT_EQ(r.outcome, RunOutcome::Refused);
    ASSERT_EQ(r.steps.size(), 1u);
    EXPECT_EQ(r.steps[0].messageKind, MessageKind::Information);
    EXPECT_EQ(r.steps[0].text, QStringLiteral("Não existem valores a processar neste mês para o condomínio C002 - Edifício Lua.\n"
                                              "Orçamento inexistente neste exercício!\n"
                                              "Por favor desmarque-o."));
    expectNothingWritten();

    // A month outside the current exercise is refused the same way.
    const RunResult outside = run(batch({QStringLiteral("C001")}, 3, 2026));
    EXPECT_EQ(outside.outcome, RunOutcome::Refused);
    ASSERT_EQ(outside.steps.size(), 1u);
    // The message names the exercise and its budget period in dd-MM-yyyy form.
    EXPECT_TRUE(outside.steps[0].text.contains(
        QStringLiteral("\nO mês escolhido não pertence ao orçamento do exercício 2025, de 01-01-2025 a 31-12-2025.\n")));
    expectNothingWritten();
}

// A month without a budget to bill says why: the condominium has no budget
// of its exercise, or the month lies outside that budget's period.
TEST_P(PeriodicRunTest, AMonthWithoutABudgetSaysWhy)
{
    simpleCondominium(db(), QStringLiteral("C001"), 2);
    CondominiumSpec c = chargedCondominium();
    c.codigo = QStringLiteral("C002");
    addCondominium(db(), c);
    // Both refusals share this first line and add their reason on a second line.
    const QString nothing = texto(txt::NaoExistemValoresAProcessarNeste_11397) + QLatin1Char('\n');
    const struct {
        const char* cod;
        int mes;
        int ano;
        QString message;
    } cases[] = {
        {"C002", 3, 2025, nothing + texto(txt::OrcamentoInexistenteNesteExercicio)},
        {"C001", 1, 2026,
         nothing + QStringLiteral("O mês escolhido não pertence ao orçamento do exercício 2025, de 01-01-2025 a 31-12-2025.")},
    };
    for (const auto& k : cases) {
        const RunResult r = run(individual(QString::fromLatin1(k.cod), k.mes, k.ano));
        EXPECT_EQ(r.outcome, RunOutcome::Refused) << k.cod;
        EXPECT_EQ(messages(r), QStringList{k.message}) << k.cod;
        ASSERT_FALSE(r.steps.empty());
        // An individual run warns, where the same refusal in a batch is an information step.
        EXPECT_EQ(r.steps[0].messageKind, MessageKind::Warning);
    }
    expectNothingWritten();
}

TEST_P(PeriodicRunTest, ANewerNoticeRefusesItsCondominiumOnceAndTheOthersAreBilled)
{
    // SeqDtAviso turns on the check that a new notice is not dated before the newest stored one.
    SetupRow::write(db(), {{QStringLiteral("SeqDtAviso"), true}});
    for (const char* cod : {"C001", "C002", "C003"})
        simpleCondominium(db(), QString::fromLatin1(cod), 2);
    // C001's newest notice is dated after the month's issue date (05-03-2025).
    test::addNotice(db(), QStringLiteral("C001"),
                    {.dtEmissao = QDate(2025, 3, 6),
                     .numero = 1,
                     .fraccao = QStringLiteral("   A"),
                     .valor = 0,
                     .debito = 0});
    // The counter matches the added notice, so only the date check can refuse C001.
    db().exec(QStringLiteral("UPDATE TContador SET NAviso = 1 WHERE CodCondominio = 'C001'"));

    RunRequest request = batch({QStringLiteral("C001"), QStringLiteral("C002"), QStringLiteral("C003")}, 3);
    // imprimir adds the print step after the refusals step.
    request.imprimir = true;
    const RunResult r = run(request);
    EXPECT_EQ(r.outcome, RunOutcome::Done);
    // C001 is refused once, the others are billed, and the run still ends Done.
    ASSERT_EQ(r.recusados.size(), 1u);
    EXPECT_EQ(r.recusados[0].codigo, QStringLiteral("C001"));
    EXPECT_EQ(r.recusados[0].estado, QStringLiteral("Data do aviso inválida: inferior à data do aviso anterior!.O processamento "
                                                    "do condomínio C001 não pode ser efectuado."));
    EXPECT_EQ(messages(r), (QStringList{QStringLiteral("[refusals]"), QStringLiteral("[print]"),
                                        texto(txt::MesProcessadoComSucesso)}));
    // C001 keeps only the notice the test added and gets no processing.
    EXPECT_EQ(notices(QStringLiteral("C001")).size(), 1u);
    EXPECT_EQ(notices(QStringLiteral("C002")).size(), 2u);
    EXPECT_EQ(notices(QStringLiteral("C003")).size(), 2u);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento WHERE CodCondominio = 'C001'")), 0);

    // Alone, the refused condominium ends with no message of its own.
    const RunResult alone = run(batch({QStringLiteral("C001")}, 3));
    EXPECT_EQ(alone.estado, DataRecusada);
    EXPECT_EQ(messages(alone), QStringList{QStringLiteral("[refusals]")});
}

TEST_P(PeriodicRunTest, ANumberingAnomalyRollsTheWholeRunBack)
{
    simpleCondominium(db(), QStringLiteral("C001"), 2);
    simpleCondominium(db(), QStringLiteral("C002"), 2);
    // C002's counter (10) is behind its highest stored notice (11).
    test::addNotice(db(), QStringLiteral("C002"),
                    {.dtEmissao = QDate(2025, 1, 5),
                     .numero = 11,
                     .fraccao = QStringLiteral("   A"),
                     .valor = 0,
                     .debito = 0});
    db().exec(QStringLiteral("UPDATE TContador SET NAviso = 10 WHERE CodCondominio = 'C002'"));

    // The error escapes run() and undoes every condominium's writes, including those of C001,
    // which comes first in the batch.
    EXPECT_THROW(run(batch({QStringLiteral("C001"), QStringLiteral("C002")}, 3)), NumberingError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento")), 0);
    // Only the notice the test added remains.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso")), 1);
    EXPECT_EQ(counter(QStringLiteral("C001")), 0);
    EXPECT_EQ(counter(QStringLiteral("C002")), 10);

    // A condominium without its counter row cannot receive notices either.
    db().exec(QStringLiteral("DELETE FROM TContador WHERE CodCondominio = 'C002'"));
    EXPECT_THROW(run(batch({QStringLiteral("C001"), QStringLiteral("C002")}, 3)), NumberingError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento")), 0);
    EXPECT_EQ(counter(QStringLiteral("C001")), 0);
}

// An exercise that ends on the month's issue date: the month belongs to it.
TEST_P(PeriodicRunTest, APeriodEndingOnTheIssueDateBillsUnderItsExercise)
{
    CondominiumSpec c = chargedCondominium();
    c.codigo = QStringLiteral("C001");
    c.nome = QStringLiteral("Edifício Sol");
    // The exercise year is 2024, while the request keeps its default year 2025.
    c.exercicio = 2024;
    addCondominium(db(), c);
    const std::int64_t zona = addZone(db(), c.codigo, QStringLiteral("Geral"));
    FractionSpec f = chargedFraction();
    f.codigo = fractionCode(QStringLiteral("A"));
    f.zona = zona;
    f.quotaOrc = eur("1200");
    addFraction(db(), c.codigo, f);
    // The exercise runs from 6 June 2024 to 5 June 2025; the last argument leaves its quotas not
    // launched, hence the one question asked.
    const std::int64_t orcamento = addBudget(db(), c.codigo, QStringLiteral("2024"), QDate(2024, 6, 6), QDate(2025, 6, 5), false);
    addBudgetZone(db(), orcamento, zona, kEveryMonth, kNoMonth);

    // Issue date 05-06-2025, the period's last day.
    const RunResult r = run(individual(c.codigo, 6));
    EXPECT_EQ(r.estado, Processado);
    ASSERT_EQ(asked.size(), 1u) << "the exercise's quotas were not launched";
    const auto stored = notices(c.codigo);
    ASSERT_EQ(stored.size(), 1u);
    // 1200 / 12 with every month billed gives 100.
    EXPECT_EQ(stored[0].valor, eur("100"));
    // The processing is recorded under the budget's exercise, 2024, and the budget's code, not
    // under the request year.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Exercicio FROM TProcessamento")).toText(), QStringLiteral("2024"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NProc FROM TProcessamento")).toInt(), orcamento);
}

TEST_P(PeriodicRunTest, AQuotaWithoutTheOwnersPercentageIsRefusedNamingTheFraction)
{
    simpleCondominium(db(), QStringLiteral("C001"), 1);
    simpleCondominium(db(), QStringLiteral("C002"), 3);
    // Fraction B of C002 keeps its budget quota but loses the owner percentage.
    db().exec(QStringLiteral("UPDATE TFraccao SET PercOrc_Prop = NULL WHERE CodCondominio = 'C002' AND CodFraccao = '   B'"));

    const RunResult r = run(batch({QStringLiteral("C001"), QStringLiteral("C002")}, 3));
    // The whole batch is refused, and the message names the fraction by its trimmed code.
    EXPECT_EQ(r.outcome, RunOutcome::Refused);
    ASSERT_EQ(r.steps.size(), 1u);
    EXPECT_EQ(r.steps[0].text, QStringLiteral("A percentagem do proprietário no orçamento da fracção B do condomínio C002 não "
                                              "está preenchida. O processamento não pode ser efectuado."));
    expectNothingWritten();

    // Without a quota to bill, the empty percentage does not matter.
    db().exec(QStringLiteral("UPDATE TFraccao SET QuotaOrc = 0 WHERE CodCondominio = 'C002' AND CodFraccao = '   B'"));
    // With B's quota at zero, B is skipped and C002 bills its other two fractions.
    EXPECT_EQ(run(batch({QStringLiteral("C001"), QStringLiteral("C002")}, 3)).estado, Processado);
    EXPECT_EQ(notices(QStringLiteral("C002")).size(), 2u);
}

// The insurance step gets every fraction of a zone that bills the month, and
// in the closing pass every fraction still without a notice of the month.
TEST_P(PeriodicRunTest, TheInsuranceStepIsHandedTheFractionsOfBothPasses)
{
    CondominiumSpec c = chargedCondominium();
    c.codigo = QStringLiteral("C001");
    c.nome = QStringLiteral("Edifício Sol");
    c.exercicio = 2025;
    addCondominium(db(), c);
    const std::int64_t habitacao = addZone(db(), c.codigo, QStringLiteral("Habitação"));
    const std::int64_t garagens = addZone(db(), c.codigo, QStringLiteral("Garagens"));
    FractionSpec f = chargedFraction();
    f.zona = habitacao;
    f.quotaOrc = eur("1200");
    f.codigo = fractionCode(QStringLiteral("A"));
    addFraction(db(), c.codigo, f);
    f.codigo = fractionCode(QStringLiteral("B"));
    f.quotaOrc = Money(); // nothing to bill
    addFraction(db(), c.codigo, f);
    f.codigo = fractionCode(QStringLiteral("G"));
    f.zona = garagens;
    f.quotaOrc = eur("120");
    addFraction(db(), c.codigo, f);
    const std::int64_t orcamento = addBudget(db(), c.codigo, QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31));
    addBudgetZone(db(), orcamento, habitacao, kEveryMonth, kNoMonth);
    addBudgetZone(db(), orcamento, garagens, QStringLiteral("NNSNNNNNNNNN"), kNoMonth); // only the third month

    // In month 2 Habitação bills and Garagens does not.
    RunRequest request = individual(c.codigo, 2);
    request.descricaoSeguro = QStringLiteral("  Seguro de Fevereiro ");
    // The first pass gets A and B, the Habitação fractions, B despite its zero quota. The closing
    // pass gets B, still without a notice, and G, whose zone does not bill month 2. A, billed in
    // the first pass, is not handed again.
    run(request);
    QStringList handed;
    for (const auto& call : insurance.calls) {
        handed << (call.closingPass ? QStringLiteral("seguro1 ") : QStringLiteral("seguro ")) + call.call.fraction.codFraccao.trimmed();
        EXPECT_EQ(call.call.codCondominio, QStringLiteral("C001"));
        EXPECT_EQ(call.call.exercicio, QStringLiteral("2025"));
        // The insurance description is trimmed like the budget one.
        EXPECT_EQ(call.call.descricao, QStringLiteral("Seguro de Fevereiro"));
    }
    EXPECT_EQ(handed, (QStringList{QStringLiteral("seguro A"), QStringLiteral("seguro B"), QStringLiteral("seguro1 B"),
                                   QStringLiteral("seguro1 G")}));

    // Billing: the insurance notice of a fraction follows its budget notice
    // in the numbering; the closing pass numbers on after the budget pass.
    insurance.calls.clear();
    insurance.bill = true;
    // Month 3 numbers on from 1, the notice month 2 gave A: budget A, insurance A, insurance B,
    // then budget G and insurance G. That makes five notices and brings the counter to 6.
    const RunResult r = run(batch({QStringLiteral("C001")}, 3));
    QStringList order;
    for (const auto& n : notices(c.codigo))
        if (n.mes == QLatin1String("3"))
            order << QStringLiteral("%1 %2 %3").arg(n.nAviso).arg(n.tipo, n.codFraccao);
    EXPECT_EQ(order, (QStringList{QStringLiteral("2 O A"), QStringLiteral("3 S A"), QStringLiteral("4 S B"),
                                  QStringLiteral("5 O G"), QStringLiteral("6 S G")}));
    ASSERT_EQ(r.lote.size(), 1u);
    EXPECT_EQ(r.lote[0].avisos, 5);
    // The grid's insurance total and the S processing's Valor carry the same amount.
    EXPECT_EQ(r.lote[0].seguro, eur("3"));
    EXPECT_EQ(counter(c.codigo), 6);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Valor FROM TProcessamento WHERE TipoProc = 'S' AND Mes = 3")).toMoney(), eur("3"));
}

// An individual run that finds the month's insurance processed before and a
// budget that bills nothing this month: both messages, in order.
TEST_P(PeriodicRunTest, AnIndividualRunThatBillsNothingSaysTheMonthWasProcessed)
{
    CondominiumSpec c = chargedCondominium();
    c.codigo = QStringLiteral("C001");
    c.nome = QStringLiteral("Edifício Sol");
    addCondominium(db(), c);
    const std::int64_t zona = addZone(db(), c.codigo, QStringLiteral("Geral"));
    FractionSpec f = chargedFraction();
    f.codigo = fractionCode(QStringLiteral("A"));
    f.zona = zona;
    f.quotaOrc = eur("1200");
    addFraction(db(), c.codigo, f);
    const std::int64_t orcamento = addBudget(db(), c.codigo, QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31));
    // The third letter is N, so the budget bills nothing in month 3.
    addBudgetZone(db(), orcamento, zona, QStringLiteral("SSNSSSSSSSSS"), kNoMonth);
    // A bare S processing row for month 3 stands for insurance already processed.
    db().exec(QStringLiteral("INSERT INTO TProcessamento (CodCondominio, TipoProc, Mes, Ano) VALUES ('C001', 'S', 3, 2025)"));

    const RunResult r = run(individual(c.codigo, 3));
    // First the month is reported processed, then the insurance is reported done before.
    EXPECT_EQ(r.estado, JaProcessado);
    EXPECT_EQ(messages(r), (QStringList{texto(txt::MesJaProcessadoParaEsteCondominio),
                                        texto(txt::EsteProcessamentoJaFoiEfectuadoNao)}));
}

TEST_P(PeriodicRunTest, BatchGridRowsAndTotals)
{
    CondominiumSpec c = chargedCondominium();
    c.codigo = QStringLiteral("C001");
    c.nome = QStringLiteral("Edifício Sol");
    // With no issue day and no due day, the issue date falls back to the 1st and the due date
    // stays on the issue date.
    c.diaEmisAviso = std::nullopt;
    c.diaVenc = std::nullopt;
    addCondominium(db(), c);
    const std::int64_t zona = addZone(db(), c.codigo, QStringLiteral("Geral"));
    FractionSpec f = chargedFraction();
    f.zona = zona;
    f.quotaOrc = eur("1200");
    f.quotaFR = eur("120");
    for (const char* code : {"A", "B"}) {
        f.codigo = fractionCode(QString::fromLatin1(code));
        addFraction(db(), c.codigo, f);
    }
    const std::int64_t orcamento = addBudget(db(), c.codigo, QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31));
    addBudgetZone(db(), orcamento, zona, kEveryMonth, kEveryMonth);
    // C002 bills its budget row with no fraction to charge: a processing
    // without notices keeps an empty total.
    simpleCondominium(db(), QStringLiteral("C002"), 1, Money());
    // C003 is not marked.
    simpleCondominium(db(), QStringLiteral("C003"), 1);

    // In month 11 each of C001's two fractions bills 1200 / 12 = 100 and 120 / 12 = 10: four
    // notices totalling 200 + 20 = 220,00.
    RunRequest request = batch({QStringLiteral("C001"), QStringLiteral("C002")}, 11);
    // An unmarked row is skipped, so it gets no grid row and no processing.
    request.lote.push_back({QStringLiteral("C003"), QStringLiteral("Edifício C003"), false});
    const RunResult r = run(request);
    ASSERT_EQ(r.lote.size(), 2u);
    // The cells are code, notices, issue date with an unpadded day, due date padded, budget,
    // reserve, insurance and total; empty amounts are blank, but the total shows 0,00.
    EXPECT_EQ(r.lote[0].cells(), (QStringList{QStringLiteral("C001"), QStringLiteral("4"), QStringLiteral("1-11-2025"),
                                              QStringLiteral("01-11-2025"), QStringLiteral("200,00"), QStringLiteral("20,00"),
                                              QString(), QStringLiteral("220,00")}));
    EXPECT_EQ(r.lote[1].cells(), (QStringList{QStringLiteral("C002"), QStringLiteral("0"), QStringLiteral("5-11-2025"),
                                              QStringLiteral("13-11-2025"), QString(), QString(), QString(),
                                              QStringLiteral("0,00")}));
    // C002's processing row exists, but its Valor is NULL rather than zero.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT Valor FROM TProcessamento WHERE CodCondominio = 'C002'")).isNull());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento WHERE CodCondominio = 'C003'")), 0);
    EXPECT_EQ(messages(r), QStringList{texto(txt::MesProcessadoComSucesso)});
}

// The run's entry in the workstation log: one banner, a line per
// condominium, the numbering steps, and the closing lines, also when a
// numbering anomaly ends it.
TEST_P(PeriodicRunTest, TheRunWritesOneEntryToTheWorkstationLog)
{
    SetupRow::write(db(), {{QStringLiteral("writeLogs"), true}});
    simpleCondominium(db(), QStringLiteral("C001"), 2);
    simpleCondominium(db(), QStringLiteral("C002"), 1);
    const WorkstationLog log(session());
    // The file starts absent so the entry read back belongs to this run alone.
    QFile::remove(log.filePath());
    auto lines = [&log] {
        QFile f(log.filePath());
        if (!f.open(QIODevice::ReadOnly))
            return QStringList();
        // The log ends lines with CRLF, so splitting leaves an empty item after the last line end.
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    };
    // The banner line of 26 stars opens and closes each entry.
    const QString stars(26, QLatin1Char('*'));

    run(batch({QStringLiteral("C001"), QStringLiteral("C002")}, 3));
    QStringList entry = lines();
    // The header holds stars, mode, date and user, then a block per condominium that starts with
    // its counter before billing.
    ASSERT_GE(entry.size(), 8);
    EXPECT_EQ(entry[0], stars);
    EXPECT_EQ(entry[1], QStringLiteral("Processamento em lote"));
    EXPECT_TRUE(entry[2].startsWith(QLatin1String("Data: ")));
    EXPECT_EQ(entry[3], QStringLiteral("Utilizador: 1"));
    EXPECT_EQ(entry[4], QStringLiteral("Condominio: C001"));
    EXPECT_EQ(entry[5], QStringLiteral("Contador: 0"));
    EXPECT_TRUE(entry.contains(QStringLiteral("Condominio: C002")));
    // C001, with two notices, ends with its counter at 2.
    EXPECT_TRUE(entry.contains(QStringLiteral("Contador Actualizado: 2")));
    EXPECT_EQ(entry.count(stars), 2);
    // The entry ends with the closing stars and a blank line, which the split turns into stars,
    // empty, empty.
    EXPECT_EQ(entry.mid(entry.size() - 3), (QStringList{stars, QString(), QString()}));

    // An anomaly closes the entry too.
    QFile::remove(log.filePath());
    // A counter of 7 disagrees with C002's stored notices, so the month 4 run hits the numbering
    // error partway.
    db().exec(QStringLiteral("UPDATE TContador SET NAviso = 7 WHERE CodCondominio = 'C002'"));
    // The anomaly still writes the closing banner and blank line before the error leaves run().
    EXPECT_THROW(run(batch({QStringLiteral("C001"), QStringLiteral("C002")}, 4)), NumberingError);
    entry = lines();
    EXPECT_EQ(entry.count(stars), 2);
    EXPECT_EQ(entry.mid(entry.size() - 3), (QStringList{stars, QString(), QString()}));
}

// On the server every statement is a round trip: a condominium costs the run
// the same statements whatever its number of fractions (the server's own
// statement counter, summed over the test's database).
TEST_P(PeriodicRunTest, TheServerStatementsOfACondominiumDoNotGrowWithItsFractions)
{
    if (GetParam() != db::Backend::Postgres)
        GTEST_SKIP() << "the statement counter is the server's";
    // The test is skipped unless the server preloads pg_stat_statements; the extension must also
    // exist in this database for its view to be read.
    if (db().scalar(QStringLiteral("SELECT current_setting('shared_preload_libraries')")).toText().indexOf(
            QLatin1String("pg_stat_statements"))
        < 0)
        GTEST_SKIP() << "the server does not count statements (pg_stat_statements not loaded)";
    db().exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_stat_statements"));
    SetupRow::write(db(), {{QStringLiteral("writeLogs"), true}, {QStringLiteral("SeqDtAviso"), true}});
    // Fractions in two zones; the owner pays the budget, the tenant the
    // reserve fund.
    const auto condominium = [this](const QString& cod, int fractions) {
        CondominiumSpec c = chargedCondominium();
        c.codigo = cod;
        c.nome = cod;
        addCondominium(db(), c);
        const std::int64_t zones[2] = {addZone(db(), cod, QStringLiteral("A")), addZone(db(), cod, QStringLiteral("B"))};
        const std::int64_t owner = addPayer(db(), QStringLiteral("Dono ") + cod);
        const std::int64_t tenant = addPayer(db(), QStringLiteral("Inquilino ") + cod);
        for (int i = 0; i < fractions; ++i) {
            FractionSpec f = chargedFraction();
            f.codigo = fractionCode(QString::number(i + 1));
            f.zona = zones[i % 2];
            f.quotaOrc = Money::fromUnits(1200);
            f.quotaFR = Money::fromUnits(120);
            f.percFrProp = Money();
            f.proprietario = owner;
            f.inquilino = tenant;
            addFraction(db(), cod, f);
        }
        const std::int64_t orcamento = addBudget(db(), cod, QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31));
        for (const std::int64_t z : zones)
            addBudgetZone(db(), orcamento, z, kEveryMonth, kEveryMonth);
    };
    condominium(QStringLiteral("P010"), 10);
    condominium(QStringLiteral("P060"), 60);
    // Sums the calls of every statement the server has recorded for this database.
    const auto statements = [this] {
        return count(QStringLiteral("SELECT COALESCE(SUM(calls), 0) FROM pg_stat_statements WHERE dbid = "
                                    "(SELECT oid FROM pg_database WHERE datname = current_database())"));
    };
    // The server forgets its least used counts when it is counting more
    // statements than it keeps (other tests' databases on a busy server): a
    // measurement taken while it forgot some is taken again with the next
    // month.
    const auto forgotten = [this] { return count(QStringLiteral("SELECT dealloc FROM pg_stat_statements_info")); };
    // The cost of one batch run of one condominium is the rise in the server's call count.
    const auto runCost = [&](const QString& cod, int mes) {
        const std::int64_t before = statements();
        const RunResult r = run(batch({cod}, mes));
        const std::int64_t cost = statements() - before;
        EXPECT_EQ(r.estado, Processado) << cod.toStdString();
        return cost;
    };
    runCost(QStringLiteral("P010"), 1); // the statements prepared for the first time
    std::int64_t small = 0;
    std::int64_t large = 0;
    int mes = 2;
    // Months 2 to 12 give eleven tries. Each try measures both condominiums in the same month and
    // stops at the first one where dealloc did not move.
    for (; mes <= 12; ++mes) {
        const std::int64_t forgottenBefore = forgotten();
        small = runCost(QStringLiteral("P010"), mes);
        large = runCost(QStringLiteral("P060"), mes);
        if (forgotten() == forgottenBefore)
            break;
    }
    // If counts were forgotten during every try, no measurement can be compared.
    if (mes > 12)
        GTEST_SKIP() << "the server forgot statement counts during every measurement";
    // 60 fractions, each billed one budget and one reserve notice, give 120.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE CodCondominio = 'P060' AND Mes = ?"),
                    {QString::number(mes)}),
              120);
    // Equal costs show the statement count does not depend on having 10 or 60 fractions.
    EXPECT_EQ(small, large);
    // A small constant: nothing is read once per log line, per zone or per
    // fraction.
    EXPECT_LE(large, 30);
}

// Two workstations: one deletes a budget while the other bills its month.
// Whichever holds its rows first, the other waits and ends with its own
// refusal: never both done, never a processing naming a deleted budget.
TEST_P(PeriodicRunTest, ABudgetDeletedWhileARunBillsItLeavesOneSideRefused)
{
    enum class First { Run, Deletion };
    const First cases[] = {First::Run, First::Deletion};
    // U1 gets rights on both processing and budgets, the two things the racing sides touch.
    for (const char* key : {"Processamento", "Orcamento"})
        test::setRights(db(), QStringLiteral("U1"), QString::fromLatin1(key), 1, 1, 1, 1);
    // Two workstations are opened on the same folder for the same user.
    auto a = test::workstation(folder(), QStringLiteral("U1"));
    auto b = test::workstation(folder(), QStringLiteral("U1"));
    // The refusal the run gives when the deletion wins: two texts joined by a newline.
    const QString noBudget = texto(txt::NaoExistemValoresAProcessarNeste_11397, 0) + QLatin1Char('\n')
                             + texto(txt::OrcamentoInexistenteNesteExercicio, 0);
    int round = 0;
    for (const First first : cases) {
        for (int i = 0; i < 10; ++i) {
            // Each round gets a fresh condominium, R01 to R20, so no round sees another's rows.
            const QString cod = QStringLiteral("R%1").arg(++round, 2, 10, QLatin1Char('0'));
            SCOPED_TRACE(cod.toStdString() + (first == First::Run ? " run first" : " deletion first"));
            const std::int64_t orcamento = simpleCondominium(db(), cod, 20);
            const auto bill = [&](Session& s) {
                RecordingInsurance none;
                // A local recording insurance keeps the race off the fixture's shared one, and
                // every question is answered yes.
                return PeriodicRun(s, none).run(individual(cod, 3), [](const RunQuestion&) { return true; });
            };
            const auto remove = [&](Session& s) { return budgets::eliminaOrcamento(s, cod, 2025); };
            RunResult ran;
            records::Result deleted;
            // raceEitherWay lets the chosen side hold its rows first and returns both results.
            std::tie(ran, deleted) = test::raceEitherWay(first == First::Run, a, b, bill, remove);

            // Both counts are taken before the branch, so either outcome is checked on the same
            // figures.
            const std::int64_t processings
                = count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento WHERE CodCondominio = ?"), {cod});
            const std::int64_t budgetRows = count(QStringLiteral("SELECT COUNT(*) FROM TOrcamento WHERE CodOrcamento = ?"), {orcamento});
            // Run first: it completes all 20 notices, and the deletion is then refused with the
            // budget still there. Deletion first: the budget is gone, and the run ends with the
            // no-budget refusal, writing nothing.
            if (first == First::Run) {
                EXPECT_EQ(ran.outcome, RunOutcome::Done);
                EXPECT_EQ(ran.estado, Processado);
                EXPECT_EQ(notices(cod).size(), 20U);
                EXPECT_EQ(deleted, records::Result::refused(records::Refusal(txt::OOrcamentoNaoPodeSerEliminado)));
                EXPECT_EQ(budgetRows, 1);
            } else {
                EXPECT_TRUE(deleted.isDone());
                EXPECT_EQ(ran.outcome, RunOutcome::Refused);
                EXPECT_EQ(messages(ran), QStringList{noBudget});
                EXPECT_EQ(processings, 0);
                EXPECT_EQ(budgetRows, 0);
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE CodCondominio = ?"), {cod}), 0);
                EXPECT_EQ(counter(cod), 0);
            }
            // Whatever the order, no processing names a budget that is gone.
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento p WHERE p.TipoProc <> 'S' AND NOT EXISTS "
                                           "(SELECT 1 FROM TOrcamento o WHERE o.CodOrcamento = p.NProc)")),
                      0);
        }
    }
}
