// A legacy pair into a new data folder: whole or nothing, then opened as the
// program opens its folders; files the reading library cannot read refused.
#include "legacy/LegacyPairs.h"

#include "core/BuildFolder.h"
#include "core/Session.h"
#include "core/TextIds.h"
#include "core/db/DatabaseOpener.h"
#include "core/db/SqliteDatabase.h"
#include "core/startup/StartupChecks.h"
#include "entities/PayerBankNumbers.h"
#include "expenses/ExpenseChecks.h"
#include "occurrences/OccurrenceRights.h"
#include "receivables/DocumentOwnerChecks.h"
#include "legacy/FolderImport.h"
#include "legacy/MdbSource.h"
#include "shell/Login.h"
#include "shell/StartupSequence.h"
#include "support/TestDatabase.h"
#include "support/Workers.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::test::legacy;
using lumiro::legacy::ImportRefused;
using lumiro::legacy::importIntoNewFolder;

namespace {

// Each test gets a fresh test data folder. The import targets its subfolder "importada", which
// does not exist when a test starts.
class FolderImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ensureApplication();
        // The settings are copied from the test folder so that the installation's own values stay
        // as they are; only the data folder is moved to the target.
        settings_ = folder_.settings();
        settings_.dataFolder = QDir(folder_.path()).filePath(QStringLiteral("importada"));
    }
    // What the parent folder holds besides the test's own files.
    QStringList leftBeside() const
    {
        // Hidden entries are listed so that the dot-named working folders of an import are seen.
        // Filtering on "import" keeps only the target and any import leftovers.
        return QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(
            QStringLiteral("import"));
    }
    // ASSERT_TRUE inside a void helper returns only from the helper. If the file cannot be opened,
    // the test records a failure and goes on.
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Owns the temporary parent folder for the test's lifetime; every path a test builds lies
    // under it.
    test::TestDataFolder folder_;
    InstallSettings settings_;
};

} // namespace

TEST_F(FolderImport, TheImportedFolderOpensPassesTheStartUpChecksAndItsUsersLogIn)
{
    MemorySource pair = pairAt270();
    const auto report = importIntoNewFolder(pair, settings_);
    // The 270 pair reports nineteen steps.
    EXPECT_EQ(report.steps.size(), 19);
    // The working folder the import built in was renamed to the target or removed, so nothing else
    // is left beside it.
    EXPECT_EQ(leftBeside(), QStringList{QStringLiteral("importada")});
    // The lock that held the folder while it was built went with it.
    EXPECT_FALSE(QFileInfo::exists(QDir(settings_.dataFolder).filePath(QStringLiteral("Lumiro.lock"))));

    db::OpenReport opened;
    Session session;
    session.install = settings_;
    session.database = db::openDatabases(settings_, &opened);
    // Neither created nor upgraded: the import wrote the schema the program expects, so opening
    // found nothing to do.
    EXPECT_FALSE(opened.created);
    EXPECT_FALSE(opened.upgraded);
    // Runs the same per-opening steps the program runs before its checks, so that the checks see
    // the folder as a real start would.
    shell::StartupSequence::everyOpening(session.db());
    // The checks of an opening, as the program adds them.
    startup::StartupChecks checks;
    occurrences::addStartupChecks(checks);
    // The receivables and expense checks return collections of the documents they flagged. Both
    // must be empty after an import.
    const auto documents = receivables::addStartupChecks(checks);
    const auto expenseDocuments = expenses::addStartupChecks(checks);
    entities::addStartupChecks(checks);
    for (const auto& f : checks.run(session.db()))
        ADD_FAILURE() << f.check.toStdString() << ": " << f.message.toStdString();
    EXPECT_TRUE(documents->all().empty());
    EXPECT_TRUE(expenseDocuments->empty());
    EXPECT_EQ(session.db().scalar(QStringLiteral("SELECT COUNT(*) FROM TRecibo")).toInt(), 4);
    // The imported user 1 authenticates with its legacy password.
    EXPECT_EQ(shell::Login::authenticate(session, QStringLiteral("1"), QStringLiteral("segredo")).outcome,
              shell::Login::Outcome::Ok);
    // Keyed with the installation's password: not a plain file.
    QFile main(settings_.mainDatabasePath());
    ASSERT_TRUE(main.open(QIODevice::ReadOnly));
    // The main database must not begin with SQLite's plain header, because the file is keyed.
    EXPECT_FALSE(main.read(16).startsWith("SQLite format 3"));
}

