// The row kinds: conversions, applying and loading, dialogs, positions.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include "PanelFixture.h"
#include "core/NumberText.h"
#include "properties/QtConvert.h"

namespace melvort::test {
namespace {

// Checks the rows of the property panel from the user's side: the tests type, click or answer a
// dialog, then compare the object's field with what the row shows. Text passes two gates on its
// way in, first the conversion and then the object's own setter, and row kinds differ in whether a
// refusal leaves the typed text standing or loads the stored value back. Loading runs the other
// way, from object to widgets, and must not count as an edit. In the panel tests a listing has to
// be shown for an object before edits can reach it, and Enter commits a text while Retype leaves
// it pending. The remaining tests pin down geometry, captions, colours and the error note under
// input rows.
TEST(PropertyConversions, Integers) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"0", true, 0},           {"12", true, 12},
        {"007", true, 7},         {"2147483647", true, 2147483647},
        {"2147483648", false, 0}, {"", false, 0},
        {"-5", false, 0},         {"+5", false, 0},
        {" 5", false, 0},         {"5 ", false, 0},
        {"1,5", false, 0},        {"１２", false, 0},  // full-width digits are not digits here
    };
    for (const Case& c : cases) {
        // The start value differs from every expected result, so a conversion that reports success
        // without writing its output is caught.
        int32_t value = -1;
        EXPECT_EQ(TextToInt(QString::fromUtf8(c.text), value), c.ok) << c.text;
        // The output is compared on success only; the test leaves open what a refused text does to
        // it.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// A leading $ or 0x means hexadecimal over the full 32 bits, so $FFFFFFFF passes and $100000000,
// one digit longer, fails. Decimal text has the range of a signed 32-bit number: -1 is taken and
// gives 0xFFFFFFFF, but 4294967295, the same bits written unsigned, is refused. Leading blanks are
// skipped, unlike in the integer conversion, while trailing characters as in 12px refuse the whole
// text.
TEST(PropertyConversions, Colours) {
    struct Case {
        const char* text;
        bool ok;
        TColor value;
    } cases[] = {
        {"$FF0000", true, 0xFF0000},
        {"$ff", true, 0xFF},
        {"255", true, 255},
        {"0x10", true, 0x10},
        {" 7", true, 7},
        {"-1", true, 0xFFFFFFFF},
        {"$FFFFFFFF", true, 0xFFFFFFFF},
        {"$100000000", false, 0},
        {"4294967295", false, 0},
        {"", false, 0},
        {"$", false, 0},
        {"12px", false, 0},
        {"#FF0000", false, 0},
    };
    for (const Case& c : cases) {
        TColor value = 0x12345678;
        EXPECT_EQ(TextToColor(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // The text form is always padded to eight digits, so the top byte stays visible and 0x20000000
    // survives being shown.
    EXPECT_EQ(ColorToText(0xFF), "$000000FF");
    EXPECT_EQ(ColorToText(0x20000000), "$20000000");
}

// Tells the two kinds of refusal apart. Text the conversion rejects, such as -5, never reaches the
// object and stays in the edit for the user to correct. 9001 converts, but the object keeps its 3,
// and the row then reloads and shows 3. A good value is reloaded too, which is why 0042 turns into
// 42.
TEST_F(PropertyPanelTest, IntegerFieldAppliesDigitsOnlyAndShowsTheObjectsValue) {
    struct Case {
        const char* typed;
        int32_t count;  // the object's value afterwards, from 3
        const char* shown;
    } cases[] = {
        {"12", 12, "12"},   {"-5", 3, "-5"},  // rejected: stays as typed
        {"", 3, ""},        {"1.5", 3, "1.5"},
        {"9001", 3, "3"},  // accepted, refused by the object, loaded again
        {"0042", 42, "42"},
    };
    Editor.ShowListing(Listing, &A);
    for (const Case& c : cases) {
        // Every case starts from 3, so a count of 3 afterwards means that this text changed
        // nothing.
        A.Count = 3;
        Enter(Rows.Count->Edit, c.typed);
        EXPECT_EQ(A.Count, c.count) << c.typed;
        EXPECT_EQ(Rows.Count->Edit->text(), c.shown) << c.typed;
    }
}

TEST_F(PropertyPanelTest, RealFieldReadsPointAndComma) {
    // The separator is set by a free function, not on the panel, so it outlives the test unless it
    // is put back at the end.
    SetDecimalSeparator(',');
    Editor.ShowListing(Listing, &A);
    EXPECT_EQ(Rows.Factor->Edit->text(), "1,5");
    for (const char* typed : {"3.5", "3,5"}) {
        // Clearing the factor first makes sure that the second spelling really writes 3.5 instead
        // of finding it left over from the first.
        A.Factor = 0;
        Enter(Rows.Factor->Edit, typed);
        EXPECT_EQ(A.Factor, 3.5) << typed;
        EXPECT_EQ(Rows.Factor->Edit->text(), "3,5") << typed;
    }
    // Two separators make no number, so the object keeps 3.5 and the text stays as typed, as in
    // the integer field.
    Enter(Rows.Factor->Edit, "3,5,0");
    EXPECT_EQ(A.Factor, 3.5);
    EXPECT_EQ(Rows.Factor->Edit->text(), "3,5,0");
    // Later tests expect the point, so this line must stay the last step that touches the
    // separator.
    SetDecimalSeparator('.');
}

// Colour values hold red in the lowest byte and blue in the third, the reverse of the usual RRGGBB
// order. So 0x0000FF fills the swatch with red, $FF0000 with blue, and decimal 65280, which is
// 0x00FF00, with green.
TEST_F(PropertyPanelTest, ColourFieldTakesHexadecimalAndDecimal) {
    Editor.ShowListing(Listing, &A);
    EXPECT_EQ(Rows.Colour->Edit->text(), "$000000FF");
    EXPECT_EQ(Rows.Colour->Swatch->Fill(), QColor(255, 0, 0));

    Enter(Rows.Colour->Edit, "$FF0000");
    EXPECT_EQ(A.Colour, 0xFF0000u);
    EXPECT_EQ(Rows.Colour->Swatch->Fill(), QColor(0, 0, 255));
    // The colour kept for the dialog follows typed edits as well, so that a dialog opened next
    // starts from the typed colour.
    EXPECT_EQ(Rows.Colour->DialogColor, 0xFF0000u);

    Enter(Rows.Colour->Edit, "65280");
    EXPECT_EQ(A.Colour, 0x00FF00u);
    EXPECT_EQ(Rows.Colour->Swatch->Fill(), QColor(0, 255, 0));

    // A refused text changes neither object nor swatch; the swatch goes on showing the applied
    // colour beside the wrong text.
    Enter(Rows.Colour->Edit, "gruen");
    EXPECT_EQ(A.Colour, 0x00FF00u);
    EXPECT_EQ(Rows.Colour->Edit->text(), "gruen");
    EXPECT_EQ(Rows.Colour->Swatch->Fill(), QColor(0, 255, 0));
}

TEST_F(PropertyPanelTest, ColourDialogAppliesOnlyWhenConfirmed) {
    Editor.ShowListing(Listing, &A);
    // An empty answer stands for a cancelled dialog. The start colour is still recorded, which
    // proves that the dialog was opened and that the unchanged object is not just a missed click.
    ColorAnswer = std::nullopt;
    QTest::mouseClick(Rows.Colour->Button, Qt::LeftButton);
    ASSERT_EQ(ColorDialogStarts.size(), 1u);
    EXPECT_EQ(ColorDialogStarts[0], 0x0000FFu);
    EXPECT_EQ(A.Colour, 0x0000FFu);
    EXPECT_EQ(Rows.Colour->Edit->text(), "$000000FF");

    ColorAnswer = 0x123456;
    // The swatch opens the same dialog as the button, and a confirmed colour updates object, text
    // and swatch together.
    QTest::mouseClick(Rows.Colour->Swatch, Qt::LeftButton);
    EXPECT_EQ(ColorDialogStarts.size(), 2u);
    EXPECT_EQ(A.Colour, 0x123456u);
    EXPECT_EQ(Rows.Colour->Edit->text(), "$00123456");
    EXPECT_EQ(Rows.Colour->Swatch->Fill(), ToQColor(0x123456));

    // The next dialog starts at the colour chosen last.
    QTest::mouseClick(Rows.Colour->Button, Qt::LeftButton);
    EXPECT_EQ(ColorDialogStarts.back(), 0x123456u);
}

// Covers the three ways into a font: the two edits, the font dialog behind the button and the
// colour dialog behind the swatch. Each way may change only its own part of the TFontSpec, so most
// checks compare the whole struct to catch a field that was lost on the way.
TEST_F(PropertyPanelTest, FontRowEditsNameSizeAndColour) {
    A.Font = TFontSpec{"Arial", 12, 0x0000FF, true};
    Editor.ShowListing(Listing, &A);
    EXPECT_EQ(Rows.Font->NameEdit->text(), "Arial");
    EXPECT_EQ(Rows.Font->SizeEdit->text(), "12");
    EXPECT_EQ(Rows.Font->Swatch->Fill(), QColor(255, 0, 0));

    Enter(Rows.Font->SizeEdit, "14");
    EXPECT_EQ(A.Font, (TFontSpec{"Arial", 14, 0x0000FF, true}));

    // A refused size shows the font's size again; the name still applies.
    Retype(Rows.Font->NameEdit, "Courier");
    // Unlike the integer field, this row does not leave a refused size standing but goes back to
    // 14. The name was only retyped, yet it is applied once the size has been entered.
    Enter(Rows.Font->SizeEdit, "gross");
    EXPECT_EQ(Rows.Font->SizeEdit->text(), "14");
    EXPECT_EQ(A.Font, (TFontSpec{"Courier", 14, 0x0000FF, true}));

    // After a cancelled dialog the font must be the one the dialog was started with, including the
    // name applied just before.
    FontAnswer = std::nullopt;
    QTest::mouseClick(Rows.Font->Button, Qt::LeftButton);
    ASSERT_EQ(FontDialogStarts.size(), 1u);
    EXPECT_EQ(FontDialogStarts[0], A.Font);
    EXPECT_EQ(A.Font.Name, "Courier");

    // A font that comes back without a name is stored as "default", and the name edit shows that
    // word instead of staying empty.
    FontAnswer = TFontSpec{"", 9, 0x0000FF, false, true};
    QTest::mouseClick(Rows.Font->Button, Qt::LeftButton);
    EXPECT_EQ(A.Font, (TFontSpec{"default", 9, 0x0000FF, false, true}));
    EXPECT_EQ(Rows.Font->NameEdit->text(), "default");
    EXPECT_EQ(Rows.Font->SizeEdit->text(), "9");

    ColorAnswer = std::nullopt;
    QTest::mouseClick(Rows.Font->Swatch, Qt::LeftButton);
    EXPECT_EQ(A.Font.Color, 0x0000FFu);
    // Only the colour may differ afterwards: name, size and both flags must still be those of the
    // font dialog's answer.
    ColorAnswer = 0x00FF00;
    QTest::mouseClick(Rows.Font->Swatch, Qt::LeftButton);
    EXPECT_EQ(ColorDialogStarts.back(), 0x0000FFu);
    EXPECT_EQ(A.Font, (TFontSpec{"default", 9, 0x00FF00, false, true}));
    EXPECT_EQ(Rows.Font->Swatch->Fill(), QColor(0, 255, 0));
}

// 0x20000000 has a bit set only in its top byte. Its red, green and blue bytes are all zero, so
// the swatch comes out black.
TEST_F(PropertyPanelTest, FontDefaultColourShowsBlack) {
    A.Font.Color = 0x20000000;
    Editor.ShowListing(Listing, &A);
    EXPECT_EQ(Rows.Font->Swatch->Fill(), QColor(0, 0, 0));
}

TEST_F(PropertyPanelTest, CheckBoxesApplyAtOnceAndLoadingIsNoEdit) {
    // Both flags are set on A so that loading has to tick the boxes and showing B has to change
    // them again. A row that took these changes for clicks would call a setter, and the sum of
    // FlagSets would no longer be 0.
    A.ShowUnit = true;
    A.Fixed = true;
    Editor.ShowListing(Listing, &A);
    EXPECT_TRUE(Rows.Unit->Check->isChecked());
    EXPECT_TRUE(Rows.Fixed->Check->isChecked());
    Editor.ShowListing(Listing, &B);
    EXPECT_EQ(A.FlagSets + B.FlagSets, 0);

    // The indicator; the flag row has no caption to click on.
    QTest::mouseClick(Rows.Fixed->Check, Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_TRUE(B.Fixed);
    QTest::mouseClick(Rows.Unit->Check, Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_TRUE(B.ShowUnit);
    // The clicks came after the change to B, so A, shown earlier by the same rows, must not have
    // been written.
    EXPECT_EQ(A.FlagSets, 0);

    Enter(Rows.Unit->Edit, "mV");
    Enter(Rows.Input->Edit, "#5*2");
    EXPECT_EQ(B.Unit, "mV");
    EXPECT_EQ(B.Input, "#5*2");
}

TEST_F(PropertyPanelTest, DropDownOnlyChoosesFromItsList) {
    // The index is set before anything is shown; the check on IndexSeen below looks for exactly
    // this 7 during the write.
    Rows.Mode->Index = 7;
    Editor.ShowListing(Listing, &A);
    EXPECT_FALSE(Rows.Mode->List->isEditable());
    EXPECT_EQ(Rows.Mode->List->currentText(), "Feste Breite");
    EXPECT_EQ(Rows.Mode->List->count(), 4);

    Rows.Mode->List->setFocus();
    // Typing in a drop-down that is not editable searches its entries. None begins with these
    // letters, so the selection and the stored mode 1 stay.
    QTest::keyClicks(Rows.Mode->List, "xyz");
    EXPECT_EQ(A.Mode, 1);
    EXPECT_EQ(Rows.Mode->List->currentText(), "Feste Breite");

    // Clearing drops whatever was recorded up to here, so the list afterwards holds only the
    // accesses caused by the choice: one, made with index 7.
    A.IndexSeen.clear();
    Rows.Mode->List->setCurrentIndex(3);
    EXPECT_EQ(A.Mode, 3);
    EXPECT_EQ(A.IndexSeen, std::vector<int>{7});

    A.Mode = 12;  // no such entry: nothing is selected
    Editor.ReloadValues();
    EXPECT_EQ(Rows.Mode->List->currentIndex(), -1);
    // Going to no selection is itself a change of the drop-down. The row must not write it back,
    // or merely showing an unknown mode would replace the 12 with -1.
    EXPECT_EQ(A.Mode, 12);
}

TEST_F(PropertyPanelTest, NumberedRowsPublishTheirIndex) {
    A.Captions[0] = "eins";
    A.Captions[1] = "zwei";
    A.Captions[2] = "drei";
    Editor.ShowListing(Listing, &A);
    EXPECT_EQ(Rows.Captions[0]->Edit->text(), "eins");
    EXPECT_EQ(Rows.Captions[2]->Edit->text(), "drei");

    // The shared index is put on another row's number on purpose. If row 1 did not publish its own
    // index before writing, "Zwei" would land in Captions[0].
    SetCurrentIndex(0);
    Enter(Rows.Captions[1]->Edit, "Zwei");
    EXPECT_EQ(A.Captions[0], "eins");
    EXPECT_EQ(A.Captions[1], "Zwei");
    EXPECT_EQ(A.Captions[2], "drei");
}

TEST_F(PropertyPanelTest, FileRowsStoreNamesInsideTheProjectRelative) {
    // The first hook names the project directory, the second turns a name into its stored form.
    // The prefix "/daten/" is 7 characters long, so "/daten/log.csv" is cut to "log.csv" and names
    // elsewhere come back unchanged.
    Editor.SetProjectDirHooks(
        [] { return QString("/daten/"); },
        [](const QString& name) { return name.startsWith("/daten/") ? name.mid(7) : name; });
    Editor.ShowListing(Listing, &A);

    Enter(Rows.File->Edit, "/daten/typed.dat");  // typed names are taken as typed
    EXPECT_EQ(A.File, "/daten/typed.dat");

    // A name chosen in the dialog passes through the second hook, in contrast to the typed one
    // above. Object, edit and the row's FileName must all hold the shortened result.
    FileAnswer = QString("/daten/log.csv");
    QTest::mouseClick(Rows.File->Button, Qt::LeftButton);
    EXPECT_EQ(A.File, "log.csv");
    EXPECT_EQ(Rows.File->Edit->text(), "log.csv");
    EXPECT_EQ(Rows.File->FileName, "log.csv");

    FileAnswer = QString("/anderswo/log.csv");
    QTest::mouseClick(Rows.File->Button, Qt::LeftButton);
    EXPECT_EQ(A.File, "/anderswo/log.csv");

    // Cancelling keeps the stored name, but the request still counts, which makes three requests
    // in the check below.
    FileAnswer = std::nullopt;
    QTest::mouseClick(Rows.File->Button, Qt::LeftButton);
    EXPECT_EQ(A.File, "/anderswo/log.csv");

    ASSERT_EQ(FileRequests.size(), 3u);
    // The File row asks for a name to save to, while the Picture row below asks for an existing
    // file and passes a filter.
    EXPECT_TRUE(FileRequests[0].Save);
    EXPECT_EQ(FileRequests[0].Title, "Dateiname");
    EXPECT_EQ(FileRequests[0].InitialDir, "/daten/");

    FileAnswer = QString("/daten/bild.png");
    QTest::mouseClick(Rows.Picture->Button, Qt::LeftButton);
    EXPECT_EQ(A.Picture, "bild.png");
    EXPECT_FALSE(FileRequests.back().Save);
    EXPECT_EQ(FileRequests.back().Title, "Bilddatei auswählen");
    EXPECT_EQ(FileRequests.back().Filter, "Bildformate (*.png *.bmp *.jpg *.jpeg)");
}

TEST_F(PropertyPanelTest, FileDialogsStartInTheStartupDirectoryWithoutAProject) {
    Editor.ShowListing(Listing, &A);
    QTest::mouseClick(Rows.Picture->Button, Qt::LeftButton);
    ASSERT_EQ(FileRequests.size(), 1u);
    // With no hooks set there is no project directory, and the request falls back to the panel's
    // startup directory. That one is checked for not being empty, since two empty strings would
    // compare equal as well.
    EXPECT_EQ(FileRequests[0].InitialDir, Editor.StartupDir());
    EXPECT_FALSE(Editor.StartupDir().isEmpty());
    EXPECT_EQ(A.Picture, "");
}

// Shows that the pair rows treat refusals differently. The integer pair leaves the text standing
// whichever gate refused it, 9500 at the object or -3 at the conversion, so edit and object may
// disagree. The real pair reloads after each entry, so a limited value and plain nonsense both end
// in the stored number.
TEST_F(PropertyPanelTest, IntegerPairKeepsRefusedTextRealPairReloads) {
    Editor.ShowListing(Listing, &A);
    EXPECT_EQ(Rows.Position->FirstEdit->text(), "10");
    EXPECT_EQ(Rows.Position->SecondEdit->text(), "20");

    Enter(Rows.Position->FirstEdit, "15");
    EXPECT_EQ(A.X, 15);
    Enter(Rows.Position->FirstEdit, "9500");  // refused by the object
    EXPECT_EQ(A.X, 15);
    EXPECT_EQ(Rows.Position->FirstEdit->text(), "9500");
    Enter(Rows.Position->SecondEdit, "-3");  // refused by the conversion
    EXPECT_EQ(A.Y, 20);
    EXPECT_EQ(Rows.Position->SecondEdit->text(), "-3");

    // The object limits 20 to its high end of 10, and the edit shows 10 because the row reads the
    // value back.
    Enter(Rows.Range->FirstEdit, "20");  // the low end stops at the high end
    EXPECT_EQ(A.Low, 10);
    EXPECT_EQ(Rows.Range->FirstEdit->text(), "10");
    Enter(Rows.Range->FirstEdit, "x");
    EXPECT_EQ(Rows.Range->FirstEdit->text(), "10");
    Enter(Rows.Range->SecondEdit, "12.5");
    EXPECT_EQ(A.High, 12.5);
}

TEST_F(PropertyPanelTest, SizeRowCanBeLockedByItsOwner) {
    Editor.ShowListing(Listing, &A);
    // The two switches work separately, here leaving the first edit open and locking the second.
    Rows.Position->SetEditsEnabled(true, false);
    Rows.Position->ShowValues(800, 400);
    EXPECT_TRUE(Rows.Position->FirstEdit->isEnabled());
    EXPECT_FALSE(Rows.Position->SecondEdit->isEnabled());
    EXPECT_EQ(Rows.Position->FirstEdit->text(), "800");
    EXPECT_EQ(Rows.Position->SecondEdit->text(), "400");
    // ShowValues only fills the edits; the 800 on display is not written to the object, whose X
    // remains 10.
    EXPECT_EQ(A.X, 10);
}

TEST_F(PropertyPanelTest, DoubleFieldAppliesBothEditsWithoutReload) {
    Editor.ShowListing(Listing, &A);
    EXPECT_EQ(Rows.Size->FirstLabel->text(), "Breite");
    EXPECT_EQ(Rows.Size->SecondLabel->text(), "Höhe");
    // The first edit is only retyped, and both values must have arrived once the second has been
    // entered.
    Retype(Rows.Size->FirstEdit, "120");
    Enter(Rows.Size->SecondEdit, "60");
    EXPECT_EQ(A.Width, 120);
    EXPECT_EQ(A.Height, 60);

    // One bad edit does not hold up the other: the width stays 120 while the height becomes 70,
    // and without a reload the "x" remains in place.
    Retype(Rows.Size->FirstEdit, "x");
    Enter(Rows.Size->SecondEdit, "70");
    EXPECT_EQ(A.Width, 120);
    EXPECT_EQ(A.Height, 70);
    EXPECT_EQ(Rows.Size->FirstEdit->text(), "x");
}

// Positions are relative to the row, as geometry() gives them within the parent widget. Most rows
// with an edit or list begin their controls at x 140 and end at 360. In the colour row, for
// example, the edit covers 140 to 230, the swatch 235 to 327 and the button 332 to 360, with gaps
// of 5. No listing is shown first, so these are the sizes as built.
TEST_F(PropertyPanelTest, ControlsSitWhereTheLayoutPutsThem) {
    struct Case {
        const char* what;
        QWidget* widget;
        QRect rect;
    } cases[] = {
        {"heading", Rows.Title->TitleLabel, {10, 10, 200, 20}},
        {"line", Rows.Line->Line, {10, 0, 350, 1}},
        {"description", Rows.Help->Memo, {6, 10, 360, 80}},
        {"text title", Rows.Name->TitleLabel, {10, 10, 130, 20}},
        {"text edit", Rows.Name->Edit, {140, 7, 220, 20}},
        {"text+flag edit", Rows.Unit->Edit, {140, 7, 150, 20}},
        {"text+flag check", Rows.Unit->Check, {300, 9, 60, 20}},
        {"input sign", Rows.Input->Sign, {128, 10, 8, 20}},
        {"pair caption", Rows.Position->FirstLabel, {145, 10, 50, 20}},
        {"pair first", Rows.Position->FirstEdit, {195, 7, 50, 20}},
        {"pair second caption", Rows.Position->SecondLabel, {260, 10, 50, 20}},
        {"pair second", Rows.Position->SecondEdit, {310, 7, 50, 20}},
        {"single", Rows.Count->Edit, {140, 7, 90, 20}},
        {"double first", Rows.Size->FirstEdit, {140, 7, 50, 20}},
        {"double second", Rows.Size->SecondEdit, {310, 7, 50, 20}},
        {"colour edit", Rows.Colour->Edit, {140, 7, 90, 20}},
        {"colour swatch", Rows.Colour->Swatch, {235, 8, 92, 26}},
        {"colour button", Rows.Colour->Button, {332, 7, 28, 28}},
        {"font name", Rows.Font->NameEdit, {140, 7, 90, 20}},
        {"font size", Rows.Font->SizeEdit, {235, 7, 35, 20}},
        {"font swatch", Rows.Font->Swatch, {275, 8, 52, 26}},
        {"flag", Rows.Fixed->Check, {145, 9, 60, 20}},
        {"file edit", Rows.File->Edit, {140, 7, 187, 20}},
        {"picture button", Rows.Picture->Button, {332, 7, 28, 28}},
        {"drop-down", Rows.Mode->List, {140, 6, 220, 20}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.widget->geometry(), c.rect) << c.what;
    }
    EXPECT_EQ(Rows.Colour->Swatch->Border(), QColor(0xAB, 0xAD, 0xB3));
    EXPECT_EQ(Rows.Line->Line->Border(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_TRUE(Rows.Title->TitleLabel->font().bold());
    // A button without an icon would still pass the geometry check, so the icon is tested
    // separately.
    EXPECT_FALSE(Rows.Colour->Button->icon().isNull());
    EXPECT_EQ(Rows.Help->Memo->toPlainText(), "Erste Zeile.\nZweite Zeile.");
    EXPECT_TRUE(Rows.Help->Memo->isReadOnly());
}

TEST_F(PropertyPanelTest, InputAndOutputRowsHaveTheirCaptionsAndColours) {
    // Built with empty captions, these rows must supply their own title, such as "Signaleingang"
    // or "Ausgang". They also join the listing, so no delete is needed here.
    auto* input = new TEEEEingang(*Listing, {});
    auto* output = new TEEEAusgang(*Listing, {});
    auto* outputFlag = new TEEEAusgangUAuswahl(*Listing, {}, {});
    struct Case {
        TEEEintrag* row;
        QLabel* title;
        QLabel* sign;
        const char* titleText;
        const char* signText;
        QRect signRect;
        QColor colour;
    } cases[] = {
        {Rows.Input,
         Rows.Input->TitleLabel,
         Rows.Input->Sign,
         "Eingang",
         "=",
         {128, 10, 8, 20},
         QColor(220, 237, 254)},
        {outputFlag,
         outputFlag->TitleLabel,
         outputFlag->Sign,
         "Signalausgang",
         "=>",
         {118, 10, 12, 20},
         QColor(223, 254, 220)},
        {input,
         input->TitleLabel,
         input->Sign,
         "Signaleingang",
         "=",
         {128, 10, 8, 20},
         QColor(220, 237, 254)},
        {output,
         output->TitleLabel,
         output->Sign,
         "Ausgang",
         "=>",
         {118, 10, 12, 20},
         QColor(223, 254, 220)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.title->text(), c.titleText) << c.titleText;
        EXPECT_EQ(c.sign->text(), c.signText) << c.titleText;
        EXPECT_EQ(c.sign->geometry(), c.signRect) << c.titleText;
        // Qt paints a child widget's window colour only if it fills its own background, so the
        // palette check alone would not prove a visible colour.
        EXPECT_TRUE(c.row->autoFillBackground()) << c.titleText;
        EXPECT_EQ(c.row->palette().color(QPalette::Window), c.colour) << c.titleText;
    }
    EXPECT_EQ(Rows.Input->Check->text(), "Zeigen");
    EXPECT_EQ(outputFlag->Check->text(), "Zeigen");
    EXPECT_FALSE(Rows.Name->autoFillBackground());
}

// Labels and check boxes keep the layout's sizes as their least, and grow to show their
// whole text in the font in use.
TEST_F(PropertyPanelTest, LabelsAndCheckBoxesAreWideEnoughForTheirTexts) {
    // The rows are not kept in variables, because the search through the content widget below
    // finds their labels and boxes.
    new TEEEAusgang(*Listing, {});
    new TEEEEingang(*Listing, {});
    new TEEEAusgangUAuswahl(*Listing, {}, {});
    new TEEEAuswahlFeld(*Listing, "Anzeige", "Immer sichtbar", {});
    Editor.ShowListing(Listing, &A);
    int labels = 0;
    for (QLabel* label : Listing->Content()->findChildren<QLabel*>()) {
        if (label->text().isEmpty()) {
            continue;
        }
        ++labels;
        const QFontMetrics metrics(label->font());
        // Some glyphs reach past their advance width, so the wider of the two measures counts. The
        // 1 is added because QRect::right() gives the last column inside the rectangle, not the
        // width.
        const int needed = std::max(metrics.horizontalAdvance(label->text()),
                                    metrics.boundingRect(label->text()).right() + 1);
        EXPECT_GE(label->contentsRect().width(), needed) << label->text().toStdString();
    }
    // Keeps the loop from passing without having looked at a fair number of labels.
    EXPECT_GT(labels, 20);
    for (QCheckBox* check : Listing->Content()->findChildren<QCheckBox*>()) {
        EXPECT_GE(check->width(), check->sizeHint().width()) << check->text().toStdString();
        EXPECT_GE(check->width(), 60) << check->text().toStdString();
    }
    // Growing may only move the right edge; the upper left corner stays where the layout put it.
    EXPECT_EQ(Rows.Input->Sign->geometry().topLeft(), QPoint(128, 10));
    EXPECT_GE(Rows.Name->TitleLabel->width(), 130);
    EXPECT_EQ(Rows.Unit->Check->geometry().topLeft(), QPoint(300, 9));
}

TEST_F(PropertyPanelTest, TitlesAndCaptionsAreCut) {
    // The title is built from a letter that takes two bytes in UTF-8, so a cut at 32 bytes instead
    // of 32 characters would leave only 16 letters and fail.
    const QString longTitle = QString(40, QChar(u'ä'));
    auto* title = new TEEETitel(*Listing, longTitle);
    auto* pair = new TEEEIntPaar(*Listing, longTitle, "Breite in Pixeln", "Höhe", {}, {});
    EXPECT_EQ(title->TitleLabel->text(), longTitle.left(32));
    EXPECT_EQ(pair->TitleLabel->text(), longTitle.left(32));
    // Pair captions are cut after 10 characters, here just behind the blank, which is kept; a
    // shorter caption stays whole.
    EXPECT_EQ(pair->FirstLabel->text(), "Breite in ");
    EXPECT_EQ(pair->SecondLabel->text(), "Höhe");
}

}  // namespace
}  // namespace melvort::test

namespace melvort::test {
namespace {

// An input row shows why its text does not compile under itself; the rows below make room,
// and the note goes when the text is fixed or another object is shown.
TEST_F(PropertyPanelTest, InputRowShowsItsErrorUnderneath) {
    // Replaces the row's own check with a simple rule: a text ending in + is incomplete, and an
    // empty string means no error. The cast relies on this test showing only TFake objects.
    Rows.Input->Error = [](TFileObject& object) {
        const std::string& input = static_cast<TFake&>(object).Input;
        return input.ends_with('+') ? std::string("Parser: Statement incomplete (am Ende)")
                                    : std::string();
    };
    // B gets its bad text before it is shown, so its note further down must come from loading, not
    // from an edit.
    B.Input = "#2+";
    Editor.ShowListing(Listing, &A);
    // Height, position and extent are taken without a note, to measure the growth now and to check
    // later that all of it is undone.
    const int height = Rows.Input->height();
    const int positionTop = Rows.Position->y();
    const int extent = Listing->Content()->minimumHeight();
    // The note label is created only when the first error appears. After that it is hidden and
    // reused, so the pointer taken below stays good for the rest of the test.
    EXPECT_EQ(Rows.Input->NoteLabel(), nullptr);

    Enter(Rows.Input->Edit, "#1+");
    ASSERT_NE(Rows.Input->NoteLabel(), nullptr);
    const QLabel* note = Rows.Input->NoteLabel();
    EXPECT_TRUE(note->isVisibleTo(Rows.Input));
    EXPECT_EQ(note->text(), "Fehler: Parser: Statement incomplete (am Ende)");
    EXPECT_GT(note->y(), Rows.Input->Edit->geometry().bottom());
    EXPECT_LE(note->geometry().bottom(), Rows.Input->height());
    const int grown = Rows.Input->height() - height;
    EXPECT_GT(grown, 0);
    // Whatever the input row gains, the row below moves down by and the scrollable content grows
    // by, or the end of the listing could not be reached.
    EXPECT_EQ(Rows.Position->y(), positionTop + grown);
    EXPECT_EQ(Rows.LastLine->y() + 1, Listing->Content()->minimumHeight());
    EXPECT_EQ(Listing->Content()->minimumHeight(), extent + grown);

    // A long text wraps within the row, also after the panel fits its labels.
    Rows.Input->SetNote(QStringLiteral("Fehler: ") + QStringLiteral("lang ").repeated(60));
    EXPECT_GT(note->height(), 2 * note->fontMetrics().height());
    // Fitting widens ordinary labels to hold their whole text in one line. The note has to be left
    // out of that, or it would run past the row's right edge.
    Rows.Input->FitTextWidths();
    EXPECT_LE(note->geometry().right(), Rows.Input->width());
    EXPECT_EQ(Rows.Position->y(), Rows.Input->y() + Rows.Input->height());

    Enter(Rows.Input->Edit, "#1+2");
    EXPECT_FALSE(note->isVisibleTo(Rows.Input));
    EXPECT_EQ(Rows.Input->height(), height);
    EXPECT_EQ(Rows.Position->y(), positionTop);
    EXPECT_EQ(Listing->Content()->minimumHeight(), extent);

    // Loading an object checks its stored text too, so the note comes and goes with the object
    // without any typing.
    Editor.ShowListing(Listing, &B);
    EXPECT_TRUE(note->isVisibleTo(Rows.Input));
    Editor.ShowListing(Listing, &A);
    EXPECT_FALSE(note->isVisibleTo(Rows.Input));
}

// Text rows that are no input show no note, and an input row of an object that is no
// element reads no error.
TEST_F(PropertyPanelTest, OnlyInputRowsOfElementsReadAnError) {
    EXPECT_FALSE(Rows.Unit->Error);
    EXPECT_TRUE(Rows.Input->Error);
    // The row brings its own check along, and for an object that is no element this check must
    // answer with an empty text.
    EXPECT_EQ(Rows.Input->Error(A), "");
    Editor.ShowListing(Listing, &A);
    // The same text that gives an error in an input row must not even create a note label here.
    Enter(Rows.Unit->Edit, "#1+");
    EXPECT_EQ(Rows.Unit->NoteLabel(), nullptr);
}

}  // namespace
}  // namespace melvort::test
