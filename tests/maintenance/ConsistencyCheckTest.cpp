// The document checks of the consistency run on both engines: the findings
// each check lists, the repairs and who may make them, the problem list as
// Tabela1 receives it, and what a failure leaves behind.
#include "maintenance/ConsistencyCheck.h"
#include "maintenance/ConsistencyReport.h"
#include "maintenance/MaintenanceFixtures.h"

#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/report/WorkTables.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::maintenance;
using namespace lumiro::test::maintenance;

namespace {

// Flattens a problem into "tipo|condominio|numero|descricao|accao", for example "A|C1|1|…|…".
// Separators become an empty string, so blank lines can be compared or removed.
QString line(const Problem& p)
{
    return p.isSeparator() ? QString()
                           : QStringList{p.tipo, p.condominio, QString::number(p.numero), p.descricao, p.accao}.join(QLatin1Char('|'));
}

QStringList lines(const std::vector<Problem>& entries)
{
    QStringList out;
    for (const Problem& p : entries)
        out << line(p);
    return out;
}

// Expected lines are built from the same texts the checks use, so the tests don't depend on the
// wording.
QString t(int id)
{
    return texto(id, 0);
}

class ConsistencyCheckTest : public test::EngineTest {
protected:
    // The date is fixed at kHoje, so future-date limits are the same on every run. The level
    // decides whether repairs may be made.
    ConsistencyResult run(std::vector<Check> checks, bool administrator = true, const QString& meses = QStringLiteral("12"))
    {
        ConsistencyRequest r;
        r.checks = std::move(checks);
        r.meses = meses;
        r.hoje = kHoje;
        // The repairs are asked for by the session's user.
        session().userLevel = administrator ? rights::kAdministratorLevel : 1;
        // The request keeps a pointer to the fixture's session, which outlives the call.
        r.repairer = &session();
        return runConsistencyCheck(db(), r);
    }
    // The findings of one check, blank lines left out.
    QStringList findings(Check box, bool administrator = true, const QString& meses = QStringLiteral("12"))
    {
        // Blank separator lines are dropped, leaving only the findings of the one check.
        QStringList out = lines(run({box}, administrator, meses).problems.entries());
        out.removeAll(QString());
        return out;
    }
    QDate dueDate(std::int64_t codAviso)
    {
        return db().scalar(QStringLiteral("SELECT DtVencimento FROM TAviso WHERE CodAviso = ?"), {codAviso}).toDate();
    }
    QDate paymentDate(std::int64_t codDespesa)
    {
        return db().scalar(QStringLiteral("SELECT DtPag FROM TDespesa WHERE CodDespesa = ?"), {codDespesa}).toDate();
    }
};
// The helpers below are shared by both engines' runs.
LUMIRO_BOTH_ENGINES(ConsistencyCheckTest);

// The four document checks. The budget, heading and processing checks are run on their own below.
const std::vector<Check> kAll = {Check::Avisos, Check::Recibos, Check::Creditos, Check::Despesas};

} // namespace

// With nothing to report, the list still holds exactly one blank line, and hasFindings is false.
TEST_P(ConsistencyCheckTest, SoundDocumentsGiveNoFindingAndASingleBlankLine)
{
    addNotice(db(), 1);
    addReceiptLine(db(), addReceipt(db(), 1), QStringLiteral("A"));
    addCredit(db(), 1);
    addExpense(db(), 1);
    addExpense(db(), 2, {{"E", 1}});
    const ConsistencyResult r = run(kAll);
    EXPECT_FALSE(r.problems.hasFindings());
    EXPECT_EQ(lines(r.problems.entries()), QStringList{QString()});
}

// An excess counts only above five cents: 80.05 against 80 is not a finding, 80.07 is one, printed
// as "0,07". A notice with no value is not judged. 1234.56 against 1000 gives "234,56".
TEST_P(ConsistencyCheckTest, ExcessOfDebitOverValueIsAFindingAboveFiveCentsOnly)
{
    struct Case { Money valor; Money debito; QString expected; };
    const Case cases[] = {
        {Money::fromUnits(80), Money::fromCents(8005), QString()},
        {Money::fromUnits(80), Money::fromCents(8007),
         QStringLiteral("A|C1|1|") + t(txt::OValDebitoQueOVal) + QStringLiteral("0,07|") + t(txt::AlterarOAvisoESeleccionarGravar)},
        {Money(), Money::fromUnits(5), QString()},
        {Money::fromUnits(1000), Money::fromCents(123456),
         QStringLiteral("A|C1|1|") + t(txt::OValDebitoQueOVal) + QStringLiteral("234,56|") + t(txt::AlterarOAvisoESeleccionarGravar)},
    };
    for (const Case& c : cases) {
        // Only the case's own notice is left in the table.
        db().exec(QStringLiteral("DELETE FROM TAviso"));
        addNotice(db(), 1, {{"Valor", c.valor}, {"Debito", c.debito}});
        const ConsistencyResult r = run({Check::Avisos});
        QStringList got = lines(r.problems.entries());
        got.removeAll(QString());
        EXPECT_EQ(got, c.expected.isEmpty() ? QStringList() : QStringList{c.expected}) << c.debito.format().toStdString();
        // Rows under the tolerance are no findings: nothing to print.
        EXPECT_EQ(r.problems.hasFindings(), !c.expected.isEmpty());
    }
}

