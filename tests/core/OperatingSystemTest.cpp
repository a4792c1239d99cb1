/*
 * Exercises the file, environment, shell-message and program-start helpers of the operating-system
 * layer against a temporary folder and the process environment. Copies are checked byte for byte,
 * including one cut short by a file size limit, which must fail and leave the previous target
 * untouched. Program start is checked by waiting on a folder watcher rather than on a timer.
 */
#include "core/OperatingSystem.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro::os;

namespace {

// Fills a file with size copies of fill; a failed open ends only this helper, not the calling
// test, because ASSERT returns from the function it is in.
void writeFile(const QString& path, qsizetype size, char fill)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, fill));
}

// A file that cannot be opened reads as an empty array, so a missing target compares unequal to
// any non-empty content.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(OperatingSystem, FilesExistAndCopyExactly)
{
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.bin"));
    const QString small = dir.filePath(QStringLiteral("small.bin"));
    const QString target = dir.filePath(QStringLiteral("copy.bin"));
    QByteArray content;
    // Values cycle through 0 to 250, so a copy that drops, repeats or shifts bytes cannot match.
    for (int i = 0; i < 10000; ++i)
        content.append(char(i % 251));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    writeFile(small, 10, 'a');

    // A folder, a missing name and an empty path all count as not existing; only the regular file
    // does.
    EXPECT_FALSE(ficheiroExiste(dir.path()));
    EXPECT_TRUE(ficheiroExiste(big));
    EXPECT_FALSE(ficheiroExiste(dir.filePath(QStringLiteral("none"))));
    EXPECT_FALSE(ficheiroExiste(QString()));

    EXPECT_TRUE(copiaFicheiro(big, target).ok);
    EXPECT_EQ(readFile(target), content);
    // A small file over a larger target leaves it exactly as long as the source.
    EXPECT_TRUE(copiaFicheiro(small, target).ok);
    EXPECT_EQ(readFile(target), QByteArray(10, 'a'));

    const CopyResult missing = copiaFicheiro(dir.filePath(QStringLiteral("none")), target);
    EXPECT_FALSE(missing.ok);
    // A failed copy reports a message beginning with "Error: " and leaves the target at its
    // previous ten bytes.
    EXPECT_TRUE(missing.message.startsWith(QLatin1String("Error: ")));
    EXPECT_EQ(readFile(target), QByteArray(10, 'a'));

    // The disk fills up with the last bytes of the copy: a failure, and the
    // target as it was.
    {
        // While this object lives, writes past 256 bytes fail, so the 10000-byte copy runs out
        // partway.
        const lumiro::test::FileSizeLimit full(256);
        const CopyResult cut = copiaFicheiro(big, target);
        EXPECT_FALSE(cut.ok);
        EXPECT_FALSE(cut.message.isEmpty());
    }
    EXPECT_EQ(readFile(target), QByteArray(10, 'a'));
    // Only big.bin, small.bin and copy.bin remain, so the failed copy left no partial or extra
    // file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

TEST(OperatingSystem, EnvironmentByPosition)
{
    // Positions are fixed: index 6 reads COMPUTERNAME and 19 reads TEMP, while 23 is one past the
    // end and reads empty.
    ASSERT_EQ(environmentNames().size(), 23);
    EXPECT_EQ(environmentNames()[6], QStringLiteral("COMPUTERNAME"));
    EXPECT_EQ(environmentNames()[19], QStringLiteral("TEMP"));
    qputenv("COMPUTERNAME", "PC01");
    EXPECT_EQ(leVariavelAmbiente(6), QStringLiteral("PC01"));
    qunsetenv("COMPUTERNAME");
    EXPECT_FALSE(leVariavelAmbiente(6).isEmpty()); // the host name
    qunsetenv("LOGONSERVER");
    EXPECT_EQ(leVariavelAmbiente(10), QString());
    EXPECT_EQ(leVariavelAmbiente(23), QString());
    // An explicit TEMP wins; once it is unset, the value falls back to Qt's temporary path.
    qputenv("TEMP", "/var/tmp/x");
    EXPECT_EQ(leVariavelAmbiente(19), QStringLiteral("/var/tmp/x"));
    qunsetenv("TEMP");
    EXPECT_EQ(leVariavelAmbiente(19), QDir::tempPath());
}

TEST(OperatingSystem, ShellTexts)
{
    // Codes without a text of their own, such as 42, get the generic unknown-error message.
    EXPECT_EQ(mensagemErroShell(2), QStringLiteral("Ficheiro não encontrado."));
    EXPECT_EQ(mensagemErroShell(31), QStringLiteral("Não há nenhum programa associado ao tipo de ficheiro."));
    EXPECT_EQ(mensagemErroShell(42), QStringLiteral("Erro desconhecido."));
}

TEST(OperatingSystem, ProgramsStartWithArgumentLists)
{
    lumiro::test::ensureApplication();
    QTemporaryDir dir;
    // The name holds spaces and a semicolon, so it becomes one file only if it reaches the program
    // as a single argument with no shell splitting.
    const QString marker = dir.filePath(QStringLiteral("a b; rm -rf x"));
    // The program runs on its own: the test waits for the folder to change,
    // however long the machine takes, not for a time.
    QFileSystemWatcher watcher({dir.path()});
    // The watcher is set up before the program starts, and the existence check below skips the
    // wait if the file is already there, so no change is missed.
    QEventLoop changed;
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &changed, [&] {
        if (QFile::exists(marker))
            changed.quit();
    });
    ASSERT_TRUE(iniciaPrograma(QStringLiteral("touch"), {marker}));
    if (!QFile::exists(marker))
        changed.exec();
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QFileInfo(marker).fileName()})
        << "one argument, one file";
    // A program that cannot be started gives false.
    EXPECT_FALSE(iniciaPrograma(QStringLiteral("/nonexistent/program")));
}
