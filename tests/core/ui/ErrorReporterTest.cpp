/*
 * Checks how errors are shown to the user and the combo-box helpers. trataErro turns a pending
 * error code or a numbering error into message-box text and returns the action to take. Only the
 * EndProgram action calls the installed end-program handler. mostraLog reports a missing log file
 * in the session's language. CondominiumBox::check expands an active condominium's code to "code -
 * name" and empties the combo for an inactive one. Each test makes its own TestSession, and
 * answerNextMessageBox records the text of the next box shown.
 */
#include "core/Numbering.h"
#include "core/Session.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/Desktop.h"
#include "core/ui/ErrorReporter.h"
#include "support/Fixtures.h"
#include "support/WidgetTest.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace lumiro;

TEST(ErrorReporter, ShowsTheMessageAndEndsTheProgramWhenTold)
{
    test::TestSession s;
    // The numbering-error message ends with this support address.
    s.session().install.supportEmail = QStringLiteral("suporte@exemplo.pt");
    int ended = 0;
    // A counter replaces the real handler, so an EndProgram result ends nothing and only
    // increments ended.
    ui::setEndProgramHandler([&ended] { ++ended; });

    QString seen;
    test::answerNextMessageBox(&seen);
    EXPECT_EQ(ui::trataErro(nullptr, s.session(), QStringLiteral("Recebimentos"), PendingError{3317, {}}), ErrorAction::None);
    // The text reads "Erro <context>, VB-<code>", then the code's own message on the next line.
    EXPECT_EQ(seen, QString::fromUtf8("Erro Recebimentos, VB-3317\nO valor em débito do aviso não pode ser menor que zero."));

    test::answerNextMessageBox(&seen);
    EXPECT_EQ(ui::trataErro(nullptr, s.session(), QStringLiteral("1"), NumberingError(QStringLiteral("x"))), ErrorAction::None);
    EXPECT_TRUE(seen.startsWith(QStringLiteral("Foram detectadas anomalias")));
    EXPECT_TRUE(seen.endsWith(QStringLiteral("suporte@exemplo.pt.")));
    // Neither error so far asked to end the program, so the handler has not run.
    EXPECT_EQ(ended, 0);

    test::answerNextMessageBox(&seen);
    EXPECT_EQ(ui::trataErro(nullptr, s.session(), QStringLiteral("1"), PendingError{3261, {}}), ErrorAction::EndProgram);
    // The handler runs exactly once, together with the EndProgram result.
    EXPECT_EQ(ended, 1);

    // A damaged-database error on sound files: checked, nothing replaced.
    test::answerNextMessageBox(&seen);
    EXPECT_EQ(ui::trataErro(nullptr, s.session(), QStringLiteral("5"), PendingError{3343, {}}), ErrorAction::None);
    EXPECT_EQ(seen, QStringLiteral("Erro 5, VB-3343\nOcorreu um erro na base de dados.\nA base de dados não contém erros!"));

    // Nothing pending: nothing shown.
    EXPECT_EQ(ui::trataErro(nullptr, s.session(), QStringLiteral("1"), PendingError{}), ErrorAction::None);
    // Reset so that later tests do not call into this test's counter.
    ui::setEndProgramHandler({});
}

TEST(ErrorReporter, LogOfAWorkstationThatNeverLogged)
{
    test::TestSession s;
    QString seen;
    test::answerNextMessageBox(&seen);
    // With no log file, a message is shown and false is returned.
    EXPECT_FALSE(ui::mostraLog(nullptr, s.session()));
    EXPECT_EQ(seen, QStringLiteral("Ficheiro não existente"));

    // In the user's language.
    s.session().languageOffset = kSpanishOffset;
    test::answerNextMessageBox(&seen);
    EXPECT_FALSE(ui::mostraLog(nullptr, s.session()));
    EXPECT_EQ(seen, QStringLiteral("Fichero inexistente"));
}

TEST(ComboValidation, InactiveCondominiumEmptiesTheCombo)
{
    test::TestSession s;
    test::addCondominium(s.db(), QStringLiteral("0001"), QStringLiteral("Sol"));
    // This condominium, added with an extra argument, is the one check() refuses as inactive.
    test::addCondominium(s.db(), QStringLiteral("0002"), QStringLiteral("Lua"), QStringLiteral("3"));
    QComboBox combo;
    ui::CondominiumBox box(&combo, s.session());
    combo.setEditText(QStringLiteral("0001"));
    EXPECT_TRUE(box.check());
    EXPECT_EQ(combo.currentText(), QStringLiteral("0001 - Sol"));

    combo.setEditText(QStringLiteral("0002"));
    QString seen;
    test::answerNextMessageBox(&seen);
    EXPECT_FALSE(box.check());
    EXPECT_EQ(seen, QStringLiteral("Este condomínio não está activo!"));
    // The refused code is cleared from the combo as well as reported.
    EXPECT_EQ(combo.currentText(), QString());

    ui::preencheMeses(&combo);
    EXPECT_EQ(combo.count(), 12);
    // Item data holds the month number, so index 2 carries 3.
    EXPECT_EQ(combo.itemData(2).toInt(), 3);
    // With no item selected, only acertaTextoCombo can pick the month.
    combo.setCurrentIndex(-1);
    combo.setEditText(QStringLiteral("março"));
    // Surrounding spaces and case are ignored; the match returns index 2 and sets the item's own
    // spelling as the text.
    EXPECT_EQ(ui::acertaTextoCombo(&combo, QStringLiteral(" MARÇO ")), 2);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Março"));
}
