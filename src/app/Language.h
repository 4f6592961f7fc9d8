#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace melvort {

// The language of the user interface. German, the language the program is written in, needs
// no translation of Melvort's own texts; every other one is a .qm file beside the program.
enum class TLanguage { German, English };

// "de" and "en": the codes of the command line, the desktop settings and the .qm files.
QString LanguageCode(TLanguage language);
std::optional<TLanguage> LanguageFromCode(const QString& code);

// Where Melvort's .qm files are looked for, in this order: beside the installed program
// (<prefix>/share/melvort/translations) and in the build tree (the program lies in
// build/src/app, the files in build/translations). Replaced by tests.
QStringList TranslationFolders();
void SetTranslationFolders(const QStringList& folders);

// Shows the interface in `language` from now on: replaces the translators installed before by
// Melvort's own for that language and Qt's own (file, colour and font dialogs, message box
// buttons; for German in the user's German variant, see TranslationLocale). Every widget then
// gets QEvent::LanguageChange. Number formats stay with the locale. False, and the language
// shown so far kept, when Melvort's translation is not found.
bool ApplyLanguage(TLanguage language, const QLocale& system = QLocale::system());

// The language applied last; German before any.
TLanguage CurrentLanguage();

// Takes every translator out again, so that Qt's texts are its English source texts (tests
// that change the language end with it).
void RemoveTranslations();

}  // namespace melvort
