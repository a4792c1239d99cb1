/*
 * Tests the startup check that lists expense and revenue documents whose zone lines do not add up
 * to their total or that have no processing run, and the report that prints such documents. A
 * Fixture writes condominiums, suppliers, headings and documents with their zone lines through
 * plain SQL, as any program would write them. The test fixture registers the check on a
 * StartupChecks object and keeps the shared vector the check fills; run() starts all checks,
 * expects none to fail and returns that vector. The tests cover which documents are listed and
 * their report cells, a failing check shown to the user, the marks that let later runs read only
 * changed documents, and the report built either from the check or from rows handed in.
 */
#include "core/Money.h"
#include "core/report/ReportRegistry.h"
#include "expenses/ExpenseChecks.h"
#include "expenses/ExpenseProblemReport.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/UnmarkedDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lumiro;
using namespace lumiro::expenses;
using db::Database;
using report::Values;

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }
Money euros(int units) { return Money::fromUnits(units); }

class Fixture {
public:
    explicit Fixture(Database& db) : db_(db) {}

    void condominium(const char* code, const char* estado, const char* nome = "Edifício Sol")
    {
        test::addCondominium(db_, s(code), s(nome), s(estado));
    }
    std::int64_t supplier(const char* nome)
    {
        // Returns the generated CodFornecedor of the new row, for use as a document's supplier.
        return db_.insert(s("INSERT INTO TFornecedor (Nome) VALUES (?)"), {s(nome)}, s("CodFornecedor"));
    }
    std::int64_t heading(const char* nome)
    {
        return db_.insert(s("INSERT INTO TRubrica (Nome) VALUES (?)"), {s(nome)}, s("CodRubrica"));
    }
    // An expense (or revenue) with its zone lines.
    std::int64_t expense(const char* cond, bool revenue, int number, Money valor, std::vector<Money> lines,
                         int codProc, std::int64_t fornecedor, std::int64_t rubrica)
    {
        // Only the number column of the document's kind gets the number; the other is stored as 0,
        // so revenue 2 has NDespesa 0 and NReceita 2.
        const std::int64_t code = db_.insert(
            s("INSERT INTO TDespesa (CodCondominio, E, NDespesa, NReceita, Valor, CodProc, CodFornecedor, CodRubrica) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {cond, revenue, revenue ? 0 : number, revenue ? number : 0, valor, codProc, fornecedor, rubrica},
            s("CodDespesa"));
        // Zone codes are 1, 2, ... in the order of the lines, so the second value is the line of
        // zone 2, which a later test updates by CodZona.
        int zone = 1;
        for (Money m : lines)
            db_.exec(s("INSERT INTO TLinhasDespesa (CodDespesa, CodZona, Valor) VALUES (?, ?, ?)"), {code, zone++, m});
        return code;
    }

private:
    Database& db_;
};

// Returns the first finding with this document code and problem text, or null; the pointer points
// into found and is valid only while that vector is.
const ExpenseProblem* find(const std::vector<ExpenseProblem>& found, std::int64_t code, const QString& problem)
{
    for (const ExpenseProblem& p : found)
        if (p.codDespesa == code && p.problema == problem)
            return &p;
    return nullptr;
}

// Codes are sorted so they compare equal to a Codes list whatever order the check reports them in.
std::vector<std::int64_t> listedUnbalanced(const std::vector<ExpenseProblem>& found)
{
    std::vector<std::int64_t> codes;
    for (const ExpenseProblem& p : found)
        if (p.problema == problemaTotalDiferente())
            codes.push_back(p.codDespesa);
    std::sort(codes.begin(), codes.end());
    return codes;
}

} // namespace

class ExpenseChecksTest : public test::EngineTest {
protected:
    // The check as an opening runs it; what it found.
    const std::vector<ExpenseProblem>& run(Database& d)
    {
        // checks_.run returns the checks that failed; none may fail here, and the findings are
        // read from found_, not from the return value.
        EXPECT_TRUE(checks_.run(d).empty());
        return *found_;
    }
    const std::vector<ExpenseProblem>& run() { return run(db()); }

    startup::StartupChecks checks_;
    // Declared after checks_, so checks_ already exists when addStartupChecks registers on it; the
    // shared vector holds the findings of the latest run.
    std::shared_ptr<const std::vector<ExpenseProblem>> found_ = addStartupChecks(checks_);
};
LUMIRO_BOTH_ENGINES(ExpenseChecksTest);

