/*
 * Widget tests for the settings window, run over the EngineTest fixture for each parameter that
 * LUMIRO_BOTH_ENGINES supplies. Each test builds a SettingsWindow over the fixture's session with
 * a rights row and finds its widgets by object name. It reads the message a save or cancel shows
 * and checks the setup row read back from db(). Saved rows must reach windows opened later (user
 * records, a second settings window), so each test relies on one database shared across its steps.
 * The last tests go through MainWindow and the window registry, then through stored rates that
 * must round-trip unchanged.
 */
#include "core/Log.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/WindowRegistry.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/SettingsWindow.h"
#include "shell/ui/ShellWindows.h"
#include "shell/ui/UserWindow.h"
#include "../ShellFixtures.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::shell;
using namespace lumiro::shell::ui;

namespace {

// Four true flags; SavingNeedsTheAlterRight shows that only the second one decides whether
// btnGravar is enabled.
rights::RightsRow allRights()
{
    return {true, true, true, true};
}

} // namespace

// Supplies session() and db(), the database the window saves to and the tests read back.
class SettingsWindowTest : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(SettingsWindowTest);

// Each refusal is fixed before the next save, since a save shows only one message; the order of
// the blocks therefore matters.
TEST_P(SettingsWindowTest, EveryCheckThenASaveThatTheNextWindowFollows)
{
    SettingsWindow w(session(), allRights());
    w.show();
    auto* fr = test::child<QComboBox>(&w, "cmbFR");
    auto* perc = test::child<QLineEdit>(&w, "mkbFrPerc");
    // Default stored row: reserve fund by percentage, shown through a mask of two digits and one
    // decimal.
    EXPECT_EQ(fr->currentText(), QStringLiteral("Percentagem"));
    EXPECT_EQ(perc->displayText(), QStringLiteral("10,0"));

    // Manual empties and hides the percentage; choosing Percentagem again
    // shows the empty box, which a save refuses.
    fr->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, so the test emits it to run the window's
    // reaction to a user choice.
    emit fr->activated(1);
    EXPECT_TRUE(perc->isHidden());
    fr->setCurrentIndex(0);
    emit fr->activated(0);
    EXPECT_FALSE(perc->isHidden());
    // Underscores are the mask's blanks: the box is empty, not zero.
    EXPECT_EQ(perc->displayText(), QStringLiteral("__,_"));
    EXPECT_EQ(test::clickReadingMessage(&w, "btnGravar"), texto(txt::PercentagemDoFREDePreenchimento));
    perc->setCursorPosition(0);
    // Typing from position 0 fills the whole digits only; the blank decimal does not stop the save
    // at the end of this test.
    QTest::keyClicks(perc, QStringLiteral("55"));
    EXPECT_EQ(perc->displayText(), QStringLiteral("55,_"));

    // The manager reminder needs a manager; Backspace clears the choice.
    auto* gestor = test::child<QComboBox>(&w, "cmbGestor");
    // The manager combo stays hidden until the reminder goes to a manager.
    EXPECT_TRUE(gestor->isHidden());
    test::child<QRadioButton>(&w, "OptAvisaGestor")->click();
    EXPECT_FALSE(gestor->isHidden());
    gestor->setCurrentIndex(0);
    // Backspace leaves no selection (index -1), which the save treats as an empty manager.
    QTest::keyClick(gestor, Qt::Key_Backspace);
    EXPECT_EQ(gestor->currentIndex(), -1);
    EXPECT_EQ(test::clickReadingMessage(&w, "btnGravar"), texto(txt::GestorEDePreenchimentoObrigatorio));
    // The combo lists names; the save at the end stores the chosen manager's code "1", not
    // "Quelbar".
    gestor->setCurrentIndex(gestor->findText(QStringLiteral("Quelbar")));

    // Required descriptions.
    auto* mensSeg = test::child<QLineEdit>(&w, "txtMensSeg");
    // Spaces only count as empty for the required descriptions.
    mensSeg->setText(QStringLiteral("   "));
    EXPECT_EQ(test::clickReadingMessage(&w, "btnGravar"), texto(txt::CamposDePreenchimentoObrigatorioNaoEstao));
    mensSeg->setText(QStringLiteral("Seguro multirriscos"));

    // The issue day lies within 1 to 28; the refusal puts the focus on it.
    auto* dia = test::child<QLineEdit>(&w, "mkbDiaEmissao");
    dia->clear();
    dia->setCursorPosition(0);
    // 29 is one past the upper limit of 28.
    QTest::keyClicks(dia, QStringLiteral("29"));
    EXPECT_EQ(test::clickReadingMessage(&w, "btnGravar"), texto(txt::OCampoDiaEmissaoAvisoTem));
    EXPECT_EQ(w.focusWidget(), dia);

    // Monthly penalties: issue day + due days + delay limit within the month.
    dia->clear();
    dia->setCursorPosition(0);
    QTest::keyClicks(dia, QStringLiteral("10"));
    test::child<QLineEdit>(&w, "mkbDiasVenc")->setText(QStringLiteral("10"));
    test::child<QLineEdit>(&w, "mkbNDiasAtraso")->setText(QStringLiteral("9"));
    auto* penas = test::child<QCheckBox>(&w, "optPenasPec");
    // The issue day 10, 10 due days and 9 delay days set up the monthly-penalty check at the save
    // below.
    penas->click();
    // Checking the penalties with no kind chosen selects the fixed value.
    EXPECT_TRUE(test::child<QRadioButton>(&w, "optPenasPecVF")->isChecked());
    EXPECT_FALSE(test::child<QLineEdit>(&w, "mkbPecValorFixo")->isHidden());
    test::child<QRadioButton>(&w, "optPenasPectxM")->click();
    EXPECT_TRUE(test::child<QLineEdit>(&w, "mkbPecValorFixo")->isHidden());
    EXPECT_FALSE(test::child<QGroupBox>(&w, "TaxaMensal")->isHidden());
    // The monthly rate box takes two whole digits and two decimals; "01,50" is saved as 150 cents.
    test::child<QLineEdit>(&w, "mkbPectxM1")->setText(QStringLiteral("01,50"));
    // 10 + 10 + 9 = 29 is past the month limit, so the save is refused; lowering the delay to 8
    // gives 28, which the next save accepts.
    EXPECT_EQ(test::clickReadingMessage(&w, "btnGravar"), texto(txt::OptandoPorPenasPecuniariasCalculadasA));
    test::child<QLineEdit>(&w, "mkbNDiasAtraso")->setText(QStringLiteral("8"));

    // Confirm inserts from now on; the save closes the window.
    test::child<QCheckBox>(&w, "chkInserir")->setChecked(true);
    // An accepted save also hides the window.
    EXPECT_EQ(test::clickReadingMessage(&w, "btnGravar"), texto(txt::DadosGravados));
    EXPECT_FALSE(w.isVisible());

    SetupRow s = SetupRow::read(db());
    EXPECT_TRUE(s.confIns());
    EXPECT_EQ(s.frPerc(), Money::fromRaw(550000));
    EXPECT_EQ(s.avisoAgenda(), QStringLiteral("G"));
    EXPECT_EQ(s.codGestorAviso(), QStringLiteral("1"));
    EXPECT_EQ(s.diaEmissao(), 10);
    EXPECT_EQ(s.tipoPenaliz(), QStringLiteral("M"));
    EXPECT_EQ(s.penasPecMes(1), Money::fromCents(150));
    EXPECT_EQ(s.mensSeg(), QStringLiteral("Seguro multirriscos"));

    // A user record opened now asks before inserting; "Não" inserts nothing.
    {
        // Scoped so this record window is gone before the second one inserts the same code 7.
        UserWindow record(session(), UserRecord::Mode::Insert, QString());
        record.show();
        // Typed as "07" but loaded as "7": the stored code drops the leading zero.
        QTest::keyClicks(test::child<QLineEdit>(&record, "mkbCodigo"), QStringLiteral("07"));
        test::child<QLineEdit>(&record, "txtNome")->setText(QStringLiteral("Marta"));
        test::child<QLineEdit>(&record, "txtSenha")->setText(QStringLiteral("gato"));
        test::child<QLineEdit>(&record, "txtContraSenha")->setText(QStringLiteral("gato"));
        test::child<QComboBox>(&record, "cmbPerfil")->setCurrentIndex(0);
        QString question;
        // Queues "Não" for the next message box and records its question text.
        test::answerNextMessageBox(&question, texto(txt::Nao));
        record.findChild<QAction*>(QStringLiteral("Gravar"))->trigger();
        EXPECT_EQ(question, texto(txt::ConfirmaInserir));
        // Declining the confirmation inserts nothing.
        EXPECT_FALSE(UserRecord::load(db(), QStringLiteral("7")));
    }

    // A second settings window shows the saved row; switching the insert
    // confirmation off again is seen by the next record without a question.
    SettingsWindow again(session(), allRights());
    again.show();
    EXPECT_TRUE(test::child<QCheckBox>(&again, "chkInserir")->isChecked());
    EXPECT_EQ(test::child<QLineEdit>(&again, "mkbDiaEmissao")->displayText(), QStringLiteral("10"));
    // The delay-days mask has three places, so 8 shows with two blanks.
    EXPECT_EQ(test::child<QLineEdit>(&again, "mkbNDiasAtraso")->displayText(), QStringLiteral("8__"));
    EXPECT_EQ(test::child<QComboBox>(&again, "cmbGestor")->currentText(), QStringLiteral("Quelbar"));
    EXPECT_TRUE(test::child<QRadioButton>(&again, "optPenasPectxM")->isChecked());
    EXPECT_EQ(test::child<QLineEdit>(&again, "mkbPectxM1")->displayText(), QStringLiteral("01,50"));
    // The insert confirmation is switched off and the alter confirmation on. The next record
    // inserts without a question, and the third settings window asks before saving.
    test::child<QCheckBox>(&again, "chkInserir")->setChecked(false);
    test::child<QCheckBox>(&again, "chkAlterar")->setChecked(true);
    EXPECT_EQ(test::clickReadingMessage(&again, "btnGravar"), texto(txt::DadosGravados));

    UserWindow record(session(), UserRecord::Mode::Insert, QString());
    record.show();
    QTest::keyClicks(test::child<QLineEdit>(&record, "mkbCodigo"), QStringLiteral("07"));
    test::child<QLineEdit>(&record, "txtNome")->setText(QStringLiteral("Marta"));
    test::child<QLineEdit>(&record, "txtSenha")->setText(QStringLiteral("gato"));
    test::child<QLineEdit>(&record, "txtContraSenha")->setText(QStringLiteral("gato"));
    test::child<QComboBox>(&record, "cmbPerfil")->setCurrentIndex(0);
    // No answer is queued here; the insert succeeds only because no question is shown.
    record.findChild<QAction*>(QStringLiteral("Gravar"))->trigger();
    EXPECT_TRUE(UserRecord::load(db(), QStringLiteral("7")));

    // The settings window itself now asks before it saves; "Não" keeps the row.
    SettingsWindow third(session(), allRights());
    third.show();
    // A change that the declined save below must not store: writeLogs stays true.
    test::child<QCheckBox>(&third, "chkLogs")->setChecked(false);
    QString question;
    test::answerNextMessageBox(&question, texto(txt::Nao));
    test::child<QPushButton>(&third, "btnGravar")->click();
    EXPECT_EQ(question, texto(txt::ConfirmaAlterarParametros));
    // A declined save keeps the window open, unlike an accepted one.
    EXPECT_TRUE(third.isVisible());
    EXPECT_TRUE(SetupRow::read(db()).writeLogs());
}

