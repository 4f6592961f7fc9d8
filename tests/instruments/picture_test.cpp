// The picture: slot by value, hiding by the value 0, view modes and auto-sizing, numbered
// files in the panel and the section, and where relative picture names are looked for.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <limits>

#include "elements/ElementsFixture.h"
#include "elements/PictureFile.h"
#include "instruments/Picture.h"
#include "properties/EntryControls.h"
#include "properties/EntryKinds.h"
#include "properties/QtConvert.h"

namespace melvort::testing {
namespace {

// Checks the picture element through a real window: which slot a value picks, when the element
// hides, how the view modes size it, and how its files are named, found, saved and loaded. The
// fixture writes three one-colour files whose colours stand in the same order as the slots, so a
// painted pixel tells which slot is on show. Most tests build an element with AddPicture or
// ThreeSlots, change it through its setters, and then read its state, a grabbed pixel, a panel row
// or its section text. Tests that depend on relative names also change the process's working
// directory, which TearDown puts back.
const TColor kSlotColors[] = {Rgb(255, 0, 0), Rgb(0, 200, 0), Rgb(0, 0, 255)};

class Picture : public ElementsTest {
  protected:
    // The base fixture goes first, because the helpers rely on what it builds. File i + 1 gets
    // colour i: bild1.png is red, bild2.png green and bild3.png blue.
    void SetUp() override {
        ElementsTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
        for (int i = 0; i < 3; ++i) {
            Files3[i] =
                MakePicture(QStringLiteral("bild%1.png").arg(i + 1), 100, 100, kSlotColors[i]);
        }
    }

    // The working directory belongs to the whole process, and a failed ASSERT leaves a test before
    // its own clean-up. Restoring it here keeps later tests from starting in a temporary folder.
    void TearDown() override {
        QDir::setCurrent(StartDir);
        ElementsTest::TearDown();
    }

    // Writes a picture of one colour into the test folder and returns its full name.
    std::string MakePicture(const QString& name, int w, int h, TColor color,
                            const QString& folder = {}) {
        // The name may contain a subfolder, but none is created here; the caller must make it
        // first or the save fails.
        const QString path = QDir(folder.isEmpty() ? Dir.path() : folder).filePath(name);
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(ToQColor(color));
        // ASSERT cannot be used in a function that returns a value, so a failed save is recorded
        // and the name is still returned.
        EXPECT_TRUE(image.save(path));
        return U8(path);
    }

    // A picture created like the add button "Bildanzeige" does.
    TKXPicture* AddPicture() {
        // The cast is unchecked: it relies on the class registered under this section name
        // creating a TKXPicture.
        return static_cast<TKXPicture*>(Ws->Classes.Find(TKXPicture::SectionName)->ElemCreate());
    }

    // A picture with the three coloured slots, in the stretch mode.
    TKXPicture* ThreeSlots() {
        // Stretch fills the whole container with the picture, so the middle pixel has the slot's
        // colour whatever the picture's proportions.
        TKXPicture* p = AddPicture();
        p->SetViewMode(TKXPicture::Stretch);
        p->SetPicQty(3);
        for (int i = 0; i < 3; ++i) {
            // Slots count from 1, the array from 0.
            p->SetPicFileOf(i + 1, Files3[i]);
        }
        return p;
    }

    // The colour painted in the middle of the element.
    static TColor PaintedMiddle(TKXPicture* p) {
        // Grabbing renders the widget into a pixmap, so nothing has to appear on a screen. For the
        // default 200 x 200 element the pixel read is (100, 100), well inside the frame.
        const QImage image = p->grab().toImage();
        return FromQColor(image.pixelColor(p->width() / 2, p->height() / 2));
    }

    std::string Section(TKXPicture* p) {
        return Files.SaveText([&](TFileLoad& f) { f.WriteSet(*p->FileSet(), *p); });
    }

    // Matches both the index and the row type, so a row of another kind with the same index is
    // passed over. Returns null when the listing has no such row, so callers assert before using
    // it.
    static TEEEintrag* NumberedRow(int index) {
        for (TEEEintrag* entry : WS().Panel.ShownListing()->Entries) {
            if (entry->Index == index && dynamic_cast<TEEEBildDatei*>(entry) != nullptr) {
                return entry;
            }
        }
        return nullptr;
    }

