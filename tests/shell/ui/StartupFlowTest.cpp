#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/WindowRegistry.h"
#include "shell/PasswordHash.h"
#include "shell/ui/CompanyNameDialog.h"
#include "shell/ui/FirstPasswordDialog.h"
#include "shell/ui/LoginWindow.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/StartupFlow.h"
#include "support/WidgetTest.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace lumiro;
using namespace lumiro::shell::ui;

namespace {

// A fresh machine: settings pointing at empty data and workstation folders.
class FreshMachine {
public:
    FreshMachine()
    {
        settings_ = InstallSettings::defaults();
        settings_.dataFolder = dir_.filePath(QStringLiteral("data"));
        settings_.workstationFolder = dir_.filePath(QStringLiteral("workstation"));
    }
    const InstallSettings& settings() const { return settings_; }
    // The same settings as a settings file, for a program started apart.
    QString writeSettingsFile(const QString& databasePassword = QString()) const
    {
        const QString path = dir_.filePath(QStringLiteral("Lumiro.ini"));
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(QStringLiteral("paths/dataFolder"), settings_.dataFolder);
        ini.setValue(QStringLiteral("paths/workstationFolder"), settings_.workstationFolder);
        if (!databasePassword.isEmpty())
            ini.setValue(QStringLiteral("database/password"), databasePassword);
        ini.sync();
        return path;
    }

private:
    QTemporaryDir dir_;
    InstallSettings settings_;
};

// How the program itself ended when started with a settings file, every
// window it showed answered by the test plugin: its exit status (-1 when it
// crashed or did not end) and what the plugin answered.
struct Ending {
    int status = -1;
    QString answered;
};

Ending runProgram(const QString& settingsFile)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMIRO_SETTINGS"), settingsFile);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(LUMIRO_TEST_PLUGINS));
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("lumiroautoanswer"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(LUMIRO_EXECUTABLE), {});
    Ending end;
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished(10000);
        return end;
    }
    end.answered = QString::fromLocal8Bit(program.readAllStandardError());
    if (program.exitStatus() == QProcess::NormalExit)
        end.status = program.exitCode();
    return end;
}

int permissionsOf(const QString& path)
{
    return int(QFileInfo(path).permissions() & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                 | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                 | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
}

} // namespace

// Scripts and service managers tell a refused start from a normal end by the
// exit status; whatever the umask, what a first start creates is the user's
// only.
TEST(StartupFlow, ARefusedStartEndsWithANonZeroExitStatus)
{
    FreshMachine machine;
    const InstallSettings& s = machine.settings();
    const mode_t previous = ::umask(0);
    const Ending first = runProgram(machine.writeSettingsFile());
    ::umask(previous);
    // The first start creates the databases; the administrator leaves the
    // password window: a normal end.
    EXPECT_EQ(first.status, 0) << first.answered.toStdString();
    EXPECT_TRUE(first.answered.contains(QStringLiteral("FirstPasswordDialog"))) << first.answered.toStdString();
    const int ownerFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const int ownerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    for (const QString& dir : {s.dataFolder, s.databaseFolder(), s.workstationFolder})
        EXPECT_EQ(permissionsOf(dir), ownerFolder) << dir.toStdString();
    for (const QString& file : {s.mainDatabasePath(), s.accountsDatabasePath()})
        EXPECT_EQ(permissionsOf(file), ownerFile) << file.toStdString();

    // A wrong database password: refused with its message.
    const Ending wrong = runProgram(machine.writeSettingsFile(QStringLiteral("WRONG123")));
    EXPECT_EQ(wrong.status, 1) << wrong.answered.toStdString();
    EXPECT_TRUE(wrong.answered.contains(QStringLiteral("Lumiro.db"))) << wrong.answered.toStdString();

    // A missing accounts file: refused too.
    ASSERT_TRUE(QFile::remove(s.accountsDatabasePath()));
    const Ending missing = runProgram(machine.writeSettingsFile());
    EXPECT_EQ(missing.status, 1) << missing.answered.toStdString();
    EXPECT_TRUE(missing.answered.contains(QStringLiteral("Contas.db"))) << missing.answered.toStdString();
}

