#include "core/Money.h"
#include "core/startup/ProblemGrids.h"
#include "core/db/Schema.h"
#include "core/startup/StartupChecks.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lumiro;
using namespace lumiro::startup;
using db::Database;
using db::Value;

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }
Money euros(int units) { return Money::fromUnits(units); }

class Fixture {
public:
    explicit Fixture(Database& db) : db_(db) {}

    void condominium(const char* code, const char* estado, const char* nome = "Edifício Sol")
    {
        db_.exec(s("INSERT INTO TCondominio (CodCondominio, Nome, Estado) VALUES (?, ?, ?)"), {code, nome, estado});
    }
    std::int64_t notice(const char* cond, int number, const Value& fraccao, const Value& pagador)
    {
        return db_.insert(s("INSERT INTO TAviso (NAviso, CodCondominio, CodFraccao, CodPagador, Valor, Debito) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
                          {number, cond, fraccao, pagador, euros(50), Money()}, s("CodAviso"));
    }
    std::int64_t receipt(const char* cond, int number, const Value& pagador)
    {
        return db_.insert(s("INSERT INTO TRecibo (NRecibo, CodCondominio, CodPagador, Valor) VALUES (?, ?, ?, ?)"),
                          {number, cond, pagador, euros(50)}, s("CodRecibo"));
    }
    void receiptLine(std::int64_t receipt, std::int64_t doc, const char* tipo = "A")
    {
        db_.exec(s("INSERT INTO TLinhasRecibo (CodRecibo, CodDoc, TipoDoc, Valor) VALUES (?, ?, ?, ?)"),
                 {receipt, doc, tipo, euros(50)});
    }
    void credit(const char* cond, int number, const Value& pagador)
    {
        db_.exec(s("INSERT INTO TCredito (NCredito, CodCondominio, CodFraccao, CodPagador, Valor, Credito) "
                   "VALUES (?, ?, '   A', ?, ?, ?)"),
                 {number, cond, pagador, euros(10), euros(10)});
    }
    std::int64_t supplier(const char* nome)
    {
        return db_.insert(s("INSERT INTO TFornecedor (Nome) VALUES (?)"), {nome}, s("CodFornecedor"));
    }
    std::int64_t heading(const char* nome)
    {
        return db_.insert(s("INSERT INTO TRubrica (Nome) VALUES (?)"), {nome}, s("CodRubrica"));
    }
    // An expense (or revenue) with its zone lines.
    std::int64_t expense(const char* cond, bool revenue, int number, Money valor, std::vector<Money> lines,
                         int codProc, std::int64_t fornecedor, std::int64_t rubrica)
    {
        const std::int64_t code = db_.insert(
            s("INSERT INTO TDespesa (CodCondominio, E, NDespesa, NReceita, Valor, CodProc, CodFornecedor, CodRubrica) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {cond, revenue, revenue ? 0 : number, revenue ? number : 0, valor, codProc, fornecedor, rubrica},
            s("CodDespesa"));
        int zone = 1;
        for (Money m : lines)
            db_.exec(s("INSERT INTO TLinhasDespesa (CodDespesa, CodZona, Valor) VALUES (?, ?, ?)"), {code, zone++, m});
        return code;
    }
    std::int64_t payerOf(std::int64_t receipt)
    {
        return db_.scalar(s("SELECT CodPagador FROM TRecibo WHERE CodRecibo = ?"), {receipt}).toInt();
    }

private:
    Database& db_;
};

bool listed(const std::vector<DocumentProblem>& found, DocumentProblem::Kind kind, const char* cond, int number)
{
    return std::any_of(found.begin(), found.end(), [&](const DocumentProblem& d) {
        return d.kind == kind && d.condominio == QLatin1String(cond) && d.numero == number;
    });
}

const ExpenseProblem* find(const std::vector<ExpenseProblem>& found, std::int64_t code, const QString& problem)
{
    for (const ExpenseProblem& p : found)
        if (p.codDespesa == code && p.problema == problem)
            return &p;
    return nullptr;
}

} // namespace

class StartupChecksTest : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(StartupChecksTest);

TEST_P(StartupChecksTest, FreshDatabaseHasNothingToShowOrChange)
{
    const ProblemDocuments found = StartupChecks::run(db());
    EXPECT_FALSE(found.hasProblems());
    EXPECT_TRUE(found.failures.empty());
    EXPECT_EQ(found.occurrenceRightsAdded, 0);
    EXPECT_EQ(found.repairedReceipts, 0);
    EXPECT_EQ(found.payersCleaned, 0);
}

TEST_P(StartupChecksTest, NoticesWithoutFractionOrPayerAreListedUnderAviso)
{
    Fixture f(db());
    f.condominium("0003", "2");
    f.notice("0003", 12, QStringLiteral("   A"), 57);      // sound
    f.notice("0003", 17, QString(), 57);                  // empty fraction
    f.notice("0003", 18, QStringLiteral("    "), 57);     // fraction of blanks
    f.notice("0003", 19, nullptr, 57);                    // no fraction at all
    f.notice("0003", 20, QStringLiteral("   B"), 0);      // no payer
    f.notice("0001", 21, QStringLiteral("   B"), nullptr);

    const ProblemDocuments found = StartupChecks::run(db());
    ASSERT_EQ(found.documents.size(), 5u);
    // Ordered by condominium and number.
    EXPECT_TRUE(listed({found.documents[0]}, DocumentProblem::Kind::Aviso, "0001", 21));
    for (int n : {17, 18, 19, 20})
        EXPECT_TRUE(listed(found.documents, DocumentProblem::Kind::Aviso, "0003", n)) << n;
    EXPECT_FALSE(listed(found.documents, DocumentProblem::Kind::Aviso, "0003", 12));

    const std::vector<QStringList> rows = problemasRows(found.documents);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], (QStringList{"Aviso", "", ""}));
    EXPECT_EQ(rows[2], (QStringList{"", "0003", "17"}));
}

