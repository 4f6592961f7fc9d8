/*
 * Switches the interface language by exchanging two Qt translators, one with Melvort's own texts
 * and one with Qt's. ApplyLanguage loads both for the wanted language and hands them to Replace,
 * which swaps them in the application. The translators, the current language and the replaced
 * search folders live in one function-local static, so the whole program shares them and they
 * outlast a single application object.
 */
#include "Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "app/QtTranslations.h"

namespace melvort {
namespace {

// The translators installed now. They are not children of the application: the command line
// is answered by an application object of its own before the window's is made.
struct TInstalled {
    std::unique_ptr<QTranslator> melvort;
    std::unique_ptr<QTranslator> qt;
    TLanguage language = TLanguage::German;
    // Empty until SetTranslationFolders is called. An empty list set there still counts as set,
    // and then no translation is found.
    std::optional<QStringList> folders;
};

TInstalled& Installed() {
    static TInstalled installed;
    return installed;
}

std::unique_ptr<QTranslator> LoadMelvort(TLanguage language) {
    auto translator = std::make_unique<QTranslator>();
    const QString name = QStringLiteral("melvort_") + LanguageCode(language);
    // The first folder with a loadable file wins, so the order of the list decides.
    for (const QString& folder : TranslationFolders()) {
        if (translator->load(name, folder)) {
            return translator;
        }
    }
    return nullptr;
}

// Qt's texts of its own widgets and dialogs; without them Qt speaks English.
std::unique_ptr<QTranslator> LoadQt(TLanguage language, const QLocale& system) {
    const QLocale locale =
        language == TLanguage::German ? TranslationLocale(system) : QLocale(QLocale::English);
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return nullptr;
    }
    return translator;
}

// The old translator is taken out of the application before the assignment destroys it. With a
// null `next` it is only removed.
void Replace(std::unique_ptr<QTranslator>& installed, std::unique_ptr<QTranslator> next) {
    if (installed != nullptr) {
        QCoreApplication::removeTranslator(installed.get());
    }
    installed = std::move(next);
    if (installed != nullptr) {
        QCoreApplication::installTranslator(installed.get());
    }
}

}  // namespace

QString LanguageCode(TLanguage language) {
    return language == TLanguage::English ? QStringLiteral("en") : QStringLiteral("de");
}

std::optional<TLanguage> LanguageFromCode(const QString& code) {
    for (TLanguage language : {TLanguage::German, TLanguage::English}) {
        if (code == LanguageCode(language)) {
            return language;
        }
    }
    return std::nullopt;
}

QStringList TranslationFolders() {
    if (Installed().folders) {
        return *Installed().folders;
    }
    const QDir program(QCoreApplication::applicationDirPath());
    return {QDir::cleanPath(program.filePath(QStringLiteral("../share/melvort/translations"))),
            QDir::cleanPath(program.filePath(QStringLiteral("../../translations")))};
}

void SetTranslationFolders(const QStringList& folders) {
    Installed().folders = folders;
}

bool ApplyLanguage(TLanguage language, const QLocale& system) {
    // Loaded before anything is replaced, so a missing file leaves the translators and the
    // language as they were.
    std::unique_ptr<QTranslator> melvort;
    if (language != TLanguage::German) {
        melvort = LoadMelvort(language);
        if (melvort == nullptr) {
            return false;
        }
    }
    TInstalled& installed = Installed();
    // Qt asks the translator installed last first, so Melvort's goes in after Qt's and its texts
    // win. A null result of LoadQt is no failure here.
    Replace(installed.qt, LoadQt(language, system));
    Replace(installed.melvort, std::move(melvort));
    installed.language = language;
    return true;
}

TLanguage CurrentLanguage() {
    return Installed().language;
}

void RemoveTranslations() {
    TInstalled& installed = Installed();
    Replace(installed.qt, nullptr);
    Replace(installed.melvort, nullptr);
    installed.language = TLanguage::German;
}

}  // namespace melvort
