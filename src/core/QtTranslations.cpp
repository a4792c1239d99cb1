#include "QtTranslations.h"

#include "core/Texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace lumiro {

QString qtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool installQtTranslations(int languageOffset, const QString& folder)
{
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    const QLocale locale = languageOffset == kSpanishOffset ? QLocale(QLocale::Spanish, QLocale::Spain)
                                                            : QLocale(QLocale::Portuguese, QLocale::Portugal);
    // "qt" is the catalogue of every Qt module (qt_pt_PT is whole; qt_es
    // names qtbase_es and the others); "qtbase" where only that one exists.
    auto translator = std::make_unique<QTranslator>();
    for (const char* name : {"qt", "qtbase"})
        if (translator->load(locale, QString::fromLatin1(name), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator.get());
            installed = std::move(translator);
            return true;
        }
    return false;
}

} // namespace lumiro