TEST_P(StartupChecksTest, ReceiptWithoutPayerTakesThePayerOfTheNoticesItPaid)
{
    Fixture f(db());
    f.condominium("0003", "2");
    const auto n1 = f.notice("0003", 1, QStringLiteral("   A"), 57);
    const auto n2 = f.notice("0003", 2, QStringLiteral("   A"), 57);
    const auto r = f.receipt("0003", 40, 0);
    f.receiptLine(r, n1);
    f.receiptLine(r, n2);
    const auto other = f.receipt("0003", 41, 12); // has a payer: untouched
    f.receiptLine(other, n1);

    ProblemDocuments found = StartupChecks::run(db());
    EXPECT_EQ(f.payerOf(r), 57);
    EXPECT_EQ(f.payerOf(other), 12);
    EXPECT_EQ(found.repairedReceipts, 1);
    EXPECT_FALSE(found.hasProblems());

    found = StartupChecks::run(db());
    EXPECT_EQ(found.repairedReceipts, 0);
}

// A receipt that cannot be repaired is listed; the other checks still run
// and their findings still show.
TEST_P(StartupChecksTest, UnrepairableReceiptIsListedAndHidesNothing)
{
    Fixture f(db());
    f.condominium("0003", "2");
    const auto paid = f.notice("0003", 1, QStringLiteral("   A"), 57);
    const auto payerless = f.notice("0003", 2, QStringLiteral("   A"), 0);
    const auto noLines = f.receipt("0003", 7, 0);
    const auto paidPayerless = f.receipt("0003", 8, nullptr);
    f.receiptLine(paidPayerless, payerless);
    const auto creditLine = f.receipt("0003", 9, 0);   // paid only a credit
    f.receiptLine(creditLine, paid, "C");
    const auto repairable = f.receipt("0003", 10, 0);
    f.receiptLine(repairable, paid);
    f.credit("0003", 3, 0);
    const auto rubrica = f.heading("Limpeza");
    const auto supplier = f.supplier("Limpezas Silva, Lda.");
    const auto unbalanced = f.expense("0003", false, 5, euros(100), {euros(60), euros(30)}, 9, supplier, rubrica);

    const ProblemDocuments found = StartupChecks::run(db());
    EXPECT_TRUE(found.failures.empty());
    EXPECT_EQ(f.payerOf(repairable), 57);
    EXPECT_EQ(f.payerOf(noLines), 0);
    EXPECT_TRUE(listed(found.documents, DocumentProblem::Kind::Aviso, "0003", 2));
    for (int n : {7, 8, 9})
        EXPECT_TRUE(listed(found.documents, DocumentProblem::Kind::Recibo, "0003", n)) << n;
    EXPECT_FALSE(listed(found.documents, DocumentProblem::Kind::Recibo, "0003", 10));
    EXPECT_TRUE(listed(found.documents, DocumentProblem::Kind::Credito, "0003", 3));
    EXPECT_NE(find(found.expenses, unbalanced, problemaTotalDiferente()), nullptr);

    const std::vector<QStringList> rows = problemasRows(found.documents);
    QStringList headings;
    for (const QStringList& r : rows)
        if (!r[0].isEmpty())
            headings << r[0];
    EXPECT_EQ(headings, (QStringList{"Aviso", "Recibo", "Credito"}));
}

