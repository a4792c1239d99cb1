// The names of a backup's pair of files: the accounts copy's name, and the
// choices the file dialog refuses.
#include "maintenance/BackupNames.h"

#include "core/InstallSettings.h"
#include "core/TextIds.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::maintenance;

// The word is matched whatever its letter case, and only in the file name, never in folder names.
// Only its first occurrence is replaced, so "LumiroLumiro.db" becomes "ContasLumiro.db" and
// "/lumiro/copias/lUmIrO 2025.db" becomes "/lumiro/copias/Contas 2025.db".
TEST(BackupNames, TheAccountsCopyTakesContasForTheFirstProductWordOfTheFileName)
{
    struct Case {
        const char* main;
        const char* contas; // "" when the name lacks the product word
    };
    const Case cases[] = {
        {"/copias/copia-LUMIRO-dez.db", "/copias/copia-Contas-dez.db"},
        {"/copias/lumiro.db", "/copias/Contas.db"},
        {"/copias/LumiroLumiro.db", "/copias/ContasLumiro.db"},
        {"/lumiro/copias/lUmIrO 2025.db", "/lumiro/copias/Contas 2025.db"},
        {"/lumiro/arquivo.db", ""},
        {"/copias/arquivo.db", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accountsCopyOf(QString::fromUtf8(c.main)), QString::fromUtf8(c.contas)) << c.main;
    // The proposed name is the word followed by a two-digit day and month and the year: 7 March
    // 2025 gives "Lumiro07-03-2025.db".
    EXPECT_EQ(proposedBackupName(QDate(2025, 3, 7)), QStringLiteral("Lumiro07-03-2025.db"));
}

TEST(BackupNames, TheDialogRefusesNamesWithoutTheWordTheLiveFilesTheirFoldersAndLonelyRestoreCopies)
{
    const QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("dados/BDados"));
    QDir(root.path()).mkpath(QStringLiteral("posto"));
    QDir(root.path()).mkpath(QStringLiteral("copias"));
    InstallSettings s;
    s.dataFolder = root.filePath(QStringLiteral("dados"));
    s.workstationFolder = root.filePath(QStringLiteral("posto"));
    // Creates an empty file. An ASSERT inside the lambda only leaves the lambda, not the test.
    auto touch = [&](const QString& relative) {
        QFile f(root.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    touch(QStringLiteral("dados/BDados/Lumiro.db"));
    touch(QStringLiteral("dados/BDados/Contas.db"));
    touch(QStringLiteral("copias/Lumiro-a.db"));
    touch(QStringLiteral("copias/Contas-a.db"));
    touch(QStringLiteral("copias/Lumiro-b.db"));
    // A link to the live file's folder is its folder.
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("dados/BDados")), root.filePath(QStringLiteral("copias/atalho"))));

    struct Case {
        const char* path;
        int backup;  // 0: accepted
        int restore;
    };
    const int word = txt::ACopiaDeSegurancaDeveConter;
    const int place = txt::ACopiaDeSegurancaNaoPode;
    // Lumiro-a passes both ways because Contas-a exists. Lumiro-novo can be a backup target but
    // not a restore source, since nothing is there. Lumiro-b lacks its Contas-b for a restore. Any
    // path that resolves into the live database folder, through "..", through the link, or under
    // any name, is refused, as is the workstation folder. The data folder above the live folder is
    // allowed.
    const Case cases[] = {
        {"copias/Lumiro-a.db", 0, 0},
        {"copias/Lumiro-novo.db", 0, txt::OFicheiroQueEscolheuNaoSe},
        {"copias/Lumiro-b.db", 0, txt::OFicheiroContasQueCorrespondeA},
        {"copias/arquivo.db", word, word},
        {"dados/BDados/Lumiro.db", place, place},
        {"dados/BDados/../BDados/Lumiro.db", place, place},
        {"copias/atalho/Lumiro.db", place, place},
        {"dados/BDados/LumiroB.db", place, place},
        {"dados/BDados/Lumiro-x.db", place, place},
        {"posto/Lumiro.db", place, place},
        {"dados/Lumiro.db", 0, txt::OFicheiroQueEscolheuNaoSe},
    };
    for (const Case& c : cases) {
        const QString path = root.filePath(QString::fromUtf8(c.path));
        const CopyChoice backup = chooseBackupTarget(s, path);
        const CopyChoice restore = chooseRestoreSource(s, path);
        EXPECT_EQ(backup.refusal, c.backup) << c.path;
        EXPECT_EQ(restore.refusal, c.restore) << c.path;
        // An accepted backup keeps the path as given, not resolved, and pairs it with the accounts
        // name that accountsCopyOf derives.
        if (backup.accepted()) {
            EXPECT_EQ(backup.main, path);
            EXPECT_EQ(backup.contas, accountsCopyOf(path));
        } else {
            // A name without the word is told as an information, the rest as warnings.
            EXPECT_EQ(backup.kind, c.backup == word ? MessageKind::Information : MessageKind::Warning) << c.path;
        }
    }
}