TEST_P(SettingsWindowTest, SavingNeedsTheAlterRight)
{
    // The second flag is false: saving is off while cancel stays available.
    SettingsWindow consult(session(), rights::RightsRow{true, false, true, true});
    EXPECT_FALSE(test::child<QPushButton>(&consult, "btnGravar")->isEnabled());
    EXPECT_TRUE(test::child<QPushButton>(&consult, "btnCancelar")->isEnabled());
    // No rights row at all also disables saving.
    SettingsWindow none(session(), std::nullopt);
    EXPECT_FALSE(test::child<QPushButton>(&none, "btnGravar")->isEnabled());
    // The second flag alone is enough to save.
    SettingsWindow alter(session(), rights::RightsRow{true, true, false, false});
    EXPECT_TRUE(test::child<QPushButton>(&alter, "btnGravar")->isEnabled());
}

TEST_P(SettingsWindowTest, CancelShowsTheStoredRowAgain)
{
    // An annual penalty of 12, no printer and a closed drawer: the row that cancel must bring
    // back.
    SetupRow::write(db(), {{"TipoPenaliz", "A"}, {"PenasPecAnual", Money::fromUnits(12)}, {"Impressora", ""},
                           {"AbrirGaveta", false}});
    SettingsWindow w(session(), allRights());
    w.show();
    EXPECT_EQ(test::child<QLineEdit>(&w, "mkbPectxA")->displayText(), QStringLiteral("12,00"));
    test::child<QRadioButton>(&w, "optPenasPectxM")->click();
    auto* printer = test::child<QLineEdit>(&w, "txtImpressora");
    auto* drawer = test::child<QCheckBox>(&w, "CkGaveta");
    QTest::keyClicks(printer, QStringLiteral("Recibos"));
    // Typing a printer name checks the drawer box, and clearing the name unchecks it.
    EXPECT_TRUE(drawer->isChecked()); // a printer name opens the drawer
    printer->clear();
    EXPECT_FALSE(drawer->isChecked());
    printer->setText(QStringLiteral("Recibos"));
    test::child<QLineEdit>(&w, "txtMensOrc")->setText(QStringLiteral("Outra descrição"));

    // "Não" keeps the edits; "Sim" shows the stored row. Enter on the
    // focused button presses it as a click does.
    QString question;
    test::answerNextMessageBox(&question, texto(txt::Nao));
    // The window must be active for the Return key to reach the focused cancel button.
    ASSERT_TRUE(test::activate(&w));
    auto* cancelar = test::child<QPushButton>(&w, "btnCancelar");
    cancelar->setFocus();
    QTest::keyClick(cancelar, Qt::Key_Return);
    EXPECT_EQ(question, texto(txt::ConfirmaCancelar));
    EXPECT_EQ(printer->text(), QStringLiteral("Recibos"));

    // nullptr: the answer is given but the question is not recorded.
    test::answerNextMessageBox(nullptr, texto(txt::Sim));
    test::child<QPushButton>(&w, "btnCancelar")->click();
    // "Sim" reloads every control from the stored row: printer, drawer, description and the annual
    // penalty kind with its boxes.
    EXPECT_TRUE(printer->text().isEmpty());
    EXPECT_FALSE(drawer->isChecked());
    EXPECT_EQ(test::child<QLineEdit>(&w, "txtMensOrc")->text(), SetupRow::read(db()).mensOrc());
    EXPECT_TRUE(test::child<QRadioButton>(&w, "optPenasPectxA")->isChecked());
    EXPECT_FALSE(test::child<QLineEdit>(&w, "mkbPectxA")->isHidden());
    EXPECT_TRUE(test::child<QGroupBox>(&w, "TaxaMensal")->isHidden());
    // Cancel reloads but, unlike a save, leaves the window open.
    EXPECT_TRUE(w.isVisible());
}