// Each case breaks one field of notice 7. Without a condominium, the number shown is the notice's
// own code, filled into %1, not 7. Dates a year past 15-06-2025 give two findings, one for the
// issue date and one for the due date.
TEST_P(ConsistencyCheckTest, NoticeFindingsName)
{
    struct Case { Given given; QString expected; };
    const Case cases[] = {
        {{{"CodCondominio", QString()}}, QStringLiteral("A||%1|") + t(txt::NaoTemCodigoDeCondominio) + QLatin1Char('|') + t(txt::ContactarAQuelbar)},
        {{{"CodFraccao", db::Value()}}, QStringLiteral("A|C1|7|") + t(txt::NaoTemFraccaoAssociada) + QLatin1Char('|') + t(txt::AlterarOAvisoEInserirA_10199)},
        {{{"CodPagador", 0}}, QStringLiteral("A|C1|7|") + t(txt::NaoTemPagadorAssociado) + QLatin1Char('|') + t(txt::AlterarOAvisoEInserirO_10201)},
        {{{"TipoProc", QString()}}, QStringLiteral("A|C1|7|") + t(txt::NaoTemTipoDeProcessamento) + QLatin1Char('|') + t(txt::AlterarOAvisoEInserirO_10202)},
        {{{"CodProc", db::Value()}}, QStringLiteral("A|C1|7|") + t(txt::NaoTemCodigoDeProcessamento) + QLatin1Char('|') + t(txt::AlterarOAvisoEInserirO_10202)},
        {{{"DtEmissao", db::Value()}, {"DtVencimento", QDate(2025, 2, 28)}},
         QStringLiteral("A|C1|7|") + t(txt::SemDtDeEmissaoOuDt) + QLatin1Char('|') + t(txt::AlterarOAvisoEInserirA_10197)},
        {{{"DtEmissao", QDate(2026, 6, 16)}, {"DtVencimento", QDate(2026, 6, 20)}},
         QStringLiteral("A|C1|7|") + t(txt::DataDeEmissaoSuperiorA) + QStringLiteral(" 12 meses|") + t(txt::AlterarOAvisoEInserirA_10197)
             + QStringLiteral("\nA|C1|7|") + t(txt::DataDeVencimentoSuperiorA) + QStringLiteral(" 12 meses|") + t(txt::AlterarOAvisoEInserirA_10198)},
    };
    for (const Case& c : cases) {
        db().exec(QStringLiteral("DELETE FROM TAviso"));
        const std::int64_t cod = addNotice(db(), 7, c.given);
        const QString expected = c.expected.contains(QStringLiteral("%1")) ? c.expected.arg(cod) : c.expected;
        EXPECT_EQ(findings(Check::Avisos).join(QLatin1Char('\n')), expected);
    }
}

// A missing due date takes the issue date, and one earlier than the issue date is raised to it.
// With neither date there is nothing to copy, so it is only listed. The findings come out in step
// groups 7, 8 and 9, each after a blank line.
TEST_P(ConsistencyCheckTest, NoticeDueDatesAreRepairedFromTheIssueDateAndListed)
{
    const std::int64_t missing = addNotice(db(), 1, {{"DtEmissao", QDate(2025, 2, 3)}, {"DtVencimento", db::Value()}});
    const std::int64_t neither = addNotice(db(), 2, {{"DtEmissao", db::Value()}, {"DtVencimento", db::Value()}});
    const std::int64_t early = addNotice(db(), 3, {{"DtEmissao", QDate(2025, 2, 10)}, {"DtVencimento", QDate(2025, 2, 1)}});

    const ConsistencyResult r = run({Check::Avisos});
    EXPECT_EQ(dueDate(missing), QDate(2025, 2, 3));
    EXPECT_EQ(dueDate(neither), QDate());
    EXPECT_EQ(dueDate(early), QDate(2025, 2, 10));
    const QString invalid = t(txt::DataDeVencimentoInvalida);
    const QString altered = t(txt::AvisoAlteradoDataInserida);
    EXPECT_EQ(lines(r.problems.entries()),
              (QStringList{QString(),
                           // step 7: the notice without issue date
                           QStringLiteral("A|C1|2|") + t(txt::SemDtDeEmissaoOuDt) + QLatin1Char('|') + t(txt::AlterarOAvisoEInserirA_10197),
                           QString(),
                           // step 8: repaired and listed; without issue date, listed only
                           QStringLiteral("A|C1|1|") + invalid + QLatin1Char('|') + altered,
                           QStringLiteral("A|C1|2|") + invalid + QLatin1Char('|'),
                           QString(),
                           // step 9
                           QStringLiteral("A|C1|3|") + t(txt::DataDeVencimentoDataDeEmissao) + QLatin1Char('|') + altered}));
    // changed[0] counts missing due dates filled and changed[1] counts early ones raised.
    EXPECT_EQ(r.repairs.changed[0], 1);
    EXPECT_EQ(r.repairs.changed[1], 1);
    EXPECT_TRUE(repairSummary(r, 0).contains(t(txt::AvisosSemDataDeVencimento) + QStringLiteral(": 1")));

    // A second run finds only what no repair can mend.
    QStringList again = lines(run({Check::Avisos}).problems.entries());
    again.removeAll(QString());
    EXPECT_EQ(again.size(), 2);
}