    // The size row has no number to look for, so it is found by its German title; changing that
    // title makes this return null.
    static TEEEIntPaar* SizeRow() {
        for (TEEEintrag* entry : WS().Panel.ShownListing()->Entries) {
            auto* row = dynamic_cast<TEEEIntPaar*>(entry);
            if (row != nullptr && row->TitleLabel->text() == "Abmaße") {
                return row;
            }
        }
        return nullptr;
    }

    QTemporaryDir Dir;
    std::string Files3[3];
    // Taken when the fixture is constructed, before a test body can change the directory.
    QString StartDir = QDir::currentPath();
};

// Slots count from 1 here, so the expected colour is kSlotColors[slot - 1].
struct SlotCase {
    double value;
    int slot;  // 0: hidden
};

// Pictures stacked at one place: only the one on top paints and keeps the picture of its frame.
TEST_F(Picture, APictureWhollyUnderAnotherIsNotPainted) {
    TKXPicture* below = AddPicture();
    TKXPicture* above = AddPicture();
    Window->grab();
    EXPECT_TRUE(above->LayersDrawn());
    EXPECT_FALSE(below->LayersDrawn());
    // Moving the upper picture 50 to the right uncovers a strip of the lower one, which is enough
    // to make it paint.
    above->SetLeft(50);
    Window->grab();
    EXPECT_TRUE(below->LayersDrawn());
}

// Fractions go up to the next slot (1.5 gives 2, 2.2 gives 3) and values above the count give the
// last one (50 gives 3). Zero and negative values hide the element, and NaN gives slot 3. A tiny
// excess is ignored: 1.0000005 stays 1 and 0.0000005 counts as 0.
TEST_F(Picture, ValueSelectsTheSlotThatIsPainted) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const SlotCase cases[] = {{1, 1}, {1.5, 2}, {2, 2},   {2.2, 3},       {50, 3},       {0, 0},
                              {2, 2}, {-1, 0},  {nan, 3}, {0.0000005, 0}, {1.0000005, 1}};
    TKXPicture* p = ThreeSlots();
    // Hiding takes effect only outside edit mode; with editing on, the element would stay visible
    // for value 0.
    LeaveEditMode();
    // One element goes through all cases in order, so the 2 after the 0 also checks that a hidden
    // picture comes back.
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "value " << c.value);
        p->SetValue(c.value);
        p->UpdateDisplay();
        EXPECT_EQ(p->isVisible(), c.slot != 0);
        EXPECT_EQ(p->HideInRun, c.slot == 0);
        if (c.slot != 0) {
            EXPECT_EQ(p->CurrentPicture(), c.slot);
            EXPECT_EQ(PaintedMiddle(p), kSlotColors[c.slot - 1]);
        }
    }
}

// An element hidden while editing could not be selected, so in edit mode only HideInRun records
// the hiding and picture 1 stands in. Starting from value 3 makes sure that picture 1 is a real
// change and not the initial state.
TEST_F(Picture, ValueZeroInEditModeShowsPictureOne) {
    TKXPicture* p = ThreeSlots();
    p->SetValue(3);
    p->UpdateDisplay();
    p->SetValue(0);
    p->UpdateDisplay();
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->HideInRun);
    EXPECT_EQ(p->CurrentPicture(), 1);
    EXPECT_EQ(PaintedMiddle(p), kSlotColors[0]);
}

// The input has to be compiled before received values reach the element. Receiving alone changes
// nothing on screen: after the 2 arrives the picture is still hidden from the 0, and only the next
// tick shows slot 2.
TEST_F(Picture, ReceivedValueShowsAtTheTick) {
    TKXPicture* p = ThreeSlots();
    p->SetSource("#5");
    LeaveEditMode();
    Pass->CompileAll();
    Receive("#5F0;");
    Pass->RefreshTick();
    EXPECT_FALSE(p->isVisible());
    Receive("#5F2;");
    EXPECT_FALSE(p->isVisible());
    Pass->RefreshTick();
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->CurrentPicture(), 2);
}