TEST_P(ExpenseChecksTest, ExpenseDocumentsWithProblems)
{
    EXPECT_TRUE(run().empty()) << "a new database has none";

    Fixture f(db());
    // Condominium 0001 has state "2" and 0002 state "3"; unbalanced documents are expected to be
    // listed only for 0001.
    f.condominium("0001", "2", "Edifício Activo");
    f.condominium("0002", "3", "Edifício Inactivo");
    const auto rubrica = f.heading("Limpeza");
    const auto supplier = f.supplier("Limpezas Silva, Lda.");
    const auto unbalanced = f.expense("0001", false, 5, euros(100), {euros(60), euros(30)}, 9, supplier, rubrica);
    const auto unbalancedInactive = f.expense("0002", false, 6, euros(100), {euros(60), euros(30)}, 9, supplier, rubrica);
    const auto balanced = f.expense("0001", false, 7, euros(90), {euros(60), euros(30)}, 9, supplier, rubrica);
    // With no lines the sum is zero, so a total of 90 counts as unbalanced.
    const auto withoutLines = f.expense("0001", false, 8, euros(90), {}, 9, supplier, rubrica);
    const auto revenueUnbalanced = f.expense("0001", true, 2, euros(40), {euros(30)}, 0, 0, rubrica);
    // CodProc 0 counts as no processing run: this expense is listed although its condominium is
    // 0002, while the revenue with CodProc 0 below is not.
    const auto noRunInactive = f.expense("0002", false, 9, euros(90), {euros(90)}, 0, supplier, rubrica);
    const auto revenueNoRun = f.expense("0002", true, 3, euros(90), {euros(90)}, 0, supplier, rubrica);

    const std::vector<ExpenseProblem>& found = run();
    const ExpenseProblem* p = find(found, unbalanced, problemaTotalDiferente());
    ASSERT_NE(p, nullptr);
    // The cells are kind D, condominium code and name, document number, supplier, heading and the
    // problem text.
    EXPECT_EQ(problemasRecibosCells(*p),
              (QStringList{"D", "0001", s("Edifício Activo"), "5", "Limpezas Silva, Lda.", "Limpeza",
                           "Total diferente da soma dos valores parciais."}));
    EXPECT_EQ(find(found, unbalancedInactive, problemaTotalDiferente()), nullptr);
    EXPECT_EQ(find(found, balanced, problemaTotalDiferente()), nullptr);
    EXPECT_NE(find(found, withoutLines, problemaTotalDiferente()), nullptr);
    // A revenue without a third party is listed all the same, by its revenue number.
    p = find(found, revenueUnbalanced, problemaTotalDiferente());
    ASSERT_NE(p, nullptr);
    // A revenue row shows kind R, its revenue number 2 and an empty supplier cell for third party
    // 0.
    EXPECT_EQ(problemasRecibosCells(*p).mid(0, 5), (QStringList{"R", "0001", s("Edifício Activo"), "2", ""}));
    EXPECT_NE(find(found, noRunInactive, problemaSemProcessamento()), nullptr);
    EXPECT_EQ(find(found, revenueNoRun, problemaSemProcessamento()), nullptr);
    EXPECT_EQ(find(found, revenueUnbalanced, problemaSemProcessamento()), nullptr);
    // Four findings: unbalanced, withoutLines, revenueUnbalanced and noRunInactive; the first of
    // them belongs to condominium 0001.
    EXPECT_EQ(found.size(), 4u);
    EXPECT_EQ(found.front().condominio, QStringLiteral("0001"));
}

// The one check whose failure the user is shown; it then shows nothing it
// found before.
TEST_P(ExpenseChecksTest, AFailureIsShownToTheUser)
{
    Fixture f(db());
    f.condominium("0001", "2");
    // A total of 100 against a single line of 60, so the first run finds it.
    f.expense("0001", false, 1, euros(100), {euros(60)}, 9, 0, f.heading("Limpeza"));
    ASSERT_EQ(run().size(), 1u);
    // Changing every total marks the document as written, so the next run reads it again; with
    // TLinhasDespesa dropped, that reading fails.
    db().exec(s("UPDATE TDespesa SET Valor = ?"), {euros(70)});
    db().exec(s("DROP TABLE TLinhasDespesa"));

    // A failure is expected here, so this calls checks_.run directly instead of run(), which
    // expects none.
    const std::vector<startup::CheckFailure> failures = checks_.run(db());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].check, QStringLiteral("expense and revenue documents"));
    EXPECT_TRUE(failures[0].shownToUser);
    // After the failure found_ is empty, so nothing found by the earlier run is still shown.
    EXPECT_TRUE(found_->empty());
}

