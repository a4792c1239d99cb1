/*
 * Tests the windows that list problem documents. FrmProblemas groups document problems under one
 * heading row per kind. FrmProblemasRecibos lists expense and income problems and offers export
 * and print actions. Export goes through a path-chooser callback and print through a printer
 * callback, both passed to the constructor, so the tests capture the file or the printed rows
 * without any dialog. mostraProblemas opens only the windows that have rows, each one modal, in a
 * fixed order.
 */
#include "core/startup/ProblemDocuments.h"
#include "core/ui/FrmProblemas.h"
#include "core/ui/FrmProblemasRecibos.h"
#include "core/ui/ProblemWindows.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace lumiro;
using startup::DocumentProblem;
using startup::ExpenseProblem;

namespace {

// The expense has a quoted name and a line break in its supplier, to test CSV escaping; the income
// (receita) has no supplier or rubric, so those fields export empty.
std::vector<ExpenseProblem> twoProblems()
{
    ExpenseProblem a;
    a.codDespesa = 31;
    a.condominio = QStringLiteral("0001");
    a.nomeCondominio = QString::fromUtf8("Edifício \"Sol\"");
    a.numero = 5;
    a.fornecedor = QStringLiteral("Limpezas\r\nSilva");
    a.rubrica = QStringLiteral("Limpeza");
    a.problema = QStringLiteral("Total diferente da soma dos valores parciais.");
    ExpenseProblem b;
    b.codDespesa = 12;
    b.receita = true;
    b.condominio = QStringLiteral("0002");
    b.nomeCondominio = QStringLiteral("Torre");
    b.numero = 3;
    b.problema = QStringLiteral("Total diferente da soma dos valores parciais.");
    return {a, b};
}

// Returns an empty array when the file cannot be opened, so a missing export compares unequal
// instead of stopping the test here.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Closes the modal windows as they open, to the end of the test, and records
// their names.
void closeModalWindows(const std::shared_ptr<QStringList>& names)
{
    // Every modal window matches. The handler records the window's name and re-arms before closing
    // it, so the next window mostraProblemas opens after this one closes is caught too.
    test::whenModalWindow([](QWidget*) { return true; }, [names](QWidget* w) {
        *names << w->objectName();
        closeModalWindows(names);
        w->close();
    });
}

} // namespace

TEST(ProblemWindows, DocumentGridShowsHeadingRowsPerKind)
{
    // Three problems of two kinds give five rows: one heading row per kind, then one row per
    // document, with the kind shown only in the heading.
    ui::FrmProblemas window({{DocumentProblem::Kind::Aviso, QStringLiteral("0003"), 17},
                             {DocumentProblem::Kind::Aviso, QStringLiteral("0003"), 18},
                             {DocumentProblem::Kind::Credito, QStringLiteral("0004"), 2}},
                            0);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Atenção: estes documentos têm problemas!"));
    QTableWidget* grid = window.quadro();
    ASSERT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("N Documento"));
    const char* expected[5][3] = {{"Aviso", "", ""}, {"", "0003", "17"}, {"", "0003", "18"},
                                  {"Credito", "", ""}, {"", "0004", "2"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(grid->item(r, c)->text(), QString::fromLatin1(expected[r][c])) << r << "," << c;
}

TEST(ProblemWindows, ExportWritesTheVisibleCellsOfEveryRow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("problemas.csv"));
    // The chooser returns a fixed path, so export writes there without a dialog; no printer
    // callback is given, so the print action is disabled.
    ui::FrmProblemasRecibos window(twoProblems(), 0, nullptr, [&](QWidget*) { return path; });
    EXPECT_FALSE(window.imprimir()->isEnabled()); // no printer wired
    EXPECT_EQ(window.imprimir()->text(), QStringLiteral("  Imprimir"));
    window.show();

    QString seen;
    test::answerNextMessageBox(&seen);
    window.exportar()->trigger();
    EXPECT_EQ(seen, QString::fromUtf8("Exportação concluída!"));
    // Every cell is quoted and followed by ';', and lines end in CR LF. A quote inside a name is
    // doubled, the line break inside the supplier becomes one space, and "D" marks an expense
    // while "R" marks an income.
    const QByteArray expected = QByteArray("\xEF\xBB\xBF")
        + QString::fromUtf8("Documentos com problemas\r\n"
                            "Tipo;Código Condomínio;Nome Condomínio;Nº Doc;Fornecedor;Descrição;Tipo Problema\r\n"
                            "\"D\";\"0001\";\"Edifício \"\"Sol\"\"\";\"5\";\"Limpezas Silva\";\"Limpeza\";"
                            "\"Total diferente da soma dos valores parciais.\";\r\n"
                            "\"R\";\"0002\";\"Torre\";\"3\";\"\";\"\";"
                            "\"Total diferente da soma dos valores parciais.\";\r\n")
              .toUtf8();
    EXPECT_EQ(readAll(path), expected);

    // A hidden column is left out; the header line still names all seven.
    window.quadro()->setColumnHidden(2, true);
    // With column 2 hidden, the condominium names drop out of the data rows, while the header line
    // still lists that column.
    test::answerNextMessageBox(&seen);
    window.exportar()->trigger();
    EXPECT_TRUE(readAll(path).contains("\"D\";\"0001\";\"5\";"));
    EXPECT_TRUE(readAll(path).contains("Nome Condomínio"));
}

