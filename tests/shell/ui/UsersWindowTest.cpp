/*
 * Exercises the user-management windows on each database engine: the users list with its record
 * form, the access-rights window and the password-change dialog. Each test drives widgets by
 * object name, as a user would, then checks the result through UserRecord, rights::readRow or the
 * raw stored hash. The list disables itself while a record form is open, and is enabled again only
 * after the form closes and events are processed. The checks expect a password to verify
 * regardless of letter case: "Gato" typed in verifies as "gato", and "PORTO" is accepted for a
 * stored "porto".
 */
#include "core/WindowArguments.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/WindowRegistry.h"
#include "shell/PasswordHash.h"
#include "shell/ui/AccessWindow.h"
#include "shell/ui/PasswordWindow.h"
#include "shell/ui/RightsGrid.h"
#include "shell/ui/ShellWindows.h"
#include "shell/ui/UserWindow.h"
#include "shell/ui/UsersWindow.h"
#include "../ShellFixtures.h"
#include "core/ui/Picker.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::shell;
using namespace lumiro::shell::ui;
using lumiro::test::cmd;

class UsersWindowTest : public test::EngineTest {
protected:
    // Reads the raw Senha column of one user, so a test can compare it before and after a save or
    // pass it to password::verify.
    QString stored(const char* code)
    {
        return db().scalar(QStringLiteral("SELECT Senha FROM TUtilizador WHERE CodUtilizador = ?"),
                           {QString::fromLatin1(code)}).toText();
    }
};
// Instantiates the parameterized suite; a TEST_P runs only through such an instantiation.
LUMIRO_BOTH_ENGINES(UsersWindowTest);

TEST_P(UsersWindowTest, InsertingAUserThroughTheRecord)
{
    UsersWindow list(session(), false, QString());
    list.show();
    // The fixture starts with one user, so the list begins with a single row.
    EXPECT_EQ(list.grid()->rowCount(), 1);

    // Inserting opens a record form owned by the list, and the list stays disabled while that form
    // is open.
    cmd(&list, "Inserir")->trigger();
    auto* record = qobject_cast<UserWindow*>(list.record());
    ASSERT_TRUE(record);
    EXPECT_FALSE(list.isEnabled());
    // The code is typed with a leading zero, and the user is later loaded as "7", so the zero does
    // not survive the save.
    QTest::keyClicks(test::child<QLineEdit>(record, "mkbCodigo"), QStringLiteral("07"));
    QTest::keyClicks(test::child<QLineEdit>(record, "txtNome"), QStringLiteral("Marta"));
    QTest::keyClicks(test::child<QLineEdit>(record, "txtSenha"), QStringLiteral("Gato"));
    QTest::keyClicks(test::child<QLineEdit>(record, "txtContraSenha"), QStringLiteral("Gato"));
    auto* profile = test::child<QComboBox>(record, "cmbPerfil");
    profile->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, the signal a real choice sends, so it is emitted by
    // hand to make the form apply the profile's preset rights and level.
    emit profile->activated(1); // "Consultar, Alterar"
    auto* rights = test::child<RightsGrid>(record, "QUADRO1");
    // One rights row per option, so a full grid has well over ten rows.
    EXPECT_GT(rights->rowCount(), 10);
    EXPECT_EQ(rights->item(0, 1)->text(), QStringLiteral("X"));
    EXPECT_EQ(rights->item(0, 3)->text(), QString());
    // A double click on a right toggles it; the key column does not.
    rights->toggle(0, 3);
    rights->toggle(0, 0);
    EXPECT_EQ(rights->item(0, 3)->text(), QStringLiteral("X"));
    // Saving in insert mode keeps the form open and empties it for the next user, while the list
    // refreshes from one row to two.
    cmd(record, "Gravar")->trigger();
    // The form is ready for the next user; the list shows the new one.
    EXPECT_TRUE(test::child<QLineEdit>(record, "txtNome")->text().isEmpty());
    EXPECT_EQ(list.grid()->rowCount(), 2);
    record->close();
    // The list learns of the close through queued events, so they must run before it forgets the
    // record and enables itself again.
    test::settle();
    EXPECT_FALSE(list.record());
    EXPECT_TRUE(list.isEnabled());

    const auto marta = UserRecord::load(db(), QStringLiteral("7"));
    ASSERT_TRUE(marta);
    EXPECT_EQ(marta->name, QStringLiteral("Marta"));
    // Level 2 comes from the profile chosen at index 1, not from anything typed.
    EXPECT_EQ(marta->level, 2);
    EXPECT_TRUE(password::verify(QStringLiteral("gato"), stored("7")));
    // Saving writes one TAcessos row for every TOpcao option, whatever rights are set.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TAcessos WHERE CodUtilizador = '7'")).toInt(),
              db().scalar(QStringLiteral("SELECT COUNT(*) FROM TOpcao")).toInt());
    // The first rights row matches grid row 0: consult and alter come from the profile, insert
    // from the toggle, and delete stays off.
    const auto first = UserRecord::rightsOf(db(), QStringLiteral("7")).front();
    EXPECT_TRUE(first.rights.consultar);
    EXPECT_TRUE(first.rights.alterar);
    EXPECT_TRUE(first.rights.inserir);
    EXPECT_FALSE(first.rights.eliminar);
}