TEST_P(SettingsWindowTest, ReactionsBetweenControls)
{
    SettingsWindow w(session(), allRights());
    w.show();

    // Check1 decides whether the name box for negatives can be edited.
    auto* negative = test::child<QCheckBox>(&w, "Check1");
    auto* negativeName = test::child<QLineEdit>(&w, "TxNomeRecNeg");
    negative->setChecked(false);
    EXPECT_FALSE(negativeName->isEnabled());
    negative->setChecked(true);
    EXPECT_TRUE(negativeName->isEnabled());

    auto* place = test::child<QLineEdit>(&w, "TxLocal");
    // Option1 disables the place box and Option2 enables it again.
    test::child<QRadioButton>(&w, "Option1")->click();
    EXPECT_FALSE(place->isEnabled());
    test::child<QRadioButton>(&w, "Option2")->click();
    EXPECT_TRUE(place->isEnabled());
    // An apostrophe typed in the place becomes an acute accent.
    place->clear();
    QTest::keyClicks(place, QStringLiteral("Sant'Ana"));
    // The acute accent is what the save stores for the place (checked at the end of this test).
    EXPECT_EQ(place->text(), QStringLiteral("Sant´Ana"));

    auto* mora = test::child<QCheckBox>(&w, "optJurosMora");
    auto* moraRate = test::child<QLineEdit>(&w, "mkbtxJurosMora");
    EXPECT_FALSE(mora->isChecked());
    EXPECT_TRUE(moraRate->isHidden());
    // Checking the late-interest box shows its rate box.
    mora->click();
    EXPECT_FALSE(moraRate->isHidden());

    // Designation boxes take no apostrophe; the link explains what names to avoid.
    auto* debit = test::child<QLineEdit>(&w, "txtNomeDocDeb");
    debit->clear();
    QTest::keyClicks(debit, QStringLiteral("Aviso d'x"));
    // In designation boxes the apostrophe is dropped rather than replaced.
    EXPECT_EQ(debit->text(), QStringLiteral("Aviso dx"));
    QString seen;
    test::answerNextMessageBox(&seen);
    // Emitted directly with "#" as the link; the window answers with a message whose start and end
    // are checked.
    emit test::child<QLabel>(&w, "LabelAviso")->linkActivated(QStringLiteral("#"));
    EXPECT_TRUE(seen.startsWith(texto(txt::OLumiroNaoEUmSoftware))) << seen.toStdString();
    EXPECT_TRUE(seen.endsWith(texto(txt::CasoPretendaUmSoftwareDeFaturacao)));

    // The log button opens this workstation's log; none was written yet.
    QFile::remove(WorkstationLog(session()).filePath());
    test::answerNextMessageBox(&seen);
    w.findChild<QAction*>(QStringLiteral("AbrirLog"))->trigger();
    EXPECT_EQ(seen, QStringLiteral("Ficheiro não existente"));

    // A reserve fund typed that is neither choice is refused and emptied.
    auto* fr = test::child<QComboBox>(&w, "cmbFR");
    // Free text that matches neither combo entry is refused at save, and the combo is emptied.
    fr->setEditText(QStringLiteral("Metade"));
    EXPECT_EQ(test::clickReadingMessage(&w, "btnGravar"), texto(txt::FundoDeReservaErrado));
    EXPECT_TRUE(fr->currentText().isEmpty());
    EXPECT_TRUE(w.isVisible());

    // The posting lists select the stored flags and save the selection.
    auto* payments = test::child<QListWidget>(&w, "LstFormaPagamentosPagamentos");
    // The payment list has six entries in a fixed order; index 3 is the ATM/CTT one.
    ASSERT_EQ(payments->count(), 6);
    EXPECT_EQ(payments->item(3)->text(), texto(txt::MultibancoCTT));
    payments->item(1)->setSelected(true);
    // Index 1 is the manual reserve fund, which hides the percentage box, so this save passes
    // after the emptied combo.
    fr->setCurrentIndex(1);
    EXPECT_EQ(test::clickReadingMessage(&w, "btnGravar"), texto(txt::DadosGravados));
    // Item 1's selection comes back as the posting flag read for "D" and "C".
    EXPECT_TRUE(SetupRow::read(db()).automaticPosting(QStringLiteral("D"), QStringLiteral("C")));
    EXPECT_EQ(SetupRow::read(db()).local(), QStringLiteral("Sant´Ana"));
}

