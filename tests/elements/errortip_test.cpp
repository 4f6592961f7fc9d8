// Why an input does not compile, in words: as the tooltip of the element and of its image in
// edit mode, and under the input row of the property panel.
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

#include "core/InputTranslator.h"
#include "elements/CompileMessage.h"
#include "elements/ErrorCorner.h"
#include "instruments/ControlsFixture.h"
#include "instruments/InOut.h"
#include "instruments/MultiTimeChart.h"
#include "properties/EntryControls.h"
#include "properties/EntryKinds.h"

namespace melvort::testing {
namespace {

class ErrorTip : public ControlsTest {
  protected:
    // The panel as a click on the element opens it.
    template <class T>
    static void ShowPanel(T* element) {
        WS().Panel.ShowListing(element->GetListing(), element);
    }

    // The input or output row of the shown listing whose edit holds `text`.
    static TEEEintrag* RowEditing(const QString& text) {
        for (TEEEintrag* row : WS().Panel.ShownListing()->Entries) {
            for (const TEEEdit* edit : row->findChildren<TEEEdit*>()) {
                if (edit->text() == text && row->findChildren<QLabel*>().size() > 1) {
                    return row;
                }
            }
        }
        return nullptr;
    }

    // Types a text into the row's edit and presses Enter, as the user does.
    static void Type(TEEEintrag* row, const QString& text) {
        TEEEdit* edit = row->findChild<TEEEdit*>();
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    static QString NoteOf(const TEEEintrag* row) {
        const QLabel* note = row->NoteLabel();
        return note != nullptr && !note->isHidden() ? note->text() : QString();
    }
};

TEST_F(ErrorTip, BadInputsSayWhyAndWhereInTheTooltip) {
    const struct Case {
        const char* source;
        const char* tip;
    } cases[] = {
        {"#5+", "Eingang fehlerhaft: Der Ausdruck endet zu früh"},
        {"#5 ? 2", "Eingang fehlerhaft: Unbekanntes Zeichen „?“, Stelle 4"},
        {"#1200", "Eingang fehlerhaft: Kanal #1200 gibt es nicht (höchstens #999), Stelle 1"},
        {"'Grüße", "Eingang fehlerhaft: Der Text in Hochkommas wird nicht mit ' beendet, Stelle 1"},
        {"max(#1;#2", "Eingang fehlerhaft: Der Ausdruck endet zu früh"},
        {"(#1*2 #3)", "Eingang fehlerhaft: Hier fehlt ein Rechenzeichen, Stelle 7"},
        {"sqrt(1;2)", "Eingang fehlerhaft: Falsche Anzahl von Werten für „sqrt“, Stelle 1"},
        {"#5+1", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        TKXNumericDisp* d = AddDisplay();
        d->SetSource(c.source);
        EXPECT_EQ(d->toolTip(), QString::fromUtf8(c.tip));
        // In edit mode the image lies over the element and must say the same.
        EXPECT_EQ(d->EditComp()->toolTip(), QString::fromUtf8(c.tip));
    }
}

// Every kind of fault in its German sentence, with the place in characters from 1; the
// trace keeps the lexer's and parser's own texts.
TEST_F(ErrorTip, EachFaultHasItsGermanSentence) {
    const struct Case {
        const char* source;
        int kind;
        const char* message;
    } cases[] = {
        {"#1500", kNumericInput, "Kanal #1500 gibt es nicht (höchstens #999), Stelle 1"},
        {"2*#99999999999", kNumericInput,
         "Kanal #99999999999 gibt es nicht (höchstens #999), Stelle 3"},
        {"#5+", kNumericInput, "Der Ausdruck endet zu früh"},
        {"foo", kNumericInput, "Unbekannter Name „foo“, Stelle 1"},
        {"2*foo_2+1", kNumericInput, "Unbekannter Name „foo_2“, Stelle 3"},
        {"ä+#", kNumericInput, "Unbekannter Name „ä“, Stelle 1"},
        {"#5 #6", kNumericInput, "Hier fehlt ein Rechenzeichen, Stelle 4"},
        {"#5 $", kNumericInput, "Unbekanntes Zeichen „$“, Stelle 4"},
        {"1+€", kNumericInput, "Unbekanntes Zeichen „€“, Stelle 3"},
        {"1.2.3", kNumericInput, "Keine gültige Zahl: „1.2.3“, Stelle 1"},
        {"#+1", kNumericInput, "Nach # fehlt die Kanalnummer, Stelle 1"},
        {"1+'abc", kNumericInput, "Der Text in Hochkommas wird nicht mit ' beendet, Stelle 3"},
        {"#5+*2", kNumericInput, "Hier fehlt eine Zahl, ein Kanal oder eine Klammer, Stelle 4"},
        {"(#5+1", kNumericInput, "Am Ende fehlt eine schließende Klammer „)“"},
        {"sin 2", kNumericInput, "Nach „sin“ fehlt die öffnende Klammer „(“, Stelle 5"},
        {"  sin(1;2)", kNumericInput, "Falsche Anzahl von Werten für „sin“, Stelle 3"},
        {"max(1 2)", kNumericInput, "Hier fehlt ein Rechenzeichen, Stelle 7"},
        {"#4+1", kStringInput, "Hier ist nur ein einzelner Kanal erlaubt, zum Beispiel #12"},
        {"#12*2", kOutput, "Hier ist nur ein einzelner Kanal erlaubt, zum Beispiel #12"},
        {"#1000", kOutput, "Kanal #1000 gibt es nicht (höchstens #999), Stelle 1"},
        {"#7 + ", kInputOutput, "Der Ausdruck endet zu früh"},
        {"#5+1", kNumericInput, ""},
        {"", kNumericInput, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const TCompileFailure failure = CheckInputFailure(c.source, c.kind);
        EXPECT_EQ(failure.Fault == TCompileFault::None
                      ? std::string()
                      : CompileMessage(c.source, failure).toStdString(),
                  c.message);
        // The element says the same when the input is typed and after the compile pass.
        TKXNumericDisp* d = AddDisplay();
        d->InputKind = c.kind;
        d->SetSource(c.source);
        EXPECT_EQ(d->CompileError, c.message);
        Pass->CompileAll();
        EXPECT_EQ(d->CompileError, c.message);
        delete d;
    }
}

// While connected the compile state frames are hidden; a broken input still shows its red
// corner, painted over the element's own controls, until the input compiles.
TEST_F(ErrorTip, ABrokenInputKeepsItsRedCornerWhileConnected) {
    TKXNumericDisp* bad = AddDisplay(20, 20);
    bad->SetSource("#5+");
    TKXNumericDisp* good = AddDisplay(20, 120);
    good->SetSource("#5");
    auto* chart = Create<TKXMultiTimeChart>();
    chart->SetInput(2, "#7 #8");
    StartRun(true);
    HideCompileStateAll();
    QApplication::processEvents();
    for (TKXElement* e : {static_cast<TKXElement*>(bad), static_cast<TKXElement*>(chart)}) {
        ASSERT_NE(e->ErrorCorner(), nullptr);
        EXPECT_TRUE(e->ErrorCorner()->isVisible());
        EXPECT_EQ(e->ErrorCorner()->pos(), QPoint(0, 0));
        const QImage picture = e->grab().toImage();
        EXPECT_EQ(picture.pixel(1, 1), TErrorCorner::kColor);
        EXPECT_NE(picture.pixel(TErrorCorner::kSide - 2, TErrorCorner::kSide - 2),
                  TErrorCorner::kColor);  // only the triangle
        EXPECT_FALSE(e->toolTip().isEmpty());
    }
    EXPECT_TRUE(good->ErrorCorner() == nullptr || !good->ErrorCorner()->isVisible());
    bad->SetSource("#5+1");
    EXPECT_FALSE(bad->ErrorCorner()->isVisible());
}

TEST_F(ErrorTip, FixingTheInputTakesTheTooltipAway) {
    TKXNumericDisp* d = AddDisplay();
    d->SetSource("#5*");
    ASSERT_FALSE(d->toolTip().isEmpty());
    d->SetSource("#5*2");
    EXPECT_TRUE(d->toolTip().isEmpty());
    EXPECT_TRUE(d->EditComp()->toolTip().isEmpty());
    EXPECT_TRUE(d->CompileError.empty());
}

// The tooltip stays in run mode, where the compile pass says the same, and hovering the
// element shows it.
TEST_F(ErrorTip, RunModeShowsTheTooltipOnHover) {
    TKXNumericDisp* d = AddDisplay(20, 20);
    d->SetSource("#5+");
    const QString tip = d->toolTip();
    StartRun(false);
    EXPECT_EQ(d->CompileError, "Der Ausdruck endet zu früh");
    EXPECT_EQ(d->toolTip(), tip);
    QHelpEvent hover(QEvent::ToolTip, QPoint(10, 10), d->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(d, &hover);
    EXPECT_EQ(QToolTip::text(), tip);
    QToolTip::hideText();
}

// Elements with more than one input name the failing one, one line each.
TEST_F(ErrorTip, EachFailingInputHasItsLine) {
    TKXInOut* io = Create<TKXInOut>();
    io->SetSource("#3*");
    io->SetOutSource("#7+1");
    EXPECT_EQ(io->toolTip(),
              "Eingang fehlerhaft: Der Ausdruck endet zu früh\n"
              "Ausgang fehlerhaft: Hier ist nur ein einzelner Kanal erlaubt, zum "
              "Beispiel #12");
    io->SetSource("#3");
    EXPECT_EQ(io->toolTip(),
              "Ausgang fehlerhaft: Hier ist nur ein einzelner Kanal erlaubt, zum "
              "Beispiel #12");
    EXPECT_EQ(io->EditComp()->toolTip(), io->toolTip());
    io->SetOutSource("#7");
    EXPECT_TRUE(io->toolTip().isEmpty());

    auto* chart = Create<TKXMultiTimeChart>();
    chart->SetInput(3, "#5+");
    EXPECT_EQ(chart->toolTip(), "Eingang Kanal 3 fehlerhaft: Der Ausdruck endet zu früh");
}

TEST_F(ErrorTip, TheInputRowSaysWhyUnderneath) {
    TKXNumericDisp* d = AddDisplay();
    d->SetSource("#5");
    ShowPanel(d);
    TEEEintrag* input = RowEditing("#5");
    ASSERT_NE(input, nullptr);
    const auto& rows = Editor.ShownListing()->Entries;
    TEEEintrag* below = *(std::find(rows.begin(), rows.end(), input) + 1);
    const int height = input->height();
    const int belowTop = below->y();
    EXPECT_EQ(NoteOf(input), "");

    Type(input, "#5 ?");
    EXPECT_EQ(d->GetSource(), "#5 ?");
    EXPECT_EQ(NoteOf(input), "Fehler: Unbekanntes Zeichen „?“, Stelle 4");
    const QLabel* note = input->NoteLabel();
    EXPECT_GE(note->y(), input->findChild<TEEEdit*>()->geometry().bottom());
    EXPECT_LE(note->geometry().right(), input->width());
    EXPECT_LE(note->geometry().bottom(), input->height());  // within the grown row
    const int grown = input->height() - height;
    EXPECT_GT(grown, 0);
    EXPECT_EQ(below->y(), belowTop + grown);  // the rows below make room

    Type(input, "#5 * 2");
    EXPECT_EQ(NoteOf(input), "");
    EXPECT_EQ(input->height(), height);
    EXPECT_EQ(below->y(), belowTop);
    EXPECT_TRUE(d->toolTip().isEmpty());
}

// Selecting another element shows its note, or none.
TEST_F(ErrorTip, TheNoteFollowsTheSelectedElement) {
    TKXNumericDisp* bad = AddDisplay();
    bad->SetSource("#1000");
    TKXNumericDisp* good = AddDisplay(0, 100);
    good->SetSource("#1");
    ShowPanel(bad);
    TEEEintrag* input = RowEditing("#1000");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(NoteOf(input), "Fehler: Kanal #1000 gibt es nicht (höchstens #999), Stelle 1");
    ShowPanel(good);
    EXPECT_EQ(NoteOf(input), "");
}

// Output rows and the rows of further inputs read their own input's error.
TEST_F(ErrorTip, OutputRowsAndFurtherInputsHaveTheirOwnNote) {
    TKXInOut* io = Create<TKXInOut>();
    io->SetSource("#3");
    io->SetOutSource("#7 #8");
    ShowPanel(io);
    EXPECT_EQ(NoteOf(RowEditing("#3")), "");
    EXPECT_EQ(NoteOf(RowEditing("#7 #8")),
              "Fehler: Hier ist nur ein einzelner Kanal erlaubt, zum Beispiel #12");

    auto* chart = Create<TKXMultiTimeChart>();
    chart->SetInput(4, "#5+6 7");
    ShowPanel(chart);
    EXPECT_EQ(NoteOf(RowEditing("#5")), "");
    EXPECT_EQ(NoteOf(RowEditing("#5+6 7")), "Fehler: Hier fehlt ein Rechenzeichen, Stelle 6");
}

}  // namespace
}  // namespace melvort::testing