// A payment date before the document date is raised to the document date, counted in changed[2].
TEST_P(ConsistencyCheckTest, ExpensePaymentDatesAreRepairedFromTheDocumentDate)
{
    const std::int64_t early = addExpense(db(), 1, {{"DtDesp", QDate(2025, 3, 10)}, {"DtPag", QDate(2025, 3, 1)}});
    addExpense(db(), 2);
    const ConsistencyResult r = run({Check::Despesas});
    EXPECT_EQ(paymentDate(early), QDate(2025, 3, 10));
    QStringList got = lines(r.problems.entries());
    got.removeAll(QString());
    EXPECT_EQ(got, QStringList{QStringLiteral("D|C1|1|") + t(txt::ADataDePagamentoEAnterior) + QLatin1Char('|')
                               + t(txt::CorrigidoAdquiriuADataDe)});
    EXPECT_EQ(r.repairs.changed[2], 1);
}

// Only the embedded engine stores a date column as text that other programs
// can spoil; the server's date columns hold dates only.
TEST_P(ConsistencyCheckTest, StoredValuesThatAreNotDatesAreFindingsAndPaymentDatesAreRepaired)
{
    // The server is skipped because its date columns cannot hold the spoilt text this case writes.
    if (GetParam() == db::Backend::Postgres)
        GTEST_SKIP() << "the server's date columns hold dates only";
    const std::int64_t withDate = addExpense(db(), 1);
    const std::int64_t withoutDate = addExpense(db(), 2, {{"DtDesp", db::Value()}});
    // This spoils the payment date of both expenses at once.
    db().exec(QStringLiteral("UPDATE TDespesa SET DtPag = '31-02-2025'"));
    const std::int64_t notice = addNotice(db(), 3);
    db().exec(QStringLiteral("UPDATE TAviso SET DtEmissao = 'amanhã', DtVencimento = '2025-13-01' WHERE CodAviso = ?"), {notice});
    addReceipt(db(), 4, {{"Data", QStringLiteral("2025-02-30")}});
    addCredit(db(), 5, {{"Data", QStringLiteral("")}});

    const ConsistencyResult r = run(kAll);
    // The dated expense is repaired from its document date. The one without a document date keeps
    // the spoilt text.
    EXPECT_EQ(paymentDate(withDate), QDate(2025, 3, 1));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT DtPag FROM TDespesa WHERE CodDespesa = ?"), {withoutDate}).toText(),
              QStringLiteral("31-02-2025"));
    // The notice's due date stays: its issue date is no date either.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT DtVencimento FROM TAviso WHERE CodAviso = ?"), {notice}).toText(),
              QStringLiteral("2025-13-01"));
    const QStringList got = lines(r.problems.entries());
    for (const QString& expected :
         {QStringLiteral("A|C1|3|") + t(txt::SemDtDeEmissaoOuDt) + QLatin1Char('|') + t(txt::AlterarOAvisoEInserirA_10197),
          QStringLiteral("A|C1|3|") + t(txt::DataDeVencimentoInvalida) + QLatin1Char('|'),
          QStringLiteral("R|C1|4|") + t(txt::NaoTemDataOuAData) + QLatin1Char('|') + t(txt::AlterarOReciboEInserirA),
          QStringLiteral("C|C1|5|") + t(txt::ADataDoCreditoEInvalida) + QLatin1Char('|') + t(txt::AlterarOCreditoEInserirUma),
          QStringLiteral("D|C1|1|") + t(txt::ADataDePagamentoEInvalida) + QLatin1Char('|') + t(txt::CorrigidoAdquiriuADataDe),
          QStringLiteral("D|C1|2|") + t(txt::ADataDePagamentoEInvalida) + QLatin1Char('|') + t(txt::AlterarADespesaEInserirDatas)})
        EXPECT_TRUE(got.contains(expected)) << expected.toStdString() << "\n" << got.join(QLatin1Char('\n')).toStdString();
    // Only the dated expense counts as repaired.
    EXPECT_EQ(r.repairs.changed[3], 1);
    // Spoilt dates are no future-date findings.
    EXPECT_FALSE(got.join(QLatin1Char('\n')).contains(t(txt::DataDeEmissaoSuperiorA)));
}

