#pragma once

#include <QLocale>
#include <QString>

// Qt's own pieces speak the user's language: Portuguese, or Spanish for the
// language offset kSpanishOffset (core/Texts.h). Its dialogs (file chooser,
// print dialog, their buttons) through Qt's translations, which come with
// the platform (Debian: qt6-translations-l10n) in Qt's translations folder;
// its calendars and date pickers through the default locale.
namespace lumiro {

// The locale of a language: Portugal's, or Spain's for kSpanishOffset.
QLocale languageLocale(int languageOffset);

// The default locale of the program, that of the user's language: the
// calendars and date pickers made from then on name the months and days in
// it. Amounts, numbers and dates that the program writes are its own
// formatter's and never the locale's (Qt's Portuguese and Spanish locales
// write some numbers wrongly).
void setLanguageLocale(int languageOffset);

// Everything of Qt in the user's language: the default locale and Qt's
// translations. At start, and again once the user who logs in is known.
void useLanguage(int languageOffset);

// The folder where the platform keeps Qt's translations.
QString qtTranslationsFolder();

// Installs Qt's translations for the language of `languageOffset`, from
// `folder`, in place of those installed before: for Portuguese the
// European catalogue, and the Brazilian one for each text the European one
// lacks. False, and Qt's own English, when the folder holds none for the
// language.
bool installQtTranslations(int languageOffset, const QString& folder = qtTranslationsFolder());

} // namespace lumiro
