#include "core/Texts.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace lumiro;

namespace {

// The text ids the program asks for: written as texto(<id>...), .text(<id>)
// or a constant whose name starts with kText.
QSet<int> idsUsedByTheCode()
{
    static const QRegularExpression call(QStringLiteral(R"((?:\btexto|\btext)\s*\(\s*(\d{5})\b)"));
    static const QRegularExpression constant(QStringLiteral(R"(\bkText\w*\s*=\s*(\d{5})\b)"));
    QSet<int> ids;
    QDirIterator it(QStringLiteral(LUMIRO_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(f.readAll());
        for (const QRegularExpression* re : {&call, &constant}) {
            auto m = re->globalMatch(source);
            while (m.hasNext())
                ids.insert(m.next().captured(1).toInt());
        }
    }
    return ids;
}

} // namespace

TEST(TextTable, EveryIdTheCodeAsksForExistsInBothLanguages)
{
    const QSet<int> ids = idsUsedByTheCode();
    ASSERT_TRUE(ids.contains(12383)); // the scan itself works
    const TextTable& table = TextTable::instance();
    for (int id : ids) {
        EXPECT_GE(id, 10002);
        EXPECT_LE(id, 12422);
        EXPECT_TRUE(table.contains(id)) << id;
        EXPECT_TRUE(table.contains(id + kSpanishOffset)) << id;
    }
}

TEST(TextTable, EveryTextHasItsTwin)
{
    const TextTable& table = TextTable::instance();
    int portuguese = 0;
    for (int id = 10002; id <= 12422; ++id) {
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
    EXPECT_EQ(texto(11587, kSpanishOffset), QStringLiteral("Se ha producido un error en la solicitud"));
    EXPECT_EQ(texto(10373), QStringLiteral("Carácter inválido"));
    EXPECT_EQ(texto(10906), QStringLiteral("Este condomínio não está activo!"));
    // Blanks at either end are part of a text.
    EXPECT_TRUE(texto(12384).endsWith(QStringLiteral("através do email ")));
    EXPECT_EQ(texto(10684), QStringLiteral(" Débitos por liquidar "));
    EXPECT_EQ(texto(99999), QStringLiteral("[99999]"));
}
