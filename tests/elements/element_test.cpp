// The element base: geometry and text limits, frame painting, compile-state colours,
// sub-elements and the operations on all elements.
#include <QImage>
#include <functional>

#include "ElementsFixture.h"
#include "properties/QtConvert.h"

namespace melvort::testing {
namespace {

// An instrument made of a main element and one output part, like the in/out channel.
class TComposite : public TKXElement {
  public:
    TComposite() {
        InputKind = kNumericInput;
        SetSize(60, 40);
        // Passing the main element makes this a sub-element. It enters the sheet's list right
        // after its main element and is a child widget of it. It gets no image, as CreateEditComp
        // is called for the main element only.
        Part = new TKXElement(this);
        Part->InputKind = kOutput;
        CreateEditComp();
    }
    TKXElement* Part;
};

using ElementBase = ElementsTest;

// Getter and setter of one bound, so that a single loop covers all four.
struct GeometryCase {
    const char* name;
    std::function<int32_t(const TKXElement&)> get;
    std::function<void(TKXElement&, int32_t)> set;
};

TEST_F(ElementBase, PositionAndSizeIgnoreValuesAbove9000) {
    const GeometryCase cases[] = {
        {"left", &TKXElement::GetLeft, &TKXElement::SetLeft},
        {"top", &TKXElement::GetTop, &TKXElement::SetTop},
        {"width", &TKXElement::GetWidth, &TKXElement::SetWidth},
        {"height", &TKXElement::GetHeight, &TKXElement::SetHeight},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        TKXNumericDisp* d = AddDisplay(10, 10);
        c.set(*d, 77);
        // A value above the limit is ignored, not clamped: 77 stays, while 9000 itself is still
        // accepted.
        c.set(*d, 9001);
        EXPECT_EQ(c.get(*d), 77);
        c.set(*d, 9000);
        EXPECT_EQ(c.get(*d), 9000);
        // The image follows the element.
        EXPECT_EQ(d->EditComp()->geometry(), d->geometry());
    }
    TKXNumericDisp* d = AddDisplay(10, 10);
    d->SetLeft(-5);
    EXPECT_EQ(d->GetLeft(), -5);
}

// Hostile project files reach the setters: positions are clamped, negative sizes and frame
// widths outside 0 to 100 are refused, and the element still paints.
TEST_F(ElementBase, ExtremeBoundsAndFrameWidthsFromAFileAreKeptSane) {
    // A new element is 200 by 50 at (0, 0), and a refused value leaves that in place. Positions
    // below -100000 are clamped to it, but those above 9000 are ignored: x=2147483647 stays 0
    // while y=9000 is taken. Width 0 is allowed, -1 is not.
    const struct {
        const char* keys;
        QRect bounds;
        int32_t frameWidth;
    } cases[] = {
        {"position x=-2147483648 y=-2147483648\r\nsize x=-2147483648 y=-1\r\n"
         "framewidth 2147483647",
         QRect(-100000, -100000, 200, 50), TKXElement::DefaultFrameWidth},
        {"position x=-100001 y=-99999\r\nsize x=0 y=9000\r\nframewidth -1",
         QRect(-100000, -99999, 0, 9000), TKXElement::DefaultFrameWidth},
        {"position x=2147483647 y=9000\r\nframewidth 101", QRect(0, 9000, 200, 50),
         TKXElement::DefaultFrameWidth},
        {"framewidth 100", QRect(0, 0, 200, 50), 100},
        {"framewidth 0", QRect(0, 0, 200, 50), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // Leaves the loaded element as the only one, so that index 0 is the one to check.
        First->Clear();
        Files.LoadText(std::string("KXNUMERICDISP\r\n") + c.keys + "\r\n");
        ASSERT_EQ(Elements().size(), 1u);
        TKXElement* e = Elements()[0];
        EXPECT_EQ(e->geometry(), c.bounds);
        EXPECT_EQ(e->GetFrameWidth(), c.frameWidth);
        EXPECT_EQ(e->EditComp()->geometry(), e->geometry());
        // No pixel is compared; grabbing is there to run the paint code with these bounds and
        // frame widths.
        e->grab();
        e->EditComp()->grab();
    }
    // The property panel's fields go through the same setters.
    TKXNumericDisp* d = AddDisplay(10, 10);
    d->SetWidth(-1);
    d->SetFrameWidth(-7);
    EXPECT_EQ(d->GetWidth(), 200);
    EXPECT_EQ(d->GetFrameWidth(), TKXElement::DefaultFrameWidth);
}

TEST_F(ElementBase, NameAndInputAreCutByCharacters) {
    TKXNumericDisp* d = AddDisplay();
    std::string umlauts;
    for (int i = 0; i < 40; ++i) {
        umlauts += "ä";
    }
    d->SetDenom(umlauts);
    // Each "ä" takes two bytes in UTF-8, so the limit of 32 characters leaves 64 bytes.
    EXPECT_EQ(QString::fromUtf8(d->GetDenom().c_str()).size(), 32);
    EXPECT_EQ(d->GetDenom().size(), 64u);

    // The limit is 255 characters: 254 digits and one "€" fit, the second "€" is dropped. Counted
    // in bytes, even the first would not fit, as it takes three.
    d->SetSource(std::string(254, '1') + "€€");
    EXPECT_EQ(d->GetSource(), std::string(254, '1') + "€");

    const std::string saved = Files.SaveText([&](TFileLoad& f) { f.WriteSet(*d->FileSet(), *d); });
    EXPECT_NE(saved.find("denom \"" + umlauts.substr(0, 64) + "\"\r\n"), std::string::npos);
}

TEST(CutToChars, NeverSplitsACharacter) {
    EXPECT_EQ(CutToChars("abc", 5), "abc");
    EXPECT_EQ(CutToChars("abc", 2), "ab");
    EXPECT_EQ(CutToChars("aäb", 2), "aä");
    // The emoji takes four bytes but counts as one character, so a limit of 2 keeps it whole
    // behind the "a".
    EXPECT_EQ(CutToChars("a😀b", 1), "a");
    EXPECT_EQ(CutToChars("a😀b", 2), "a😀");
    EXPECT_EQ(CutToChars("", 0), "");
}

TEST_F(ElementBase, FrameIsPaintedInsideTheBorderBelowTheControls) {
    TKXNumericDisp* d = AddDisplay();
    d->SetFrameWidth(6);
    d->SetFrameColor(Rgb(255, 0, 0));
    d->SetBckGndColor(Rgb(0, 0, 255));
    const QImage image = d->grab().toImage();
    // With a width of 6 the frame fills columns 0 to 5, and column 6 is the first of the
    // background. On a 200 by 50 element the far side of the frame starts at x 194 and y 44, so
    // (193, 43) is background again.
    EXPECT_EQ(image.pixelColor(0, 25), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(5, 25), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(6, 25), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(199, 49), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(193, 43), QColor(0, 0, 255));
}

struct CompileCase {
    const char* source;
    TColor frame;
};

TEST_F(ElementBase, CompileStateColoursTheFrames) {
    // No input, an input that cannot compile because "+" lacks its right operand, and a valid one.
    const CompileCase cases[] = {
        {"", TKXElement::EmptyColor},
        {"#3+", TKXElement::FailedColor},
        {"#3*2", TKXElement::CompiledColor},
    };
    std::vector<TKXNumericDisp*> displays;
    for (const CompileCase& c : cases) {
        displays.push_back(AddDisplay());
        displays.back()->SetSource(c.source);
        // The element's own colour, which the last loop expects back once the compile states are
        // hidden.
        displays.back()->SetFrameColor(0x123456);
    }
    // Compile states are not shown in edit mode, so it has to be left first.
    LeaveEditMode();
    Pass->CompileAll();
    ShowCompileStateAll();
    EXPECT_TRUE(Ws->CompileStateShown);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].source);
        EXPECT_EQ(displays[i]->PenColor(), cases[i].frame);
    }
    HideCompileStateAll();
    EXPECT_FALSE(Ws->CompileStateShown);
    for (TKXNumericDisp* d : displays) {
        EXPECT_EQ(d->PenColor(), 0x123456u);
    }
}