TEST_F(FolderImport, ARefusedImportLeavesNoFolderAndAnExistingDatabaseIsNotTouched)
{
    MemorySource tooLong;
    tooLong.table(File::Main, QStringLiteral("TSetup"), {text("AppVer", 7)});
    tooLong.row({"2.11.3"});
    tooLong.table(File::Main, QStringLiteral("TCondominio"), {text("CodCondominio", 4), text("Nome", 255)});
    // A Nome of 51 characters. The refusal must name the table and the row's key 0001.
    tooLong.row(lumiro::legacy::RawRow{QByteArray("0001"), QByteArray(51, 'x')});
    const QString refused = refusalOf([&] { importIntoNewFolder(tooLong, settings_); });
    EXPECT_TRUE(refused.contains(QStringLiteral("TCondominio")) && refused.contains(QStringLiteral("0001"))) << refused.toStdString();
    // A refused import leaves neither the target nor a working folder behind.
    EXPECT_FALSE(QFileInfo::exists(settings_.dataFolder));
    EXPECT_TRUE(leftBeside().isEmpty()) << leftBeside().join(QLatin1Char(' ')).toStdString();

    // A folder that already holds a database.
    writeFile(settings_.mainDatabasePath(), "dados da firma");
    MemorySource pair = pairAt270();
    EXPECT_TRUE(refusalOf([&] { importIntoNewFolder(pair, settings_); }).contains(QStringLiteral("Lumiro.db")));
    QFile kept(settings_.mainDatabasePath());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("dados da firma"));
    EXPECT_EQ(leftBeside(), QStringList{QStringLiteral("importada")});
}

TEST_F(FolderImport, AnEmptyTargetFolderReceivesTheDatabases)
{
    // An existing but empty target folder is accepted; both the main and the accounts database
    // land in it.
    QDir().mkpath(settings_.dataFolder);
    MemorySource pair = pairAt270();
    importIntoNewFolder(pair, settings_);
    EXPECT_TRUE(QFileInfo::exists(settings_.mainDatabasePath()));
    EXPECT_TRUE(QFileInfo::exists(settings_.accountsDatabasePath()));
    EXPECT_EQ(leftBeside(), QStringList{QStringLiteral("importada")});
}

TEST_F(FolderImport, FilesTheReadingLibraryCannotReadAreRefusedNamingThem)
{
    const QString legacyFolder = QDir(folder_.path()).filePath(QStringLiteral("antiga"));
    const QString main = QDir(legacyFolder).filePath(QStringLiteral("Lumiro.mdb"));
    const QString accounts = QDir(legacyFolder).filePath(QStringLiteral("Contas.mdb"));

    // Missing files.
    QDir().mkpath(legacyFolder);
    // The source is opened in its constructor, so a missing Lumiro.mdb is refused there, naming
    // the full path.
    EXPECT_TRUE(refusalOf([&] { lumiro::legacy::MdbSource s(legacyFolder); }).contains(main));
    // A text file, and a database of this program, under the legacy names.
    writeFile(main, QByteArray("isto não é uma base de dados\n").repeated(400));
    EXPECT_TRUE(refusalOf([&] { lumiro::legacy::MdbSource s(legacyFolder); }).contains(main));
    test::TestDataFolder ours;
    // Opens and at once closes a database of this program, so that its file is complete on disk
    // before it is copied under the legacy name.
    ours.open().reset();
    QFile::remove(main);
    ASSERT_TRUE(QFile::copy(ours.settings().mainDatabasePath(), main));
    writeFile(accounts, QByteArray(8192, '\0'));
    const QString refused = refusalOf([&] { lumiro::legacy::MdbSource s(legacyFolder); });
    EXPECT_TRUE(refused.contains(main)) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("não foi importada")));
    // refusalFor can judge a single file; the all-zero accounts file is refused on its own.
    EXPECT_FALSE(lumiro::legacy::MdbSource::refusalFor(accounts).isEmpty());

    // The command line says so and ends with a failure, creating nothing.
    QProcess cli;
    // The import command line is run as a separate process with the test's installation settings.
    cli.setProcessEnvironment(test::workerEnvironment(settings_, folder_.path(), 1000));
    cli.start(QStringLiteral(LUMIRO_IMPORT_CLI), {legacyFolder, settings_.dataFolder});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(cli.readAllStandardError()).contains(main));
    // A failed run exits with 1, names the unreadable file on stderr and leaves no target folder.
    EXPECT_FALSE(QFileInfo::exists(settings_.dataFolder));
}