TEST_P(StartupChecksTest, ExpenseDocumentsWithProblems)
{
    Fixture f(db());
    f.condominium("0001", "2", "Edifício Activo");
    f.condominium("0002", "3", "Edifício Inactivo");
    const auto rubrica = f.heading("Limpeza");
    const auto supplier = f.supplier("Limpezas Silva, Lda.");
    const auto unbalanced = f.expense("0001", false, 5, euros(100), {euros(60), euros(30)}, 9, supplier, rubrica);
    const auto unbalancedInactive = f.expense("0002", false, 6, euros(100), {euros(60), euros(30)}, 9, supplier, rubrica);
    const auto balanced = f.expense("0001", false, 7, euros(90), {euros(60), euros(30)}, 9, supplier, rubrica);
    const auto withoutLines = f.expense("0001", false, 8, euros(90), {}, 9, supplier, rubrica);
    const auto revenueUnbalanced = f.expense("0001", true, 2, euros(40), {euros(30)}, 0, 0, rubrica);
    const auto noRunInactive = f.expense("0002", false, 9, euros(90), {euros(90)}, 0, supplier, rubrica);
    const auto revenueNoRun = f.expense("0002", true, 3, euros(90), {euros(90)}, 0, supplier, rubrica);

    const ProblemDocuments found = StartupChecks::run(db());
    ASSERT_TRUE(found.failures.empty());

    const ExpenseProblem* p = find(found.expenses, unbalanced, problemaTotalDiferente());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(problemasRecibosCells(*p),
              (QStringList{"D", "0001", s("Edifício Activo"), "5", "Limpezas Silva, Lda.", "Limpeza",
                           "Total diferente da soma dos valores parciais."}));
    EXPECT_EQ(find(found.expenses, unbalancedInactive, problemaTotalDiferente()), nullptr);
    EXPECT_EQ(find(found.expenses, balanced, problemaTotalDiferente()), nullptr);
    EXPECT_NE(find(found.expenses, withoutLines, problemaTotalDiferente()), nullptr);
    // A revenue without a third party is listed all the same, by its revenue number.
    p = find(found.expenses, revenueUnbalanced, problemaTotalDiferente());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(problemasRecibosCells(*p).mid(0, 5), (QStringList{"R", "0001", s("Edifício Activo"), "2", ""}));
    EXPECT_NE(find(found.expenses, noRunInactive, problemaSemProcessamento()), nullptr);
    EXPECT_EQ(find(found.expenses, revenueNoRun, problemaSemProcessamento()), nullptr);
    EXPECT_EQ(find(found.expenses, revenueUnbalanced, problemaSemProcessamento()), nullptr);
    EXPECT_EQ(found.expenses.size(), 4u);
    EXPECT_EQ(found.expenses.front().condominio, QStringLiteral("0001"));
}