// A fresh installation asks the administrator's password, then the
// managing company's name (once: the company window only shows it), then
// the login; the main window names the company in its status bar.
TEST(StartupFlow, AFreshInstallationAsksTheAdministratorsPasswordTheCompanyThenTheLogin)
{
    FreshMachine machine;
    Session session;
    session.install = machine.settings();
    StartupFlow flow(session);
    flow.setLoginFailureDelay(0);

    QStringList seen;
    test::whenModal<FirstPasswordDialog>([&seen](FirstPasswordDialog* d) {
        auto* newPassword = test::child<QLineEdit>(d, "txtNovaSenha");
        auto* confirmation = test::child<QLineEdit>(d, "txtVerificacao");
        auto* save = test::child<QPushButton>(d, "btnGravar");
        // No empty password, no unconfirmed one.
        test::answerMessageBoxes(&seen, {QString(), QString()});
        save->click();
        newPassword->setText(QStringLiteral("Inicio"));
        confirmation->setText(QStringLiteral("Inicia"));
        save->click();
        confirmation->setText(QStringLiteral("INICIO"));
        test::whenModal<CompanyNameDialog>([&seen](CompanyNameDialog* company) {
            auto* nome = test::child<QLineEdit>(company, "txtNome");
            // No blank name.
            test::answerMessageBoxes(&seen, {QString()});
            nome->setText(QStringLiteral("   "));
            test::child<QPushButton>(company, "btnGravar")->click();
            test::whenModal<LoginWindow>([](LoginWindow* login) {
                EXPECT_EQ(test::child<QComboBox>(login, "cbUtilizadores")->currentText(), QStringLiteral("Quelbar"));
                auto* password = test::child<QLineEdit>(login, "txtPassword");
                QTest::keyClicks(password, QStringLiteral("inicio"));
                QTest::keyClick(password, Qt::Key_Return);
            });
            nome->setText(QStringLiteral(" Gestão Predial, Lda. "));
            test::child<QPushButton>(company, "btnGravar")->click();
        });
        save->click();
    });
    ASSERT_TRUE(flow.run());
    EXPECT_EQ(seen,
              (QStringList{texto(txt::SenhaInvalida),
                           texto(txt::ContraSenhaInvalida) + QStringLiteral("\n Tente novamente!"),
                           texto(txt::Nome) + QStringLiteral(" ") + texto(txt::Obrigatorio) + QStringLiteral("!")}));
    EXPECT_EQ(session.db().scalar(QStringLiteral("SELECT Nome FROM TLicenca")).toText(), QStringLiteral("Gestão Predial, Lda."));
    lumiro::ui::WindowRegistry registry;
    MainWindow main(session, registry);
    EXPECT_EQ(test::child<QLabel>(&main, "StatusEmpresa")->text(), QStringLiteral("Gestão Predial, Lda."));
    EXPECT_EQ(session.userCode, QStringLiteral("1"));
    EXPECT_EQ(session.userName, QStringLiteral("Quelbar"));
    EXPECT_EQ(session.userLevel, 5);
    const QString stored =
        session.db().scalar(QStringLiteral("SELECT Senha FROM TUtilizador WHERE CodUtilizador = '1'")).toText();
    EXPECT_TRUE(shell::password::isHash(stored));
}

TEST(StartupFlow, LeavingTheLoginClosesTheDatabases)
{
    FreshMachine machine;
    Session session;
    session.install = machine.settings();
    {
        // The administrator's password is set on a first run that then stops.
        StartupFlow first(session);
        test::whenModal<FirstPasswordDialog>([](FirstPasswordDialog* d) {
            test::child<QLineEdit>(d, "txtNovaSenha")->setText(QStringLiteral("a"));
            test::child<QLineEdit>(d, "txtVerificacao")->setText(QStringLiteral("a"));
            test::whenModal<CompanyNameDialog>([](CompanyNameDialog* company) {
                test::child<QLineEdit>(company, "txtNome")->setText(QStringLiteral("Gestão Predial, Lda."));
                test::whenModal<LoginWindow>(
                    [](LoginWindow* login) { test::child<QPushButton>(login, "cmdExit")->click(); });
                test::child<QPushButton>(company, "btnGravar")->click();
            });
            test::child<QPushButton>(d, "btnGravar")->click();
        });
        EXPECT_FALSE(first.run());
        EXPECT_FALSE(first.refused());
        EXPECT_FALSE(session.isOpen());
    }
    // The next start goes straight to the login: password and company are
    // asked once.
    StartupFlow second(session);
    bool sawLogin = false;
    test::whenModal<LoginWindow>([&sawLogin](LoginWindow* login) {
        sawLogin = true;
        login->reject();
    });
    EXPECT_FALSE(second.run());
    EXPECT_TRUE(sawLogin);
    EXPECT_FALSE(session.isOpen());
}

// The program itself plays the first instance: started on the same machine
// it waits at its first window while a second start is refused.
TEST(StartupFlow, ASecondStartIsRefusedWhileTheFirstRuns)
{
    FreshMachine machine;
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMIRO_SETTINGS"), machine.writeSettingsFile());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(LUMIRO_TEST_PLUGINS));
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("lumiroautoanswer:watch"));
    first.setProcessEnvironment(env);
    first.setReadChannel(QProcess::StandardError);
    first.start(QStringLiteral(LUMIRO_EXECUTABLE), {});
    // The first instance holds the lock once its databases are created,
    // before its first window shows: wait for that window, however long the
    // machine takes (the program's end ends the wait too).
    QByteArray shown;
    while (!shown.contains("shown: ") && first.waitForReadyRead(-1))
        shown += first.readAllStandardError();
    ASSERT_TRUE(shown.contains("shown: ")) << shown.toStdString();
    const QString lockFile = QDir(machine.settings().workstationFolder).filePath(QStringLiteral("Lumiro.lock"));
    ASSERT_TRUE(QFile::exists(lockFile));
    ASSERT_TRUE(QFile::exists(machine.settings().mainDatabasePath()));

    Session session;
    session.install = machine.settings();
    StartupFlow second(session);
    QString seen;
    test::answerNextMessageBox(&seen);
    EXPECT_FALSE(second.run());
    EXPECT_TRUE(second.refused());
    EXPECT_EQ(seen, texto(txt::AAplicacaoJaSeEncontraA));
    EXPECT_FALSE(session.isOpen());

    // The first instance is undisturbed.
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(QFile::exists(lockFile));
    first.kill();
    first.waitForFinished(10000);

    // A lock left by a program that is gone does not stop the next start.
    Session third;
    third.install = machine.settings();
    StartupFlow next(third);
    bool reachedTheStart = false;
    test::whenModal<FirstPasswordDialog>([&reachedTheStart](FirstPasswordDialog* d) {
        reachedTheStart = true;
        d->reject();
    });
    EXPECT_FALSE(next.run());
    EXPECT_TRUE(reachedTheStart);
}