// Three lines of type "X" on receipt 3 give three findings. A line with document 0 has no
// document, and a line for receipt 999 has no receipt. An expense whose lines outlive it is
// reported by its code with a blank condominium.
TEST_P(ConsistencyCheckTest, ReceiptCreditAndExpenseFindings)
{
    const std::int64_t bad = addReceipt(db(), 3);
    for (int i = 0; i < 3; ++i)
        addReceiptLine(db(), bad, QStringLiteral("X"));
    addReceiptLine(db(), addReceipt(db(), 4), QStringLiteral("A"), 0);
    addReceiptLine(db(), 999, QStringLiteral("A"));
    addCredit(db(), 6, {{"Credito", Money::fromUnits(11)}});
    const std::int64_t revenue = addExpense(db(), 8, {{"E", 1}, {"NReceita", db::Value()}});
    const std::int64_t orphan = addExpense(db(), 9);
    // Deleting the expense leaves its lines behind, which the expense check reports as orphans.
    db().exec(QStringLiteral("DELETE FROM TDespesa WHERE CodDespesa = ?"), {orphan});
    const std::int64_t noCondo = addExpense(db(), 10, {{"CodCondominio", QString()}});
    const QString contact = QLatin1Char('|') + t(txt::ContactarAQuelbar);

    EXPECT_EQ(findings(Check::Recibos),
              (QStringList{QStringLiteral("R|C1|3|") + t(txt::OTipoDeDocumentoEInvalido) + contact,
                           QStringLiteral("R|C1|3|") + t(txt::OTipoDeDocumentoEInvalido) + contact,
                           QStringLiteral("R|C1|3|") + t(txt::OTipoDeDocumentoEInvalido) + contact,
                           QStringLiteral("R|C1|4|") + t(txt::LinhaDoReciboSemDocumentoAssociado) + contact,
                           QStringLiteral("R||999|") + t(txt::LinhasSemReciboAssociadoCodRecibo) + contact}));
    EXPECT_EQ(findings(Check::Creditos),
              QStringList{QStringLiteral("C|C1|6|") + t(txt::OValorEmCreditoEMaior) + contact});
    const QStringList expenses = findings(Check::Despesas);
    // The expense without a condominium shows its code cut to four characters in the condominium
    // field. The expense without a revenue number is listed by its own code rather than 8.
    const QStringList expected = {
        QStringLiteral("D|%1|10|").arg(QString::number(noCondo).left(4)) + t(txt::NaoTemCodigoDeCondominioAssociado)
            + QLatin1Char('|') + t(txt::EliminarADespesaEInseriLa),
        QStringLiteral("D|C1|%1|").arg(revenue) + t(txt::NaoTemNumeroDeReceita) + QLatin1Char('|') + t(txt::EliminarAReceitaEInseriLa),
        QStringLiteral("D||%1|").arg(orphan) + t(txt::LinhaNaoTemDespesaAssociadaCodDespesa) + contact};
    EXPECT_EQ(expenses, expected);
}

TEST_P(ConsistencyCheckTest, FutureDatesAreMeasuredInCalendarMonthsFromToday)
{
    // Three months from 15-06-2025 is 15-09-2025: a credit of 15-10-2025 is beyond.
    addCredit(db(), 1, {{"Data", kHoje.addMonths(4)}});
    // Three months from 15-06-2025 is the limit itself, which is not beyond it, so only the
    // four-month credit is listed.
    addCredit(db(), 2, {{"Data", kHoje.addMonths(3)}});
    EXPECT_EQ(findings(Check::Creditos, true, QStringLiteral("3")),
              QStringList{QStringLiteral("C|C1|1|") + t(txt::DataDoCreditoSuperiorA) + QStringLiteral(" 3 meses|")
                          + t(txt::AlterarOCreditoEAlterarA)});

    // The box emptied reads 0: tomorrow is in the future, today is not.
    addReceipt(db(), 5, {{"Data", kHoje.addDays(1)}});
    addReceipt(db(), 6, {{"Data", kHoje}});
    // An empty months box reads 0, so only dates after today are listed.
    EXPECT_EQ(findings(Check::Recibos, true, QString()),
              QStringList{QStringLiteral("R|C1|5|") + t(txt::DataDoReciboSuperiorA) + QStringLiteral(" 0 meses|")
                          + t(txt::AlterarOReciboEAlterarA)});
}