TEST_P(StartupChecksTest, OccurrenceRightsAreGrantedByLevelOnce)
{
    db().exec(s("DELETE FROM TOpcao WHERE Opcao IN ('Ocorrencias', 'TipoOcorrencia')"));
    db().exec(s("DELETE FROM TAcessos WHERE Menu IN ('Ocorrencias', 'TipoOcorrencia')"));
    for (int level : {1, 2, 3, 4, 7})
        db().exec(s("INSERT INTO TUtilizador (CodUtilizador, Nome, NivelUtilizador) VALUES (?, ?, ?)"),
                  {QStringLiteral("U%1").arg(level), QStringLiteral("Utilizador %1").arg(level), level});

    const ProblemDocuments found = StartupChecks::run(db());
    EXPECT_EQ(found.occurrenceRightsAdded, 12); // six users, two keys
    EXPECT_EQ(db().scalar(s("SELECT COUNT(*) FROM TOpcao WHERE Opcao IN ('Ocorrencias', 'TipoOcorrencia')")).toInt(), 2);

    struct Expected { const char* user; int consultar, alterar, inserir, eliminar; };
    for (const Expected& e : {Expected{"U1", 1, 0, 0, 0}, Expected{"U2", 1, 1, 0, 0}, Expected{"U3", 1, 1, 1, 0},
                              Expected{"U4", 1, 1, 1, 1}, Expected{"1", 1, 1, 1, 1}, Expected{"U7", 0, 0, 0, 0}}) {
        for (const char* key : {"Ocorrencias", "TipoOcorrencia"}) {
            const auto row = db().queryOne(s("SELECT Consultar, Alterar, Inserir, Eliminar FROM TAcessos "
                                             "WHERE CodUtilizador = ? AND Menu = ?"), {e.user, key});
            ASSERT_TRUE(row) << e.user << " " << key;
            EXPECT_EQ(row->integer(u"Consultar"), e.consultar) << e.user;
            EXPECT_EQ(row->integer(u"Alterar"), e.alterar) << e.user;
            EXPECT_EQ(row->integer(u"Inserir"), e.inserir) << e.user;
            EXPECT_EQ(row->integer(u"Eliminar"), e.eliminar) << e.user;
        }
    }
    EXPECT_EQ(StartupChecks::run(db()).occurrenceRightsAdded, 0);
    EXPECT_EQ(db().scalar(s("SELECT COUNT(*) FROM TAcessos WHERE Menu = 'Ocorrencias'")).toInt(), 6);
}

// Only the rows holding a "_" are written; names are kept as typed.
TEST_P(StartupChecksTest, PayerBankNumbersLoseTheirPlaceholdersAndNamesStayAsTyped)
{
    const QString name = s("D'Almeida Sá-Carneiro");
    db().exec(s("INSERT INTO TPagador (Nome, NConta, NIB) VALUES (?, ?, ?)"),
              {name, "12_34_5__", "0035_0001_00012345678_90"});
    db().exec(s("INSERT INTO TPagador (Nome, NConta, NIB) VALUES (?, ?, ?)"), {"Ana Sousa", "987654", nullptr});
    db().exec(s("INSERT INTO TPagador (Nome, NConta, NIB) VALUES (?, ?, ?)"), {"Rui Costa", nullptr, "12_"});

    ProblemDocuments found = StartupChecks::run(db());
    EXPECT_EQ(found.payersCleaned, 2);
    auto row = db().queryOne(s("SELECT NConta, NIB FROM TPagador WHERE Nome = ?"), {name});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(u"NConta"), QStringLiteral("12345"));
    EXPECT_EQ(row->text(u"NIB"), QStringLiteral("003500010001234567890"));
    row = db().queryOne(s("SELECT NConta, NIB FROM TPagador WHERE Nome = ?"), {"Rui Costa"});
    EXPECT_TRUE(row->isNull(u"NConta"));
    EXPECT_EQ(row->text(u"NIB"), QStringLiteral("12"));
    EXPECT_EQ(db().scalar(s("SELECT NConta FROM TPagador WHERE Nome = ?"), {"Ana Sousa"}).toText(), QStringLiteral("987654"));

    EXPECT_EQ(StartupChecks::run(db()).payersCleaned, 0);
    EXPECT_EQ(db().scalar(s("SELECT COUNT(*) FROM TPagador WHERE Nome = ?"), {name}).toInt(), 1);
}

TEST_P(StartupChecksTest, AFailingCheckDoesNotStopTheOthers)
{
    Fixture f(db());
    f.condominium("0003", "2");
    f.notice("0003", 17, QString(), 57);
    const auto rubrica = f.heading("Limpeza");
    const auto unbalanced = f.expense("0003", false, 5, euros(100), {euros(60)}, 9, 0, rubrica);
    db().exec(s("DROP TABLE TCredito"));

    const ProblemDocuments found = StartupChecks::run(db());
    ASSERT_EQ(found.failures.size(), 1u);
    EXPECT_EQ(found.failures[0].check, Check::CreditsWithoutPayer);
    EXPECT_FALSE(found.failures[0].shownToUser());
    EXPECT_TRUE(listed(found.documents, DocumentProblem::Kind::Aviso, "0003", 17));
    EXPECT_NE(find(found.expenses, unbalanced, problemaTotalDiferente()), nullptr);
}

