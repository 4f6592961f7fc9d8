// The language of the interface: chosen in the about box or on the command line, applied to
// the open window at once, and back to the exact German texts.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

#include "MainFormFixture.h"
#include "app/AboutBox.h"
#include "app/CommandLine.h"
#include "app/Language.h"
#include "elements/IconButton.h"

namespace melvort {
namespace {

TEST(Language, CodesOfTheCommandLineAndTheSettings) {
    const struct {
        const char* code;
        std::optional<TLanguage> language;
    } cases[] = {
        {"de", TLanguage::German}, {"en", TLanguage::English}, {"", std::nullopt},
        {"EN", std::nullopt},      {"fr", std::nullopt},       {"de_DE", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageFromCode(QString::fromLatin1(c.code)), c.language) << c.code;
        if (c.language) {
            EXPECT_EQ(LanguageCode(*c.language), QString::fromLatin1(c.code));
        }
    }
}

#ifdef MELVORT_TRANSLATIONS_DIR

// A text the window shows, with its German and its English words.
struct TShownText {
    const char* what;
    std::function<QString()> text;
    QString german;
    QString english;
};

class LanguageTest : public testing::MainFormTest {
  protected:
    void SetUp() override {
        SetTranslationFolders({QStringLiteral(MELVORT_TRANSLATIONS_DIR)});
        testing::MainFormTest::SetUp();
    }
    void TearDown() override {
        RemoveTranslations();
        SetTranslationFolders({QStringLiteral(MELVORT_TRANSLATIONS_DIR)});
        testing::MainFormTest::TearDown();
    }

    // The language change reaches the windows through posted events.
    static void Switch(TLanguage language) {
        ASSERT_TRUE(ApplyLanguage(language));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    static void ExpectTexts(const std::vector<TShownText>& texts, bool english) {
        for (const TShownText& t : texts) {
            EXPECT_EQ(t.text(), english ? t.english : t.german) << t.what;
        }
    }

    std::vector<TShownText> AboutTexts() {
        TAboutBox* about = form->About;
        // The labels in the order they were made: heading, version, date, language.
        auto label = [about](int index) {
            return [about, index] { return about->findChildren<QLabel*>().at(index)->text(); };
        };
        const QString number = VersionNumber();
        // The date's words, without the date.
        auto dateWords = [about] {
            return about->findChildren<QLabel*>().at(2)->text().section(u' ', 0, 0);
        };
        return {
            {"title", [about] { return about->windowTitle(); }, "Über Melvort", "About Melvort"},
            {"heading", label(0), "Melvort V" + number + " (Vorversion)",
             "Melvort V" + number + " (pre-release)"},
            {"version", label(1), "Version: V" + number, "Version: V" + number},
            {"date", dateWords, "Veröffentlicht:", "Released:"},
            {"language", label(3), "Sprache:", "Language:"},
            {"close", [about] { return about->closeButton->text(); }, "Schließen", "Close"},
            {"licence text",
             [about] {
                 return about->findChild<QPlainTextEdit*>()->toPlainText().section(u'\n', 0, 0);
             },
             "Melvort ist mit folgenden Bibliotheken gebaut:",
             "Melvort is built with these libraries:"},
        };
    }
};

TEST_F(LanguageTest, EnglishAndBackChangeTheOpenWindow) {
    const std::vector<TShownText> texts = AboutTexts();
    ExpectTexts(texts, false);
    Switch(TLanguage::English);
    EXPECT_EQ(CurrentLanguage(), TLanguage::English);
    ExpectTexts(texts, true);
    Switch(TLanguage::German);
    ExpectTexts(texts, false);
}

TEST_F(LanguageTest, AboutBoxChoiceAppliesAtOnceAndIsKept) {
    QTest::mouseClick(form->AboutButton, Qt::LeftButton);
    QComboBox* choice = form->About->languageChoice;
    ASSERT_EQ(choice->count(), 2);
    EXPECT_EQ(choice->itemText(0), "Deutsch");
    EXPECT_EQ(choice->itemText(1), "English");
    EXPECT_EQ(choice->currentIndex(), 0);
    EXPECT_TRUE(TDesktopSettings().Language().isEmpty());

    choice->setCurrentIndex(1);
    emit choice->activated(1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(CurrentLanguage(), TLanguage::English);
    EXPECT_EQ(TDesktopSettings().Language(), "en");
    EXPECT_EQ(form->About->closeButton->text(), "Close");
    EXPECT_EQ(choice->currentIndex(), 1);
    EXPECT_TRUE(form->About->languageFailure->text().isEmpty());

    choice->setCurrentIndex(0);
    emit choice->activated(0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(CurrentLanguage(), TLanguage::German);
    EXPECT_EQ(TDesktopSettings().Language(), "de");
    EXPECT_EQ(form->About->closeButton->text(), "Schließen");
}

// A translation that is not installed leaves the program German and says where it looked.
TEST_F(LanguageTest, MissingTranslationIsSaidAndGermanStays) {
    QTemporaryDir empty;
    SetTranslationFolders({empty.path()});
    EXPECT_FALSE(ApplyLanguage(TLanguage::English));
    EXPECT_EQ(CurrentLanguage(), TLanguage::German);

    QComboBox* choice = form->About->languageChoice;
    choice->setCurrentIndex(1);
    emit choice->activated(1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(choice->currentIndex(), 0);
    EXPECT_EQ(form->About->closeButton->text(), "Schließen");
    const QString said = form->About->languageFailure->text();
    EXPECT_TRUE(said.contains("English")) << said.toStdString();
    EXPECT_TRUE(said.contains(empty.path())) << said.toStdString();
    EXPECT_TRUE(TDesktopSettings().Language().isEmpty());
}

// Qt's own buttons and dialogs follow the language, whatever the system's locale.
TEST_F(LanguageTest, QtsOwnTextsFollowTheLanguage) {
    auto cancel = [] {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Melvort"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::Cancel);
        return box.button(QMessageBox::Cancel)->text();
    };
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    ASSERT_TRUE(ApplyLanguage(TLanguage::German, american));
    EXPECT_EQ(cancel(), "Abbrechen");
    ASSERT_TRUE(ApplyLanguage(TLanguage::English, QLocale(QLocale::German, QLocale::Germany)));
    EXPECT_EQ(cancel(), "Cancel");
    ASSERT_TRUE(ApplyLanguage(TLanguage::German, american));
    EXPECT_EQ(cancel(), "Abbrechen");
}

#endif

}  // namespace
}  // namespace melvort
