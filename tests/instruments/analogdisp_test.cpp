// The analog gauge: scale geometry, needle, caption, scale numbers, its section and the
// values it refuses.
#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "elements/ElementsFixture.h"
#include "instruments/AnalogDisp.h"
#include "instruments/AnalogScale.h"
#include "properties/EntryControls.h"
#include "properties/EntryKinds.h"
#include "properties/QtConvert.h"

namespace melvort::testing {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

class AnalogDisp : public ElementsTest {
  protected:
    TKXAnalogDisp* AddGauge() {
        return static_cast<TKXAnalogDisp*>(
            Ws->Classes.Find(TKXAnalogDisp::SectionName)->ElemCreate());
    }

    // The section of `g` as the project file holds it.
    std::string Section(TKXAnalogDisp& g) {
        return Files.SaveText([&](TFileLoad& f) { f.WriteSet(*g.FileSet(), g); });
    }

    // The gauge the last section read created.
    TKXAnalogDisp* Loaded() { return static_cast<TKXAnalogDisp*>(Elements().back()); }

    // The centre column of the needle in the scale as painted, from its top row, where no
    // tick reaches; -1 without a needle.
    static int PaintedNeedleX(TKXAnalogDisp& g) {
        const QImage image = g.Scale()->grab().toImage();
        const QColor needle = ToQColor(g.GetNeedleColor());
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, 1) == needle) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        return first < 0 ? -1 : (first + last) / 2;
    }

    // The texts of the visible scale numbers, left to right.
    static std::vector<std::string> VisibleNumbers(const TKXAnalogDisp& g) {
        std::vector<std::string> texts;
        for (const QLabel* label : g.ScaleLabels()) {
            if (label->isVisibleTo(label->parentWidget())) {
                texts.push_back(U8(label->text()));
            }
        }
        return texts;
    }
};

TEST_F(AnalogDisp, NewGaugeHasTheDefaultScale) {
    TKXAnalogDisp* g = AddGauge();
    EXPECT_EQ(g->geometry(), QRect(0, 0, 200, 40));
    EXPECT_EQ(g->InputKind, kNumericInput);
    EXPECT_TRUE(g->InDisplayList);
    EXPECT_EQ(g->Scale()->geometry(), QRect(6, 6, 188, 28));
    EXPECT_FALSE(g->CaptionLabel()->isVisibleTo(g));
    EXPECT_EQ(g->CaptionLabel()->text(), "name");
    EXPECT_EQ(g->ScaleLabels().size(), 5u);
    EXPECT_TRUE(VisibleNumbers(*g).empty());
    EXPECT_EQ(g->GetMinScale(), 0);
    EXPECT_EQ(g->GetMaxScale(), 100);
    EXPECT_EQ(g->GetDecimal(), 2);
    EXPECT_EQ(g->GetNeedleColor(), Rgb(255, 0, 0));
    EXPECT_EQ(g->EditComp()->geometry(), g->geometry());
}

TEST_F(AnalogDisp, TicksStandWhereTheIntegerDivisionsPutThem) {
    TKXAnalogDisp* g = AddGauge();
    TAnalogDisp* s = g->Scale();
    EXPECT_EQ(s->MajorTickXs(), (std::vector<int>{23, 58, 93, 128, 164}));
    EXPECT_EQ(s->MinorTickXs(23), (std::vector<int>{30, 37, 44, 51}));

    // Painted: major ticks (3 wide, from y 3) and minor ticks (2 wide, from y 5).
    const QImage image = s->grab().toImage();
    const QColor black(0, 0, 0), white(255, 255, 255);
    for (int x : {57, 58, 59, 163, 164, 165}) {
        EXPECT_EQ(image.pixelColor(x, 3), black) << x;
    }
    EXPECT_EQ(image.pixelColor(60, 14), white);
    EXPECT_EQ(image.pixelColor(30, 4), white);
    EXPECT_EQ(image.pixelColor(30, 14), black);
    EXPECT_EQ(image.pixelColor(29, 14), black);
    EXPECT_EQ(image.pixelColor(31, 14), white);
    EXPECT_EQ(image.pixelColor(58, 2), white);

    // Fewer than two minor divisions draw no minor ticks; a single division only its ends.
    g->SetSubspacing(1);
    EXPECT_TRUE(s->MinorTickXs(23).empty());
    g->SetSpacing(1);
    EXPECT_EQ(s->MajorTickXs(), (std::vector<int>{23, 164}));
}

