// The sheet background: picture modes and sizes, the listing's size row, missing files.
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "ElementsFixture.h"
#include "properties/EntryControls.h"
#include "properties/EntryKinds.h"
#include "properties/QtConvert.h"

namespace melvort::testing {
namespace {

// Drives a sheet's background through the sheet's own setters and reads the outcome back from the
// background object, the listing's size row or grabbed pixels. Every test starts with its own
// temporary folder holding a solid red picture of 400 by 200, so a derived side is half the width
// or twice the height. Tests that need the picture load it themselves; the others run without one.
class Background : public ElementsTest {
  protected:
    void SetUp() override {
        ElementsTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
        QImage picture(400, 200, QImage::Format_RGB32);
        picture.fill(QColor(255, 0, 0));
        PicturePath = Dir.filePath("bild.png").toStdString();
        // A failed assertion here makes GoogleTest skip the test body, so no test runs without its
        // picture.
        ASSERT_TRUE(picture.save(Q(PicturePath)));
    }

    TSheetBckgnd& Bg() { return First->Background(); }

    // Deletes the folder and the picture in it when the fixture is destroyed after each test.
    QTemporaryDir Dir;
    std::string PicturePath;
};

TEST_F(Background, DefaultsAreTheScreenSizeAndFixedWidth) {
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(Bg().ReqWidth, screen.width());
    EXPECT_EQ(Bg().ReqHeight, screen.height());
    EXPECT_EQ(Bg().PicMode, TSheetBckgnd::FixWidth);
    EXPECT_EQ(Bg().RunColor, 0xE9DCD1u);
    EXPECT_EQ(Bg().EditColor, 0xD2EAECu);
    EXPECT_TRUE(Bg().Scaled.isNull());
}

struct ModeCase {
    int32_t mode;
    int32_t reqWidth;
    int32_t reqHeight;
    QSize drawn;
};

TEST_F(Background, ModeAndRequestedSizeGiveTheDrawnSize) {
    // With a fixed width the height is width * 200 / 400, so 800 gives 400; with a fixed height of
    // 100 the width is 200. The last two rows belong together: 150.5 must become 150 and 151.5
    // must become 152, which neither cutting off nor always rounding halves up would give.
    const ModeCase cases[] = {
        {TSheetBckgnd::Stretch, 300, 100, {300, 100}},
        {TSheetBckgnd::FixWidth, 800, 100, {800, 400}},
        {TSheetBckgnd::FixHeight, 800, 100, {200, 100}},
        {TSheetBckgnd::Orig, 800, 100, {400, 200}},
        {TSheetBckgnd::FixWidth, 301, 100, {301, 150}},  // 150.5 rounds to even
        {TSheetBckgnd::FixWidth, 303, 100, {303, 152}},
    };
    First->SetPicFile(PicturePath);
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        First->SetPicMode(c.mode);
        First->SetPicWidth(c.reqWidth);
        First->SetPicHeight(c.reqHeight);
        EXPECT_EQ(QSize(Bg().EffWidth, Bg().EffHeight), c.drawn);
        EXPECT_EQ(Bg().Scaled.size(), c.drawn);
    }
}

TEST_F(Background, SizesAbove9000AreIgnored) {
    // Gives the width a known value first, so the check shows that 9001 left it untouched and was
    // not cut down to the limit.
    First->SetPicWidth(700);
    First->SetPicWidth(9001);
    First->SetPicHeight(9001);
    EXPECT_EQ(First->GetPicWidth(), 700);
    EXPECT_NE(First->GetPicHeight(), 9001);
}

struct RowCase {
    int32_t mode;
    bool widthEnabled;
    bool heightEnabled;
    const char* width;
    const char* height;
};

TEST_F(Background, SizeRowFollowsTheMode) {
    const RowCase cases[] = {
        {TSheetBckgnd::Stretch, true, true, "800", "100"},
        {TSheetBckgnd::FixWidth, true, false, "800", "400"},
        {TSheetBckgnd::FixHeight, false, true, "200", "100"},
        {TSheetBckgnd::Orig, false, false, "400", "200"},
    };
    First->SetPicFile(PicturePath);
    // Both sizes are set once for all modes. FixHeight still shows 200 by 100 after FixWidth has
    // shown a height of 400, so a calculated side must not overwrite the requested one.
    First->SetPicWidth(800);
    First->SetPicHeight(100);
    ShowBackgroundListing();
    ASSERT_EQ(Editor.PanelObject(), &Bg());
    // Fetched once and used for all modes, so a mode change has to update this row in place.
    TEEEIntPaar* row = Ws->BackgroundSizeRow;
    ASSERT_NE(row, nullptr);
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.mode);
        First->SetPicMode(c.mode);
        EXPECT_EQ(row->FirstEdit->isEnabled(), c.widthEnabled);
        EXPECT_EQ(row->SecondEdit->isEnabled(), c.heightEnabled);
        EXPECT_EQ(row->FirstEdit->text(), c.width);
        EXPECT_EQ(row->SecondEdit->text(), c.height);
    }
    // Typing the width in mode 1 updates the shown height.
    First->SetPicMode(TSheetBckgnd::FixWidth);
    row->FirstEdit->setText("600");
    row->FirstEdit->FinishEditing();
    EXPECT_EQ(row->SecondEdit->text(), "300");
}

