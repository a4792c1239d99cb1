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

// A text cell that a spreadsheet would read as a formula gets an apostrophe
// before it; a value (a number, an amount, a date) is written as it is.
TEST(CsvFile, TextsThatLookLikeFormulasAreWrittenAsTextsAndValuesAsTheyAre)
{
    using csv::Kind;
    struct Case {
        const char* text;
        Kind kind;
        const char* written;
    };
    const Case cases[] = {
        {"=1+1", Kind::Text, "'=1+1"},
        {"=HYPERLINK(\"http://x\")", Kind::Text, "'=HYPERLINK(\"http://x\")"},
        {"+351 912 000 000", Kind::Text, "'+351 912 000 000"},
        {"-25,50 Lda", Kind::Text, "'-25,50 Lda"},
        {"@SOMA(A1)", Kind::Text, "'@SOMA(A1)"},
        {"\tx", Kind::Text, "'\tx"},
        {"\rx", Kind::Text, "'\rx"},
        {"Sol = Lua", Kind::Text, "Sol = Lua"},
        {"", Kind::Text, ""},
        {"-25,50", Kind::Value, "-25,50"},
        {"+3", Kind::Value, "+3"},
        {"01-02-2025", Kind::Value, "01-02-2025"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csv::inert(QString::fromUtf8(c.text), c.kind), QString::fromUtf8(c.written)) << c.text;

    // Each writer applies its columns' kinds; a cell without one is a text.
    const csv::Kinds kinds{Kind::Text, Kind::Value};
    EXPECT_EQ(csv::line({QStringLiteral("=1"), QStringLiteral("-2"), QStringLiteral("-3")}, kinds),
              QStringLiteral("\"'=1\";\"-2\";\"'-3\";"));
    EXPECT_EQ(csv::record({QStringLiteral("=\"a\""), QStringLiteral("-2")}, kinds), QStringLiteral("\"'=\"\"a\"\"\";\"-2\""));
    EXPECT_TRUE(csv::gridFile(QStringLiteral("T"), QStringLiteral("H"), {{QStringLiteral("@x"), QStringLiteral("-1")}}, kinds)
                    .endsWith("\"'@x\";\"-1\";\r\n"));
}

// A report's cells are known only as shown: those that read as the program's
// numbers and amounts are values, everything else texts.
TEST(CsvFile, ACellKnownOnlyAsShownIsAValueWhenItReadsAsANumber)
{
    for (const char* value : {"-25,50", "-1.234,50 €", "+3", "-5%", "-1234567,5", "12"})
        EXPECT_EQ(csv::kindShown(QString::fromUtf8(value)), csv::Kind::Value) << value;
    for (const char* text : {"-25,50 Lda", "=1+1", "-", "-1.2.3", "@12", "-12,5x", "+351 912 000 000"})
        EXPECT_EQ(csv::kindShown(QString::fromUtf8(text)), csv::Kind::Text) << text;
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
