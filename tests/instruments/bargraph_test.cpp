// The bar graph: segments and their fill, dragging and sending, turning, the numbers of the
// ends, its section and the values it refuses.
#include <QCheckBox>
#include <QImage>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Fakes.h"
#include "core/PortList.h"
#include "elements/ElementsFixture.h"
#include "instruments/Anim.h"
#include "instruments/BarControl.h"
#include "instruments/Bargraph.h"
#include "properties/EntryControls.h"
#include "properties/EntryKinds.h"
#include "properties/QtConvert.h"

namespace melvort::testing {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const QColor kGreen(0, 128, 0);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kLight(255, 128, 0);
const QColor kDark(233, 233, 233);
const QColor kBarGround(112, 112, 112);

// t of a over b, per channel, truncated.
QColor Blend(const QColor& a, const QColor& b, double t) {
    auto mix = [t](int x, int y) { return static_cast<int>(t * x + (1 - t) * y); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

class Bargraph : public ElementsTest {
  protected:
    TKXBargraph* AddBar() {
        return static_cast<TKXBargraph*>(Ws->Classes.Find(TKXBargraph::SectionName)->ElemCreate());
    }

    std::string Section(TKXBargraph& b) {
        return Files.SaveText([&](TFileLoad& f) { f.WriteSet(*b.FileSet(), b); });
    }

    TKXBargraph* Loaded() {
        for (auto it = Elements().rbegin(); it != Elements().rend(); ++it) {
            if (!(*it)->IsSubElement) {
                return static_cast<TKXBargraph*>(*it);
            }
        }
        return nullptr;
    }

    void Show(TKXBargraph& b, double value) {
        b.SetValue(value);
        b.UpdateDisplay();
    }

    FakePort& AddPort() {
        Terminal.SetPortList(&Ports);
        return *static_cast<FakePort*>(Ports.Add(std::make_unique<FakePort>()));
    }

    void StartRun(bool connected) {
        LeaveEditMode();
        Pass->CompileAll();
        Terminal.Connected = connected;
    }

    // A mouse event of the left button on the bar, at a point of the bar.
    static void Mouse(TBargraph* bar, QEvent::Type type, QPoint pos) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, QPointF(pos), bar->mapToGlobal(QPointF(pos)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    }
    static void Drag(TBargraph* bar, QPoint press, QPoint release) {
        Mouse(bar, QEvent::MouseButtonPress, press);
        Mouse(bar, QEvent::MouseMove, release);
        Mouse(bar, QEvent::MouseButtonRelease, release);
    }

    static std::vector<QColor> Indicators(const TKXBargraph* b) {
        std::vector<QColor> colors;
        for (const TAnim* anim : b->findChildren<TAnim*>()) {
            if (anim->Bar() != nullptr) {
                colors.push_back(anim->Bar()->palette().color(QPalette::Window));
            }
        }
        return colors;
    }

    static QImage Painted(TKXBargraph& b) { return b.Bar()->grab().toImage(); }

    TPortList Ports;
};

TEST_F(Bargraph, NewBarGraphIsAHalfLitVerticalBar) {
    TKXBargraph* b = AddBar();
    EXPECT_EQ(b->geometry(), QRect(0, 0, 50, 100));
    EXPECT_EQ(b->GetBckGndColor(), Rgb(166, 166, 166));
    EXPECT_EQ(b->InputKind, kNumericInput);
    EXPECT_TRUE(b->InDisplayList);
    EXPECT_EQ(b->Bar()->geometry(), QRect(6, 6, 38, 88));
    EXPECT_EQ(b->Bar()->Position(), 0.5);
    EXPECT_EQ(b->GetMode(), TKXBargraph::ModeInOut);
    EXPECT_EQ(b->GetOrientation(), 1);
    EXPECT_EQ(b->GetStepQty(), 10);
    EXPECT_EQ(b->EditComp()->geometry(), b->geometry());

    TKXElement* out = b->OutputPart();
    EXPECT_EQ(out->InputKind, kOutput);
    EXPECT_TRUE(out->IsSubElement);
    EXPECT_FALSE(out->InDisplayList);
    EXPECT_EQ(Elements().size(), 2u);
    delete b;
    EXPECT_TRUE(Elements().empty());
}

TEST_F(Bargraph, SegmentsShareTheRunWithTheFirstOnesLonger) {
    TKXBargraph* b = AddBar();
    using S = TBargraph::TSegment;
    auto begins = [](const std::vector<S>& segments) {
        std::vector<int> v;
        for (const S& s : segments) {
            v.push_back(s.Begin);
            EXPECT_GT(s.End, s.Begin);
        }
        return v;
    };
    EXPECT_EQ(b->Bar()->RunStart(), 5);
    EXPECT_EQ(b->Bar()->RunEnd(), 83);
    std::vector<S> segments = b->Bar()->Segments();
    EXPECT_EQ(begins(segments), (std::vector<int>{5, 13, 21, 29, 37, 45, 53, 61, 69, 77}));
    EXPECT_EQ(segments.back().End, 83);

    b->SetHeight(101);  // one pixel over: the topmost segment is 7 long
    segments = b->Bar()->Segments();
    EXPECT_EQ(segments[0].End - segments[0].Begin, 7);
    EXPECT_EQ(segments[1].End - segments[1].Begin, 6);
    EXPECT_EQ(segments.back().End, 84);
}

struct LitCase {
    double value;
    int lit;
};

TEST_F(Bargraph, ValueLightsWholeSegmentsFromTheBottom) {
    const LitCase cases[] = {
        {50, 5}, {25, 2},  // 2.5 goes to the even 2
        {75, 8},           // 7.5 to 8
        {0, 0},  {100, 10}, {-20, 0}, {250, 10}, {kNaN, 0}, {34, 3}, {36, 4},
    };
    TKXBargraph* b = AddBar();
    for (const LitCase& c : cases) {
        SCOPED_TRACE(c.value);
        Show(*b, c.value);
        EXPECT_EQ(b->Bar()->LitCount(), c.lit);
        const QImage image = Painted(*b);
        const std::vector<TBargraph::TSegment> segments = b->Bar()->Segments();
        for (size_t i = 0; i < segments.size(); ++i) {
            const int middle = (segments[i].Begin + segments[i].End) / 2;
            const bool lit = static_cast<int>(i) >= 10 - c.lit;
            EXPECT_EQ(image.pixelColor(19, middle), lit ? kLight : kDark) << i;
        }
    }
}

TEST_F(Bargraph, HorizontalBarFillsFromTheLeft) {
    TKXBargraph* b = AddBar();
    b->SetOrientation(0);
    Show(*b, 30);
    const QImage image = Painted(*b);
    const std::vector<TBargraph::TSegment> segments = b->Bar()->Segments();
    ASSERT_EQ(segments.size(), 10u);
    for (size_t i = 0; i < segments.size(); ++i) {
        const int middle = (segments[i].Begin + segments[i].End) / 2;
        EXPECT_EQ(image.pixelColor(middle, 19), i < 3 ? kLight : kDark) << i;
    }
}

struct GlowCase {
    int gap;
    std::vector<int> rows;          // rows at x 19 from the end of the first segment
    std::vector<double> strengths;  // 1 plain colour, 0.5 half, 0.2 fifth
};

TEST_F(Bargraph, GlowRingsDependOnTheStepGap) {
    const GlowCase cases[] = {
        {0, {10, 11, 12}, {1, 1, 1}},                 // no gap: nothing between the segments
        {2, {11, 12}, {0.5, 0.5}},                    // the first ring closes the gap
        {4, {10, 11, 12, 13}, {0.5, 0.2, 0.2, 0.5}},  // and from 3 on the second ring too
    };
    TKXBargraph* b = AddBar();
    Show(*b, 100);
    for (const GlowCase& c : cases) {
        SCOPED_TRACE(c.gap);
        b->SetStepClearance(c.gap);
        const QImage image = Painted(*b);
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const QColor expected =
                c.strengths[i] == 1 ? kLight : Blend(kLight, kBarGround, c.strengths[i]);
            EXPECT_EQ(image.pixelColor(19, c.rows[i]), expected) << c.rows[i];
        }
        // Along the sides the glow shows at every gap.
        EXPECT_EQ(image.pixelColor(4, 33), Blend(kLight, kBarGround, 0.5));
        EXPECT_EQ(image.pixelColor(3, 33), Blend(kLight, kBarGround, 0.2));
        EXPECT_EQ(image.pixelColor(2, 33), kBarGround);
    }
    // Without the effect the lit segments stand bare.
    b->SetEffectA(false);
    EXPECT_EQ(Painted(*b).pixelColor(4, 33), kBarGround);
}

TEST_F(Bargraph, ReleaseSendsTheSnappedValue) {
    FakePort& port = AddPort();
    TKXBargraph* b = AddBar();
    b->SetOutSource("#7");
    StartRun(true);
    // 43 % of the run 5 ... 83 snaps to 4 of 10 steps.
    Drag(b->Bar(), QPoint(19, 70), QPoint(19, 49));
    EXPECT_EQ(port.sent, std::vector<std::string>{"#7F40;"});
    EXPECT_EQ(b->Bar()->Position(), 0.4);
    EXPECT_EQ(b->Value(), 40);
    EXPECT_EQ(Indicators(b), std::vector<QColor>{kGreen});

    // Beyond the ends of the run the bar stops at empty or full.
    b->SetMinScale(-1);
    b->SetMaxScale(1);
    Drag(b->Bar(), QPoint(19, 50), QPoint(19, -30));
    EXPECT_EQ(port.sent.back(), "#7F1;");
    Drag(b->Bar(), QPoint(19, 50), QPoint(19, 87));
    EXPECT_EQ(port.sent.back(), "#7F-1;");
    Drag(b->Bar(), QPoint(19, 50), QPoint(19, 52));
    EXPECT_EQ(port.sent.back(), "#7F-0,2;");
}

TEST_F(Bargraph, ReleaseBesideTheBarRestoresTheValueAndSendsNothing) {
    FakePort& port = AddPort();
    TKXBargraph* b = AddBar();
    b->SetOutSource("#7");
    StartRun(true);
    Show(*b, 80);
    for (int x : {-1, 38, 60}) {
        SCOPED_TRACE(x);
        Mouse(b->Bar(), QEvent::MouseButtonPress, QPoint(19, 70));
        EXPECT_EQ(b->Bar()->Position(), 0.2);
        Mouse(b->Bar(), QEvent::MouseMove, QPoint(x, 70));
        EXPECT_EQ(b->Bar()->Position(), 0.8);
        Mouse(b->Bar(), QEvent::MouseButtonRelease, QPoint(x, 70));
        EXPECT_FALSE(b->Bar()->Dragging());
    }
    EXPECT_TRUE(port.sent.empty());
    EXPECT_TRUE(Indicators(b).empty());
    EXPECT_EQ(b->Value(), 80);

    // Back on the bar before the release: sent.
    Mouse(b->Bar(), QEvent::MouseButtonPress, QPoint(19, 70));
    Mouse(b->Bar(), QEvent::MouseMove, QPoint(60, 70));
    Mouse(b->Bar(), QEvent::MouseMove, QPoint(19, 70));
    Mouse(b->Bar(), QEvent::MouseButtonRelease, QPoint(19, 70));
    EXPECT_EQ(port.sent, std::vector<std::string>{"#7F20;"});
}

struct OutcomeCase {
    const char* outSource;
    bool connected;
    QColor indicator;
};

TEST_F(Bargraph, SendIndicatorTellsTheOutcome) {
    const OutcomeCase cases[] = {
        {"#7", true, kGreen},
        {"#7", false, kYellow},
        {"", true, kRed},
        {"#7+1", true, kRed},
    };
    FakePort& port = AddPort();
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.outSource);
        port.sent.clear();
        TKXBargraph* b = AddBar();
        b->SetOutSource(c.outSource);
        StartRun(c.connected);
        Drag(b->Bar(), QPoint(19, 20), QPoint(19, 20));
        EXPECT_EQ(Indicators(b), std::vector<QColor>{c.indicator});
        EXPECT_EQ(port.sent.size(), c.indicator == kGreen ? 1u : 0u);
        delete b;
    }
}