struct NeedleCase {
    double min, max, value;
    int x;
};

TEST_F(AnalogDisp, NeedleStandsAtTheValueAndStopsAtTheEnds) {
    const NeedleCase cases[] = {
        {0, 100, 50, 93},  // 70.5 rounds to the even 70
        {0, 100, 0, 23},    {0, 100, 100, 164},
        {0, 100, 25, 58},   {0, 100, 150, 164},  // beyond the right end
        {0, 100, -10, 23},                       // below the left end
        {0, 100, kNaN, 23},                      // not a number: the left end
        {100, 0, 25, 129},                       // descending: 0.75 of the span
        {100, 0, 75, 58},                        // and the needle moves left as the value grows
        {-1, 1, 0, 93},     {-1, 1, 1e300, 164},
    };
    TKXAnalogDisp* g = AddGauge();
    for (const NeedleCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " " << c.value);
        g->SetMaxScale(1e9);  // so that either end may be set first
        g->SetMinScale(c.min);
        g->SetMaxScale(c.max);
        g->SetValue(c.value);
        g->UpdateDisplay();
        EXPECT_EQ(g->Scale()->NeedleX(), c.x);
        EXPECT_EQ(PaintedNeedleX(*g), c.x);
        // The element keeps the value it was given.
        EXPECT_EQ(std::isnan(g->Value()), std::isnan(c.value));
    }
}

TEST_F(AnalogDisp, NeedleFollowsTheRefreshTickAndIgnoresStrings) {
    TKXAnalogDisp* g = AddGauge();
    g->SetSource("#5*2");
    LeaveEditMode();
    Pass->CompileAll();

    Receive("#5F25;");
    EXPECT_EQ(g->Scale()->NeedleX(), 23);  // not before the tick
    Pass->RefreshTick();
    EXPECT_EQ(g->Scale()->NeedleX(), 93);
    EXPECT_FALSE(g->Changed());

    g->SetString("Text");
    Pass->RefreshTick();
    EXPECT_EQ(g->Scale()->NeedleX(), 93);

    g->ResetValue();
    EXPECT_EQ(g->Scale()->NeedleX(), 23);
    EXPECT_EQ(g->Value(), 0);
}

struct CaptionCase {
    bool showName, showUnit, showSource;
    const char* unit;
    const char* expected;  // nullptr: hidden
};

TEST_F(AnalogDisp, CaptionLineMovesTheScaleDown) {
    const CaptionCase cases[] = {
        {true, true, true, "bar", "Druck in bar =#5"}, {true, true, true, "", "Druck =#5"},
        {false, false, true, "bar", " =#5"},           {true, false, false, "bar", "Druck"},
        {false, false, false, "bar", nullptr},
    };
    TKXAnalogDisp* g = AddGauge();
    g->SetDenom("Druck");
    g->SetSource("#5");
    g->SetHeight(80);
    const int c = WS().TextMeasure.TextHeight(g->CaptionLabel()->font());
    for (const CaptionCase& k : cases) {
        SCOPED_TRACE(k.unit);
        g->SetUnit(k.unit);
        g->SetShowName(k.showName);
        g->SetShowUnit(k.showUnit);
        g->SetShowSource(k.showSource);
        if (k.expected == nullptr) {
            EXPECT_FALSE(g->CaptionLabel()->isVisibleTo(g));
            EXPECT_EQ(g->Scale()->geometry(), QRect(6, 6, 188, 68));
        } else {
            EXPECT_TRUE(g->CaptionLabel()->isVisibleTo(g));
            EXPECT_EQ(g->CaptionLabel()->text(), QString::fromUtf8(k.expected));
            EXPECT_EQ(g->CaptionLabel()->geometry(), QRect(12, 9, 182, c));
            EXPECT_EQ(g->Scale()->geometry(), QRect(6, 6 + c + 5, 188, 68 - c - 5));
        }
    }
    // An empty input still gets its " =".
    g->SetShowSource(true);
    g->SetSource("");
    EXPECT_EQ(g->CaptionLabel()->text(), " =");
}

