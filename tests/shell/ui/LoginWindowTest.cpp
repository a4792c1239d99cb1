#include "core/TextIds.h"
#include "core/Texts.h"
#include "shell/ui/LoginWindow.h"
#include "../ShellFixtures.h"
#include "support/KeyDriving.h"
#include "support/WidgetTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::shell::ui;

class LoginWindowTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        test::EngineTest::SetUp();
        if (IsSkipped())
            return;
        test::setAdministratorPassword(db(), QStringLiteral("admin"));
        test::addUser(db(), QStringLiteral("2"), QStringLiteral("Ana"), 3, QStringLiteral("porto"));
        test::addUser(db(), QStringLiteral("3"), QStringLiteral("Pilar"), 2, QStringLiteral("madrid"), QStringLiteral("ES"));
        test::addUser(db(), QStringLiteral("4"), QStringLiteral("Inativo"), 2, QStringLiteral("x"), QStringLiteral("PT"), false);
        open();
    }
    // A new login window, nobody logged in yet.
    void open()
    {
        test::logOut(session());
        window_ = std::make_unique<LoginWindow>(session());
        window_->setFailureDelay(0);
        window_->show();
        users_ = test::child<QComboBox>(window_.get(), "cbUtilizadores");
        password_ = test::child<QLineEdit>(window_.get(), "txtPassword");
        ok_ = test::child<QPushButton>(window_.get(), "cmdOk");
    }
    void choose(const QString& name)
    {
        const int index = users_->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        users_->setCurrentIndex(index);
    }
    std::unique_ptr<LoginWindow> window_;
    QComboBox* users_ = nullptr;
    QLineEdit* password_ = nullptr;
    QPushButton* ok_ = nullptr;
};
LUMIRO_BOTH_ENGINES(LoginWindowTest);

TEST_P(LoginWindowTest, AWrongPasswordIsRefusedAndTheBoxEmptied)
{
    EXPECT_EQ(users_->count(), 3); // the inactive user is not offered
    EXPECT_EQ(users_->findText(QStringLiteral("Inativo")), -1);
    choose(QStringLiteral("Ana"));
    QTest::keyClicks(password_, QStringLiteral("lisboa"));
    QString seen;
    test::answerNextMessageBox(&seen);
    QTest::mouseClick(ok_, Qt::LeftButton);
    EXPECT_EQ(seen, texto(txt::SenhaInvalida));
    EXPECT_TRUE(password_->text().isEmpty());
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(session().userCode.isEmpty());

    // An empty password is refused the same way.
    test::answerNextMessageBox(&seen);
    seen.clear();
    QTest::mouseClick(ok_, Qt::LeftButton);
    EXPECT_EQ(seen, texto(txt::SenhaInvalida));
    EXPECT_TRUE(session().userCode.isEmpty());
}

TEST_P(LoginWindowTest, AStoredPasswordTypedInAnotherCaseLogsIn)
{
    choose(QStringLiteral("Ana"));
    QTest::keyClicks(password_, QStringLiteral("PORTO"));
    QTest::keyClick(password_, Qt::Key_Return);
    EXPECT_EQ(window_->result(), QDialog::Accepted);
    EXPECT_EQ(session().userCode, QStringLiteral("2"));
    EXPECT_EQ(session().userName, QStringLiteral("Ana"));
    EXPECT_EQ(session().userLevel, 3);
    EXPECT_EQ(session().languageOffset, 0);
}

TEST_P(LoginWindowTest, TheChosenUsersLanguageRelabelsTheWholeWindow)
{
    auto* userLabel = test::child<QLabel>(window_.get(), "Labels0");
    auto* passwordLabel = test::child<QLabel>(window_.get(), "Labels1");
    auto* exit = test::child<QPushButton>(window_.get(), "cmdExit");
    choose(QStringLiteral("Ana"));
    EXPECT_EQ(userLabel->text(), QStringLiteral("Utilizador"));
    EXPECT_EQ(passwordLabel->text(), QStringLiteral("Senha"));

    choose(QStringLiteral("Pilar"));
    EXPECT_EQ(session().languageOffset, kSpanishOffset);
    EXPECT_EQ(userLabel->text(), texto(txt::Utilizador, kSpanishOffset));
    EXPECT_EQ(passwordLabel->text(), texto(txt::Senha, kSpanishOffset));
    EXPECT_NE(userLabel->text(), QStringLiteral("Utilizador"));
    // The title and the buttons follow the fields: nothing stays Portuguese.
    EXPECT_EQ(window_->windowTitle(), texto(txt::Autenticacao, kSpanishOffset));
    EXPECT_NE(window_->windowTitle(), QStringLiteral("Autenticação"));
    EXPECT_EQ(exit->text(), QStringLiteral("Salir"));
    choose(QStringLiteral("Ana"));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Autenticação"));
    EXPECT_EQ(exit->text(), QStringLiteral("Sair"));
    choose(QStringLiteral("Pilar"));

    // A failed attempt speaks the chosen user's language.
    QTest::keyClicks(password_, QStringLiteral("x"));
    QString seen;
    test::answerNextMessageBox(&seen);
    QTest::mouseClick(ok_, Qt::LeftButton);
    EXPECT_EQ(seen, texto(txt::SenhaInvalida, kSpanishOffset));
}