TEST_F(Bargraph, ModesDecideWhatMovesTheBar) {
    FakePort& port = AddPort();
    TKXBargraph* b = AddBar();
    b->SetOutSource("#7");
    StartRun(true);

    b->SetMode(TKXBargraph::ModeInput);
    Drag(b->Bar(), QPoint(19, 80), QPoint(19, 80));
    EXPECT_EQ(b->Bar()->Position(), 0.5);
    EXPECT_TRUE(port.sent.empty());

    b->SetMode(TKXBargraph::ModeOutput);
    b->SetValue(90);
    EXPECT_FALSE(b->Changed());
    EXPECT_EQ(b->Value(), 0);
    Pass->RefreshTick();
    EXPECT_EQ(b->Bar()->Position(), 0.5);
    Drag(b->Bar(), QPoint(19, 80), QPoint(19, 80));
    EXPECT_EQ(port.sent.size(), 1u);

    // Only the left button drags.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(19, 10), QPointF(19, 10), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(b->Bar(), &right);
    EXPECT_FALSE(b->Bar()->Dragging());
}

TEST_F(Bargraph, TurningSwapsTheBarsSides) {
    TKXBargraph* b = AddBar();
    b->SetOrientation(0);
    EXPECT_EQ(b->geometry(), QRect(0, 0, 100, 50));
    EXPECT_EQ(b->Bar()->geometry(), QRect(6, 6, 88, 38));
    b->SetOrientation(1);
    EXPECT_EQ(b->geometry(), QRect(0, 0, 50, 100));

    // With the caption shown the bar keeps its size too.
    b->SetShowName(true);
    const QSize bar = b->Bar()->size();
    EXPECT_EQ(bar, QSize(38, 88));
    b->SetOrientation(0);
    EXPECT_EQ(b->Bar()->size(), bar.transposed());
    b->SetOrientation(1);
    EXPECT_EQ(b->Bar()->size(), bar);
}

