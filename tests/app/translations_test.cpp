// Qt's own texts in German.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "app/QtTranslations.h"

namespace melvort {
namespace {

TEST(QtTranslations, GermanVariantsAreKeptEverythingElseBecomesGerman) {
    const struct {
        const char* system;
        const char* chosen;
    } cases[] = {
        {"de_DE", "de_DE"}, {"de_AT", "de_AT"}, {"de_CH", "de_CH"},
        {"en_US", "de_DE"}, {"fr_FR", "de_DE"}, {"C", "de_DE"},
    };
    for (const auto& c : cases) {
        // The streamed input locale names the failing row, since several rows share the result
        // de_DE.
        EXPECT_EQ(TranslationLocale(QLocale(QString::fromLatin1(c.system))).name(),
                  QString::fromLatin1(c.chosen))
            << c.system;
    }
}

TEST(QtTranslations, StockButtonsSpeakGermanOnAnEnglishSystem) {
    // Builds a new box for each query, so the text is looked up with the translators installed at
    // that moment.
    auto buttonText = [](QMessageBox::StandardButton which) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Melvort"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        return box.button(which)->text();
    };
    QTranslator* translator =
        InstallQtTranslations(*qApp, QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_NE(translator, nullptr);
    EXPECT_EQ(buttonText(QMessageBox::Cancel), QStringLiteral("Abbrechen"));
    EXPECT_EQ(buttonText(QMessageBox::No), QStringLiteral("&Nein"));
    // The translator sits in the application object that other tests share, so it is removed
    // before it is deleted. That "Cancel" comes back afterwards shows that the German text came
    // from this translator.
    QCoreApplication::removeTranslator(translator);
    delete translator;
    EXPECT_EQ(buttonText(QMessageBox::Cancel), QStringLiteral("Cancel"));
}

}  // namespace
}  // namespace melvort