TEST_F(FolderImport, TheCommandLinesHelpIsInTheLanguageOfAProgramWithoutSession)
{
    QProcess cli;
    cli.setProcessEnvironment(test::workerEnvironment(settings_, folder_.path(), 1000));
    // A single argument is not a full command line, so the tool prints its help and exits with 2.
    cli.start(QStringLiteral(LUMIRO_IMPORT_CLI), {folder_.path()});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 2);
    const QString help = QString::fromUtf8(cli.readAllStandardError());
    // A Session with no user supplies the texts in the language a program without a session uses;
    // every help text must appear in it.
    const Session nobody;
    for (const int id : {txt::ImportaUmParDeBasesDe, txt::Antiga, txt::PastaComLumiroMdbEContas, txt::Nova,
                         txt::PastaDeDadosNova, txt::EscreveNaBaseDeDadosVazia, txt::DefinicoesDaInstalacaoDonaDaPasta,
                         txt::FicheiroIni})
        EXPECT_TRUE(help.contains(nobody.text(id))) << id << ' ' << help.toStdString();
}

// Every refusal is in the language asked: the missing file, the target that
// is no folder, a version too new, and a value refused with its table, key,
// column and reason (the type names too).
TEST_F(FolderImport, RefusalsAreInTheLanguageAsked)
{
    const QString legacyFolder = QDir(folder_.path()).filePath(QStringLiteral("antiga"));
    QDir().mkpath(legacyFolder);
    const QString main = QDir(legacyFolder).filePath(QStringLiteral("Lumiro.mdb"));
    // The target path is written as a file, so the import must refuse it as not a folder.
    writeFile(settings_.dataFolder, "um ficheiro");
    MemorySource newer;
    newer.table(File::Main, QStringLiteral("TSetup"), {text("AppVer", 7)});
    newer.row({"2.12.0"});
    MemorySource badFlag;
    badFlag.table(File::Main, QStringLiteral("TSetup"), {text("AppVer", 7)});
    badFlag.row({"2.11.3"});
    badFlag.table(File::Main, QStringLiteral("TUtilizador"), {text("CodUtilizador", 2), text("Ativo", 2)});
    // Ativo holds "2", which the conversion refuses as neither true nor false.
    badFlag.row({"1", "2"});

    struct Case {
        int language;
        QString missing, notAFolder, tooNew, value;
    };
    // Each language is given by the offset its texts start at: 0 for the first language and
    // kSpanishOffset for the second. Whole messages are compared, not fragments.
    const Case cases[] = {
        {0, QStringLiteral("Falta o ficheiro %1. A base de dados não foi importada.").arg(main),
         QStringLiteral("%1 não é uma pasta. A base de dados não foi importada.").arg(settings_.dataFolder),
         QStringLiteral("A base de dados tem a versão 2.12.0, mais recente do que a 2.11.3 que este programa importa: "
                        "foi escrita por um programa mais recente. A base de dados não foi importada."),
         QStringLiteral("Tabela TUtilizador, registo CodUtilizador = 1, coluna Ativo: o valor \"2\" (Texto) não é "
                        "verdadeiro nem falso. A base de dados não foi importada.")},
        {kSpanishOffset, QStringLiteral("Falta el fichero %1. La base de datos no ha sido importada.").arg(main),
         QStringLiteral("%1 no es una carpeta. La base de datos no ha sido importada.").arg(settings_.dataFolder),
         QStringLiteral("La base de datos tiene la versión 2.12.0, más reciente que la 2.11.3 que este programa importa: "
                        "ha sido escrita por un programa más reciente. La base de datos no ha sido importada."),
         QStringLiteral("Tabla TUtilizador, registro CodUtilizador = 1, columna Ativo: el valor \"2\" (Texto) no es "
                        "verdadero ni falso. La base de datos no ha sido importada.")},
    };
    for (const Case& c : cases) {
        lumiro::legacy::ImportOptions options;
        options.languageOffset = c.language;
        EXPECT_EQ(refusalOf([&] { lumiro::legacy::MdbSource s(legacyFolder, c.language); }), c.missing);
        EXPECT_EQ(refusalOf([&] { importIntoNewFolder(newer, settings_, options); }), c.notAFolder);
        // Each language gets its own empty session database, so the first refusal cannot affect
        // the second.
        test::TestSession fresh;
        EXPECT_EQ(refusalOf([&] { lumiro::legacy::importPair(fresh.db(), newer, options); }), c.tooNew);
        EXPECT_EQ(refusalOf([&] { lumiro::legacy::importPair(fresh.db(), badFlag, options); }), c.value);
    }
}