// Blanks read 0 and leading zeros are allowed. Signs, letters and anything above 32767 are refused
// with ValorInvalido. futureLimit keeps calendar months: 31-01-2025 plus one month is clamped to
// 28-02-2025.
TEST(ConsistencyMonths, TheMonthsBoxReadsWholeNumbersUpTo32767)
{
    struct Case { const char* text; int months; };
    const Case cases[] = {{"12", 12}, {"", 0}, {"  ", 0}, {"0", 0}, {"32767", 32767}, {"00012", 12},
                          {"32768", -1}, {"999999", -1}, {"1a", -1}, {"-3", -1}};
    for (const Case& c : cases) {
        const Reading<int> r = readMonths(QString::fromUtf8(c.text));
        if (c.months < 0)
            EXPECT_EQ(r.refusal(), txt::ValorInvalido) << c.text;
        else
            EXPECT_EQ(r.ok() ? r.value() : -1, c.months) << c.text;
    }
    EXPECT_EQ(futureLimit(QDate(2025, 1, 31), 1), QDate(2025, 2, 28));
}

TEST_P(ConsistencyCheckTest, TabelaOneHoldsTheGroupsApartBySingleBlankLines)
{
    // An empty fraction code is reported the same as a missing one. The "O'Ca" code carries a
    // quote through writing and reading the work table.
    addNotice(db(), 1, {{"CodFraccao", QString()}});
    addNotice(db(), 2, {{"CodFraccao", QString()}, {"CodCondominio", QStringLiteral("O'Ca")}});
    // Only under the tolerance: rows, but no finding and no blank line.
    addNotice(db(), 3, {{"Debito", Money::fromCents(8003)}});
    // Two lines without a zone give two findings under the same expense number.
    const std::int64_t twoBad = addExpense(db(), 4, {}, false);
    addExpenseLine(db(), twoBad, db::Value());
    addExpenseLine(db(), twoBad, db::Value());

    const ConsistencyResult r = run({Check::Avisos, Check::Despesas});
    // The four findings are the two notices and the two expense lines. The notice under the
    // tolerance adds none.
    EXPECT_EQ(r.problems.findings(), 4);
    test::TestDataFolder& f = folder();
    report::WorkTables tables(f.settings());
    ASSERT_EQ(tables.open(), report::WorkTables::OpenResult::Opened);
    // The entries are written to Tabela1 and read back, and must come out in the same order with
    // the same blank lines.
    writeProblems(tables, r.problems.entries());
    const QString fraction = QLatin1Char('|') + t(txt::NaoTemFraccaoAssociada) + QLatin1Char('|') + t(txt::AlterarOAvisoEInserirA_10199);
    const QString zone = QLatin1Char('|') + t(txt::NaoTemZonaAssociada) + QLatin1Char('|') + t(txt::AlterarADespesaEInserirA);
    const QStringList expected{QString(), QStringLiteral("A|C1|1") + fraction, QStringLiteral("A|O'Ca|2") + fraction, QString(),
                               QStringLiteral("D|C1|4") + zone, QStringLiteral("D|C1|4") + zone};
    EXPECT_EQ(lines(readProblems(tables)), expected);
    // The columns the report reads.
    const std::vector<db::Row> rows = tables.rows(report::WorkTable::Tabela1);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[2].text(u"Campo12"), QStringLiteral("O'Ca"));
    EXPECT_EQ(rows[2].text(u"Campo13"), QStringLiteral("A"));
    EXPECT_EQ(rows[2].integer(u"Campo17"), 2);
    EXPECT_EQ(rows[2].text(u"Campo2"), t(txt::NaoTemFraccaoAssociada));
    EXPECT_EQ(rows[2].text(u"Campo1"), t(txt::AlterarOAvisoEInserirA_10199));
    EXPECT_TRUE(rows[0].isNull(u"Campo2") || rows[0].text(u"Campo2").isEmpty());

    // A later run replaces what the table held.
    writeProblems(tables, ProblemList().entries());
    EXPECT_EQ(lines(readProblems(tables)), QStringList{QString()});
}

// Without administrator rights nothing changes, and each fixable row is listed with the action to
// take by hand instead of the repaired text. The three withheld repairs are counted, and the
// summary says why.
TEST_P(ConsistencyCheckTest, AUserWhoIsNotAnAdministratorChangesNothingAndIsTold)
{
    const std::int64_t notice = addNotice(db(), 1, {{"DtVencimento", db::Value()}});
    const std::int64_t early = addNotice(db(), 2, {{"DtEmissao", QDate(2025, 2, 10)}, {"DtVencimento", QDate(2025, 2, 1)}});
    const std::int64_t expense = addExpense(db(), 3, {{"DtDesp", QDate(2025, 3, 10)}, {"DtPag", QDate(2025, 3, 1)}});

    const ConsistencyResult r = run(kAll, false);
    EXPECT_EQ(dueDate(notice), QDate());
    EXPECT_EQ(dueDate(early), QDate(2025, 2, 1));
    EXPECT_EQ(paymentDate(expense), QDate(2025, 3, 1));
    QStringList got = lines(r.problems.entries());
    got.removeAll(QString());
    EXPECT_EQ(got, (QStringList{QStringLiteral("A|C1|1|") + t(txt::DataDeVencimentoInvalida) + QLatin1Char('|') + t(txt::AlterarOAvisoEInserirA_10198),
                                QStringLiteral("A|C1|2|") + t(txt::DataDeVencimentoDataDeEmissao) + QLatin1Char('|') + t(txt::AlterarOAvisoEInserirA_10198),
                                QStringLiteral("D|C1|3|") + t(txt::ADataDePagamentoEAnterior) + QLatin1Char('|') + t(txt::AlterarADespesaEAlterarAs)}));
    EXPECT_EQ(r.repairs.total(), 0);
    EXPECT_EQ(r.repairs.withheld, 3);
    EXPECT_EQ(repairSummary(r, 0), t(txt::SoUmAdministradorPodeCorrigirDados));
}