TEST_F(Bargraph, CaptionComesWithItsOwnLine) {
    TKXBargraph* b = AddBar();
    b->SetDenom("Tank");
    b->SetSource("#6");
    b->SetUnit("l");
    b->SetShowUnit(true);
    const int c = WS().TextMeasure.TextHeight(b->CaptionLabel()->font());

    b->SetShowName(true);
    EXPECT_EQ(b->CaptionLabel()->text(), "Tank");
    EXPECT_EQ(b->height(), 100 + c + 5);
    EXPECT_EQ(b->Bar()->geometry(), QRect(6, 6 + c + 5, 38, 88));
    b->SetShowSource(true);  // the line is there already
    EXPECT_EQ(b->CaptionLabel()->text(), "Tank =#6");
    EXPECT_EQ(b->height(), 100 + c + 5);
    b->SetShowName(false);
    EXPECT_EQ(b->CaptionLabel()->text(), " =#6");
    EXPECT_EQ(b->height(), 100 + c + 5);
    b->SetShowSource(false);
    EXPECT_EQ(b->height(), 100);
    EXPECT_FALSE(b->CaptionLabel()->isVisibleTo(b));
    EXPECT_EQ(b->Bar()->geometry(), QRect(6, 6, 38, 88));
}

TEST_F(Bargraph, NumbersOfTheEndsWidenTheElement) {
    TKXBargraph* b = AddBar();
    b->SetUnit("l");
    b->SetShowUnit(true);
    const QFont font = b->MaxLabel()->font();
    const int needed =
        std::max(WS().TextMeasure.TextWidth("0l", font), WS().TextMeasure.TextWidth("100l", font)) +
        6;
    b->SetShowMarks(true);
    EXPECT_EQ(b->width(), 50 + needed);
    EXPECT_EQ(b->Bar()->width(), 38);
    EXPECT_EQ(b->MinLabel()->text(), "0l");
    EXPECT_EQ(b->MaxLabel()->text(), "100l");
    EXPECT_TRUE(b->MinLabel()->isVisibleTo(b));
    EXPECT_TRUE(b->MaxLabel()->isVisibleTo(b));
    EXPECT_EQ(b->MinLabel()->x(), 38 + 6 + 2);
    EXPECT_EQ(b->MaxLabel()->y(), 6 + 5 - 4);
    b->SetShowMarks(false);
    EXPECT_EQ(b->width(), 50);
    EXPECT_FALSE(b->MinLabel()->isVisibleTo(b));

    // Horizontal: below the bar, the max number only where both fit.
    b->SetOrientation(0);
    b->SetShowMarks(true);
    const int h = WS().TextMeasure.TextHeight(b->MinLabel()->font());
    EXPECT_EQ(b->height(), 50 + h);
    EXPECT_EQ(b->MinLabel()->pos(), QPoint(5 + 6, 6 + 38));
    EXPECT_TRUE(b->MaxLabel()->isVisibleTo(b));
    b->SetWidth(30);
    EXPECT_FALSE(b->MaxLabel()->isVisibleTo(b));
}

