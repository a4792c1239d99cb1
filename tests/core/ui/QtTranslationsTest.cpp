#include "core/QtTranslations.h"
#include "core/Texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;

// Qt's file chooser and print dialog follow the user's language, where the
// platform ships Qt's translations.
TEST(QtTranslations, QtDialogsSpeakTheUsersLanguage)
{
    if (!QDir(qtTranslationsFolder()).exists(QStringLiteral("qt_pt_PT.qm")))
        GTEST_SKIP() << "Qt's translations are not installed (qt6-translations-l10n)";
    const struct {
        int offset;
        const char* fileName;
    } cases[] = {{0, "&Nome do Ficheiro:"}, {kSpanishOffset, "&Nombre de fichero:"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(installQtTranslations(c.offset)) << c.offset;
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QString::fromUtf8(c.fileName))
            << c.offset;
        EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Imprimir")) << c.offset;
    }
    // A folder without them: Qt's own English, and no earlier language left.
    QTemporaryDir empty;
    EXPECT_FALSE(installQtTranslations(0, empty.path()));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("File &name:"));
    installQtTranslations(0);
}
