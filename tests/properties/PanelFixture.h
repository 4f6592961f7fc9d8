/*
 * Drives the property panel with simulated user input against a plain object whose fields the
 * tests can read directly. BuildFakeListing creates the rows and ties each editable one to a field
 * of TFake through a getter and setter pair, so an edit passes from a Qt widget through the row
 * into the object. SetUp gives the editor its widgets first, then creates the listing on it and
 * fills it. The dialog hooks record what they were asked and return the answer the test stored, so
 * no modal dialog blocks a run. TearDown resets the editor while its widgets still exist.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Accessors.h"
#include "properties/EntryControls.h"
#include "properties/EntryKinds.h"
#include "properties/PropertyEditor.h"

namespace melvort::test {

// An edited object with one property of every kind the rows handle. Setters that limit their
// values behave like the element setters: positions above 9000 are ignored, the low end of
// the range never passes the high end.
class TFake : public TFileObject {
  public:
    std::string Name;
    std::string Unit;
    bool ShowUnit = false;
    std::string Input;
    bool ShowInput = false;
    int32_t X = 10, Y = 20;
    double Low = 0, High = 10;
    int32_t Count = 3;
    double Factor = 1.5;
    int32_t Width = 100, Height = 50;
    TColor Colour = 0x0000FF;
    TFontSpec Font;
    bool Fixed = false;
    int32_t Mode = 1;
    std::string File;
    std::string Picture;
    // All three are reached through one shared accessor pair, which picks the element by
    // CurrentIndex().
    std::string Captions[3];
    std::vector<int> IndexSeen;  // CurrentIndex at every call of the numbered accessors
    // Counts setter calls for ShowUnit and Fixed together, even when the value stays the same.
    // ShowInput is not counted.
    int FlagSets = 0;

    // A value above the limit is dropped, not clamped: 9000 is stored, while 9001 leaves X as it
    // was. There is no lower limit, so negative values pass.
    void SetX(int32_t v) {
        if (v <= 9000) {
            X = v;
        }
    }
    void SetCount(int32_t v) {
        if (v <= 9000) {
            Count = v;
        }
    }
    // Clamps instead of ignoring: with High at 10, setting 12 stores 10. A row that shows this
    // value must read it back to be right.
    void SetLow(double v) { Low = std::min(v, High); }
};

// The rows of the fake's listing, in building order.
struct TFakeRows {
    // Plain pointers that this struct never deletes, so they may be used only while the rows
    // exist.
    TEEETitel* Title;
    TEEELinie* Line;
    TEEEZeichenfeld* Name;
    TEEEZeichenUAuswahl* Unit;
    TEEEEingangUAuswahl* Input;
    TEEEIntPaar* Position;
    TEEERealPaar* Range;
    TEEEIntFeld* Count;
    TEEERealFeld* Factor;
    TEEEIntDoppel* Size;
    TEEEFarbe* Colour;
    TEEEFont* Font;
    TEEEAuswahlFeld* Fixed;
    TEEEAuswahlbox* Mode;
    TEEEDateiauswahl* File;
    TEEEBildDatei* Picture;
    TEEEZeichenfeld* Captions[3];
    TEEEBeschreibung* Help;
    TEEELinie* LastLine;
};

// The creation order here must match the order of the members in TFakeRows. A new row needs a
// member there and a line at the same place here.
inline TFakeRows BuildFakeListing(TEEListing& listing) {
    TFakeRows r{};
    r.Title = new TEEETitel(listing, "Testobjekt");
    r.Line = new TEEELinie(listing);
    r.Name = new TEEEZeichenfeld(listing, "Name",
                                 Bind<TFake>([](TFake& f) { return f.Name; },
                                             [](TFake& f, const std::string& v) { f.Name = v; }));
    // One row with two independent bindings, the text and its check flag. The flag setter also
    // counts, so a test can tell a repeated write from none at all.
    r.Unit =
        new TEEEZeichenUAuswahl(listing, "Einheit", "Zeigen",
                                Bind<TFake>([](TFake& f) { return f.Unit; },
                                            [](TFake& f, const std::string& v) { f.Unit = v; }),
                                Bind<TFake>([](TFake& f) { return f.ShowUnit; },
                                            [](TFake& f, bool v) {
                                                f.ShowUnit = v;
                                                ++f.FlagSets;
                                            }));
    r.Input =
        new TEEEEingangUAuswahl(listing,
                                Bind<TFake>([](TFake& f) { return f.Input; },
                                            [](TFake& f, const std::string& v) { f.Input = v; }),
                                Bind<TFake>([](TFake& f) { return f.ShowInput; },
                                            [](TFake& f, bool v) { f.ShowInput = v; }));
    // Only X goes through a limiting setter. Entering 9500 in both halves leaves X unchanged but
    // stores 9500 in Y, which shows whether the two halves are handled separately.
    r.Position = new TEEEIntPaar(
        listing, "Position", "X =", "Y =", Bind<TFake>([](TFake& f) { return f.X; }, &TFake::SetX),
        Bind<TFake>([](TFake& f) { return f.Y; }, [](TFake& f, int32_t v) { f.Y = v; }));
    r.Range = new TEEERealPaar(
        listing, "Bereich", "von", "bis",
        Bind<TFake>([](TFake& f) { return f.Low; }, &TFake::SetLow),
        Bind<TFake>([](TFake& f) { return f.High; }, [](TFake& f, double v) { f.High = v; }));
    r.Count = new TEEEIntFeld(listing, "Anzahl",
                              Bind<TFake>([](TFake& f) { return f.Count; }, &TFake::SetCount));
    r.Factor = new TEEERealFeld(
        listing, "Faktor",
        Bind<TFake>([](TFake& f) { return f.Factor; }, [](TFake& f, double v) { f.Factor = v; }));
    // Unlike the other rows, this one gets its titles and accessors after construction, so First
    // and Second must both be assigned before the row is used.
    r.Size = new TEEEIntDoppel(listing);
    r.Size->SetTitles("Breite", "Höhe");
    r.Size->First =
        Bind<TFake>([](TFake& f) { return f.Width; }, [](TFake& f, int32_t v) { f.Width = v; });
    r.Size->Second =
        Bind<TFake>([](TFake& f) { return f.Height; }, [](TFake& f, int32_t v) { f.Height = v; });
    r.Colour = new TEEEFarbe(
        listing, "Farbe",
        Bind<TFake>([](TFake& f) { return f.Colour; }, [](TFake& f, TColor v) { f.Colour = v; }));
    r.Font = new TEEEFont(listing, "Schriftart",
                          Bind<TFake>([](TFake& f) { return f.Font; },
                                      [](TFake& f, const TFontSpec& v) { f.Font = v; }));
    r.Fixed = new TEEEAuswahlFeld(listing, "Fest", "",
                                  Bind<TFake>([](TFake& f) { return f.Fixed; },
                                              [](TFake& f, bool v) {
                                                  f.Fixed = v;
                                                  ++f.FlagSets;
                                              }));
    // The getter records the index as well as the setter, so IndexSeen also grows on mere reads. A
    // test interested in a single edit should clear it first.
    r.Mode = new TEEEAuswahlbox(listing, "Bildmodus",
                                {"Strecken", "Feste Breite", "Feste Höhe", "Originalgröße"},
                                Bind<TFake>(
                                    [](TFake& f) {
                                        f.IndexSeen.push_back(CurrentIndex());
                                        return f.Mode;
                                    },
                                    [](TFake& f, int32_t v) {
                                        f.IndexSeen.push_back(CurrentIndex());
                                        f.Mode = v;
                                    }));
    r.File = new TEEEDateiauswahl(listing, "Dateiname",
                                  Bind<TFake>([](TFake& f) { return f.File; },
                                              [](TFake& f, const std::string& v) { f.File = v; }));
    r.Picture =
        new TEEEBildDatei(listing, "Bilddatei",
                          Bind<TFake>([](TFake& f) { return f.Picture; },
                                      [](TFake& f, const std::string& v) { f.Picture = v; }));
    // The array access is unchecked, so CurrentIndex() must be 0 to 2 whenever these accessors
    // run.
    auto caption =
        Bind<TFake>([](TFake& f) { return f.Captions[CurrentIndex()]; },
                    [](TFake& f, const std::string& v) { f.Captions[CurrentIndex()] = v; });
    for (int i = 0; i < 3; ++i) {
        r.Captions[i] = new TEEEZeichenfeld(listing, QString("Text %1").arg(i + 1), caption);
        // The three rows share the same accessors and differ only in this number. The row titled
        // "Text 2" has Index 1 and so belongs to Captions[1].
        r.Captions[i]->Index = i;
    }
    r.Help = new TEEEBeschreibung(listing, 80, "Erste Zeile.\rZweite Zeile.");
    r.LastLine = new TEEELinie(listing);
    return r;
}

// A window with the property panel and the property form, as the main window has them, and
// dialog hooks that answer from the fixture instead of opening dialogs.
class PropertyPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Editor.Reset();
        Window = std::make_unique<QWidget>();
        Window->resize(700, 400);
        Panel = new QWidget(Window.get());
        Panel->setGeometry(300, 0, 400, 400);
        Form = new QWidget(Panel);
        Form->setGeometry(0, 0, 400, 240);
        Editor.EEInit(Panel, Form);
        Editor.ShowMessage = [this](const QString& text) { Messages.push_back(text); };
        // The dialog hooks are static members and capture this fixture, so each SetUp has to set
        // them again. Otherwise they would still point to the fixture of an earlier test.
        TEEEFarbe::RunColorDialog = [this](QWidget*, TColor initial) {
            ColorDialogStarts.push_back(initial);
            // Read when the dialog is requested, so a test can set the answer at any time after
            // SetUp.
            return ColorAnswer;
        };
        TEEEFont::RunFontDialog = [this](QWidget*, const TFontSpec& initial) {
            FontDialogStarts.push_back(initial);
            return FontAnswer;
        };
        TEEEDateiauswahl::RunFileDialog = [this](QWidget*, const TFileDialogRequest& request) {
            FileRequests.push_back(request);
            return FileAnswer;
        };
        Listing = new TEEListing(Editor);
        Rows = BuildFakeListing(*Listing);
        // The window must be visible before it can become active, and keyboard focus in the edits
        // depends on an active window.
        Window->show();
        Activate(Window.get());
    }

    void TearDown() override {
        // Must come before the window goes, because the editor was given Panel and Form, which are
        // destroyed with it.
        Editor.Reset();
        Window.reset();
    }

    static void Activate(QWidget* window) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        // A failed ASSERT leaves only this function, not its caller. SetUp therefore calls it as
        // its last step.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // Types into an edit as the user would: focus, replace the text, Enter.
    static void Enter(TEEEdit* edit, const QString& text) {
        Retype(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Replaces the text without finishing the editing.
    static void Retype(TEEEdit* edit, const QString& text) {
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        // Deleting is a step of its own so that an empty text works too: keyClicks would then send
        // no key, and the old text would stay.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // The property panel, as the main window owns it.
    TPropertyPanel Editor;
    // Owns the widget tree: Panel is its child and Form is a child of Panel, so the two raw
    // pointers below dangle once this is reset.
    std::unique_ptr<QWidget> Window;
    QWidget* Panel = nullptr;
    QWidget* Form = nullptr;
    TEEListing* Listing = nullptr;
    TFakeRows Rows{};
    TFake A, B;

    std::vector<QString> Messages;
    // The three answers start empty, so a dialog hook returns no value until the test provides
    // one.
    std::optional<TColor> ColorAnswer;
    std::vector<TColor> ColorDialogStarts;
    std::optional<TFontSpec> FontAnswer;
    std::vector<TFontSpec> FontDialogStarts;
    std::optional<QString> FileAnswer;
    std::vector<TFileDialogRequest> FileRequests;
};

}  // namespace melvort::test