TEST_P(UsersWindowTest, TheFilterTakesPercentAndUnderscoreAsLetters)
{
    // "Ana21" would also match "a_1" if the underscore were a wildcard, so a single result proves
    // that it is taken as a letter.
    test::addUser(db(), QStringLiteral("2"), QStringLiteral("Ana_1"), 3, QStringLiteral("x"));
    test::addUser(db(), QStringLiteral("3"), QStringLiteral("Ana21"), 3, QStringLiteral("x"));
    UsersWindow list(session(), false, QString());
    list.show();
    auto* field = test::child<QComboBox>(&list, "cmbCampo");
    // The search field is chosen by its translated caption, so the lookup follows the text table.
    field->setCurrentIndex(field->findText(texto(txt::Nome)));
    test::child<QLineEdit>(&list, "txtValor")->setText(QStringLiteral("a_1"));
    test::child<QPushButton>(&list, "cmdProcurar")->click();
    ASSERT_EQ(list.grid()->rowCount(), 1);
    // Column 2 of the list holds the user's name.
    EXPECT_EQ(list.grid()->text(0, 2), QStringLiteral("Ana_1"));
    // Clearing empties the filter: every user again.
    test::child<QPushButton>(&list, "cmdCancelarProcura")->click();
    // The built-in user plus the two added ones, and the value box is disabled again.
    EXPECT_EQ(list.grid()->rowCount(), 3);
    EXPECT_FALSE(test::child<QLineEdit>(&list, "txtValor")->isEnabled());
}

TEST_P(UsersWindowTest, TheRecordNeverShowsAStoredPassword)
{
    test::addUser(db(), QStringLiteral("4"), QStringLiteral("Rui"), 2, QStringLiteral("porto"));
    const QString before = stored("4");
    UserWindow record(session(), records::Mode::Alter, QStringLiteral("4"));
    record.show();
    auto* password = test::child<QLineEdit>(&record, "txtSenha");
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(test::child<QLineEdit>(&record, "txtContraSenha")->text().isEmpty());
    // The code field's mask shows an unfilled position as an underscore, so the one-character code
    // "4" displays as "4_".
    EXPECT_EQ(test::child<QLineEdit>(&record, "mkbCodigo")->displayText(), QStringLiteral("4_"));

    // Saved without typing a password: the stored one stays.
    auto* name = test::child<QLineEdit>(&record, "txtNome");
    name->setText(QStringLiteral("Rui Sousa"));
    // In alter mode, saving with both password boxes empty leaves the hash untouched and closes
    // the form.
    cmd(&record, "Gravar")->trigger();
    EXPECT_FALSE(record.isVisible());
    EXPECT_EQ(stored("4"), before);
    EXPECT_EQ(UserRecord::load(db(), QStringLiteral("4"))->name, QStringLiteral("Rui Sousa"));
}