TEST_F(Bargraph, SectionRoundTripsEveryKey) {
    const std::pair<const char*, const char*> keys[] = {
        {"denom", "\"Tank\""},
        {"inSource", "\"#6\""},
        {"outSource", "\"#7\""},
        {"unit", "\"l\""},
        {"showName", "true"},
        {"showSource", "true"},
        {"showUnit", "true"},
        {"mode", "out"},
        {"orientation", "horz"},
        {"showMarks", "true"},
        {"position", "x=40 y=50"},
        {"size", "x=160 y=70"},
        {"minScale", "100"},
        {"maxScale", "-20,5"},
        {"stepQty", "8"},
        {"stepClearance", "3"},
        {"clearance", "x=4 y=6"},
        {"effectA", "false"},
        {"effectB", "true"},
        {"bckGndColor", "$00C0C0C0"},
        {"scaleBckGndColor", "$00303030"},
        {"lightColor", "$0000FF00"},
        {"darkColor", "$00202020"},
        {"frameColor", "$00A0A0A0"},
        {"framewidth", "3"},
    };
    std::string text = "KXBarGraph\r\n";
    for (const auto& [key, value] : keys) {
        text += std::string(key) + " " + value + "\r\n";
    }
    Files.LoadText(text);
    TKXBargraph* b = Loaded();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Section(*b), text);
    EXPECT_EQ(b->geometry(), QRect(40, 50, 160, 70));
    EXPECT_EQ(b->OutputPart()->GetSource(), "#7");
    EXPECT_EQ(b->Bar()->Mode, TKXBargraph::ModeOutput);

    auto* copy = static_cast<TKXBargraph*>(b->Clone());
    ASSERT_NE(copy, nullptr);
    copy->SetLeft(40);
    copy->SetTop(50);
    EXPECT_EQ(Section(*copy), text);
    EXPECT_EQ(copy->Bar()->geometry(), b->Bar()->geometry());
}