// The check reads only the documents written since it last ran clean.
// Whatever writes a row (any statement of any program) leaves a mark; a
// document found unbalanced stays marked until it is mended, also while its
// condominium is inactive.
TEST_P(ExpenseChecksTest, TheCheckFindsEveryChangeSinceTheLastCleanStart)
{
    Fixture f(db());
    f.condominium("0001", "2");
    f.condominium("0002", "3");
    const auto rubrica = f.heading("Limpeza");
    // Five documents: unbalanced (100 vs 60), balanced (90 vs 60 + 30), inactive (100 vs 60 under
    // 0002), and withLines and withRun (90 vs 90).
    const auto unbalanced = f.expense("0001", false, 1, euros(100), {euros(60)}, 9, 0, rubrica);
    const auto balanced = f.expense("0001", false, 2, euros(90), {euros(60), euros(30)}, 9, 0, rubrica);
    const auto inactive = f.expense("0002", false, 3, euros(100), {euros(60)}, 9, 0, rubrica);
    const auto withLines = f.expense("0001", false, 4, euros(90), {euros(90)}, 9, 0, rubrica);
    const auto withRun = f.expense("0002", false, 5, euros(90), {euros(90)}, 9, 0, rubrica);

    using Codes = std::vector<std::int64_t>;
    // The first run reads every document; inactive is unbalanced too but is not listed while 0002
    // is in state "3".
    EXPECT_EQ(listedUnbalanced(run()), Codes{unbalanced});
    // Nothing written since: the same list, and only the two unbalanced
    // documents are left to read.
    EXPECT_EQ(listedUnbalanced(run()), Codes{unbalanced});
    // TVerificacao then holds two rows, for the two documents still unbalanced: unbalanced and
    // inactive.
    EXPECT_EQ(db().scalar(s("SELECT COUNT(*) FROM TVerificacao")).toInt(), 2);

    // Writes made by plain statements, as any program makes them.
    db().exec(s("UPDATE TLinhasDespesa SET Valor = ? WHERE CodDespesa = ? AND CodZona = 2"), {euros(20), balanced});
    // 0002 moves to state "2", so inactive, still 100 against 60, is now listed.
    db().exec(s("UPDATE TCondominio SET Estado = '2' WHERE CodCondominio = '0002'"));
    // With its lines deleted, withLines sums 0 against 90.
    db().exec(s("DELETE FROM TLinhasDespesa WHERE CodDespesa = ?"), {withLines});
    // The total of 60 now matches the single line of 60, so unbalanced is mended and leaves the
    // list.
    db().exec(s("UPDATE TDespesa SET Valor = ? WHERE CodDespesa = ?"), {euros(60), unbalanced});
    // A NULL CodProc counts as no run, just like 0.
    db().exec(s("UPDATE TDespesa SET CodProc = NULL WHERE CodDespesa = ?"), {withRun});
    const std::vector<ExpenseProblem>& found = run();
    EXPECT_EQ(listedUnbalanced(found), (Codes{balanced, inactive, withLines}));
    EXPECT_NE(find(found, withRun, problemaSemProcessamento()), nullptr);

    // A database written by an older program, before writes were marked:
    // its first start reads every document once.
    test::forgetChangeMarks(db(), GetParam());
    // This write is made while the marks are forgotten: inactive's line becomes 100 and matches
    // its total, and only the full read of the next start can see that.
    db().exec(s("UPDATE TLinhasDespesa SET Valor = ? WHERE CodDespesa = ?"), {euros(100), inactive});

    const auto reopened = folder().open();
    // The first run on the reopened database reads every document: inactive now balances, so
    // balanced and withLines remain.
    EXPECT_EQ(listedUnbalanced(run(*reopened)), (Codes{balanced, withLines}));
    // From then on its writes are marked.
    reopened->exec(s("UPDATE TLinhasDespesa SET Valor = ? WHERE CodDespesa = ?"), {euros(50), inactive});
    // 50 against 100: this write was marked, so the next run finds inactive unbalanced again.
    EXPECT_EQ(listedUnbalanced(run(*reopened)), (Codes{balanced, inactive, withLines}));
}

