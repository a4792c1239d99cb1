#include "core/CsvFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;

TEST(CsvFile, CellsAreQuotedWithInnerQuotesDoubledAndLineBreaksAsBlanks)
{
    struct Case { const char* text; const char* expected; };
    for (const Case& c : {Case{"a\"b", "\"a\"\"b\";"}, Case{"", "\"\";"}, Case{"\"\"", "\"\"\"\"\"\";"},
                          Case{"um\r\ndois", "\"um dois\";"}, Case{"um\ndois\rtrês", "\"um dois três\";"},
                          Case{"a;b", "\"a;b\";"}})
        EXPECT_EQ(csv::cell(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(CsvFile, GridFileHasMarkTitleHeaderAndOneLinePerRow)
{
    const QByteArray bytes = csv::gridFile(QStringLiteral("Documentos com problemas"), QStringLiteral("Tipo;Nome"),
                                           {{QStringLiteral("D"), QString::fromUtf8("Condomínio \"Sol\"")}});
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF"
                                "Documentos com problemas\r\n"
                                "Tipo;Nome\r\n"
                                "\"D\";\"Condom\xC3\xADnio \"\"Sol\"\"\";\r\n"));
    // A grid without rows gives the title and the header only.
    EXPECT_EQ(csv::gridFile(QStringLiteral("T"), QStringLiteral("H"), {}), QByteArray("\xEF\xBB\xBFT\r\nH\r\n"));
}

TEST(CsvFile, WritingReplacesAFileAndReportsAFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("problemas.csv"));
    ASSERT_EQ(csv::writeFile(path, "old content that is longer"), csv::WriteResult::Written);
    ASSERT_EQ(csv::writeFile(path, "new"), csv::WriteResult::Written);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new"));
    EXPECT_EQ(csv::writeFile(dir.filePath(QStringLiteral("no/such/folder.csv")), "x"), csv::WriteResult::Failed);
}

TEST(CsvFile, RecordsHaveOneQuotedCellPerValueAndKeepTheirLineBreaks)
{
    EXPECT_EQ(csv::record({QStringLiteral("a\"b"), QString(), QStringLiteral("um\r\ndois;três")}),
              QString::fromUtf8("\"a\"\"b\";\"\";\"um\r\ndois;três\""));
    EXPECT_EQ(csv::recordsFile({QStringLiteral("Nome"), QStringLiteral("Obs")}, {{QStringLiteral("Sá"), QString()}}),
              QByteArray("\xEF\xBB\xBF\"Nome\";\"Obs\"\r\n\"S\xC3\xA1\";\"\"\r\n"));
}

TEST(CsvFile, AFailureWhileWritingKeepsThePreviousFileAndLeavesNothingBehind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("entidades.csv"));
    ASSERT_EQ(csv::writeFile(path, "previous"), csv::WriteResult::Written);
    // The disk fills up half way through the new content, a short one and a
    // long one.
    for (const int size : {300, 1024 * 1024}) {
        {
            test::FileSizeLimit limit(100);
            EXPECT_EQ(csv::writeFile(path, QByteArray(size, 'x')), csv::WriteResult::Failed) << size;
        }
        EXPECT_EQ(test::fileBytes(path), QByteArray("previous")) << size;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("entidades.csv")});
    // A folder of that name is not replaced by the file.
    EXPECT_EQ(csv::writeFile(dir.path(), "x"), csv::WriteResult::Failed);
}
