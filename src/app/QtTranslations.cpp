/*
 * Picks a German locale and installs Qt's matching translation file for it.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace melvort {

QLocale TranslationLocale(const QLocale& system) {
    // Only the language counts: de_AT stays as it is, en_US becomes de_DE.
    if (system.language() == QLocale::German) {
        return system;
    }
    return QLocale(QLocale::German, QLocale::Germany);
}

QTranslator* InstallQtTranslations(QCoreApplication& app, const QLocale& system) {
    auto* translator = new QTranslator(&app);
    // Installing is tried only after loading succeeded; if either fails, the translator is deleted
    // at once instead of staying with the application.
    if (!translator->load(TranslationLocale(system), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace melvort
