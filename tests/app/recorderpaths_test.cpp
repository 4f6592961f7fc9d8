// A shared project must not write over the user's files: a file recorder writes outside its
// project's folder only after the user agreed, asked once per project and path at
// "Verbinden" and remembered in the desktop settings; it never writes into the project file.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QToolButton>

#include "MainFormFixture.h"
#include "app/Connection.h"
#include "elements/PictureFile.h"
#include "elements/SheetBckgnd.h"
#include "instruments/FileRec.h"
#include "properties/EntryKinds.h"

namespace melvort {
namespace {

using testing::MainFormTest;

// One call of the AskWriteOutside callback, as AnswerWith notes it. Tests check how many there
// were and which recorder and full path they named.
struct Question {
    QString recorder;
    QString path;
};

// Sets up a project in "anlage" with one file recorder and a sibling folder "andere" as the place
// outside. Every test drives the real connect and disconnect buttons and then looks at the files
// on disk.
class RecorderPathsTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(Path("anlage")));
        ASSERT_TRUE(QDir().mkpath(Path("andere")));
        projectFile = Path("anlage/anlage.melv");
        // Started in the project's folder, as from a file manager: "../" leaves it.
        ASSERT_TRUE(QDir::setCurrent(Path("anlage")));
        // In place before the first connect, so that a question is counted and answered here.
        AnswerWith(true);
        // With no ports in the list, connecting needs no device; Connect() still expects to end up
        // connected.
        form->Ports().Clear();
        recorder = NewRecorder();
        // Saved only after the recorder exists, so the file holds it and the project has a path
        // that "outside" can be measured against.
        SaveAs(projectFile);
    }
    void TearDown() override {
        // RunFileDialog is shared by the whole program, so a replacement left in place would reach
        // later tests. The same goes for the current directory below.
        TEEEDateiauswahl::RunFileDialog = savedDialog_;
        QDir::setCurrent(startDir_);
        MainFormTest::TearDown();
    }

    // Replaces the earlier answer but keeps the questions collected so far, so a count can run on
    // across a change of answer. A test that wants to start at zero clears them itself.
    void AnswerWith(bool allow) {
        form->RecorderPermission().AskWriteOutside = [this, allow](const QString& name,
                                                                   const QString& path) {
            questions.push_back({name, path});
            return allow;
        };
    }
    TKXFileRec* NewRecorder() {
        auto* r =
            static_cast<TKXFileRec*>(WS().Classes.Find(TKXFileRec::SectionName)->ElemCreate());
        r->SetSource("#3");
        return r;
    }
    // The connect button lies on the run page, so the mode changes first. A failed ASSERT leaves
    // only this helper; the calling test goes on.
    void Connect() {
        SelectMode(TPageBand::kRun);
        QTest::mouseClick(form->Band->runConnect.connect, Qt::LeftButton);
        ASSERT_TRUE(form->Connection().Connected());
    }
    void Disconnect() {
        QTest::mouseClick(form->Band->runConnect.disconnect, Qt::LeftButton);
        SelectMode(TPageBand::kEdit);
    }
    static QByteArray Bytes(const QString& path) { return ReadAll(path); }
    // WriteOnly empties an existing file, so afterwards it holds exactly these bytes; the file is
    // closed on return.
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QString projectFile;
    // Made on the first form; a test that replaces the form must not use it afterwards.
    TKXFileRec* recorder = nullptr;
    std::vector<Question> questions;

  private:
    // Member initialisers run before SetUp, so this is the directory from before the change into
    // the project's folder.
    QString startDir_ = QDir::currentPath();
    decltype(TEEEDateiauswahl::RunFileDialog) savedDialog_ = TEEEDateiauswahl::RunFileDialog;
};

// Two rounds over five names, each with a file already in place, so that a refusal can be told
// from a write by the file's content.
TEST_F(RecorderPathsTest, FilesOutsideTheFolderAreWrittenOnlyWhenAllowed) {
    const struct {
        const char* what;
        QString name;
        QString written;  // the full path
        bool asked;
    } cases[] = {
        {"leaves the folder", "../opfer.txt", Path("opfer.txt"), true},
        {"absolute elsewhere", Path("andere/werte.txt"), Path("andere/werte.txt"), true},
        {"deeper leaving", "../anlage/../andere/x.txt", Path("andere/x.txt"), true},
        {"bare name", "werte.dat", Path("anlage/werte.dat"), false},
        {"absolute inside", Path("anlage/../anlage/innen.dat"), Path("anlage/innen.dat"), false},
    };
    for (const bool allow : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (allow ? ", allowed" : ", refused"));
            // The text doubles as a marker: refused, it must survive unchanged; written, the file
            // starts with "--- " instead.
            Write(c.written, "the user's own text\n");
            AnswerWith(allow);
            questions.clear();
            recorder->SetFileName(c.name.toStdString());
            recorder->ResetValue();  // the next connect creates the file anew
            // Each round stands for a new project, which is asked anew.
            projectFile = Path(QStringLiteral("anlage/p%1-%2.melv").arg(allow).arg(c.what));
            SaveAs(projectFile);
            Connect();
            ASSERT_EQ(questions.size(), c.asked ? 1u : 0u);
            if (c.asked) {
                EXPECT_EQ(questions[0].recorder, "Rekorder");
                // The path in the question is the resolved one: "../anlage/../andere/x.txt" is
                // asked about as the full path of "andere/x.txt".
                EXPECT_EQ(questions[0].path, c.written);
                EXPECT_EQ(
                    TRecorderPermission::QuestionText(questions[0].recorder, questions[0].path),
                    "Der Dateirekorder „Rekorder“ schreibt nach „" + c.written + "“. Zulassen?");
            }
            // A refusal matters only outside the folder: "werte.dat" is written even in the
            // refusing round, as nobody is asked.
            const bool writes = allow || !c.asked;
            EXPECT_EQ(recorder->IsOpen(), writes);
            EXPECT_EQ(recorder->HasFileError(), !writes);
            Disconnect();
            if (writes) {
                EXPECT_TRUE(Bytes(c.written).startsWith("--- ")) << Bytes(c.written).data();
            } else {
                EXPECT_EQ(Bytes(c.written), "the user's own text\n");
                // Read after disconnecting, so the label must keep the error once the run is over.
                EXPECT_EQ(recorder->FileLabel()->text(),
                          "Fehler: Schreiben außerhalb des Projektordners nicht zugelassen");
            }
        }
    }
}

