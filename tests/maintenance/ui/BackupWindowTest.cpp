// The backup window, offscreen: from the exit dialog (the backup made and
// the program leaving, or another program holding the databases), the
// choice of the files with the file dialog replaced, and a restore refused
// to a user who is not an administrator.
#include "maintenance/ui/BackupWindow.h"
#include "maintenance/ui/MaintenanceWindows.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/Schema.h"
#include "core/db/SqliteDatabase.h"
#include "core/ui/WindowRegistry.h"
#include "shell/ui/ExitDialog.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/WidgetTest.h"

#include <QDateTime>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using lumiro::maintenance::ui::BackupWindow;
using lumiro::shell::ui::ExitDialog;

namespace {

namespace FILE_LOCAL {
// Shorthand for a text by its id with the second argument to texto fixed at 0, so each expectation
// names the message it waits for by id rather than by its wording.
QString t(int id)
{
    return texto(id, 0);
}
} // namespace FILE_LOCAL

// Each test runs on both engines with one condominium in the database; the window registry, the
// temporary folder for copies and the file dialog's record live here and are rebuilt for every
// test.
class BackupWindowTest : public test::EngineTest {
protected:
    void seed() override
    {
        // With this single condominium, a count of 1 after a refused operation or a restore shows
        // the data is what it was before.
        test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Edifício Sol"));
        // Level 5 lets the backups and restores in these tests through; the refusal test drops it
        // to 3 on purpose.
        session().userLevel = 5;
        // The exit dialog is built with registry_, and its backup button leads to the BackupWindow
        // the first two tests wait for, so the maintenance windows must be registered before it
        // opens.
        maintenance::ui::registerWindows(registry_);
    }
    // The shared prompter keeps the messages shown and any armed answers; without this reset they
    // would leak into the next test, where messages().at(0) and empty() are read.
    void TearDown() override { test::prompter().reset(); }
    // Every copy goes into a temporary folder that is removed with the fixture, so the live data
    // folder is a target only where a test passes its path on purpose.
    QString copyPath(const QString& name) const { return QDir(copies_.path()).filePath(name); }
    // The file dialog answering with `answers` in turn (then cancelling),
    // counting how often it was shown.
    BackupWindow::FileChooser answers(QStringList answers)
    {
        // Mutable so takeFirst consumes the queued answers across calls; once they run out, the
        // empty string acts as a cancel, which shows no message. Each call counts a showing,
        // records the proposed file name and checks the dialog's title.
        return [this, answers](QWidget*, const QString& title, const QString& proposed, bool) mutable {
            ++shown_;
            proposals_ << QDir(proposed).dirName();
            EXPECT_EQ(title, FILE_LOCAL::t(txt::NomeDaBaseDeDadosLumiro));
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
    }
    // All messages shown since the last reset, in order, with their kinds.
    std::vector<test::TestPrompter::Shown> messages() const { return test::prompter().shown(); }

    lumiro::ui::WindowRegistry registry_;
    QTemporaryDir copies_;
    // How often the file dialog was opened; refused names reopen it, so three answers give 3.
    int shown_ = 0;
    // The file name the window proposed at each opening, so a name reproposed after a refusal can
    // be checked.
    QStringList proposals_;
};
// Instantiates each test for both engines; tests whose behaviour belongs to one engine skip on the
// other.
LUMIRO_BOTH_ENGINES(BackupWindowTest);

} // namespace

TEST_P(BackupWindowTest, FromTheExitDialogASuccessfulBackupEndsWithLeaveAfterBackup)
{
    // The name carries the product word, which a backup name must contain; the extension follows
    // the engine's copy format.
    const QString target = copyPath(GetParam() == db::Backend::Sqlite ? QStringLiteral("copia-LUMIRO-dez.db")
                                                                       : QStringLiteral("copia-LUMIRO-dez.dump"));
    bool checked = false;
    // Runs when the exit dialog opens the backup window modally; checked proves that it ran at
    // all.
    test::whenModal<BackupWindow>([&](BackupWindow* w) {
        checked = true;
        EXPECT_EQ(w->windowTitle(), FILE_LOCAL::t(txt::CopiaDeSeguranca));
        // Opened from the exit dialog, only a backup is offered, and Start stays disabled until a
        // path is chosen.
        EXPECT_FALSE(w->restoreOption()->isEnabled());
        EXPECT_TRUE(w->backupOption()->isChecked());
        EXPECT_FALSE(test::child<QPushButton>(w, "btnIniciar")->isEnabled());
        // Fixing the day fixes the proposed name: the product name followed by the day, month and
        // year joined with dashes, plus the engine's extension.
        w->setToday(QDate(2026, 12, 15));
        w->setFileChooser(answers({target}));
        test::child<QPushButton>(w, "btnBrowse")->click();
        EXPECT_EQ(proposals_.value(0), GetParam() == db::Backend::Sqlite ? QStringLiteral("Lumiro15-12-2026.db")
                                                                         : QStringLiteral("Lumiro15-12-2026.dump"));
        EXPECT_EQ(w->pathBox()->text(), QDir::toNativeSeparators(target));
        EXPECT_TRUE(test::child<QPushButton>(w, "btnIniciar")->isEnabled());
        // Answers the one message that Start raises and returns its text.
        const QStringList seen = test::answering(1, [&] { test::child<QPushButton>(w, "btnIniciar")->click(); });
        EXPECT_EQ(seen.value(0), FILE_LOCAL::t(txt::CopiaDeSegurancaEfectuadaComSucesso));
    });
    // Clicking the backup button opens the backup window inside this handler, so the handler above
    // runs nested in it.
    test::whenModal<ExitDialog>([](ExitDialog* d) { test::child<QPushButton>(d, "CmdEfectuarCopiasSeg")->click(); });
    ExitDialog dialog(session(), registry_);
    EXPECT_EQ(dialog.exec(), ExitDialog::LeaveAfterBackup);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(QFile::exists(target));
    // Only the embedded engine writes a second file, named by putting Contas in place of the
    // product word: copia-LUMIRO-dez.db gives copia-Contas-dez.db.
    if (GetParam() == db::Backend::Sqlite) {
        EXPECT_TRUE(QFile::exists(copyPath(QStringLiteral("copia-Contas-dez.db"))));
    }
}

TEST_P(BackupWindowTest, FromTheExitDialogAnotherProgramRunningKeepsTheProgramGoing)
{
    if (GetParam() != db::Backend::Sqlite)
        GTEST_SKIP() << "the data folder's lock is the embedded engine's";
    // A second session on the same data folder holds the embedded engine's lock, so the backup
    // cannot run.
    const auto other = test::secondSession(folder(), QStringLiteral("02"));
    const QString target = copyPath(QStringLiteral("Lumiro-sair.db"));
    QStringList seen;
    bool stayedOpen = false;
    test::whenModal<BackupWindow>([&](BackupWindow* w) {
        w->setFileChooser(answers({target}));
        test::child<QPushButton>(w, "btnBrowse")->click();
        seen = test::answering(1, [&] { test::child<QPushButton>(w, "btnIniciar")->click(); });
        // After the failure the window stays open; closing it returns to the exit dialog, which is
        // then cancelled, giving Stay.
        stayedOpen = w->isVisible();
        test::child<QPushButton>(w, "btnSair")->click();
    });
    test::whenModal<ExitDialog>([](ExitDialog* d) {
        test::child<QPushButton>(d, "CmdEfectuarCopiasSeg")->click();
        // Back in the exit dialog: the user stays.
        test::child<QPushButton>(d, "CMDCancelar")->click();
    });
    ExitDialog dialog(session(), registry_);
    EXPECT_EQ(dialog.exec(), ExitDialog::Stay);
    EXPECT_EQ(seen.value(0), FILE_LOCAL::t(txt::NaoFoiPossivelEfectuarEstaOperacao) + QLatin1Char('\n')
                                 + FILE_LOCAL::t(txt::AntesDeContinuarVerifiqueQueO));
    EXPECT_EQ(messages().at(0).kind, MessageKind::Information);
    EXPECT_TRUE(stayedOpen);
    // Nothing is written and the data is unchanged.
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TCondominio")).toInt(), 1);
}

TEST_P(BackupWindowTest, TheFileDialogIsShownAgainUntilANameFitsAndCancellingSaysNothing)
{
    if (GetParam() != db::Backend::Sqlite)
        GTEST_SKIP() << "the names do not depend on the engine";
    // Opened directly rather than from the exit dialog, so the restore option can be chosen later.
    BackupWindow w(session(), false);
    w.show();

    // A name without the product word, then the live database, then one that fits.
    const QStringList seen = test::answering(2, [&] {
        w.setFileChooser(answers({copyPath(QStringLiteral("arquivo.db")), session().install.mainDatabasePath(),
                                  copyPath(QStringLiteral("copia-LUMIRO-dez.db"))}));
        w.localizar();
    });
    EXPECT_EQ(seen, (QStringList{FILE_LOCAL::t(txt::ACopiaDeSegurancaDeveConter), FILE_LOCAL::t(txt::ACopiaDeSegurancaNaoPode)}));
    EXPECT_EQ(messages().at(0).kind, MessageKind::Information);
    EXPECT_EQ(shown_, 3);
    // The dialog comes back on the refused name.
    EXPECT_EQ(proposals_.value(1), QStringLiteral("arquivo.db"));
    EXPECT_EQ(w.pathBox()->text(), QDir::toNativeSeparators(copyPath(QStringLiteral("copia-LUMIRO-dez.db"))));
    // The accounts partner's path is derived from the accepted name by the same substitution as in
    // the first test.
    EXPECT_EQ(w.accountsPathBox()->text(), QDir::toNativeSeparators(copyPath(QStringLiteral("copia-Contas-dez.db"))));

    // Another operation empties the paths; a restore copy needs its partner.
    w.restoreOption()->click();
    EXPECT_TRUE(w.pathBox()->text().isEmpty());
    EXPECT_FALSE(test::child<QPushButton>(&w, "btnIniciar")->isEnabled());
    // An empty restore candidate with no accounts partner beside it is refused, and the path stays
    // empty.
    QFile lonely(copyPath(QStringLiteral("Lumiro-so.db")));
    ASSERT_TRUE(lonely.open(QIODevice::WriteOnly));
    lonely.close();
    const QStringList restoreSeen = test::answering(1, [&] {
        w.setFileChooser(answers({lonely.fileName()}));
        w.localizar();
    });
    EXPECT_EQ(restoreSeen, QStringList{FILE_LOCAL::t(txt::OFicheiroContasQueCorrespondeA)});
    EXPECT_TRUE(w.pathBox()->text().isEmpty());

    // Cancelling the dialog shows nothing.
    test::prompter().reset();
    // No answers means the first showing returns empty: a cancel, which shows nothing.
    w.setFileChooser(answers({}));
    w.localizar();
    EXPECT_TRUE(messages().empty());

    // A typed path passes the same rules as a chosen one.
    w.backupOption()->click();
    // A path typed into the box is checked on Start; the live accounts database's path gets the
    // same refusal as a name lacking the product word.
    w.pathBox()->setText(session().install.accountsDatabasePath());
    const QStringList typed = test::answering(1, [&] { test::child<QPushButton>(&w, "btnIniciar")->click(); });
    EXPECT_EQ(typed, QStringList{FILE_LOCAL::t(txt::ACopiaDeSegurancaDeveConter)});
}

TEST_P(BackupWindowTest, ARestoreByAUserWhoIsNotAnAdministratorIsRefusedWithTheDatabasesOpen)
{
    if (GetParam() != db::Backend::Sqlite)
        GTEST_SKIP() << "the server's restore is refused to everyone";
    // A pair to restore: a backup made first.
    BackupWindow w(session(), false);
    w.show();
    w.setFileChooser(answers({copyPath(QStringLiteral("Lumiro-a.db"))}));
    w.localizar();
    test::answering(1, [&] { w.iniciar(); });

    // Level 3 is below what a restore needs, so Start refuses it.
    session().userLevel = 3;
    BackupWindow again(session(), false);
    again.show();
    again.restoreOption()->click();
    again.setFileChooser(answers({copyPath(QStringLiteral("Lumiro-a.db"))}));
    again.localizar();
    // Comparing the database object's address shows the databases were neither closed nor
    // reopened.
    const db::Database* before = session().database.get();
    const QStringList seen = test::answering(1, [&] { test::child<QPushButton>(&again, "btnIniciar")->click(); });
    EXPECT_EQ(seen, QStringList{FILE_LOCAL::t(txt::SomenteUtilizadoresComNivelDe)});
    EXPECT_EQ(messages().back().kind, MessageKind::Error);
    EXPECT_EQ(session().database.get(), before);
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TCondominio")).toInt(), 1);
}

TEST_P(BackupWindowTest, ARestoreWaitsUntilTheOtherWindowsAreClosedAndThenPutsThePairBack)
{
    if (GetParam() != db::Backend::Sqlite)
        GTEST_SKIP() << "the server's restore is refused to everyone";
    // The backup windows have main as their parent but are made top-level windows, so their parent
    // is not counted among the other open windows.
    QWidget main;
    main.show();
    BackupWindow w(session(), false, &main);
    w.setWindowFlag(Qt::Window);
    w.show();
    w.setFileChooser(answers({copyPath(QStringLiteral("Lumiro-b.db"))}));
    w.localizar();
    test::answering(1, [&] { w.iniciar(); });
    // Added after the backup, so a count of 1 later proves that the restore replaced the data.
    test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Edifício Lua"));
    // Another working window of the program.
    QWidget working;
    working.show();

    BackupWindow again(session(), false, &main);
    again.setWindowFlag(Qt::Window);
    again.show();
    again.restoreOption()->click();
    again.setFileChooser(answers({copyPath(QStringLiteral("Lumiro-b.db"))}));
    again.localizar();
    // A working window of the program is open: nothing is closed.
    const db::Database* before = session().database.get();
    QStringList seen = test::answering(1, [&] { test::child<QPushButton>(&again, "btnIniciar")->click(); });
    EXPECT_EQ(seen, QStringList{FILE_LOCAL::t(txt::FecheAsOutrasJanelasDoLumiro)});
    EXPECT_EQ(session().database.get(), before);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TCondominio")).toInt(), 2);

    working.close();
    // Lets the close be processed before Start is tried again.
    test::settle();
    // The question, answered "Sim", then the outcome.
    seen = test::answering(2, [&] { test::child<QPushButton>(&again, "btnIniciar")->click(); });
    EXPECT_EQ(seen.value(1), FILE_LOCAL::t(txt::RestauroDaBaseDeDadosEfectuada));
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TCondominio")).toInt(), 1);
}

TEST_P(BackupWindowTest, ARestoreAsksFirstNamingTheCopyAndItsDateAndNoLeavesEverything)
{
    const bool embedded = GetParam() == db::Backend::Sqlite;
    const QString copy = copyPath(embedded ? QStringLiteral("Lumiro-q.db") : QStringLiteral("Lumiro-q.dump"));
    {
        BackupWindow w(session(), false);
        w.show();
        w.setFileChooser(answers({copy}));
        w.localizar();
        test::answering(1, [&] { w.iniciar(); });
    }
    ASSERT_TRUE(QFile::exists(copy));
    // The server's backup is a single dump; an empty accounts-named file beside it lets the choice
    // reach the restore, which the server then refuses.
    if (!embedded) {
        // The dump is one file; a partner named as an accounts copy lets the
        // choice through to the restore itself.
        QFile partner(copyPath(QStringLiteral("Contas-q.dump")));
        ASSERT_TRUE(partner.open(QIODevice::WriteOnly));
    }
    test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Edifício Lua"));

    BackupWindow w(session(), false);
    w.show();
    w.restoreOption()->click();
    w.setFileChooser(answers({copy}));
    w.localizar();
    const db::Database* before = session().database.get();
    if (!embedded) {
        // The server's copy is restored on the server: refused at once,
        // nothing asked.
        const QStringList seen = test::answering(1, [&] { test::child<QPushButton>(&w, "btnIniciar")->click(); });
        EXPECT_EQ(seen, QStringList{FILE_LOCAL::t(txt::ComOServidorDeBaseDe)});
        EXPECT_EQ(session().database.get(), before);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TCondominio")).toInt(), 2);
        return;
    }
    QString madeAt;
    {
        // The copy's own record of when it was made, stored as ISO text, is converted to local
        // time in the day-month-year and hours:minutes form the question uses.
        auto d = db::SqliteDatabase::open(copy, session().install.databasePassword,
                                          db::SqliteDatabase::OpenMode::Existing);
        madeAt = QDateTime::fromString(d->scalar(QStringLiteral("SELECT MadeAt FROM BackupPair")).toText(), Qt::ISODate)
                     .toLocalTime()
                     .toString(QStringLiteral("dd-MM-yyyy hh:mm"));
    }
    const QString question = QStringLiteral("Vai repor a cópia de segurança %1, de %2.\nTudo o que foi introduzido desde "
                                            "essa data será substituído. Deseja continuar?")
                                 .arg(QDir::toNativeSeparators(copy), madeAt);

    // The real box: "Não" is its default; taking it leaves everything.
    QString shown;
    QString defaultCaption;
    // The real message box is handled here: its text and default button are recorded, then the
    // default is clicked, declining the restore.
    test::whenModal<QMessageBox>([&](QMessageBox* box) {
        shown = box->text();
        defaultCaption = box->defaultButton() ? box->defaultButton()->text() : QString();
        box->defaultButton()->click();
    });
    test::child<QPushButton>(&w, "btnIniciar")->click();
    EXPECT_EQ(shown, question);
    EXPECT_EQ(defaultCaption, FILE_LOCAL::t(txt::Nao));
    EXPECT_EQ(session().database.get(), before);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TCondominio")).toInt(), 2);
    EXPECT_TRUE(w.isVisible());

    // "Sim": the pair is restored and the window closes.
    QStringList seen;
    // Answers the question with Sim and the following outcome box with the second entry, recording
    // both texts in seen.
    test::answerMessageBoxes(&seen, {FILE_LOCAL::t(txt::Sim), QString()});
    test::child<QPushButton>(&w, "btnIniciar")->click();
    test::prompter().disarm();
    EXPECT_EQ(seen, (QStringList{question, FILE_LOCAL::t(txt::RestauroDaBaseDeDadosEfectuada)}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TCondominio")).toInt(), 1);
    EXPECT_FALSE(w.isVisible());
}

// Enter moves on as Tab does, from the options and the path alike.
TEST_P(BackupWindowTest, EnterMovesToTheNextControl)
{
    if (GetParam() != db::Backend::Sqlite)
        GTEST_SKIP() << "the keys do not depend on the engine";
    BackupWindow w(session(), false);
    // Offscreen, the window must be activated for focus changes and key clicks to reach its
    // controls.
    ASSERT_TRUE(test::activate(&w));
    for (QWidget* from : std::initializer_list<QWidget*>{w.backupOption(), w.pathBox()}) {
        SCOPED_TRACE(from->objectName().toStdString());
        from->setFocus();
        test::settle();
        // Tab from each starting control shows which control comes next; Return from the same
        // start must land on that same control.
        QTest::keyClick(from, Qt::Key_Tab);
        // Each focus change is processed before the focus widget is read.
        test::settle();
        QWidget* next = QApplication::focusWidget();
        ASSERT_NE(next, from);
        from->setFocus();
        test::settle();
        QTest::keyClick(from, Qt::Key_Return);
        test::settle();
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}