// The expense and payer checks read only the rows written since they last
// ran clean. Whatever writes a row (any statement of any program) leaves a
// mark; a document found unbalanced stays marked until it is mended, also
// while its condominium is inactive.
TEST_P(StartupChecksTest, ChecksFindEveryChangeSinceTheLastCleanStart)
{
    Fixture f(db());
    f.condominium("0001", "2");
    f.condominium("0002", "3");
    const auto rubrica = f.heading("Limpeza");
    const auto unbalanced = f.expense("0001", false, 1, euros(100), {euros(60)}, 9, 0, rubrica);
    const auto balanced = f.expense("0001", false, 2, euros(90), {euros(60), euros(30)}, 9, 0, rubrica);
    const auto inactive = f.expense("0002", false, 3, euros(100), {euros(60)}, 9, 0, rubrica);
    const auto withLines = f.expense("0001", false, 4, euros(90), {euros(90)}, 9, 0, rubrica);
    db().exec(s("INSERT INTO TPagador (Nome, NConta) VALUES ('Ana Sousa', '123')"));

    auto listedUnbalanced = [](const ProblemDocuments& found) {
        std::vector<std::int64_t> codes;
        for (const ExpenseProblem& p : found.expenses)
            if (p.problema == problemaTotalDiferente())
                codes.push_back(p.codDespesa);
        std::sort(codes.begin(), codes.end());
        return codes;
    };
    using Codes = std::vector<std::int64_t>;
    EXPECT_EQ(listedUnbalanced(StartupChecks::run(db())), Codes{unbalanced});
    // Nothing written since: the same list, and only the two unbalanced
    // documents are left to read.
    EXPECT_EQ(listedUnbalanced(StartupChecks::run(db())), Codes{unbalanced});
    EXPECT_EQ(db().scalar(s("SELECT COUNT(*) FROM TVerificacao")).toInt(), 2);

    // Writes made by plain statements, as any program makes them.
    db().exec(s("UPDATE TLinhasDespesa SET Valor = ? WHERE CodDespesa = ? AND CodZona = 2"), {euros(20), balanced});
    db().exec(s("UPDATE TCondominio SET Estado = '2' WHERE CodCondominio = '0002'"));
    db().exec(s("DELETE FROM TLinhasDespesa WHERE CodDespesa = ?"), {withLines});
    db().exec(s("UPDATE TDespesa SET Valor = ? WHERE CodDespesa = ?"), {euros(60), unbalanced});
    db().exec(s("UPDATE TPagador SET NConta = '1_2_3' WHERE Nome = 'Ana Sousa'"));
    ProblemDocuments found = StartupChecks::run(db());
    EXPECT_EQ(listedUnbalanced(found), (Codes{balanced, inactive, withLines}));
    EXPECT_EQ(found.payersCleaned, 1);
    EXPECT_EQ(db().scalar(s("SELECT NConta FROM TPagador WHERE Nome = 'Ana Sousa'")).toText(), QStringLiteral("123"));

    // A database written by an older program, before writes were marked:
    // its first start reads every document and payer once.
    for (const db::schema::ChangeMark& m : db::schema::changeMarks()) {
        if (GetParam() == db::Backend::Postgres)
            db().exec(QStringLiteral("DROP TRIGGER %1_Marca ON %1").arg(m.table));
        else
            for (const char* op : {"I", "U", "D"})
                db().exec(QStringLiteral("DROP TRIGGER %1_Marca_%2").arg(m.table, QLatin1String(op)));
    }
    db().exec(s("DROP TABLE TVerificacao"));
    db().exec(s("UPDATE SchemaRevision SET Revision = 8"));
    db().exec(s("UPDATE contas.SchemaRevision SET Revision = 8"));
    db().exec(s("UPDATE TLinhasDespesa SET Valor = ? WHERE CodDespesa = ?"), {euros(100), inactive});
    db().exec(s("UPDATE TPagador SET NConta = '4_5_6' WHERE Nome = 'Ana Sousa'"));

    const auto reopened = folder().open();
    found = StartupChecks::run(*reopened);
    EXPECT_EQ(listedUnbalanced(found), (Codes{balanced, withLines}));
    EXPECT_EQ(found.payersCleaned, 1);
    // From then on its writes are marked.
    reopened->exec(s("UPDATE TLinhasDespesa SET Valor = ? WHERE CodDespesa = ?"), {euros(50), inactive});
    EXPECT_EQ(listedUnbalanced(StartupChecks::run(*reopened)), (Codes{balanced, inactive, withLines}));
}
