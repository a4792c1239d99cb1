/*
 * Checks the text table from three sides: every txt:: name the program's sources use must have a
 * Portuguese entry and a twin at id + kSpanishOffset, the Portuguese range must match the Spanish
 * one id for id, and texto returns known strings, keeps blanks at either end and brackets an
 * unknown id. namedIds reads the generated id header with a regular expression, and scanSources
 * walks src for txt:: names and for calls that pass a bare five-digit number. The first test joins
 * the two maps against TextTable::instance().
 */
#include "core/Texts.h"
#include "core/TextIds.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace lumiro;

namespace {

// The named ids of the generated header: name -> id.
QHash<QString, int> namedIds()
{
    // Only the exact form "inline constexpr int Name = 123;" is matched; a declaration written any
    // other way is not picked up, and the size floor in the first test is what catches a header
    // that yields too few.
    static const QRegularExpression declaration(QStringLiteral(R"(inline constexpr int (\w+) = (\d+);)"));
    QHash<QString, int> ids;
    QFile f(QStringLiteral(LUMIRO_TEXT_IDS_HEADER));
    // An unreadable header gives an empty map, which then fails the size assertion instead of the
    // test going on with nothing.
    if (!f.open(QIODevice::ReadOnly))
        return ids;
    auto m = declaration.globalMatch(QString::fromUtf8(f.readAll()));
    while (m.hasNext()) {
        const auto match = m.next();
        ids.insert(match.captured(1), match.captured(2).toInt());
    }
    return ids;
}

struct SourceScan {
    QSet<QString> names;  // every txt::<name> the program's sources write
    QStringList numbered; // calls that name a text by its number
};

SourceScan scanSources()
{
    // The leading \b keeps longer names ending in "txt" out; the capture is the identifier after
    // txt::, so "txt::Sim" yields "Sim".
    static const QRegularExpression named(QStringLiteral(R"(\btxt::(\w+))"));
    // Matches texto( or text( followed by a five-digit literal, with blanks allowed around the
    // parenthesis, so "texto(11587" and "text ( 10373" both count as numbered calls.
    static const QRegularExpression numbered(QStringLiteral(R"((?:\btexto|\btext)\s*\(\s*\d{5}\b)"));
    SourceScan scan;
    QDirIterator it(QStringLiteral(LUMIRO_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(f.readAll());
        auto m = named.globalMatch(source);
        while (m.hasNext())
            scan.names.insert(m.next().captured(1));
        auto n = numbered.globalMatch(source);
        while (n.hasNext())
            scan.numbered << f.fileName() + QStringLiteral(": ") + n.next().captured(0);
    }
    return scan;
}

} // namespace

TEST(TextTable, EveryTextTheCodeNamesExistsInBothLanguages)
{
    const QHash<QString, int> ids = namedIds();
    // A floor on the count guards against a regular expression that quietly matches only a few
    // declarations.
    ASSERT_GT(ids.size(), 1700);
    EXPECT_EQ(ids.value(QStringLiteral("Sim")), txt::Sim); // the header parsed is the one compiled
    const SourceScan scan = scanSources();
    ASSERT_TRUE(scan.names.contains(QStringLiteral("Sim"))); // the scan itself works
    const TextTable& table = TextTable::instance();
    for (const QString& name : scan.names) {
        // ASSERT stops at the first unknown name, because ids.value would give 0 for it and the
        // table checks that follow would mean nothing.
        ASSERT_TRUE(ids.contains(name)) << name.toStdString();
        const int id = ids.value(name);
        EXPECT_TRUE(table.contains(id)) << name.toStdString();
        EXPECT_TRUE(table.contains(id + kSpanishOffset)) << name.toStdString();
    }
    // Any numbered calls found are listed one per line in the failure message.
    EXPECT_TRUE(scan.numbered.isEmpty()) << scan.numbered.join(QLatin1Char('\n')).toStdString();
}

TEST(TextTable, EveryTextHasItsTwin)
{
    const TextTable& table = TextTable::instance();
    int portuguese = 0;
    // Equality checks both directions at once: a Portuguese entry without its Spanish twin fails,
    // and so does a Spanish entry without its Portuguese one.
    for (int id = 10002; id < 20000; ++id) {
        if (id == 11466) // no Portuguese text; its Spanish entry is asked for by no code
            continue;
        EXPECT_EQ(table.contains(id), table.contains(id + kSpanishOffset)) << id;
        portuguese += table.contains(id) ? 1 : 0;
    }
    EXPECT_GT(portuguese, 1700);
    EXPECT_FALSE(table.contains(11466));
}

TEST(TextTable, LanguageOffset)
{
    EXPECT_EQ(texto(11587), QStringLiteral("Ocorreu um erro na aplicação."));
    // The second argument selects the language by offset; without it the Portuguese text is
    // returned.
    EXPECT_EQ(texto(11587, kSpanishOffset), QStringLiteral("Se ha producido un error en la solicitud"));
    EXPECT_EQ(texto(10373), QStringLiteral("Carácter inválido"));
    EXPECT_EQ(texto(10906), QStringLiteral("Este condomínio não está activo!"));
    // Blanks at either end are part of a text.
    EXPECT_TRUE(texto(12384).endsWith(QStringLiteral("através do email ")));
    EXPECT_EQ(texto(10684), QStringLiteral(" Débitos por liquidar "));
    // An id with no entry comes back as its number in brackets, not as an empty string.
    EXPECT_EQ(texto(99999), QStringLiteral("[99999]"));
}