TEST_F(Background, SizeRowLeftAloneForAnotherSheetsBackground) {
    TSheet* second = AddSheet();
    ShowBackgroundListing();
    TEEEIntPaar* row = Ws->BackgroundSizeRow;
    const QString shown = row->FirstEdit->text();
    second->SetPicWidth(123);
    EXPECT_EQ(row->FirstEdit->text(), shown);
}

TEST_F(Background, MissingFileRemovesThePictureButKeepsTheName) {
    First->SetPicFile(PicturePath);
    // Without a loaded picture here, the null checks below would hold even if nothing had been
    // removed.
    ASSERT_FALSE(Bg().Scaled.isNull());
    const std::string missing = Dir.filePath("fehlt.png").toStdString();
    First->SetPicFile(missing);
    EXPECT_TRUE(Bg().Picture.isNull());
    EXPECT_TRUE(Bg().Scaled.isNull());
    EXPECT_EQ(First->GetPicFile(), missing);
}

TEST_F(Background, PictureIsDrawnAtTheTopLeftInBothModes) {
    First->SetPicMode(TSheetBckgnd::Orig);
    First->SetPicFile(PicturePath);
    // In edit mode the sheet paints below its see-through overlay.
    const QImage overlay = First->Content()->grab().toImage();
    EXPECT_EQ(overlay.pixelColor(0, 0), QColor(255, 0, 0));
    // The last pixel of the unscaled picture; column 400 is the first one beside it and shows the
    // edit colour.
    EXPECT_EQ(overlay.pixelColor(399, 199), QColor(255, 0, 0));
    EXPECT_EQ(overlay.pixelColor(400, 100), ToQColor(Bg().EditColor));
    LeaveEditMode();
    const QImage sheet = First->Content()->grab().toImage();
    EXPECT_EQ(sheet.pixelColor(399, 199), QColor(255, 0, 0));
    EXPECT_EQ(sheet.pixelColor(100, 200), ToQColor(Bg().RunColor));
}

TEST_F(Background, ResetRestoresTheDefaults) {
    First->SetPicFile(PicturePath);
    First->SetPicMode(TSheetBckgnd::Orig);
    First->SetBckColor(0x123456);
    // Drops colours recorded by the setters above, because the last check expects exactly one
    // entry, the one from Reset.
    TabColors.clear();
    Bg().Reset();
    EXPECT_TRUE(Bg().PicFile.empty());
    EXPECT_TRUE(Bg().Scaled.isNull());
    EXPECT_EQ(Bg().PicMode, TSheetBckgnd::FixWidth);
    EXPECT_EQ(Bg().RunColor, TSheetBckgnd::DefaultRunColor);
    EXPECT_EQ(TabColors, std::vector<TColor>{TSheetBckgnd::DefaultEditColor});
}

}  // namespace
}  // namespace melvort::testing