struct RefusedCase {
    const char* section;
    int steps;
    double min, max;
};

TEST_F(Bargraph, FileValuesThatWouldDivideByZeroAreRefused) {
    const RefusedCase cases[] = {
        {"stepQty 0", 10, 0, 100},    {"stepQty -4", 10, 0, 100},
        {"stepQty 5000", 10, 0, 100}, {"minScale 100\r\nmaxScale 100", 10, 0, 100},
        {"maxScale 0", 10, 0, 100},   {"minScale 100\r\nmaxScale 0", 10, 100, 0},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.section);
        Files.LoadText(std::string("KXBarGraph\r\n") + c.section + "\r\n");
        TKXBargraph* b = Loaded();
        EXPECT_EQ(b->GetStepQty(), c.steps);
        EXPECT_EQ(b->GetMinScale(), c.min);
        EXPECT_EQ(b->GetMaxScale(), c.max);
        Show(*b, 30);
        EXPECT_FALSE(Painted(*b).isNull());
    }
    EXPECT_TRUE(Messages.isEmpty());
}

struct ClampCase {
    const char* section;
    int marginX, marginY, gap;
};

// Margins and gaps from a file are kept within an element's size, so laying out the segments
// cannot overflow however large the stored numbers are.
TEST_F(Bargraph, FileMarginsAndGapsAreClampedToSizes) {
    constexpr int kMax = TBargraph::MaxSize;
    const ClampCase cases[] = {
        {"clearance x=2147483647 y=2147483647", kMax, kMax, 2},
        {"stepClearance 2147483647", 5, 5, kMax},
        {"clearance x=-2147483648 y=-1\r\nstepClearance -2147483648", 0, 0, 0},
        {"clearance x=9001 y=8999\r\nstepClearance 9000", kMax, 8999, kMax},
        {"clearance x=3 y=4\r\nstepClearance 1", 3, 4, 1},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.section);
        Files.LoadText(std::string("KXBarGraph\r\nstepQty 1000\r\n") + c.section + "\r\n");
        TKXBargraph* b = Loaded();
        EXPECT_EQ(b->GetMarginX(), c.marginX);
        EXPECT_EQ(b->GetMarginY(), c.marginY);
        EXPECT_EQ(b->GetStepClearance(), c.gap);
        EXPECT_EQ(b->Bar()->Segments().size(), 1000u);
        Show(*b, 30);
        EXPECT_FALSE(Painted(*b).isNull());
    }
}