// The trigger fails only the second expense's update. The whole expense step is rolled back, so
// the first expense keeps its date too. The notice repair, made in the earlier check, stays.
TEST_P(ConsistencyCheckTest, AFailedRepairStepIsUndoneWholeAndEarlierChecksKeepTheirRepairs)
{
    const std::int64_t notice = addNotice(db(), 1, {{"DtVencimento", db::Value()}});
    const std::int64_t first = addExpense(db(), 2, {{"DtDesp", QDate(2025, 3, 10)}, {"DtPag", QDate(2025, 3, 1)}});
    const std::int64_t second = addExpense(db(), 3, {{"DtDesp", QDate(2025, 3, 12)}, {"DtPag", QDate(2025, 3, 2)}});
    test::failOn(db(), QStringLiteral("BEFORE UPDATE"), QStringLiteral("TDespesa"), QStringLiteral("NEW.CodDespesa = %1").arg(second));

    // The database error reaches the caller instead of being listed as a finding.
    EXPECT_THROW(run(kAll), db::DbError);
    EXPECT_EQ(dueDate(notice), QDate(2025, 2, 3));
    EXPECT_EQ(paymentDate(first), QDate(2025, 3, 1));
    EXPECT_EQ(paymentDate(second), QDate(2025, 3, 2));

    // Once the cause is gone the step goes through whole.
    test::stopFailing(db(), QStringLiteral("TDespesa"));
    // Both expenses are repaired together once the trigger is gone.
    EXPECT_EQ(run(kAll).repairs.changed[2], 2);
    EXPECT_EQ(paymentDate(first), QDate(2025, 3, 10));
}

TEST_P(ConsistencyCheckTest, ReportThirtyOneLaysOutTheLinesAndComputesThemWhenAskedByNumber)
{
    addNotice(db(), 1, {{"CodPagador", 0}});
    // "contagem" is the number of findings: one, for the notice without a payer.
    const report::Values v = consistencyValues(run(kAll).problems.entries());
    EXPECT_EQ(v.text(QStringLiteral("contagem")), QStringLiteral("1"));

    report::ReportRegistry registry;
    registerReports(registry);
    // Report 31 built by number reads its months from "meses=3". A value past 32767 is refused
    // with std::invalid_argument.
    const report::BuiltReport built = registry.buildFromArguments(31, db(), {QStringLiteral("meses=3")}, {});
    EXPECT_EQ(built.title, t(txt::ConsistenciaDosDados));
    EXPECT_EQ(built.values.text(QStringLiteral("contagem")), QStringLiteral("1"));
    EXPECT_THROW(registry.buildFromArguments(31, db(), {QStringLiteral("meses=40000")}, {}), std::invalid_argument);
}