TEST_F(AnalogDisp, UnitIsCutToTenCharacters) {
    TKXAnalogDisp* g = AddGauge();
    g->SetUnit("Kilopascäl12");
    EXPECT_EQ(g->GetUnit(), "Kilopascäl");
}

TEST_F(AnalogDisp, ScaleNumbersAreCutToTheDecimalsAndCentredUnderTheTicks) {
    TKXAnalogDisp* g = AddGauge();
    g->SetWidth(400);
    g->SetHeight(60);
    g->SetMaxScale(1);
    g->SetSpacing(3);
    g->SetScaleLabeling(true);
    EXPECT_EQ(VisibleNumbers(*g), (std::vector<std::string>{"0", "0,33", "0,66", "1"}));

    const int rowHeight = WS().TextMeasure.TextHeight(g->ScaleLabels()[0]->font());
    EXPECT_EQ(g->Scale()->geometry(), QRect(6, 6, 388, 48 - rowHeight));
    // x0 = 6 + 388 div 8 = 54, span = 6 + 7 * 388 div 8 - 54 = 291.
    const int tickX[] = {54, 54 + 97, 54 + 194, 345};
    for (size_t i = 0; i < 4; ++i) {
        const QLabel* label = g->ScaleLabels()[i];
        const int w = WS().TextMeasure.TextWidth(label->text(), label->font());
        EXPECT_EQ(label->geometry(), QRect(tickX[i] - w / 2, 54 - rowHeight, w, rowHeight)) << i;
    }

    g->SetDecimal(0);
    EXPECT_EQ(VisibleNumbers(*g), (std::vector<std::string>{"0", "0", "0", "1"}));
    // Off: laid out, but hidden.
    g->SetScaleLabeling(false);
    EXPECT_TRUE(VisibleNumbers(*g).empty());
    EXPECT_EQ(g->Scale()->geometry(), QRect(6, 6, 388, 48));
}

TEST_F(AnalogDisp, NarrowScaleSkipsNumbersButKeepsTheRightEnd) {
    TKXAnalogDisp* g = AddGauge();
    g->SetMaxScale(1000);
    g->SetSpacing(10);
    g->SetScaleLabeling(true);
    const QFont font = g->ScaleLabels()[0]->font();
    for (int width : {120, 160, 200, 260}) {
        SCOPED_TRACE(width);
        g->SetWidth(width);
        const std::vector<std::string> shown = VisibleNumbers(*g);
        ASSERT_GE(shown.size(), 2u);
        EXPECT_LT(shown.size(), 11u);
        EXPECT_EQ(shown.front(), "0");
        EXPECT_EQ(shown.back(), "1000");
        // Visible inner neighbours keep about 5 pixels apart; the right end may have taken
        // the place of the last inner number.
        const QLabel* previous = nullptr;
        for (const QLabel* label : g->ScaleLabels()) {
            if (!label->isVisibleTo(g) || label == g->ScaleLabels().back()) {
                continue;
            }
            if (previous != nullptr) {
                EXPECT_GE(label->x() - previous->geometry().right(), 4);
            }
            previous = label;
        }
    }
    // Too narrow for any inner number and the right end: only the left end.
    g->SetWidth(40);
    EXPECT_EQ(VisibleNumbers(*g), std::vector<std::string>{"0"});
}