TEST_P(UsersWindowTest, TheBuiltInAdministratorKeepsItsIdentity)
{
    UserWindow record(session(), records::Mode::Alter, QStringLiteral("1"));
    record.show();
    // For the built-in user "1", the code, name, profile, two option boxes and the rights grid are
    // locked, but the password, language and active flag can still be edited.
    for (const char* name : {"mkbCodigo", "txtNome", "cmbPerfil", "ChkGeraMovBancario", "chkLMMais", "QUADRO1"})
        EXPECT_FALSE(test::child<QWidget>(&record, name)->isEnabled()) << name;
    for (const char* name : {"txtSenha", "txtContraSenha", "optLingua1", "ckAtivo"})
        EXPECT_TRUE(test::child<QWidget>(&record, name)->isEnabled()) << name;

    UserWindow deleting(session(), records::Mode::Delete, QStringLiteral("1"));
    deleting.show();
    // Deleting user "1" is refused with one message; the row remains and the form stays open.
    const QStringList seen = test::answering(1, [&] { cmd(&deleting, "Eliminar")->trigger(); });
    EXPECT_EQ(seen, QStringList{texto(txt::OUtilizadorQuelbarNaoPodeSer)});
    EXPECT_TRUE(UserRecord::load(db(), QStringLiteral("1")));
    EXPECT_TRUE(deleting.isVisible());
}

TEST_P(UsersWindowTest, ConsultingNeedsTheConsultRight)
{
    test::addUser(db(), QStringLiteral("2"), QStringLiteral("Ana"), 3, QStringLiteral("x"));
    // Signs in as Ana at level 3, who has no row for the users' menu, so she may not consult it.
    session().userCode = QStringLiteral("2");
    session().userLevel = 3;
    UsersWindow list(session(), false, QString());
    list.show();
    ASSERT_EQ(list.grid()->rowCount(), 2);
    // Without the consult right, opening a row shows the "record does not exist" message and opens
    // no form.
    QStringList seen = test::answering(1, [&] { emit list.grid()->rowActivated(0); });
    EXPECT_EQ(seen, QStringList{texto(txt::RegistoInexistente)});
    EXPECT_FALSE(list.record());

    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Utilizador"), 1);
    // Once the consult right is granted, the same action opens a read-only form, with its title
    // set for consulting and Gravar disabled.
    emit list.grid()->rowActivated(0);
    ASSERT_TRUE(list.record());
    EXPECT_EQ(list.record()->windowTitle(), texto(txt::ConsultarUtilizador));
    EXPECT_FALSE(cmd(list.record(), "Gravar")->isEnabled());
    list.record()->close();
}

TEST_P(UsersWindowTest, AsAPickerTheListGivesANameAndOnlyAnAdministratorKeepsUsersThere)
{
    test::addUser(db(), QStringLiteral("2"), QStringLiteral("Ana"), 3, QStringLiteral("x"));
    lumiro::ui::WindowRegistry registry;
    registerWindows(registry);
    // The callback runs when the modal list appears; the list activates Ana's row, which closes
    // the picker with her as the choice.
    test::whenModal<UsersWindow>([](UsersWindow* list) {
        // Preset to the manager already named.
        ASSERT_EQ(list->grid()->rowCount(), 1);
        EXPECT_EQ(list->grid()->text(0, 2), QStringLiteral("Ana"));
        EXPECT_TRUE(cmd(list, "Inserir")->isEnabled());
        emit list->grid()->rowActivated(0);
    });
    // Opens the list as a picker preset to "ana", with no parent window.
    lumiro::ui::WindowRequest request{&session(), nullptr, QStringLiteral("escolha"), windows::Picker{QStringLiteral("ana"), std::nullopt}, std::nullopt};
    const lumiro::ui::PickerResult chosen
        = lumiro::ui::pickerResult(registry.openModal(QStringLiteral("frmUtilizadores"), request));
    EXPECT_EQ(chosen.name, QStringLiteral("Ana"));
    EXPECT_EQ(chosen.key, QStringLiteral("2"));

    // At level 3, a picker list disables all three editing commands.
    session().userLevel = 3;
    UsersWindow picker(session(), true, QString());
    for (const char* command : {"Inserir", "Alterar", "Eliminar"})
        EXPECT_FALSE(cmd(&picker, command)->isEnabled()) << command;
}