TEST_F(RecorderPathsTest, AnswerIsRememberedPerProjectAndPathOutsideTheProjectFile) {
    const QString victim = Path("opfer.txt");
    Write(victim, "mine\n");
    recorder->SetFileName("../opfer.txt");
    // Saves the new file name first, so that the bytes taken next can differ later only if the
    // answer got into the file.
    form->Files().SaveProject();
    const QByteArray projectBefore = Bytes(projectFile);
    AnswerWith(false);

    Connect();
    Disconnect();
    Connect();  // asked once only
    Disconnect();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(Bytes(victim), "mine\n");
    form->Files().SaveProject();
    EXPECT_EQ(Bytes(projectFile), projectBefore);  // the answer is no part of the file
    EXPECT_EQ(form->Desktop().RecorderAnswer(projectFile, victim), false);

    // Opened again, in a new window too, the project is not asked about again.
    form.reset();
    // The old window is gone by now, so a remembered answer can only come from what was stored,
    // not from the form's memory.
    form = std::make_unique<TMainForm>();
    // The hooks belong to a form object, so the new one needs its own.
    form->ShowMessage = [this](const QString& text) { messages << text; };
    form->show();
    // The opposite answer on purpose: were the question put again, the count would rise to 2 and
    // the victim would be overwritten.
    AnswerWith(true);
    form->Files().OpenFile(projectFile);
    form->Ports().Clear();
    Connect();
    EXPECT_EQ(questions.size(), 1u);
    Disconnect();
    EXPECT_EQ(Bytes(victim), "mine\n");

    // The same path in another project is asked about.
    SaveAs(Path("anlage/kopie.melv"));
    // The callback still allows, and the refusal was stored for the other project file, so this
    // time the question comes and the victim is written.
    Connect();
    EXPECT_EQ(questions.size(), 2u);
    Disconnect();
    EXPECT_TRUE(Bytes(victim).startsWith("--- "));
}

// Three spellings of the same file: bare, absolute and by way of the parent folder. SetUp's
// callback would allow everything, yet no question may come up and the bytes must stay as they
// were.
TEST_F(RecorderPathsTest, ProjectFileItselfIsNeverWritten) {
    const QByteArray before = Bytes(projectFile);
    for (const QString& name :
         {QStringLiteral("anlage.melv"), projectFile, QStringLiteral("../anlage/anlage.melv")}) {
        SCOPED_TRACE(name.toStdString());
        recorder->SetFileName(name.toStdString());
        recorder->ResetValue();
        Connect();
        EXPECT_FALSE(recorder->IsOpen());
        EXPECT_EQ(recorder->FileLabel()->text(),
                  "Fehler: Das ist die Projektdatei; sie wird nicht überschrieben");
        Disconnect();
        EXPECT_TRUE(questions.empty());
        EXPECT_EQ(Bytes(projectFile), before);
    }
}

// Picking a path in the file dialog is itself the consent, and it is stored like an answered
// question.
TEST_F(RecorderPathsTest, FilePickedInTheDialogCountsAsAgreed) {
    const QString picked = Path("andere/gewaehlt.txt");
    // Takes the place of the dialog and returns the path at once, as if the user had chosen it.
    TEEEDateiauswahl::RunFileDialog = [picked](QWidget*, const TFileDialogRequest&) {
        return std::optional<QString>(picked);
    };
    form->PropertyPanel().ShowListing(recorder->GetListing(), recorder);
    TEEEDateiauswahl* row = nullptr;
    for (TEEEintrag* entry : recorder->GetListing()->Entries) {
        if (auto* file = dynamic_cast<TEEEDateiauswahl*>(entry)) {
            row = file;
        }
    }
    ASSERT_NE(row, nullptr);
    row->Button->click();
    ASSERT_EQ(recorder->GetFileName(), picked.toStdString());
    // Would refuse if asked, so an open recorder below shows that the pick alone was enough.
    AnswerWith(false);
    Connect();
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(recorder->IsOpen());
    Disconnect();
    EXPECT_TRUE(Bytes(picked).startsWith("--- "));
    EXPECT_EQ(form->Desktop().RecorderAnswer(projectFile, picked), true);
}

// A picture that is no regular file is said in the window, naming it.
TEST_F(RecorderPathsTest, RefusedPictureFileIsSaidInTheWindow) {
    // Creates a folder with a picture's name, which exists but cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(Path("anlage/bild.png")));
    Sheet(0).Background().SetPicFile(Path("anlage/bild.png").toStdString());
    // The same path a second time; still, one message is expected in all.
    Sheet(0).Background().SetPicFile(Path("anlage/bild.png").toStdString());
    // The message may come only after the event loop has run, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !messages.isEmpty(); }, 2000));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Bilddatei „" + Path("anlage/bild.png") +
                               "“ nicht gelesen: ein Ordner, keine Datei.");
}

}  // namespace
}  // namespace melvort