TEST_F(AnalogDisp, SpacingRebuildsOneLabelPerTick) {
    TKXAnalogDisp* g = AddGauge();
    g->SetSpacing(7);
    EXPECT_EQ(g->ScaleLabels().size(), 8u);
    g->SetSpacing(2);
    EXPECT_EQ(g->ScaleLabels().size(), 3u);
    EXPECT_EQ(g->findChildren<QLabel*>().size(), 4u);  // with the caption
}

// Write a section with every key set away from its default, read it into a new gauge, write
// that: the same bytes.
TEST_F(AnalogDisp, SectionRoundTripsEveryKey) {
    const std::pair<const char*, const char*> keys[] = {
        {"denom", "\"Druck\""},
        {"source", "\"#5*2\""},
        {"unit", "\"bar\""},
        {"showName", "true"},
        {"showSource", "true"},
        {"showUnit", "true"},
        {"position", "x=12 y=34"},
        {"size", "x=300 y=80"},
        {"scaleLabeling", "true"},
        {"decimal", "1"},
        {"minScale", "-10,5"},
        {"maxScale", "250"},
        {"spacing", "5"},
        {"subspacing", "4"},
        {"thickness", "2,5"},
        {"subThickness", "1"},
        {"bckGndColor", "$00E0E0E0"},
        {"scaleBckGndColor", "$00F0FFFF"},
        {"needleColor", "$00FF0000"},
        {"scaleColor", "$00404040"},
        {"frameColor", "$00808080"},
        {"framewidth", "4"},
    };
    std::string text = "KXANALOGDISP\r\n";
    for (const auto& [key, value] : keys) {
        text += std::string(key) + " " + value + "\r\n";
    }
    Files.LoadText(text);
    ASSERT_EQ(Elements().size(), 1u);
    TKXAnalogDisp* g = Loaded();
    EXPECT_EQ(Section(*g), text);
    EXPECT_EQ(g->ScaleLabels().size(), 6u);
    EXPECT_EQ(g->CaptionLabel()->text(), "Druck in bar =#5*2");

    // A copy carries every key; only its place differs.
    TKXElement* copy = g->Clone();
    ASSERT_NE(copy, nullptr);
    copy->SetLeft(12);
    copy->SetTop(34);
    EXPECT_EQ(Section(*static_cast<TKXAnalogDisp*>(copy)), text);
}

TEST_F(AnalogDisp, DescendingScaleLoadsAndCopies) {
    // The low end equals the default high end until the high end arrives.
    Files.LoadText("KXANALOGDISP\r\nminScale 100\r\nmaxScale 0\r\n");
    TKXAnalogDisp* g = Loaded();
    EXPECT_EQ(g->GetMinScale(), 100);
    EXPECT_EQ(g->GetMaxScale(), 0);
    auto* copy = static_cast<TKXAnalogDisp*>(g->Clone());
    EXPECT_EQ(copy->GetMinScale(), 100);
    EXPECT_EQ(copy->GetMaxScale(), 0);
    copy->SetScaleLabeling(true);
    EXPECT_EQ(VisibleNumbers(*copy).front(), "100");
}

struct RefusedCase {
    const char* section;
    int spacing, subspacing;
    double min, max;
};

