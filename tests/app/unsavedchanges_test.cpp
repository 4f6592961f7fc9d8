#include <QCloseEvent>
#include <QFile>

#include "MainFormFixture.h"

namespace melvort {
namespace {

using testing::MainFormTest;

int Count(const QByteArray& text, const char* what) {
    return static_cast<int>(text.count(what));
}

// The edit history is played by a flag: set by the test, cleared by a new, opened or saved
// project. Every question asked is recorded with the project name it named.
enum class Action { Close, New, Open };

class UnsavedChangesTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        messages.clear();
        asked.clear();
        modified = false;
        saveDialogs = 0;
        TFileHandling& files = form->Files();
        files.IsModified = [this] { return modified; };
        QObject::connect(&files, &TFileHandling::ProjectReset, [this] { modified = false; });
        QObject::connect(&files, &TFileHandling::ProjectSaved, [this] { modified = false; });
        files.AskSaveChanges = [this](const QString& name) {
            asked << name;
            return answer;
        };
        files.AskSaveFile = [this] {
            ++saveDialogs;
            return saveAsAnswer;
        };
        // A second project to open: one sheet named "Andere", no elements.
        QFile other(Path("andere.melv"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("KXGENERAL\r\nKXSHEET\r\nname \"Andere\"\r\n");
    }

    // A project saved as "anlage.melv" with one display, then changed by a second one.
    void ChangedNamedProject() {
        AddNumericDisplay();
        saveAsAnswer = Path("anlage.melv");
        ASSERT_TRUE(form->Files().SaveProjectAs());
        saveDialogs = 0;
        AddNumericDisplay();
        modified = true;
        form->Files().RefreshTitle();
    }

    // A fresh window for the next case; the files of the earlier cases stay.
    void Restart() {
        TearDown();
        SetUp();
    }

    // Runs the action; true when it went ahead (the window closed, the project was replaced).
    bool Run(Action action) {
        switch (action) {
            case Action::Close:
                return form->close();
            case Action::New:
                form->Files().NewProject();
                return Sheet(0).Elements.empty() && form->windowTitle() == "Melvort";
            case Action::Open:
                form->Files().AskOpenFile = [this] { return Path("andere.melv"); };
                form->Files().OpenProject();
                return form->TabStrip->GetCaption(0) == "Andere";
        }
        return false;
    }

    bool modified = false;
    TSaveChoice answer = TSaveChoice::Cancel;
    QStringList asked;
    QString saveAsAnswer;
    int saveDialogs = 0;
};

const struct {
    const char* name;
    Action action;
} kActions[] = {
    {"close", Action::Close},
    {"new", Action::New},
    {"open", Action::Open},
};

TEST_F(UnsavedChangesTest, EachAnswerOnEachPath) {
    const struct {
        TSaveChoice answer;
        bool goesAhead;
        int displaysInFile;  // the file held one display before
    } answers[] = {
        {TSaveChoice::Save, true, 2},
        {TSaveChoice::Discard, true, 1},
        {TSaveChoice::Cancel, false, 1},
    };
    for (const auto& a : kActions) {
        for (const auto& c : answers) {
            SCOPED_TRACE(::testing::Message()
                         << a.name << " answer " << static_cast<int>(c.answer));
            Restart();
            ChangedNamedProject();
            answer = c.answer;
            EXPECT_EQ(Run(a.action), c.goesAhead);
            EXPECT_EQ(asked, QStringList{"anlage"});
            EXPECT_EQ(Count(ReadAll(Path("anlage.melv")), "KXNUMERICDISP"), c.displaysInFile);
            EXPECT_EQ(saveDialogs, 0);
            EXPECT_TRUE(messages.isEmpty());
            if (!c.goesAhead) {
                // Nothing changed: the window, the project, its name and its changed state.
                EXPECT_TRUE(form->isVisible());
                EXPECT_EQ(Sheet(0).Elements.size(), 2u);
                EXPECT_EQ(form->Files().Paths().FileName(), Path("anlage.melv"));
                EXPECT_EQ(form->windowTitle(), "anlage* - Melvort");
            }
        }
    }
}

TEST_F(UnsavedChangesTest, NoQuestionWithoutChanges) {
    for (const auto& a : kActions) {
        SCOPED_TRACE(a.name);
        Restart();
        AddNumericDisplay();
        EXPECT_TRUE(Run(a.action));
        EXPECT_TRUE(asked.isEmpty());
    }
}

// Saving an unnamed project asks for a name; cancelling that dialog, refusing to overwrite or a
// failed save each stop the action, and the changes stay.
TEST_F(UnsavedChangesTest, SavingThatDoesNotHappenStopsTheAction) {
    QFile existing(Path("da.melv"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("KXGENERAL\r\n");
    existing.close();

    const struct {
        const char* name;
        QString saveAs;
        bool overwrite;
        QStringList messages;
    } cases[] = {
        {"save dialog cancelled", QString(), true, {}},
        {"overwriting refused", Path("da.melv"), false, {}},
        {"saving failed",
         Path("fehlt/neu.melv"),
         true,
         {"Fehler beim Speichern: Datei kann nicht geöffnet werden."}},
    };
    for (const auto& a : kActions) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << a.name << ": " << c.name);
            Restart();
            AddNumericDisplay();
            modified = true;
            answer = TSaveChoice::Save;
            saveAsAnswer = c.saveAs;
            form->Files().AskOverwrite = [&c](const QString&) { return c.overwrite; };
            EXPECT_FALSE(Run(a.action));
            EXPECT_EQ(asked, QStringList{"Unbenannt"});
            EXPECT_EQ(saveDialogs, 1);
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(Sheet(0).Elements.size(), 1u);
            EXPECT_TRUE(modified);
            EXPECT_EQ(ReadAll(Path("da.melv")), "KXGENERAL\r\n");
            EXPECT_EQ(messages, c.messages);
        }
    }
}

TEST_F(UnsavedChangesTest, SavingAnUnnamedProjectAsksForTheNameThenGoesAhead) {
    for (const auto& a : kActions) {
        SCOPED_TRACE(a.name);
        Restart();
        AddNumericDisplay();
        modified = true;
        answer = TSaveChoice::Save;
        saveAsAnswer = Path("neu.melv");
        EXPECT_TRUE(Run(a.action));
        EXPECT_EQ(asked, QStringList{"Unbenannt"});
        EXPECT_EQ(Count(ReadAll(Path("neu.melv")), "KXNUMERICDISP"), 1);
    }
}

TEST_F(UnsavedChangesTest, TheQuestionNamesTheProjectWithoutFolderAndExtension) {
    const struct {
        QString file;
        QString name;
    } cases[] = {
        {QString(), "Unbenannt"},
        {Path("anlage.melv"), "anlage"},
        {Path("anlage.v2.melv"), "anlage.v2"},
        {Path("ohne_endung"), "ohne_endung"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        if (c.file.isEmpty()) {
            form->Files().NewProject();
        } else {
            saveAsAnswer = c.file;
            form->Files().SaveProjectAs();
        }
        EXPECT_EQ(form->Files().ProjectName(), c.name);
    }
    // The title of a name without extension shows its whole path; the window title is also
    // the application's name, on which later tests build their temporary folders.
    form->Files().NewProject();
}

// A cancelled open dialog after "Verwerfen" keeps the project: nothing is discarded before a
// file was chosen and read.
TEST_F(UnsavedChangesTest, DiscardThenCancelledOpenDialogKeepsTheProject) {
    ChangedNamedProject();
    answer = TSaveChoice::Discard;
    form->Files().AskOpenFile = [] { return QString(); };
    form->Files().OpenProject();
    EXPECT_EQ(Sheet(0).Elements.size(), 2u);
    EXPECT_EQ(form->windowTitle(), "anlage* - Melvort");
}

}  // namespace
}  // namespace melvort