// Names a spreadsheet would take for formulas are exported as texts; the
// document's number is a value and stays as it is.
TEST(ProblemWindows, ExportWritesNamesThatLookLikeFormulasAsTexts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("problemas.csv"));
    std::vector<ExpenseProblem> problems = twoProblems();
    // Texts that start with '=', '-' or '@' get a leading apostrophe so a spreadsheet reads them
    // as text; the document number 5 is written unchanged.
    problems[0].fornecedor = QStringLiteral("=1+1");
    problems[1].fornecedor = QStringLiteral("-25,50 Lda");
    problems[1].rubrica = QStringLiteral("@Limpeza");
    ui::FrmProblemasRecibos window(problems, 0, nullptr, [&](QWidget*) { return path; });
    window.show();
    // The box the export shows when it finishes is answered as it appears.
    test::answering(1, [&] { window.exportar()->trigger(); });
    const QString text = QString::fromUtf8(readAll(path));
    EXPECT_TRUE(text.contains(QStringLiteral("\"D\";\"0001\";\"Edifício \"\"Sol\"\"\";\"5\";\"'=1+1\";\"Limpeza\";")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"R\";\"0002\";\"Torre\";\"3\";\"'-25,50 Lda\";\"'@Limpeza\";")))
        << text.toStdString();
}

TEST(ProblemWindows, CancelledOrFailedExport)
{
    QTemporaryDir dir;
    QString target;
    ui::FrmProblemasRecibos window(twoProblems(), 0, nullptr, [&](QWidget*) { return target; });
    window.show();

    // An empty path from the chooser counts as cancelled, so the window stays the active modal
    // widget.
    window.exportar()->trigger(); // cancelled: nothing written, nothing shown
    EXPECT_EQ(QApplication::activeModalWidget(), &window); // no message box over it
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // A path inside a folder that does not exist makes the write fail, which shows the export
    // error.
    target = dir.filePath(QStringLiteral("missing/folder.csv"));
    QString seen;
    test::answerNextMessageBox(&seen);
    window.exportar()->trigger();
    EXPECT_EQ(seen, QString::fromUtf8("Ocorreu um erro na criação dos dados de exportação"));
}

TEST(ProblemWindows, PrintGetsTheRowsTheGridShows)
{
    std::vector<ExpenseProblem> printed;
    bool fail = false;
    ui::FrmProblemasRecibos window(
        twoProblems(), 0,
        [&](QWidget*, const std::vector<ExpenseProblem>& rows) {
            // The fail switch lets the same window print twice, once succeeding and once throwing
            // PrintFailed.
            if (fail)
                throw startup::PrintFailed("report engine");
            printed = rows;
        },
        [](QWidget*) { return QString(); });
    window.show();
    ASSERT_TRUE(window.imprimir()->isEnabled());
    // Hiding row 0 leaves only the income, code 12, so the printer gets just the rows the grid
    // shows.
    window.quadro()->setRowHidden(0, true);
    window.imprimir()->trigger();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].codDespesa, 12);
    // Print stays enabled after a success and after a failure, so the user can try again.
    EXPECT_TRUE(window.imprimir()->isEnabled());

    fail = true;
    QString seen;
    test::answerNextMessageBox(&seen);
    window.imprimir()->trigger();
    EXPECT_EQ(seen, QString::fromUtf8("Não foi possível imprimir.\nPor favor tente novamente ou exporte a listagem "
                                      "para CSV e imprima a partir do Excel."));
    EXPECT_TRUE(window.imprimir()->isEnabled());
}

TEST(ProblemWindows, OnlyWindowsWithRowsAreShownInOrder)
{
    startup::ProblemDocuments found;
    found.expenses = twoProblems();
    auto shown = std::make_shared<QStringList>();
    closeModalWindows(shown);
    // With only expense problems, only the receipts window opens.
    ui::mostraProblemas(nullptr, found, 0, nullptr);
    EXPECT_EQ(*shown, QStringList{QStringLiteral("frmProblemasRecibos")});

    // Adding a document problem makes frmProblemas open first, followed by frmProblemasRecibos.
    found.documents.push_back({DocumentProblem::Kind::Recibo, QStringLiteral("0001"), 4});
    shown->clear();
    ui::mostraProblemas(nullptr, found, 0, nullptr);
    EXPECT_EQ(*shown, (QStringList{QStringLiteral("frmProblemas"), QStringLiteral("frmProblemasRecibos")}));
}