TEST_F(Bargraph, PanelRefusesZeroStepsAndSaysWhy) {
    TKXBargraph* b = AddBar();
    Editor.ShowListing(b->GetListing(), b);
    TEEEIntFeld* steps = nullptr;
    for (TEEEintrag* row : b->GetListing()->Entries) {
        auto* field = dynamic_cast<TEEEIntFeld*>(row);
        if (field != nullptr && field->Title == "Anzahl Stufen") {
            steps = field;
        }
    }
    ASSERT_NE(steps, nullptr);
    steps->Edit->setText("0");
    steps->ApplyValue();
    EXPECT_EQ(b->GetStepQty(), 10);
    EXPECT_EQ(steps->Edit->text(), "10");
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains("Anzahl Stufen"));

    steps->Edit->setText("4");
    steps->ApplyValue();
    EXPECT_EQ(b->GetStepQty(), 4);
    EXPECT_EQ(Messages.size(), 1);
}

TEST_F(Bargraph, EffectRowsShowTheirWholeCaptions) {
    TKXBargraph* b = AddBar();
    QStringList captions;
    for (TEEEintrag* row : b->GetListing()->Entries) {
        if (auto* flag = dynamic_cast<TEEEAuswahlFeld*>(row)) {
            captions << flag->Check->text();
            EXPECT_GE(flag->Check->width(), flag->Check->sizeHint().width());
            EXPECT_LE(flag->Check->geometry().right(), 360);
        }
    }
    EXPECT_EQ(captions, (QStringList{"Zeigen", "Leuchtfarbe", "Schattenfarbe"}));
}

TEST_F(Bargraph, BarWithoutARunSnapsToEmpty) {
    TKXBargraph* b = AddBar();
    b->SetMarginY(60);  // larger than half the bar
    StartRun(false);
    Drag(b->Bar(), QPoint(19, 40), QPoint(19, 40));
    EXPECT_EQ(b->Bar()->Position(), 0);
    EXPECT_FALSE(Painted(*b).isNull());
}

}  // namespace
}  // namespace melvort::testing
