// The window of the expense and revenue documents with problems, shown after
// the start-up checks when they found some: its grid, export and printing.
#include "core/Money.h"
#include "core/report/ReportRegistry.h"
#include "expenses/ui/ExpenseWindows.h"
#include "expenses/ui/FrmProblemasRecibos.h"
#include "support/Fixtures.h"
#include "support/ReportTest.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>


using namespace lumiro;
using expenses::ExpenseProblem;

namespace {

// Two problem documents. The first is an expense whose condominium name holds quotes and whose
// supplier holds a line break. The second is a revenue with no supplier or heading. The export
// tests start from these.
std::vector<ExpenseProblem> twoProblems()
{
    ExpenseProblem a;
    a.codDespesa = 31;
    a.condominio = QStringLiteral("0001");
    // The quotes inside the name are doubled in the export: "Edifício ""Sol""".
    a.nomeCondominio = QString::fromUtf8("Edifício \"Sol\"");
    a.numero = 5;
    // The CR LF in the supplier comes out as a single space: "Limpezas Silva".
    a.fornecedor = QStringLiteral("Limpezas\r\nSilva");
    a.rubrica = QStringLiteral("Limpeza");
    a.problema = QStringLiteral("Total diferente da soma dos valores parciais.");
    ExpenseProblem b;
    b.codDespesa = 12;
    // receita makes this row's type "R" in the export. The other row's type is "D".
    b.receita = true;
    b.condominio = QStringLiteral("0002");
    b.nomeCondominio = QStringLiteral("Torre");
    b.numero = 3;
    b.problema = QStringLiteral("Total diferente da soma dos valores parciais.");
    return {a, b};
}

} // namespace

TEST(ExpenseProblemsWindow, ExportWritesTheVisibleCellsOfEveryRow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("problemas.csv"));
    // No print function is given, so "Imprimir" stays disabled. The last argument chooses the
    // export path and here always returns `path`.
    expenses::ui::FrmProblemasRecibos window(twoProblems(), 0, nullptr, [&](QWidget*) { return path; });
    EXPECT_FALSE(window.imprimir()->isEnabled()); // no printer wired
    EXPECT_EQ(window.imprimir()->text(), QStringLiteral("  Imprimir"));
    window.show();

    QString seen;
    // Captures the text of the message that ends the export.
    test::answerNextMessageBox(&seen);
    window.exportar()->trigger();
    EXPECT_EQ(seen, QString::fromUtf8("Exportação concluída!"));
    // The file starts with the UTF-8 byte order mark, then a title line and a header of seven
    // names. Every cell is quoted, cells are separated by ';', and each row ends in ';'. Every
    // line ends in CR LF. The missing supplier and heading become "".
    const QByteArray expected = QByteArray("\xEF\xBB\xBF")
        + QString::fromUtf8("Documentos com problemas\r\n"
                            "Tipo;Código Condomínio;Nome Condomínio;Nº Doc;Fornecedor;Descrição;Tipo Problema\r\n"
                            "\"D\";\"0001\";\"Edifício \"\"Sol\"\"\";\"5\";\"Limpezas Silva\";\"Limpeza\";"
                            "\"Total diferente da soma dos valores parciais.\";\r\n"
                            "\"R\";\"0002\";\"Torre\";\"3\";\"\";\"\";"
                            "\"Total diferente da soma dos valores parciais.\";\r\n")
              .toUtf8();
    EXPECT_EQ(test::fileBytes(path), expected);

    // A hidden column is left out; the header line still names all seven.
    window.quadro()->setColumnHidden(2, true);
    test::answerNextMessageBox(&seen);
    window.exportar()->trigger();
    EXPECT_TRUE(test::fileBytes(path).contains("\"D\";\"0001\";\"5\";"));
    EXPECT_TRUE(test::fileBytes(path).contains("Nome Condomínio"));
}

// Names a spreadsheet would take for formulas are exported as texts; the
// document's number is a value and stays as it is.
TEST(ExpenseProblemsWindow, ExportWritesNamesThatLookLikeFormulasAsTexts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("problemas.csv"));
    std::vector<ExpenseProblem> problems = twoProblems();
    // Values beginning with '=', '-' or '@' are written with a leading apostrophe. The number 5 is
    // left as it is.
    problems[0].fornecedor = QStringLiteral("=1+1");
    problems[1].fornecedor = QStringLiteral("-25,50 Lda");
    problems[1].rubrica = QStringLiteral("@Limpeza");
    expenses::ui::FrmProblemasRecibos window(problems, 0, nullptr, [&](QWidget*) { return path; });
    window.show();
    // nullptr answers the message without recording it.
    test::answerNextMessageBox(nullptr);
    window.exportar()->trigger();
    const QString text = QString::fromUtf8(test::fileBytes(path));
    EXPECT_TRUE(text.contains(QString::fromUtf8("\"D\";\"0001\";\"Edifício \"\"Sol\"\"\";\"5\";\"'=1+1\";\"Limpeza\";")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"R\";\"0002\";\"Torre\";\"3\";\"'-25,50 Lda\";\"'@Limpeza\";")))
        << text.toStdString();
}

TEST(ExpenseProblemsWindow, CancelledOrFailedExport)
{
    QTemporaryDir dir;
    QString target;
    // `target` starts empty, which the window takes as a cancelled choice of file.
    expenses::ui::FrmProblemasRecibos window(twoProblems(), 0, nullptr, [&](QWidget*) { return target; });
    window.show();

    window.exportar()->trigger(); // cancelled: nothing written, nothing shown
    EXPECT_EQ(QApplication::activeModalWidget(), &window); // no message box over it
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // A file in a folder that does not exist cannot be created, so the export ends with its error
    // message.
    target = dir.filePath(QStringLiteral("missing/folder.csv"));
    QString seen;
    test::answerNextMessageBox(&seen);
    window.exportar()->trigger();
    EXPECT_EQ(seen, QString::fromUtf8("Ocorreu um erro na criação dos dados de exportação"));
}