TEST_F(ElementBase, CompileStatesShowOnlyWithOptionOnDisconnectedAndOutsideEditMode) {
    TKXNumericDisp* d = AddDisplay();
    d->SetSource("#3");
    Pass->CompileAll();

    ShowCompileStateAll();  // edit mode is on
    EXPECT_FALSE(Ws->CompileStateShown);

    LeaveEditMode();
    Ws->ShowCompileStateOption = false;
    ShowCompileStateAll();
    EXPECT_FALSE(Ws->CompileStateShown);

    // With the option on again and edit mode left, only the connection can still hold the states
    // back.
    Ws->ShowCompileStateOption = true;
    Terminal.Connected = true;
    ShowCompileStateAll();
    EXPECT_FALSE(Ws->CompileStateShown);
    EXPECT_EQ(d->PenColor(), TKXElement::DefaultFrameColor);

    Terminal.Connected = false;
    ShowCompileStateAll();
    EXPECT_TRUE(Ws->CompileStateShown);
    EXPECT_EQ(d->PenColor(), TKXElement::CompiledColor);
}

TEST_F(ElementBase, ElementsHiddenInRunAppearOnlyWithCompileStates) {
    TKXNumericDisp* hidden = AddDisplay();
    hidden->HideInRun = true;
    auto* composite = new TComposite();
    composite->Part->HideInRun = true;
    LeaveEditMode();
    SetInRunElementsVisible(false);
    EXPECT_FALSE(hidden->isVisible());
    // isVisibleTo asks whether the part itself was hidden, apart from whether its parents are on
    // screen.
    EXPECT_TRUE(composite->Part->isVisibleTo(composite));

    Pass->CompileAll();
    ShowCompileStateAll();
    EXPECT_TRUE(hidden->isVisible());
    HideCompileStateAll();
    EXPECT_FALSE(hidden->isVisible());
    // A part is never shown or hidden by itself.
    EXPECT_TRUE(composite->Part->isVisibleTo(composite));
}