// The program's start in a data folder removes the folders that imports
// stopped dead left beside it, and nothing else: not a folder an import is
// building, not a link, not another name.
TEST_F(FolderImport, TheProgramsStartRemovesTheFoldersOfImportsStoppedDead)
{
    const QDir beside(folder_.path());
    // Only working folders named with the prefix and a six-character suffix, and no longer held by
    // a builder, should be removed. Here that means k1ll3d and Ab12Cd.
    writeFile(beside.filePath(QStringLiteral(".lumiro-import-k1ll3d/BDados/Lumiro.db")), "meio importado");
    writeFile(beside.filePath(QStringLiteral(".lumiro-import-Ab12Cd/Lumiro.lock")), "");
    writeFile(beside.filePath(QStringLiteral(".lumiro-import-x/ficheiro")), "outro nome");
    writeFile(beside.filePath(QStringLiteral("alvo-import/ficheiro")), "apontado");
    // A link named like a working folder. Its target folder must survive too.
    ASSERT_TRUE(QFile::link(beside.filePath(QStringLiteral("alvo-import")), beside.filePath(QStringLiteral(".lumiro-import-ln0000"))));
    // A working folder still held by its builder stands for an import in progress and must not be
    // touched at start.
    auto working = files::BuildFolder::make(folder_.path(), files::importFolderPrefix);
    ASSERT_TRUE(working);
    writeFile(QDir(working->path()).filePath(QStringLiteral("BDados/Lumiro.db")), "a importar");

    Session session;
    session.install = settings_;
    ASSERT_TRUE(shell::StartupSequence().run(session).ok);

    // After the start, k1ll3d and Ab12Cd are gone. Everything else stays: the link, the short name
    // "x", the live working folder, the link's target and the import target.
    QStringList expected{QStringLiteral(".lumiro-import-ln0000"), QStringLiteral(".lumiro-import-x"),
                         QDir(working->path()).dirName(), QStringLiteral("alvo-import"), QStringLiteral("importada")};
    expected.sort();
    QStringList left = leftBeside();
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(QFileInfo::exists(beside.filePath(QStringLiteral("alvo-import/ficheiro"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(working->path()).filePath(QStringLiteral("BDados/Lumiro.db"))));
    // Its builder gone without renaming it, the folder goes with it.
    const QString workingPath = working->path();
    // Destroying the builder without renaming its folder removes that folder.
    working.reset();
    EXPECT_FALSE(QFileInfo::exists(workingPath));
}