// Without an input, a reset goes back to the initial value, which is 1 for a new element. Setting
// a new initial value shows its slot at once, with no UpdateDisplay.
TEST_F(Picture, EmptyInputShowsSlotOneAfterReset) {
    TKXPicture* p = ThreeSlots();
    EXPECT_EQ(p->GetInitValue(), 1.0);
    p->SetValue(3);
    p->UpdateDisplay();
    ResetAllValues();
    EXPECT_EQ(p->CurrentPicture(), 1);
    p->SetInitValue(2);
    EXPECT_EQ(p->CurrentPicture(), 2);
}

// The container is the element less the frame on both sides: 200 - 2 * 6 = 188. The picture
// rectangle is relative to the container, so it starts at 0, 0.
struct SizeCase {
    const char* name;
    int mode;
    int pictureW, pictureH;
    QSize element;  // after loading, frame 6, starting at 200 x 200
    QRect picture;  // drawn inside the container
    bool widthEditable, heightEditable;
};

// Fixed width scales 400 x 200 to 188 wide and 188 * 200 / 400 = 94 high, and the frame makes that
// 106. Fixed height gives 376 wide, so 388. Natural size just adds 12 to each side. Fit covers the
// container and lets the longer side run over: 100 x 400 becomes 188 x 752. A side that the mode
// calculates is locked in the panel.
TEST_F(Picture, ModesSizeTheElementAndThePicture) {
    const SizeCase cases[] = {
        {"fixed width", TKXPicture::FixWidth, 400, 200, {200, 106}, {0, 0, 188, 94}, true, false},
        {"fixed height",
         TKXPicture::FixHeight,
         400,
         200,
         {388, 200},
         {0, 0, 376, 188},
         false,
         true},
        {"natural size", TKXPicture::Orig, 64, 48, {76, 60}, {0, 0, 64, 48}, false, false},
        {"fit, wide picture", TKXPicture::Fit, 400, 200, {200, 200}, {0, 0, 376, 188}, true, true},
        {"fit, tall picture", TKXPicture::Fit, 100, 400, {200, 200}, {0, 0, 188, 752}, true, true},
        {"stretch", TKXPicture::Stretch, 400, 200, {200, 200}, {0, 0, 188, 188}, true, true},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TKXPicture* p = AddPicture();
        Editor.ShowListing(p->GetListing(), p);
        p->SetViewMode(c.mode);
        // The same file name is written again with another size in each case, so each new element
        // has to read the file itself; a picture remembered by name would give the wrong size.
        p->SetPicFileOf(1, MakePicture("groesse.png", c.pictureW, c.pictureH, kSlotColors[0]));
        EXPECT_EQ(p->size(), c.element);
        EXPECT_EQ(p->PictureRect(1), c.picture);
        Editor.ShowListing(p->GetListing(), p);
        ASSERT_NE(SizeRow(), nullptr);
        EXPECT_EQ(SizeRow()->FirstEdit->isEnabled(), c.widthEditable);
        EXPECT_EQ(SizeRow()->SecondEdit->isEnabled(), c.heightEditable);
        EXPECT_EQ(SizeRow()->FirstEdit->text(), QString::number(c.element.width()));
        EXPECT_EQ(SizeRow()->SecondEdit->text(), QString::number(c.element.height()));
        // The mode keeps the size as the width or height changes.
        if (c.mode == TKXPicture::FixWidth) {
            // The container is now 400 - 12 = 388 wide, the picture 388 / 2 = 194 high, and with
            // the frame the element is 206 high.
            p->SetWidth(400);
            EXPECT_EQ(p->height(), 206);
        }
        Editor.HidePanel();
    }
}