TEST_P(SettingsWindowTest, TheMenuCommandsOpenTheShellWindows)
{
    // MainWindow runs its commands through this registry, so openInstance reports which windows
    // they opened.
    lumiro::ui::WindowRegistry registry;
    registerWindows(registry);
    MainWindow main(session(), registry);
    for (const char* id : {"Parametros", "AlterarEmpresa", "AcercaDe", "AjudaLumiro", "AjudaOcorrencias", "AjudaContas"})
        EXPECT_TRUE(main.action(QString::fromLatin1(id))->isEnabled()) << id;

    // A user who may only consult the settings sees them without "Gravar".
    test::addUser(db(), QStringLiteral("2"), QStringLiteral("Ana"), 3, QStringLiteral("x"));
    // Rights row for user 2 on the settings command: only the first flag set.
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Parametros"), 1, 0, 0, 0);
    // Switching the session to user 2, level 3, makes the rights come from the table just written.
    session().userCode = QStringLiteral("2");
    session().userLevel = 3;
    main.runCommand(QStringLiteral("Parametros"));
    QWidget* settings = registry.openInstance(QStringLiteral("frmParametros"));
    ASSERT_TRUE(settings);
    EXPECT_FALSE(test::child<QPushButton>(settings, "btnGravar")->isEnabled());
    settings->close();

    // Setting the second flag as well enables saving in the next window opened.
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Parametros"), 1, 1, 0, 0);
    main.runCommand(QStringLiteral("Parametros"));
    settings = registry.openInstance(QStringLiteral("frmParametros"));
    ASSERT_TRUE(settings);
    EXPECT_TRUE(test::child<QPushButton>(settings, "btnGravar")->isEnabled());
    // A second command brings the open window forward instead of a new one.
    main.runCommand(QStringLiteral("Parametros"));
    EXPECT_EQ(registry.openInstance(QStringLiteral("frmParametros")), settings);
    settings->close();

    // Company data without a rights row does not open.
    QString seen;
    test::answerNextMessageBox(&seen);
    // With no Licenca rights row, the command shows RegistoInexistente and opens nothing.
    main.runCommand(QStringLiteral("AlterarEmpresa"));
    EXPECT_EQ(seen, texto(txt::RegistoInexistente));
    EXPECT_FALSE(registry.openInstance(QStringLiteral("frmAlterarLicenca")));
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Licenca"), 1, 0, 0, 0);
    main.runCommand(QStringLiteral("AlterarEmpresa"));
    QWidget* company = registry.openInstance(QStringLiteral("frmAlterarLicenca"));
    ASSERT_TRUE(company);
    EXPECT_FALSE(test::child<QPushButton>(company, "btnGravar")->isEnabled());
    company->close();
}