TEST_F(AnalogDisp, FileValuesThatWouldDivideByZeroAreRefused) {
    const RefusedCase cases[] = {
        {"spacing 0", 4, 5, 0, 100},
        {"spacing -3", 4, 5, 0, 100},
        {"spacing 1001", 4, 5, 0, 100},
        {"subspacing 100000", 4, 5, 0, 100},
        {"subspacing 0", 4, 0, 0, 100},  // no minor ticks, nothing divides by it
        {"minScale 100\r\nmaxScale 100", 4, 5, 0, 100},
        {"minScale 5\r\nmaxScale 5", 4, 5, 5, 100},
        {"maxScale 0", 4, 5, 0, 100},
        {"minScale 1E999", 4, 5, 0, 100},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.section);
        Files.LoadText(std::string("KXANALOGDISP\r\n") + c.section + "\r\n");
        TKXAnalogDisp* g = Loaded();
        EXPECT_EQ(g->GetSpacing(), c.spacing);
        EXPECT_EQ(g->GetSubspacing(), c.subspacing);
        EXPECT_EQ(g->GetMinScale(), c.min);
        EXPECT_EQ(g->GetMaxScale(), c.max);
        EXPECT_EQ(g->ScaleLabels().size(), static_cast<size_t>(c.spacing) + 1);
        g->SetScaleLabeling(true);
        EXPECT_GE(PaintedNeedleX(*g), 0);
    }
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(AnalogDisp, PanelRefusesZeroDivisionsAndEqualEndsAndSaysWhy) {
    TKXAnalogDisp* g = AddGauge();
    Editor.ShowListing(g->GetListing(), g);
    TEEEIntDoppel* divisions = nullptr;
    TEEERealPaar* range = nullptr;
    for (TEEEintrag* row : g->GetListing()->Entries) {
        if (auto* d = dynamic_cast<TEEEIntDoppel*>(row)) {
            divisions = d;
        }
        if (auto* r = dynamic_cast<TEEERealPaar*>(row)) {
            range = r;
        }
    }
    ASSERT_NE(divisions, nullptr);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(divisions->FirstTitle, "Teilung");
    EXPECT_EQ(range->Title, "Skalenbereich");

    divisions->FirstEdit->setText("0");
    divisions->ApplyValue();
    EXPECT_EQ(g->GetSpacing(), 4);
    EXPECT_EQ(divisions->FirstEdit->text(), "4");
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains("Teilung"));

    range->SecondEdit->setText("0");
    range->SecondEdit->FinishEditing();
    EXPECT_EQ(g->GetMaxScale(), 100);
    EXPECT_EQ(range->SecondEdit->text(), "100");
    ASSERT_EQ(Messages.size(), 2);
    EXPECT_TRUE(Messages[1].contains("verschieden"));

    // Refused in the panel, a low end is not taken later with a new high end.
    range->FirstEdit->setText("100");
    range->FirstEdit->FinishEditing();
    EXPECT_EQ(g->GetMinScale(), 0);
    range->SecondEdit->setText("50");
    range->SecondEdit->FinishEditing();
    EXPECT_EQ(g->GetMinScale(), 0);
    EXPECT_EQ(g->GetMaxScale(), 50);

    divisions->FirstEdit->setText("6");
    divisions->SecondEdit->setText("2");
    divisions->ApplyValue();
    EXPECT_EQ(g->GetSpacing(), 6);
    EXPECT_EQ(g->GetSubspacing(), 2);
}

TEST_F(AnalogDisp, TinyGaugeLeavesTheScaleNoRoom) {
    TKXAnalogDisp* g = AddGauge();
    g->SetScaleLabeling(true);
    g->SetShowName(true);
    g->SetHeight(10);
    EXPECT_EQ(g->Scale()->height(), 0);
    g->SetWidth(5);
    EXPECT_EQ(g->Scale()->width(), 0);
    g->grab();  // paints without trouble
}

TEST_F(AnalogDisp, ScaleIsSharpAtTwiceTheDevicePixels) {
    TKXAnalogDisp* g = AddGauge();
    g->SetValue(50);
    g->UpdateDisplay();
    QImage image(g->Scale()->size() * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    QPainter painter(&image);
    g->Scale()->PaintTo(painter);
    painter.end();
    // Every pixel is one of the three colours: no blurred edges.
    const QColor colours[] = {QColor(255, 255, 255), QColor(0, 0, 0), QColor(255, 0, 0)};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            ASSERT_TRUE(c == colours[0] || c == colours[1] || c == colours[2]) << x << "," << y;
        }
    }
    // The major tick at 58 covers 57 ... 59, that is device pixels 114 ... 119.
    EXPECT_EQ(image.pixelColor(113, 20), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(114, 20), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(119, 20), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(120, 20), QColor(255, 255, 255));
}

}  // namespace
}  // namespace melvort::testing