// No mode is set, so this also pins fixed width as the default: 188 * 10 / 20 = 94, plus 12 gives
// 106. The container reaches to x 193 and y 99, so pixel (190, 98) is blue only if the 20 x 10
// picture was really enlarged.
TEST_F(Picture, SmallPictureIsScaledUpToTheFixedWidth) {
    TKXPicture* p = AddPicture();
    p->SetPicFileOf(1, MakePicture("klein.png", 20, 10, kSlotColors[2]));
    EXPECT_EQ(p->size(), QSize(200, 106));
    const QImage image = p->grab().toImage();
    EXPECT_EQ(FromQColor(image.pixelColor(190, 98)), kSlotColors[2]);
}

// The name is kept even though nothing could be loaded, so saving does not lose it. With no
// picture to take proportions from, the element keeps its size and paints the plain container
// colour.
TEST_F(Picture, MissingFileLeavesTheSlotEmptySilently) {
    TKXPicture* p = AddPicture();
    p->SetPicFileOf(1, U8(Dir.filePath("fehlt.png")));
    EXPECT_TRUE(p->Image(1).isNull());
    EXPECT_EQ(p->PicFile(1), U8(Dir.filePath("fehlt.png")));
    EXPECT_EQ(p->size(), QSize(200, 200));
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(PaintedMiddle(p), TKXPicture::ContainerColor);

    // A file that is no picture, too.
    QFile junk(Dir.filePath("kaputt.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("kein Bild");
    junk.close();
    p->SetPicFileOf(1, U8(junk.fileName()));
    EXPECT_TRUE(p->Image(1).isNull());
}

// The count is held between 1 and 10: 0 and -2 become 1, and 11 becomes 10.
TEST_F(Picture, CountIsClampedAndShowsItsRows) {
    const std::pair<int, int> cases[] = {{0, 1}, {-2, 1}, {4, 4}, {11, 10}};
    TKXPicture* p = AddPicture();
    for (const auto& [given, kept] : cases) {
        p->SetPicQty(given);
        EXPECT_EQ(p->GetPicQty(), kept) << given;
    }
    p->SetPicQty(4);
    Editor.ShowListing(p->GetListing(), p);
    // The listing has rows for all ten slots whatever the count; those above it are hidden, not
    // left out.
    for (int i = 1; i <= 10; ++i) {
        ASSERT_NE(NumberedRow(i), nullptr) << i;
        EXPECT_EQ(NumberedRow(i)->isHidden(), i > 4) << i;
    }
    // Each row sets its own slot.
    auto* row3 = static_cast<TEEEBildDatei*>(NumberedRow(3));
    EXPECT_EQ(row3->TitleLabel->text(), "Bilddatei (=3)");
    row3->Edit->setText(Q(Files3[2]));
    // FinishEditing commits the typed text as leaving the field would. Slot 2 must stay empty,
    // which shows that row 3 writes to its own slot only.
    row3->Edit->FinishEditing();
    EXPECT_EQ(p->PicFile(3), Files3[2]);
    EXPECT_TRUE(p->PicFile(2).empty());
    EXPECT_FALSE(p->Image(3).isNull());
}

// Three files are set before the count drops to 2, so the third must be left out because of the
// count and not because it is empty.
TEST_F(Picture, SectionWritesOnlyTheFilesInUse) {
    TKXPicture* p = ThreeSlots();
    p->SetPicQty(2);
    const std::string text = Section(p);
    EXPECT_NE(text.find("picFile1 \"" + Files3[0] + "\""), std::string::npos);
    EXPECT_NE(text.find("picFile2"), std::string::npos);
    EXPECT_EQ(text.find("picFile3"), std::string::npos);
    const char* keys[] = {
        "KXPICTURE\r\n",    "denom",    "source",     "showDenom false", "showSource false",
        "viewMode stretch", "position", "size",       "picQty 2",        "picFile1",
        "picFile2",         "init 1",   "font name=", "frameColor",      "framewidth 6"};
    // Each search starts at the previous hit, so a key that is out of order is not found. The
    // search is case-sensitive, so "source" does not match inside "showSource".
    size_t at = 0;
    for (const char* key : keys) {
        const size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }
}

// The fixture's file names come in as a parameter, so the set-up functions need no capture.
struct RoundTripCase {
    const char* name;
    std::function<void(TKXPicture&, const std::string* files)> setUp;
};

TEST_F(Picture, SectionRoundTripGivesTheSameBytes) {
    const RoundTripCase cases[] = {
        {"defaults", [](TKXPicture&, const std::string*) {}},
        {"three pictures, natural size",
         [](TKXPicture& p, const std::string* files) {
             p.SetViewMode(TKXPicture::Orig);
             p.SetPicQty(3);
             for (int i = 0; i < 3; ++i) {
                 p.SetPicFileOf(i + 1, files[i]);
             }
             // 2.5 goes up to slot 3, so the copy must restore the fraction and choose the same
             // picture from it.
             p.SetInitValue(2.5);
         }},
        {"caption, font, frame, fixed height",
         [](TKXPicture& p, const std::string* files) {
             p.SetDenom("Ventil");
             p.SetSource("#8+1");
             p.SetShowDenom(true);
             p.SetShowSource(true);
             p.SetViewMode(TKXPicture::FixHeight);
             p.SetLeft(600);
             p.SetTop(20);
             // In the section the size stands before the file and the frame width comes last, yet
             // the loaded copy must end up with the same size, although this mode derives its
             // width from the picture.
             p.SetHeight(120);
             p.SetPicFileOf(1, files[1]);
             TFontSpec font = p.GetFont();
             font.Size = 9;
             font.Bold = true;
             font.Color = Rgb(255, 255, 0);
             p.SetFont(font);
             p.SetFrameColor(Rgb(0, 0, 0));
             p.SetFrameWidth(2);
         }},
        {"missing file and all ten slots",
         [](TKXPicture& p, const std::string*) {
             p.SetViewMode(TKXPicture::Fit);
             p.SetPicQty(10);
             // A relative name that leads to no file must be written back unchanged, here in the
             // last possible slot.
             p.SetPicFileOf(10, "gibt/es/nicht.png");
         }},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        TKXPicture* p = AddPicture();
        c.setUp(*p, Files3);
        const std::string first = Section(p);
        const size_t before = Elements().size();
        Files.LoadText(first);
        // Makes sure that the load added exactly one element before back() is cast; otherwise the
        // original could be compared with itself.
        ASSERT_EQ(Elements().size(), before + 1);
        auto* copy = static_cast<TKXPicture*>(Elements().back());
        EXPECT_EQ(Section(copy), first);
        EXPECT_EQ(copy->size(), p->size());
        EXPECT_EQ(copy->CurrentPicture(), p->CurrentPicture());
    }
}

// The clone must show slot 3 right away, from the copied initial value and files, without a reset
// or an UpdateDisplay.
TEST_F(Picture, CloneShowsTheSamePicture) {
    TKXPicture* p = ThreeSlots();
    p->SetInitValue(3);
    auto* copy = static_cast<TKXPicture*>(p->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->CurrentPicture(), 3);
    EXPECT_EQ(copy->PicFile(2), Files3[1]);
    EXPECT_EQ(PaintedMiddle(copy), kSlotColors[2]);
}

// The equals sign belongs to the input part, so it stays when the name is switched off.
TEST_F(Picture, CaptionShowsNameAndInput) {
    TKXPicture* p = AddPicture();
    p->SetDenom("Tür");
    p->SetSource("#3");
    p->SetShowDenom(true);
    EXPECT_EQ(p->CaptionText(), "Tür");
    p->SetShowSource(true);
    EXPECT_EQ(p->CaptionText(), "Tür=#3");
    p->SetShowDenom(false);
    EXPECT_EQ(p->CaptionText(), "=#3");
}

// Where a relative picture name is found: the project's folder first, then the working
// directory; the same for pictures and sheet backgrounds.
struct PlaceCase {
    const char* name;
    bool inProject;
    bool inWorkingDir;
    TColor expected;  // 0: no picture
};

// Pictures and backgrounds go through the same four cases. The colour of pixel (0, 0) tells which
// folder the file came from, so "both" proves the order and not only that something was found.
TEST_F(Picture, RelativeNamesAreFoundInTheProjectFolderThenTheWorkingDirectory) {
    const TColor projectColor = Rgb(200, 0, 0);
    const TColor workingColor = Rgb(0, 0, 200);
    const PlaceCase cases[] = {
        {"project folder only", true, false, projectColor},
        {"working directory only", false, true, workingColor},
        {"both: the project folder wins", true, true, projectColor},
        {"neither", false, false, 0},
    };
    int n = 0;
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir project;
        QTemporaryDir working;
        ASSERT_TRUE(project.isValid() && working.isValid());
        ASSERT_TRUE(QDir::setCurrent(working.path()));
        const QString projectDir = project.path() + u'/';
        // The hook holds its own copy of the folder name, because it stays set after this round's
        // variables are gone.
        Editor.SetProjectDirHooks([projectDir] { return projectDir; },
                                  [](const QString& name) { return name; });
        // A new number in each round keeps a file or picture from an earlier case from being taken
        // for this one.
        const QString name = QStringLiteral("pictures/p%1.png").arg(++n);
        ASSERT_TRUE(QDir(project.path()).mkpath("pictures"));
        ASSERT_TRUE(QDir(working.path()).mkpath("pictures"));
        if (c.inProject) {
            MakePicture(name, 40, 20, projectColor, project.path());
        }
        if (c.inWorkingDir) {
            MakePicture(name, 40, 20, workingColor, working.path());
        }

        TKXPicture* p = AddPicture();
        p->SetPicFileOf(1, U8(name));
        First->Background().SetPicFile(U8(name));
        if (c.expected == 0) {
            EXPECT_TRUE(p->Image(1).isNull());
            EXPECT_TRUE(First->Background().Picture.isNull());
        } else {
            ASSERT_FALSE(p->Image(1).isNull());
            ASSERT_FALSE(First->Background().Picture.isNull());
            EXPECT_EQ(FromQColor(p->Image(1).pixelColor(0, 0)), c.expected);
            EXPECT_EQ(FromQColor(First->Background().Picture.pixelColor(0, 0)), c.expected);
        }
        // The name stays as stored.
        EXPECT_EQ(p->PicFile(1), U8(name));
        EXPECT_EQ(First->Background().PicFile, U8(name));
        // Leaves the temporary folder before it is removed at the end of the round; some platforms
        // refuse to delete the current directory.
        QDir::setCurrent(StartDir);
    }
}

// An empty name must stay empty and not turn into the project folder itself. Without a project
// folder the relative name comes back as it is, to be looked up from the working directory.
TEST_F(Picture, AbsoluteAndEmptyNamesAreNotResolved) {
    const QString projectDir = Dir.path() + u'/';
    EXPECT_EQ(ResolvePictureFile(Q(Files3[0]), QStringLiteral("/anderswo/")), Q(Files3[0]));
    EXPECT_EQ(ResolvePictureFile(QString(), projectDir), QString());
    EXPECT_EQ(ResolvePictureFile(QStringLiteral("bild1.png"), projectDir),
              Dir.filePath("bild1.png"));
    EXPECT_EQ(ResolvePictureFile(QStringLiteral("bild1.png"), QString()),
              QStringLiteral("bild1.png"));
}

TEST_F(Picture, ProjectReadFromAnotherWorkingDirectoryShowsItsPictures) {
    // A project in Dir names its picture relative to it, as the file picker stores it.
    QTemporaryDir elsewhere;
    // This folder is empty, so bild2.png can only come from the project folder.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    const QString projectDir = Dir.path() + u'/';
    // The hooks must be in place before the load, since the picture is looked up while its section
    // is read.
    Editor.SetProjectDirHooks([projectDir] { return projectDir; },
                              [](const QString& name) { return name; });
    Files.LoadText("KXPICTURE\r\nviewMode stretch\r\npicFile1 \"bild2.png\"\r\n");
    auto* read = static_cast<TKXPicture*>(Elements().back());
    EXPECT_EQ(read->PicFile(1), "bild2.png");
    ASSERT_FALSE(read->Image(1).isNull());
    EXPECT_EQ(PaintedMiddle(read), kSlotColors[1]);
}

}  // namespace
}  // namespace melvort::testing