TEST_P(UsersWindowTest, TheRightsWindowEditsOneUserAtATime)
{
    test::addUser(db(), QStringLiteral("2"), QStringLiteral("Ana"), 3, QStringLiteral("x"));
    // Ana starts with consult only on Aviso and nothing on Recibo, so her grid has just these two
    // rows.
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Aviso"), 1, 0, 0, 0);
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Recibo"), 0, 0, 0, 0);
    AccessWindow window(session());
    window.show();
    auto* users = test::child<QComboBox>(&window, "cmbUtilizador");
    auto* grid = test::child<RightsGrid>(&window, "QUADRO1");
    // No user is chosen when the window opens.
    EXPECT_EQ(users->currentIndex(), -1);
    const int ana = users->findText(QStringLiteral("Ana"));
    users->setCurrentIndex(ana);
    emit users->activated(ana);
    // The user box stays locked while one user's rights are being edited, so changes cannot spill
    // onto another user.
    EXPECT_FALSE(users->isEnabled());
    ASSERT_EQ(grid->rowCount(), 2);
    // Column 2 is alter and column 1 is consult, as readRow confirms below.
    grid->toggle(0, 2); // Aviso: alter on
    grid->toggle(1, 1); // Recibo: consult on
    // Saving writes the rights, empties the grid and unlocks the user box for the next user.
    test::child<QPushButton>(&window, "Gravar")->click();
    EXPECT_TRUE(users->isEnabled());
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_TRUE(rights::readRow(db(), QStringLiteral("2"), QStringLiteral("Aviso"))->alterar);
    EXPECT_TRUE(rights::readRow(db(), QStringLiteral("2"), QStringLiteral("Recibo"))->consultar);
}

TEST_P(UsersWindowTest, ChangingOnesOwnPassword)
{
    test::addUser(db(), QStringLiteral("2"), QStringLiteral("Ana"), 3, QStringLiteral("porto"));
    session().userCode = QStringLiteral("2");
    // Changing one's password takes the alter right on the users.
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Utilizador"), 1, 1, 0, 0);
    PasswordWindow window(session());
    window.show();
    auto* current = test::child<QLineEdit>(&window, "txtSenha");
    auto* newPassword = test::child<QLineEdit>(&window, "txtNovaSenha");
    auto* confirmation = test::child<QLineEdit>(&window, "txtVerificacao");
    auto* save = test::child<QPushButton>(&window, "btnGravar");
    for (QLineEdit* box : {current, newPassword, confirmation})
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);

    QString seen;
    // A wrong current password is rejected before the new one is checked.
    current->setText(QStringLiteral("lisboa"));
    newPassword->setText(QStringLiteral("Braga"));
    confirmation->setText(QStringLiteral("Braga"));
    test::answerNextMessageBox(&seen);
    save->click();
    EXPECT_EQ(seen, texto(txt::SenhaActualErrada));

    // "PORTO" passes as the current password "porto", so the failure here comes only from the
    // mismatched confirmation, which is then cleared.
    current->setText(QStringLiteral("PORTO"));
    confirmation->setText(QStringLiteral("Braga2"));
    test::answerNextMessageBox(&seen);
    save->click();
    EXPECT_EQ(seen, texto(txt::ContraSenhaInvalida) + QStringLiteral("\n Tente novamente!"));
    EXPECT_TRUE(confirmation->text().isEmpty());

    // "BRAGA" is accepted as confirming "Braga", and the stored hash then verifies as "braga".
    confirmation->setText(QStringLiteral("BRAGA"));
    save->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(password::verify(QStringLiteral("braga"), stored("2")));
}
