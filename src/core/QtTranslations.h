#pragma once

#include <QString>

// Qt's own dialogs (file chooser, print dialog, their buttons) speak the
// user's language: Portuguese, or Spanish for the language offset
// kSpanishOffset (core/Texts.h). Qt's translations come with the platform
// (Debian: qt6-translations-l10n) in Qt's translations folder.
namespace lumiro {

// The folder where the platform keeps Qt's translations.
QString qtTranslationsFolder();

// Installs Qt's translations for the language of `languageOffset`, from
// `folder`, in place of those installed before: for Portuguese the
// European catalogue, and the Brazilian one for each text the European one
// lacks. False, and Qt's own English, when the folder holds none for the
// language.
bool installQtTranslations(int languageOffset, const QString& folder = qtTranslationsFolder());

} // namespace lumiro