TEST_F(ElementBase, SubElementsAreCompiledButNeitherShownNorColouredNorImaged) {
    auto* composite = new TComposite();
    composite->Source = "#3";
    composite->Part->Source = "#12";
    ASSERT_EQ(Elements().size(), 2u);
    EXPECT_EQ(Elements()[0], composite);
    EXPECT_EQ(Elements()[1], composite->Part);
    EXPECT_TRUE(composite->Part->IsSubElement);
    EXPECT_EQ(composite->Part->parentWidget(), composite);
    EXPECT_EQ(composite->Part->EditComp(), nullptr);
    EXPECT_EQ(First->EditPanel()->EditComponentsList.size(), 1u);

    LeaveEditMode();
    Pass->CompileAll();
    EXPECT_TRUE(composite->Part->CompiledOk);
    // For a part of kind kOutput, the input "#12" names the channel it writes to.
    EXPECT_EQ(composite->Part->OutChannel, 12);
    ShowCompileStateAll();
    EXPECT_EQ(composite->PenColor(), TKXElement::CompiledColor);
    EXPECT_EQ(composite->Part->PenColor(), TKXElement::DefaultFrameColor);
}

TEST_F(ElementBase, DeletingAMainElementTakesItsPartsAlong) {
    auto* composite = new TComposite();
    TKXNumericDisp* other = AddDisplay();
    composite->Part->Source = "#12";
    Pass->CompileAll();
    // Compiling has entered the part as a writer of channel 12. The deletion below must remove
    // that entry, or the channel would keep a writer that no longer exists.
    ASSERT_EQ(Terminal.Kanal[12].Writers.size(), 1u);

    delete composite;
    ASSERT_EQ(Elements().size(), 1u);
    EXPECT_EQ(Elements()[0], other);
    EXPECT_TRUE(Terminal.Kanal[12].Writers.empty());
    EXPECT_EQ(First->EditPanel()->EditComponentsList.size(), 1u);
}

TEST_F(ElementBase, ClearFreesPartsThatStandBeforeTheirMainElement) {
    auto* composite = new TComposite();
    AddDisplay();
    // "Nach Vorne" moves only the main element to the end of the list.
    First->Elements.erase(First->Elements.begin());
    // The list is now part, display, composite. Clear comes to the part before its owner and must
    // not free it a second time along with the main element.
    First->Elements.push_back(composite);
    First->Clear();
    EXPECT_TRUE(First->Elements.empty());
    EXPECT_TRUE(First->EditPanel()->EditComponentsList.empty());
}

TEST_F(ElementBase, ResetAllValuesShowsZeroAgain) {
    TKXNumericDisp* d = AddDisplay();
    d->SetValue(12.5);
    d->UpdateDisplay();
    // Without a text other than "0" at this point, the check after the reset would prove nothing.
    ASSERT_EQ(d->ValueText(), "12,5");
    ResetAllValues();
    EXPECT_EQ(d->ValueText(), "0");
}

TEST_F(ElementBase, IdentifiersAreNeverReused) {
    TKXNumericDisp* a = AddDisplay();
    const uint32_t first = a->Id();
    // Deleted before the next one is created, so the new element may even get the same address.
    // Its identifier must differ all the same, or an old clipboard entry would name the wrong
    // element.
    delete a;
    TKXNumericDisp* b = AddDisplay();
    EXPECT_NE(b->Id(), first);
}

}  // namespace
}  // namespace melvort::testing