TEST_P(LoginWindowTest, EachFailureClosesTheLoginForAMoment)
{
    window_->setFailureDelay(150);
    choose(QStringLiteral("Ana"));
    QTest::keyClicks(password_, QStringLiteral("x"));
    test::answerNextMessageBox(nullptr);
    QTest::mouseClick(ok_, Qt::LeftButton);
    EXPECT_FALSE(ok_->isEnabled());
    EXPECT_FALSE(password_->isEnabled());
    // Nothing gets through while it is closed.
    password_->setText(QStringLiteral("porto"));
    QTest::mouseClick(ok_, Qt::LeftButton);
    EXPECT_TRUE(session().userCode.isEmpty());
    // The login opens again by itself: wait for it, however long the
    // machine takes (a login that never opened again would hang the test).
    test::whenEnabled(ok_);
    EXPECT_TRUE(ok_->isEnabled());
    EXPECT_TRUE(password_->isEnabled());
}

// The password box by the keys: Enter and leaving it filled both try the
// password, each attempt once; leaving it empty tries nothing.
TEST_P(LoginWindowTest, EnterOrLeavingTheFilledPasswordLogsIn)
{
    struct Row {
        const char* user;
        test::KeyCase keys;
        const char* loggedIn; // the session's user afterwards
    };
    const Row rows[] = {
        {"Ana", {{{"txtPassword", "porto\n"}}, "", {}}, "2"},
        {"Ana", {{{"txtPassword", "PORTO\t"}}, "", {}}, "2"},
        // A wrong password is refused and emptied; the focus goes on where
        // Tab took it.
        {"Ana", {{{"txtPassword", "lisboa\t"}}, "cmdOk", {"Senha inválida!"}, "txtPassword", ""}, ""},
        {"Pilar", {{{"txtPassword", "porto\t"}}, "cmdOk", {"¡Contraseña no válida!"}, "txtPassword", ""}, ""},
        // Leaving after Enter has tried and emptied the box tries nothing more.
        {"Ana", {{{"txtPassword", "lisboa\n\t"}}, "cmdOk", {"Senha inválida!"}, "txtPassword", ""}, ""},
        {"Ana", {{{"txtPassword", "lisboa\n"}, {"txtPassword", "porto\t"}}, "", {"Senha inválida!"}}, "2"},
        // An empty box is left without a word.
        {"Ana", {{{"txtPassword", "\t"}}, "cmdOk", {}}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.user) + " " + row.keys.steps.back().second);
        open();
        choose(QString::fromUtf8(row.user));
        test::expectKeyCase(QPointer<QWidget>(window_.get()), row.keys);
        EXPECT_EQ(session().userCode, QString::fromUtf8(row.loggedIn));
    }
}

// A click on a button leaves the password box for no other control: "Ok"
// tries the password once, "Sair" tries nothing.
TEST_P(LoginWindowTest, AClickOnTheButtonsTriesThePasswordAtMostOnce)
{
    choose(QStringLiteral("Ana"));
    QStringList seen;
    const auto typeAndClick = [&](const QString& password, const char* button) {
        password_->setFocus();
        QTest::keyClicks(password_, password);
        seen.clear();
        test::answerMessageBoxes(&seen, QStringList(2, QString()));
        QTest::mouseClick(test::child<QPushButton>(window_.get(), button), Qt::LeftButton);
        test::settle();
        test::prompter().disarm();
    };
    test::activate(window_.get());
    typeAndClick(QStringLiteral("lisboa"), "cmdOk");
    EXPECT_EQ(seen, QStringList{texto(txt::SenhaInvalida)});
    EXPECT_TRUE(window_->isVisible());

    typeAndClick(QStringLiteral("porto"), "cmdExit");
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(window_->result(), QDialog::Rejected);
    EXPECT_TRUE(session().userCode.isEmpty());

    open();
    test::activate(window_.get());
    choose(QStringLiteral("Ana"));
    typeAndClick(QStringLiteral("porto"), "cmdOk");
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(window_->result(), QDialog::Accepted);
    EXPECT_EQ(session().userCode, QStringLiteral("2"));
}