// Every finding here comes in a group of its own, after a blank line: budget period, budget dates,
// each null share column, the heading, then each processing fault. A share of 0 and a heading
// valued 5 are not findings.
TEST_P(ConsistencyCheckTest, BudgetHeadingAndChargeRunFindings)
{
    auto budget = [&](const QString& periodo, const QDate& inicio, const QDate& fim) {
        return test::addBudget(db(), QStringLiteral("C1"), {.periodo = periodo, .inicio = inicio, .fim = fim});
    };
    const std::int64_t sound = budget(QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31));
    const std::int64_t backwards = budget(QStringLiteral("2026"), QDate(2026, 12, 31), QDate(2026, 1, 1));
    const std::int64_t noPeriod = budget(QString(), QDate(2027, 1, 1), QDate(2027, 12, 31));
    auto share = [&](const char* table, std::int64_t orc, Given given) {
        test::RowBuilder row(QString::fromLatin1(table));
        // Each share starts valid; the lambda's `given` then breaks one column.
        row.set(QStringLiteral("CodOrcamento"), orc).set(QStringLiteral("CodZona"), 1).set(QStringLiteral("CodFraccao"), QStringLiteral("   1"))
            .set(QStringLiteral("Valor"), Money::fromUnits(10));
        if (QString::fromLatin1(table) == QLatin1String("TOrcFraccao"))
            row.set(QStringLiteral("CodRubrica"), 1);
        apply(row, given).insert(db());
    };
    share("TOrcFraccao", sound, {});
    share("TOrcFraccao", sound, {{"Valor", Money()}});       // a share of 0 is valid
    // A zone code of 0 is reported as a null CodZona.
    share("TOrcFraccao", sound, {{"CodZona", 0}});
    share("TOrcFraccao", sound, {{"Valor", db::Value()}});
    share("TOrcFraccaoFR", sound, {{"CodFraccao", QString()}});
    const std::int64_t heading = test::RowBuilder(QStringLiteral("TRubrica")).set(QStringLiteral("Nome"), QStringLiteral("Limpeza"))
                                     .insert(db(), QStringLiteral("CodRubrica"));
    // The heading without a value is named as "Limpeza:" under number 0.
    test::RowBuilder(QStringLiteral("TOrcRubrica")).set(QStringLiteral("CodOrcamento"), sound).set(QStringLiteral("CodRubrica"), heading)
        .set(QStringLiteral("Valor"), db::Value()).insert(db());
    test::RowBuilder(QStringLiteral("TOrcRubrica")).set(QStringLiteral("CodOrcamento"), sound).set(QStringLiteral("CodRubrica"), heading)
        .set(QStringLiteral("Valor"), Money::fromUnits(5)).insert(db());
    auto processing = [&](const QDate& data, const QDate& venc) {
        return test::RowBuilder(QStringLiteral("TProcessamento")).set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
            .set(QStringLiteral("Data"), data).set(QStringLiteral("DataVenc"), venc).insert(db(), QStringLiteral("CodProcessamento"));
    };
    processing(QDate(2025, 1, 1), QDate(2025, 1, 8));
    // A due date before the processing date is a finding. A processing with no dates is reported
    // as undated.
    const std::int64_t early = processing(QDate(2025, 2, 1), QDate(2025, 1, 20));
    const std::int64_t undated = processing(QDate(), QDate());

    const QString contact = QLatin1Char('|') + t(txt::ContactarAQuelbar);
    const QString campo = t(txt::Campo) + QLatin1Char(' ');
    const QStringList got = lines(run({Check::Orcamentos, Check::Rubricas, Check::Processamentos}).problems.entries());
    const QStringList expected{
        QString(),
        QStringLiteral("O|C1|%1|").arg(noPeriod) + t(txt::OPeriodoDoOrcamentoEInvalido) + QLatin1Char('|') + t(txt::EntrarEmOrcamentosEAlterarO),
        QString(),
        QStringLiteral("O|C1|%1|").arg(backwards) + t(txt::DtDeInicioDtDoFim) + QLatin1Char('|') + t(txt::EntrarEmOrcamentosEAlterarA_10861),
        QString(),
        QStringLiteral("O|C1|%1|").arg(sound) + campo + QStringLiteral("CodZona ") + t(txt::NaTabelaTOrcFraccaoENulo) + contact,
        QString(),
        QStringLiteral("O|C1|%1|").arg(sound) + campo + QStringLiteral("Valor ") + t(txt::NaTabelaTOrcFraccaoENulo) + contact,
        QString(),
        QStringLiteral("O|C1|%1|").arg(sound) + campo + QStringLiteral("CodFraccao ") + t(txt::NaTabelaTOrcFraccaoFRENulo) + contact,
        QString(),
        QStringLiteral("O|C1|0|Limpeza: ") + t(txt::ARubricaDoOrcamentoTemValor) + contact,
        QString(),
        QStringLiteral("P|C1|%1|").arg(undated) + t(txt::ADataDoProcessamentoNaoE) + contact,
        QString(),
        QStringLiteral("P|C1|%1|").arg(early) + t(txt::DataDeInicioDataDoFim) + contact};
    EXPECT_EQ(got, expected);
}