// A rate of 100, 608 or 1234 stored in a rate box of two whole digits shows
// whole and is saved again as itself; a fixed penalty typed with more
// decimals than cents never leaves the box.
TEST_P(SettingsWindowTest, StoredRatesSaveAgainUnchangedAndTypedAmountsKeepTheirDecimals)
{
    // Rates of 100, 608 and 1234 do not fit a box with two whole digits, yet each must show and
    // save unchanged.
    for (const std::int64_t units : {100, 608, 1234}) {
        SCOPED_TRACE(units);
        const Money rate = Money::fromUnits(units);
        SetupRow::write(db(), {{"FR", "P"}, {"FRPerc", rate}, {"txJuroMora", rate}, {"txJuroComp", rate},
                               {"TipoPenaliz", "A"}, {"PenasPecAnual", rate}});
        SettingsWindow w(session(), allRights());
        w.show();
        for (const char* box : {"mkbFrPerc", "mkbtxJurosMora", "mkbtxJurosComp", "mkbPectxA"})
            EXPECT_EQ(test::child<QLineEdit>(&w, box)->displayText(), QString::number(units)) << box;
        EXPECT_EQ(test::clickReadingMessage(&w, "btnGravar"), texto(txt::DadosGravados));
        const SetupRow s = SetupRow::read(db());
        EXPECT_EQ(s.frPerc(), rate);
        EXPECT_EQ(s.txJuroMora(), rate);
        EXPECT_EQ(s.txJuroComp(), rate);
        EXPECT_EQ(s.penasPecAnual(), rate);
    }

    SetupRow::write(db(), {{"TipoPenaliz", "F"}, {"PenasPecVFixo", Money::fromUnits(5)}});
    SettingsWindow w(session(), allRights());
    w.show();
    auto* fixed = test::child<QLineEdit>(&w, "mkbPecValorFixo");
    // The fixed penalty keeps two decimals; anything beyond them brings ValorInvalido.
    test::expectDecimalsKept(fixed, 2, texto(txt::ValorInvalido));
    // The rate boxes, one of them showing a rate whole.
    for (const char* box : {"mkbtxJurosMora", "mkbPectxA", "mkbFrPerc"})
        test::expectDecimalsKept(test::child<QLineEdit>(&w, box), QByteArray(box) == "mkbFrPerc" ? 1 : 2,
                                 texto(txt::ValorInvalido));
    // typeKeys returns nothing for this input, and the box holds the five whole digits and two
    // decimals exactly as typed.
    EXPECT_TRUE(test::typeKeys(fixed, QStringLiteral("12345,67")).isEmpty());
    EXPECT_EQ(fixed->text(), QStringLiteral("12345,67"));
}