TEST(ExpenseProblemsWindow, PrintGetsTheRowsTheGridShows)
{
    std::vector<ExpenseProblem> printed;
    bool fail = false;
    // The print function receives the rows the grid shows. Once `fail` is set, it throws
    // PrintFailed instead.
    expenses::ui::FrmProblemasRecibos window(
        twoProblems(), 0,
        [&](QWidget*, const std::vector<ExpenseProblem>& rows) {
            if (fail)
                throw expenses::PrintFailed("report engine");
            printed = rows;
        },
        [](QWidget*) { return QString(); });
    window.show();
    ASSERT_TRUE(window.imprimir()->isEnabled());
    // Hiding row 0 (code 31) leaves only the revenue, code 12, to be printed.
    window.quadro()->setRowHidden(0, true);
    window.imprimir()->trigger();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].codDespesa, 12);
    // The action is enabled again after a print, and also after the failed print below.
    EXPECT_TRUE(window.imprimir()->isEnabled());

    fail = true;
    QString seen;
    test::answerNextMessageBox(&seen);
    window.imprimir()->trigger();
    EXPECT_EQ(seen, QString::fromUtf8("Não foi possível imprimir.\nPor favor tente novamente ou exporte a listagem "
                                      "para CSV e imprima a partir do Excel."));
    EXPECT_TRUE(window.imprimir()->isEnabled());
}

// The start-up shows the window only when the check found a document; its
// print button previews report 102 of the rows it shows.
class ExpenseProblemsAtStart : public ::testing::Test {
protected:
    // The problem report goes into this fixture's own registry, and the session is pointed at that
    // registry before the start-up checks are added.
    void SetUp() override
    {
        expenses::registerExpenseProblemReport(reports_);
        test_.session().reports = &reports_;
        expenses::ui::addStartupChecks(checks_);
    }
    test::TestSession test_;
    report::ReportRegistry reports_;
    startup::StartupChecks checks_;
};

TEST_F(ExpenseProblemsAtStart, NothingFoundShowsNoWindow)
{
    bool shown = false;
    // The predicate accepts any modal window, so `shown` reports whether any window appeared.
    test::whenModalWindow([](QWidget*) { return true; }, [&shown](QWidget* w) {
        shown = true;
        w->close();
    });
    // The empty database gives run() nothing.
    ASSERT_TRUE(checks_.run(test_.db()).empty());
    checks_.showFindings(test_.session());
    EXPECT_FALSE(shown);
}

TEST_F(ExpenseProblemsAtStart, TheDocumentsFoundAreShownAndPrinted)
{
    test::addCondominium(test_.db(), QStringLiteral("0001"), QStringLiteral("Álamos"));
    // Inserts expense number 12, worth 10, with no zone lines. run() returns empty here too, and
    // showFindings below still shows a window with one row.
    test_.db().exec(QStringLiteral("INSERT INTO TDespesa (CodCondominio, E, NDespesa, Valor, CodProc) VALUES ('0001', 0, 12, ?, 1)"),
                    {Money::fromUnits(10)});
    ASSERT_TRUE(checks_.run(test_.db()).empty());
    bool shown = false;
    // The window is modal, so its checks run inside this callback while it is open. Printing there
    // previews the report of its rows.
    test::whenModal<expenses::ui::FrmProblemasRecibos>([&shown](expenses::ui::FrmProblemasRecibos* window) {
        shown = true;
        EXPECT_EQ(window->quadro()->rowCount(), 1);
        window->imprimir()->trigger();
        window->close();
    });
    checks_.showFindings(test_.session());
    EXPECT_TRUE(shown);
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const test::TestPresenter::Report& problems = test::presenter().previews()[0];
    EXPECT_EQ(problems.caption, QStringLiteral("Documentos com problemas"));
    // The report text separates the type from the number by a tab: "D", then 12.
    EXPECT_TRUE(problems.text.contains(QStringLiteral("D\t12"))) << problems.text.toStdString();
}

TEST(ExpenseProblemsWindow, TheProblemDocumentsOpenInThePreview)
{
    test::TestSession test;
    report::ReportRegistry reports;
    expenses::registerExpenseProblemReport(reports);
    test.session().reports = &reports;
    // The caller is shown and exposed before the call. After the preview it is enabled again.
    QWidget caller;
    caller.resize(300, 200);
    caller.show();
    ASSERT_TRUE(test::exposed(&caller));
    test::addCondominium(test.db(), QStringLiteral("0001"), QStringLiteral("Álamos"));
    // The single problem document, number 12 with "Luz" and "Electricidade", appears in the
    // preview as D, 12, Luz and Electricidade, separated by tabs.
    EXPECT_TRUE(expenses::ui::mostraProblemasDespesas(
        &caller, test.session(),
        {{5, false, QStringLiteral("0001"), QStringLiteral("Álamos"), 12, QStringLiteral("Luz"), QStringLiteral("Electricidade")}}));
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const test::TestPresenter::Report& problems = test::presenter().previews()[0];
    EXPECT_EQ(problems.caption, QStringLiteral("Documentos com problemas"));
    EXPECT_TRUE(problems.text.contains(QStringLiteral("D\t12\tLuz\tElectricidade"))) << problems.text.toStdString();
    EXPECT_TRUE(caller.isEnabled());
}
