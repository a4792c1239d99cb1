#include "core/QtTranslations.h"
#include "core/Texts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;

namespace {

bool translationsInstalled()
{
    return QDir(qtTranslationsFolder()).exists(QStringLiteral("qt_pt_PT.qm"));
}

} // namespace

// Qt's file chooser and print dialog follow the user's language, where the
// platform ships Qt's translations: for Portuguese the European words where
// the European catalogue has them, the Brazilian ones for everything else.
TEST(QtTranslations, QtDialogsSpeakTheUsersLanguage)
{
    if (!translationsInstalled())
        GTEST_SKIP() << "Qt's translations are not installed (qt6-translations-l10n)";
    const struct {
        int offset;
        const char* context;
        const char* source;
        const char* translated;
    } cases[] = {
        {0, "QFileDialog", "File &name:", "&Nome do Ficheiro:"}, // the European catalogue's own
        {0, "QPrintDialog", "&Print", "&Imprimir"},               // missing there: the Brazilian one's
        {0, "QPlatformTheme", "Cancel", "Cancelar"},
        {0, "QPrintDialog", "Print to File (PDF)", "Imprimir para arquivo (PDF)"},
        {kSpanishOffset, "QFileDialog", "File &name:", "&Nombre de fichero:"},
        {kSpanishOffset, "QPrintDialog", "&Print", "Im&primir"},
        {kSpanishOffset, "QPlatformTheme", "Cancel", "Cancelar"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(installQtTranslations(c.offset)) << c.offset;
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QString::fromUtf8(c.translated))
            << c.offset << " " << c.source;
    }
    // A folder without them: Qt's own English, and no earlier language left.
    QTemporaryDir empty;
    EXPECT_FALSE(installQtTranslations(0, empty.path()));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("File &name:"));
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "&Print"), QStringLiteral("&Print"));
    installQtTranslations(0);
}

// The print dialog a Portuguese user chooses a printer in: its buttons
// speak Portuguese.
TEST(QtTranslations, ThePrintDialogsButtonsArePortuguese)
{
    if (!translationsInstalled())
        GTEST_SKIP() << "Qt's translations are not installed (qt6-translations-l10n)";
    ASSERT_TRUE(installQtTranslations(0));
    QPrinter printer;
    QPrintDialog dialog(&printer);
    const auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QStringList texts;
    for (const QAbstractButton* b : box->buttons())
        texts << b->text();
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("&Imprimir"), QStringLiteral("&Opções >>"), QStringLiteral("Cancelar")}));
}