TEST(ExpenseProblemReport, EachDocumentOnceGroupedByCondominium)
{
    // Each row gives code, revenue flag, condominium code and name, number, third party and
    // heading; the input puts 0002 first and holds document 11 twice.
    std::vector<ExpenseProblemRow> rows = {
        {11, false, QStringLiteral("0002"), QStringLiteral("Zimbro"), 7, QStringLiteral("Águas"), QStringLiteral("Água")},
        {12, true, QStringLiteral("0001"), QStringLiteral("Álamos"), 2, QStringLiteral("Banco"), QStringLiteral("Juros")},
        {13, false, QStringLiteral("0001"), QStringLiteral("Álamos"), 9, QStringLiteral("Luz SA"), QStringLiteral("Electricidade")},
        // The same expense found by a second check.
        {11, false, QStringLiteral("0002"), QStringLiteral("Zimbro"), 7, QStringLiteral("Águas"), QStringLiteral("Água")},
        {14, false, QStringLiteral("0001"), QStringLiteral("Álamos"), 3, QStringLiteral("Elevadores"), QStringLiteral("Manutenção")},
    };
    const Values v = expenseProblemValues(rows);
    // contagem counts each document once, so the duplicated 11 gives 4, not 5.
    EXPECT_EQ(v.text(QStringLiteral("contagem")), QStringLiteral("4"));
    const auto& groups = *v.findList(QStringLiteral("grupos"));
    ASSERT_EQ(groups.size(), 2u);
    // Groups come out in condominium code order, 0001 before 0002, whatever the input order.
    EXPECT_EQ(groups[0].text(QStringLiteral("CodCondominio")), QStringLiteral("0001"));
    EXPECT_EQ(groups[0].text(QStringLiteral("NomeCondominio")), QStringLiteral("Álamos"));
    EXPECT_EQ(groups[0].text(QStringLiteral("contagem")), QStringLiteral("3"));
    QStringList firstGroup;
    for (const Values& r : *groups[0].findList(QStringLiteral("linhas")))
        firstGroup << r.text(QStringLiteral("Tipo")) + r.text(QStringLiteral("Numero"));
    // Within the group the expenses come first by number and the revenue last: D3, D9, R2, unlike
    // the input order 12, 13, 14.
    EXPECT_EQ(firstGroup, (QStringList{QStringLiteral("D3"), QStringLiteral("D9"), QStringLiteral("R2")}));
    EXPECT_EQ(groups[1].text(QStringLiteral("contagem")), QStringLiteral("1"));
    // With no rows there is still a grupos list, and it is empty.
    EXPECT_TRUE(expenseProblemValues({}).findList(QStringLiteral("grupos"))->empty());
}

class ExpenseProblemReportTest : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(ExpenseProblemReportTest);

TEST_P(ExpenseProblemReportTest, ListsWhatTheCheckFindsOrTheRowsGiven)
{
    report::ReportRegistry registry;
    registerExpenseProblemReport(registry);
    // After registration the registry holds this one report number and no other.
    EXPECT_EQ(registry.numbers(), std::vector<int>{kExpenseProblemReport});
    const report::ReportContext at{0, QStringLiteral("Ana Sá"), QDateTime(QDate(2024, 3, 5), QTime(9, 7))};

    // Without rows, what the expense check finds now: a document of an
    // active condominium whose lines do not make its total.
    test::addCondominium(db(), QStringLiteral("0001"), QStringLiteral("Álamos"));
    // A total of 10 with no lines and CodProc 1 is unbalanced but has a run, so it is the single
    // finding.
    db().exec(QStringLiteral("INSERT INTO TDespesa (CodCondominio, E, NDespesa, Valor, CodProc) VALUES ('0001', 0, 4, ?, 1)"),
              {Money::fromUnits(10)});
    // Default options hold no rows, so the report runs the check against db() itself.
    report::BuiltReport built = registry.build(kExpenseProblemReport, db(), ExpenseProblemOptions(), at);
    EXPECT_EQ(built.title, QStringLiteral("Documentos com problemas"));
    EXPECT_EQ(built.values.text(QStringLiteral("contagem")), QStringLiteral("1"));
    const auto& groups = *built.values.findList(QStringLiteral("grupos"));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].text(QStringLiteral("NomeCondominio")), QStringLiteral("Álamos"));
    // Building with no arguments gives the same as default options; any argument is rejected with
    // invalid_argument.
    EXPECT_EQ(registry.buildFromArguments(kExpenseProblemReport, db(), {}, at).values.text(QStringLiteral("contagem")),
              QStringLiteral("1"));
    EXPECT_THROW(registry.buildFromArguments(kExpenseProblemReport, db(), {QStringLiteral("states=2")}, at),
                 std::invalid_argument)
        << "102 takes no command-line option";

    // The rows a window hands over.
    ExpenseProblemOptions shown;
    // An empty rows list, unlike no list, replaces the check: the count is 0 although the
    // unbalanced document is still stored.
    shown.rows = std::vector<ExpenseProblemRow>{};
    EXPECT_EQ(registry.build(kExpenseProblemReport, db(), shown, at).values.text(QStringLiteral("contagem")),
              QStringLiteral("0"));
}
