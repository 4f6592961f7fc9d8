#pragma once

#include <QLocale>

class QCoreApplication;
class QTranslator;

namespace melvort {

// While the interface is German (the default, see app/Language.h), Qt's own texts (file,
// colour and font dialogs, the buttons of message boxes) are German too: in the user's German
// variant where the system is set to one, in German from Germany otherwise.
QLocale TranslationLocale(const QLocale& system);

// Loads Qt's German translations ("qtbase_de" from the system's Qt translations) for the
// locale chosen from `system` and installs them in the application, which owns the result.
// Null, and nothing installed, when they are not there.
QTranslator* InstallQtTranslations(QCoreApplication& app, const QLocale& system);

}  // namespace melvort