// What the embedded engine's test calls a value that is not a date: a
// stored value the program cannot read as one.
TEST_P(ConsistencyCheckTest, AStoredValueIsNotADateWhenTheProgramCannotReadIt)
{
    if (GetParam() == db::Backend::Postgres)
        GTEST_SKIP() << "the server's date columns hold dates only";
    struct Case {
        db::Value stored;
        bool notADate;
    };
    // Null, a real date and a date-time with a space or T pass. An impossible day, month 13, year
    // 0, unpadded or day-first forms, other separators, trailing text, an empty string, words and
    // a bare number are all flagged.
    const Case cases[] = {
        {db::Value(), false},
        {QStringLiteral("2025-02-28"), false},
        {QStringLiteral("2024-02-29 10:30:00"), false},
        {QStringLiteral("2025-02-29"), true},
        {QStringLiteral("2025-13-01"), true},
        {QStringLiteral("0000-01-01"), true},
        {QStringLiteral("2025-2-28"), true},
        {QStringLiteral("28-02-2025"), true},
        {QStringLiteral("2025-02-2x"), true},
        {QStringLiteral("2024-02-29T10:30"), false},
        {QStringLiteral("2025/02/28"), true},
        {QStringLiteral("2024%02-29 13:45:00"), true},
        {QStringLiteral("2024-02-29 BC"), true},
        {QStringLiteral("2024-02-29x"), true},
        {QStringLiteral(""), true},
        {QStringLiteral("amanhã"), true},
        {std::int64_t(45000), true},
    };
    // The dialect's test is wrapped around a placeholder, so each stored value is bound as a
    // parameter and not written into the SQL.
    const QString sql = QStringLiteral("SELECT %1").arg(db().dialect().notADate(QStringLiteral("?")));
    for (const Case& c : cases)
        EXPECT_EQ(db().scalar(sql, {c.stored}).toInt(), c.notADate ? 1 : 0) << c.stored.toText().toStdString();
}

// The steps that read the same rows are read by one scan; what they list
// must be what each step's own query lists, in the same order.
TEST_P(ConsistencyCheckTest, OneScanForStepsOfTheSameRowsListsWhatTheStepsListOneByOne)
{
    // B0 sorts before C1, and several rows carry two faults, so the order the scan produces must
    // match the step order.
    test::addCondominium(db(), QStringLiteral("B0"), QStringLiteral("Bloco Zero"));
    // Notices with one fault, two faults at once, and in two condominiums
    // out of code order.
    addNotice(db(), 9, {{"CodFraccao", QString()}, {"CodPagador", 0}});
    addNotice(db(), 4, {{"CodCondominio", QStringLiteral("B0")}, {"TipoProc", QString()}, {"Debito", Money::fromUnits(90)}});
    addNotice(db(), 2, {{"CodProc", 0}, {"DtVencimento", db::Value()}});
    addNotice(db(), 3, {{"DtEmissao", QDate(2025, 3, 1)}, {"DtVencimento", QDate(2025, 2, 1)}});
    addNotice(db(), 5, {{"CodCondominio", QStringLiteral("B0")}, {"DtEmissao", QDate(2027, 1, 1)}, {"DtVencimento", QDate(2027, 2, 1)}});
    addNotice(db(), 6);
    addReceipt(db(), 8, {{"CodPagador", 0}, {"TipoDoc", QString()}});
    addReceipt(db(), 7, {{"CodCondominio", QStringLiteral("B0")}, {"Data", QDate(2027, 1, 1)}});
    addCredit(db(), 5, {{"CodFraccao", QString()}, {"Credito", Money::fromUnits(11)}});
    addCredit(db(), 6, {{"CodCondominio", QStringLiteral("B0")}, {"CodPagador", 0}, {"Data", QDate(2027, 1, 1)}});
    addExpense(db(), 11, {{"Exercicio", QString()}, {"CodRubrica", 0}, {"DtDesp", QDate(2025, 3, 10)}, {"DtPag", QDate(2025, 3, 1)}});
    addExpense(db(), 12, {{"CodCondominio", QStringLiteral("B0")}, {"CodFornecedor", 0}, {"DtDesp", QDate(2027, 1, 1)}});

    DocumentRun docRun;
    // Twelve months from kHoje, so the 2027 dates are future findings.
    docRun.limite = futureLimit(kHoje, 12);
    docRun.meses = QStringLiteral("12");
    // For each check, the steps are first run one by one, then through runSteps, and the two runs
    // must list the same entries and withhold the same number of repairs.
    for (Check box : {Check::Avisos, Check::Recibos, Check::Creditos, Check::Despesas}) {
        const std::vector<DocumentStep> steps = stepsOf(box);
        ProblemList oneByOne;
        RepairCounts countsOne;
        for (const DocumentStep& s : steps)
            runStep(db(), s, docRun, oneByOne, countsOne);
        ProblemList grouped;
        RepairCounts countsGrouped;
        std::vector<int> told;
        runSteps(db(), steps, docRun, grouped, countsGrouped, [&](const DocumentStep& s) { told.push_back(s.step); });

        // At least three findings per check, so the comparison isn't vacuous.
        EXPECT_GE(oneByOne.findings(), 3) << int(box);
        EXPECT_EQ(lines(grouped.entries()), lines(oneByOne.entries())) << int(box);
        EXPECT_EQ(countsGrouped.withheld, countsOne.withheld);
        // Fewer scan groups than steps proves at least two steps share one scan.
        EXPECT_LT(scanGroups(steps).size(), steps.size());
        std::vector<int> expected;
        for (const DocumentStep& s : steps)
            expected.push_back(s.step);
        // The callback is told each step once, in step order, even when the steps share a scan.
        EXPECT_EQ(told, expected);
    }
}
