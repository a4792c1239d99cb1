#include "QtTranslations.h"

#include "core/Texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <vector>

namespace lumiro {

QLocale languageLocale(int languageOffset)
{
    return languageOffset == kSpanishOffset ? QLocale(QLocale::Spanish, QLocale::Spain)
                                            : QLocale(QLocale::Portuguese, QLocale::Portugal);
}

void setLanguageLocale(int languageOffset)
{
    QLocale::setDefault(languageLocale(languageOffset));
}

void useLanguage(int languageOffset)
{
    setLanguageLocale(languageOffset);
    installQtTranslations(languageOffset);
}

QString qtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool installQtTranslations(int languageOffset, const QString& folder)
{
    static std::vector<std::unique_ptr<QTranslator>> installed;
    for (const auto& t : installed)
        QCoreApplication::removeTranslator(t.get());
    installed.clear();
    // The catalogues of the language, the preferred first: European
    // Portuguese, whose catalogue is old and lacks most of the dialogs'
    // texts, then Brazilian Portuguese for every text it lacks.
    const std::vector<QLocale> locales = languageOffset == kSpanishOffset
                                             ? std::vector<QLocale>{languageLocale(languageOffset)}
                                             : std::vector<QLocale>{languageLocale(languageOffset),
                                                                    QLocale(QLocale::Portuguese, QLocale::Brazil)};
    std::vector<std::unique_ptr<QTranslator>> found;
    for (const QLocale& locale : locales) {
        // "qt" is the catalogue of every Qt module (qt_pt_PT is whole; the
        // others name qtbase_xx and the rest); "qtbase" where only that one
        // exists.
        auto translator = std::make_unique<QTranslator>();
        for (const char* name : {"qt", "qtbase"})
            if (translator->load(locale, QString::fromLatin1(name), QStringLiteral("_"), folder)) {
                found.push_back(std::move(translator));
                break;
            }
    }
    // Qt asks the translator installed last first, and the next one for a
    // text it lacks.
    for (auto t = found.rbegin(); t != found.rend(); ++t) {
        QCoreApplication::installTranslator(t->get());
        installed.push_back(std::move(*t));
    }
    return !installed.empty();
}

} // namespace lumiro
