// The window of the notices, receipts and credits that name no fraction or
// no payer, shown after the start-up checks when they found some.
#include "receivables/ui/FrmProblemas.h"
#include "receivables/ui/ReceivablesWindows.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/WidgetTest.h"

#include <QTableWidget>

#include <gtest/gtest.h>


using namespace lumiro;
using receivables::DocumentProblem;


// The window takes its problem list in the constructor and groups it by kind. Each kind gets one
// heading row, followed by one row per document, so three documents of two kinds give 2 + 3 = 5
// rows.
TEST(ProblemDocumentsWindow, DocumentGridShowsHeadingRowsPerKind)
{
    // Two notices of "0003" and one credit of "0004". The second argument is passed as 0.
    receivables::ui::FrmProblemas window({{DocumentProblem::Kind::Aviso, QStringLiteral("0003"), 17},
                                          {DocumentProblem::Kind::Aviso, QStringLiteral("0003"), 18},
                                          {DocumentProblem::Kind::Credito, QStringLiteral("0004"), 2}},
                                         0);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Atenção: estes documentos têm problemas!"));
    QTableWidget* grid = window.quadro();
    ASSERT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("N Documento"));
    // A heading row fills only column 0 with the kind. A document row leaves column 0 empty and
    // holds the code and the number it was given.
    const char* expected[5][3] = {{"Aviso", "", ""}, {"", "0003", "17"}, {"", "0003", "18"},
                                  {"Credito", "", ""}, {"", "0004", "2"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(grid->item(r, c)->text(), QString::fromLatin1(expected[r][c])) << r << "," << c;
}

// The start-up shows the window only when the checks found a document.
TEST(ProblemDocumentsWindow, ShownAfterTheChecksOnlyWhenTheyFoundSome)
{
    test::TestSession test;
    startup::StartupChecks checks;
    receivables::ui::addStartupChecks(checks);
    QStringList shown;
    // Every modal window matches. Its object name is recorded and it is closed at once, so a shown
    // window never blocks the test.
    test::whenModalWindow([](QWidget*) { return true; }, [&shown](QWidget* w) {
        shown << w->objectName();
        w->close();
    });

    // The run returns nothing here and in the second pass too, yet showFindings behaves
    // differently, so whether the window opens does not follow from what run returns.
    ASSERT_TRUE(checks.run(test.db()).empty());
    checks.showFindings(test.session());
    EXPECT_TRUE(shown.isEmpty());

    // A condominium with its counter off, holding receipt 4 with payer 0, gives the checks one
    // receipt that names no payer.
    test::CondominiumSpec sol = test::plainCondominium(QStringLiteral("0001"), QStringLiteral("Sol"));
    sol.counter = false;
    test::addCondominium(test.db(), sol);
    test::addReceipt(test.db(), QStringLiteral("0001"), {.numero = 4, .pagador = 0});
    ASSERT_TRUE(checks.run(test.db()).empty());
    checks.showFindings(test.session());
    EXPECT_EQ(shown, QStringList{QStringLiteral("frmProblemas")});
}
