/*
 * Drives the main window through its own buttons, keys, menus and panel rows and checks what undo
 * and redo make of each change. The fixture builds a small project, saves it and opens it again,
 * so that every test starts from a loaded file with an empty history. The table of edits runs
 * through one common test, which compares the written project file, the numbers of sheets and
 * elements and the stacking of the widgets before and after. The tests behind it cover what a file
 * comparison does not show: marking, panel, step limits, connecting, title and a cancelled open.
 */
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <functional>
#include <vector>

#include "MainFormFixture.h"
#include "app/Connection.h"
#include "app/InterfaceSheet.h"
#include "app/PortBox.h"
#include "app/ProjectSnapshot.h"
#include "app/UndoControl.h"
#include "elements/RunSheet.h"
#include "instruments/StringSend.h"
#include "ports/UdpPort.h"
#include "properties/EntryControls.h"
#include "properties/EntryKinds.h"

namespace melvort {
namespace {

using testing::MainFormTest;

// A project opened from its file: sheet "Kessel" with the displays A and C and a bar graph
// (which has an output part of its own) between them, sheet "Pumpe" with display D, and a
// serial and a UDP port.
class UndoTest : public MainFormTest {
  public:
    void SetUp() override {
        MainFormTest::SetUp();
        // A fatal failure in the base class's SetUp() only returns from that function; without
        // this check the lines below would go on with a form that may not be there.
        if (HasFailure()) {
            return;
        }
        TKXElement* a = AddNumericDisplay();
        a->SetDenom("A");
        // The positions are reference values for the tests: A at (10,10), C at (10,150), D at
        // (100,100). A test that moves A right by one key press expects (20,10).
        a->SetLeft(10);
        a->SetTop(10);
        TKXElement* bar = WS().Classes.Find("KXBarGraph")->ElemCreate();
        bar->SetLeft(250);
        bar->SetTop(10);
        TKXElement* c = AddNumericDisplay();
        c->SetDenom("C");
        c->SetLeft(10);
        c->SetTop(150);
        form->TabStrip->SetCaption(0, "Kessel");
        form->TabStrip->AddTab();
        form->TabStrip->SetCaption(1, "Pumpe");
        // A new element goes to the current sheet, so the second tab is selected before D is
        // added.
        form->TabStrip->SelectTab(1);
        TKXElement* d = AddNumericDisplay();
        d->SetDenom("D");
        d->SetLeft(100);
        d->SetTop(100);
        auto* udp = static_cast<TUDPPort*>(form->AddUdpPort());
        udp->SetLocalPort("15010");
        SaveAs(Path("start.melv"));
        // Answers the file dialog, and goes on doing so after SetUp(): a later OpenProject() in a
        // test opens the start file again.
        form->Files().AskOpenFile = [this] { return Path("start.melv"); };
        // Opening replaces the elements made above, so `a`, `bar`, `c` and `d` must not be used
        // after this. The tests look elements up anew with E() and Bar().
        form->Files().OpenProject();
        ASSERT_EQ(WS().SheetList.size(), 2u);
        ASSERT_EQ(Sheet(0).Elements.size(), 4u);  // the bar graph's output part included
    }

    // The control that undoes and redoes on the form; its own History() holds the steps and their
    // counts.
    TUndoControl& History() { return form->Undo(); }
    TMainForm& Form() { return *form; }

    // The project file as "Speichern unter" writes it now.
    QByteArray Written(const QString& name) {
        SaveAs(Path(name));
        return ReadAll(Path(name));
    }

    // Per sheet in tab order: its number, then the numbers of its elements in list order.
    std::vector<std::vector<uint32_t>> Identities() const {
        // A sheet numbered 7 with the elements 8 and 9 gives {7, 8, 9}. Comparing these lists
        // finds an element that came back under a new number or in another place, which a look at
        // the names would miss.
        std::vector<std::vector<uint32_t>> all;
        for (const TSheet* sheet : WS().SheetList) {
            std::vector<uint32_t> ids{sheet->Id()};
            for (const TKXElement* element : sheet->Elements) {
                ids.push_back(element->Id());
            }
            all.push_back(ids);
        }
        return all;
    }

    // On every sheet the element widgets and their images stack as the element list says.
    static bool StackedAsListed() {
        for (TSheet* sheet : WS().SheetList) {
            std::vector<QObject*> listed;
            std::vector<QObject*> images;
            for (TKXElement* e : sheet->Elements) {
                // Output parts belong to their main element and are left out of both expected
                // lists.
                if (!e->IsSubElement) {
                    listed.push_back(e);
                    images.push_back(e->EditComp());
                }
            }
            std::vector<QObject*> stacked;
            // Qt keeps the child widgets in stacking order, the lowest first, and raise() and
            // lower() move a widget within this list. So the order of children() can be compared
            // with the element list directly.
            for (QObject* child : sheet->Content()->children()) {
                if (qobject_cast<TKXElement*>(child) != nullptr) {
                    stacked.push_back(child);
                }
            }
            std::vector<QObject*> stackedImages;
            for (QObject* child : sheet->EditPanel()->children()) {
                if (qobject_cast<TEditComp*>(child) != nullptr) {
                    stackedImages.push_back(child);
                }
            }
            // Whole lists are compared, so a widget left over from a deleted element fails the
            // check just as a wrong order does.
            if (stacked != listed || stackedImages != images) {
                return false;
            }
        }
        return true;
    }

    // The main element named `name` on any sheet.
    static TKXElement* E(const std::string& name) {
        // Stays null when no element has the name, which tests use to see that one is gone. If two
        // share the name, the one visited last is returned.
        TKXElement* found = nullptr;
        WS().ForEachKXElement([&](TKXElement& e) {
            if (!e.IsSubElement && e.GetDenom() == name) {
                found = &e;
            }
        });
        return found;
    }
    // Found by its class, since SetUp() gives the bar graph no name. Only the first sheet is
    // searched, so it has to be the sheet "Kessel".
    static TKXElement* Bar() {
        for (TKXElement* e : WS().SheetList.front()->Elements) {
            if (e->Class() != nullptr && e->Class()->SectionName == "KXBarGraph") {
                return e;
            }
        }
        return nullptr;
    }

    // In edit mode the mouse acts on an element's image, not on the element widget, so the click
    // goes to EditComp().
    static void Click(TKXElement* e, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(e->EditComp(), Qt::LeftButton, mods, QPoint(5, 5));
    }
    // Presses on `e`, moves the pointer in several steps by (dx, dy) and releases.
    static void Drag(TKXElement* e, int dx, int dy, Qt::KeyboardModifiers mods = {}) {
        TEditComp* image = e->EditComp();
        const QPoint grab = image->pos();
        const QPoint start(5, 5);
        QTest::mousePress(image, Qt::LeftButton, mods, start);
        // Mouse positions are relative to the image, which has itself moved since the press. With
        // dx = 40 the second step aims at 20 to the right; the image already stands 10 further, so
        // the local x is -10 + 5 + 20 = 15.
        for (int step = 1; step <= 4; ++step) {
            // The image follows the pointer; the pointer is given where it was pressed.
            QTest::mouseMove(image,
                             grab - image->pos() + start + QPoint(dx * step / 4, dy * step / 4));
        }
        // The image has caught up with the pointer by now, so the place where it was grabbed is
        // again the right local position.
        QTest::mouseRelease(image, Qt::LeftButton, mods, start);
    }
    // Sent to the current sheet whatever has the focus, so it does not reach a panel field.
    static void Key(int key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(WS().CurrentSheet, Qt::Key(key), mods);
    }

    // The row of the shown listing that carries the caption `title`.
    template <class Row>
    static Row* PanelRow(const QString& title) {
        // Depends on what is marked or chosen at the moment: the listing shown is the one of that
        // object. Null means there is no listing, or no row of this type with this caption, and
        // the callers assert on it.
        TEEListing* listing = WS().Panel.ShownListing();
        if (listing == nullptr) {
            return nullptr;
        }
        for (TEEEintrag* entry : listing->Entries) {
            auto* row = dynamic_cast<Row*>(entry);
            if (row == nullptr) {
                continue;
            }
            // `template` is needed because the type of `row` depends on the template parameter;
            // without it the compiler reads the `<` as a comparison.
            for (const QLabel* label : row->template findChildren<QLabel*>()) {
                if (label->text() == title) {
                    return row;
                }
            }
        }
        return nullptr;
    }
    // Selecting everything first makes the typed text replace the old one, and Return applies it.
    // Setting the text alone leaves the field unapplied.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    void TabMenu(int tab, const QString& item) {
        QMenu* menu = form->TabStrip->MenuFor(tab);
        for (QAction* action : menu->actions()) {
            if (action->text() == item) {
                action->trigger();
                return;
            }
        }
        // Marks the test as failed but does not stop it; the caller goes on to its own
        // HasFailure() check or expectations.
        ADD_FAILURE() << "no tab menu item " << item.toStdString();
    }
};

// --- Every kind of edit, undone and redone

struct UndoCase {
    // Becomes part of the test's name, so it may hold only letters and digits and must differ from
    // the other cases.
    const char* name;
    // Gets the fixture from outside the class, which is why the helpers of UndoTest are public.
    std::function<void(UndoTest&)> edit;
};

class UndoEdits : public UndoTest, public ::testing::WithParamInterface<UndoCase> {};

// Runs for each entry of kEdits: write the file, edit, write again, then undo, redo and undo,
// comparing with the two written files each time.
TEST_P(UndoEdits, UndoWritesTheFileFromBeforeAndRedoTheOneAfter) {
    const QByteArray before = Written("before.melv");
    const auto idsBefore = Identities();
    GetParam().edit(*this);
    // An ASSERT inside the edit's lambda ends only the lambda. This stops the test as well, so
    // that a row that was not found is not reported as a failure of undo.
    ASSERT_FALSE(HasFailure());
    const QByteArray after = Written("after.melv");
    const auto idsAfter = Identities();
    // If both files were equal, the comparisons below would pass even with an undo that does
    // nothing.
    ASSERT_NE(before, after) << "the edit changed nothing";
    // Also for edits of several elements: deleting three of them or dragging two counts as one
    // step for the user.
    ASSERT_EQ(History().History().UndoCount(), 1u) << "the edit is one step";

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Written("undone.melv"), before);
    EXPECT_EQ(Identities(), idsBefore);
    EXPECT_TRUE(StackedAsListed());
    // The saves made in between and the restoring itself must not have added steps.
    EXPECT_FALSE(History().CanUndo());

    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Written("redone.melv"), after);
    EXPECT_EQ(Identities(), idsAfter);
    EXPECT_TRUE(StackedAsListed());
    EXPECT_FALSE(History().CanRedo());

    // A second undo works on what redo has built, so it shows that a redone step can be taken back
    // like a fresh one.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Written("undone-again.melv"), before);
    EXPECT_EQ(Identities(), idsBefore);
}

// Each entry is one action of the user on the project of SetUp(), after which the file must
// differ. Box 0 of the interface sheet is the serial port and box 1 the UDP port, in the order in
// which they were made.
const UndoCase kEdits[] = {
    {"ElementAdded", [](UndoTest& t) { t.Form().Band->addButtons.at(1)->click(); }},
    {"XYChartAdded",
     [](UndoTest& t) {
         for (QPushButton* button : t.Form().Band->addButtons) {
             if (button->text() == "XY-Diagramm") {
                 button->click();
             }
         }
     }},
    {"ElementDeleted",
     [](UndoTest& t) {
         UndoTest::Click(UndoTest::E("A"));
         t.Form().Band->editRemove->click();
     }},
    {"BarGraphDeletedWithItsOutputPart",
     [](UndoTest&) {
         // Only the main element is marked. Its output part must go and come back with it, with
         // its old number, which Identities() checks since it lists output parts too.
         UndoTest::Click(UndoTest::Bar());
         UndoTest::Key(Qt::Key_Delete);
     }},
    {"ElementsDeletedTogether",
     [](UndoTest&) {
         // The plain click starts a new marking, the two clicks with Control add to it.
         UndoTest::Click(UndoTest::E("A"));
         UndoTest::Click(UndoTest::Bar(), Qt::ControlModifier);
         UndoTest::Click(UndoTest::E("C"), Qt::ControlModifier);
         UndoTest::Key(Qt::Key_Delete);
     }},
    {"Pasted",
     [](UndoTest&) {
         UndoTest::Click(UndoTest::Bar());
         UndoTest::Key(Qt::Key_C, Qt::ControlModifier);
         UndoTest::Key(Qt::Key_V, Qt::ControlModifier);
     }},
    {"GroupDragged",
     [](UndoTest&) {
         // C is the one dragged, and A is marked with it, so that the move of both has to fit into
         // one step.
         UndoTest::Click(UndoTest::E("A"));
         UndoTest::Click(UndoTest::E("C"), Qt::ControlModifier);
         UndoTest::Drag(UndoTest::E("C"), 40, 20, Qt::ControlModifier);
     }},
    {"MovedWithAnArrowKey",
     [](UndoTest&) {
         UndoTest::Click(UndoTest::E("A"));
         UndoTest::Key(Qt::Key_Right);
     }},
    {"ResizedInThePanel",
     [](UndoTest&) {
         UndoTest::Click(UndoTest::E("A"));
         auto* row = UndoTest::PanelRow<TEEEIntPaar>("Abmaße");
         ASSERT_NE(row, nullptr);
         UndoTest::Type(row->SecondEdit, "77");
     }},
    {"RenamedInThePanel",
     [](UndoTest&) {
         UndoTest::Click(UndoTest::E("A"));
         auto* row = UndoTest::PanelRow<TEEEZeichenUAuswahl>("Name");
         ASSERT_NE(row, nullptr);
         UndoTest::Type(row->Edit, "Kessel oben");
     }},
    {"FlagTickedInThePanel",
     [](UndoTest&) {
         UndoTest::Click(UndoTest::E("C"));
         auto* row = UndoTest::PanelRow<TEEEZeichenUAuswahl>("Name");
         ASSERT_NE(row, nullptr);
         row->Check->click();
     }},
    {"BroughtToFront",
     [](UndoTest& t) {
         // Set by hand because the menu is not opened here: the action works on the image the menu
         // would have been opened over.
         WS().Edit.PopupImage = UndoTest::E("A")->EditComp();
         t.Form().RunSheet->MenuItem_ToFront->trigger();
     }},
    {"SentToBack",
     [](UndoTest& t) {
         WS().Edit.PopupImage = UndoTest::E("C")->EditComp();
         t.Form().RunSheet->MenuItem_ToBack->trigger();
     }},
    {"SheetAdded", [](UndoTest& t) { t.TabMenu(0, "Neues Blatt"); }},
    {"SheetWithItsElementsDeleted", [](UndoTest& t) { t.TabMenu(0, "Blatt Löschen"); }},
    {"SheetRenamed",
     [](UndoTest& t) {
         // The menu item only opens the edit field on the tab; the name changes with Return in
         // that field.
         t.TabMenu(1, "Umbenennen");
         QLineEdit* edit = t.Form().TabStrip->RenameEdit();
         edit->setText("Ventile");
         QTest::keyClick(edit, Qt::Key_Return);
     }},
    {"SheetMoved", [](UndoTest& t) { t.TabMenu(0, "Nach Rechts"); }},
    {"BackgroundChanged",
     [](UndoTest& t) {
         t.Form().Band->background->click();
         auto* row = UndoTest::PanelRow<TEEEFarbe>("Bearbeiten");
         ASSERT_NE(row, nullptr);
         UndoTest::Type(row->Edit, "$00112233");
     }},
    {"SerialPortAdded", [](UndoTest& t) { t.Form().Band->addSerial->click(); }},
    {"PortRemoved",
     [](UndoTest& t) {
         t.Form().Interface->SelectBox(t.Form().Interface->Box(0));
         t.Form().Band->portRemove->click();
     }},
    {"PortSettingChanged",
     [](UndoTest& t) {
         // Changes the UDP port from the 15010 of SetUp() to 15020.
         t.Form().Interface->SelectBox(t.Form().Interface->Box(1));
         UndoTest::Type(t.Form().Interface->LocalPort, "15020");
     }},
    {"PortFilterSwitchedOn",
     [](UndoTest& t) {
         t.Form().Interface->SelectBox(t.Form().Interface->Box(0));
         t.Form().Interface->ComFilter.Active->click();
     }},
    {"GeneralSettingChanged", [](UndoTest& t) { t.Form().Band->compileState->click(); }},
    {"ReconnectOptionChanged", [](UndoTest& t) { t.Form().Band->autoReconnect->click(); }},
};

INSTANTIATE_TEST_SUITE_P(Edits, UndoEdits, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<UndoCase>& info) {
                             // Without a name function the cases would be numbered, and a failure
                             // would not tell which edit it belongs to.
                             return std::string(info.param.name);
                         });

// --- The view of a step

TEST_F(UndoTest, UndoShowsTheSheetAndTheMarkingTheStepChanged) {
    form->TabStrip->SelectTab(1);
    TKXElement* d = E("D");
    Drag(d, 30, 0);
    ASSERT_EQ(d->pos(), QPoint(130, 100));
    // Leaves the sheet of the step and marks another element, so that undo has to change both
    // sheet and marking back by itself. Had D stayed marked, the checks below would prove nothing.
    form->TabStrip->SelectTab(0);
    Click(E("C"));

    QTest::mouseClick(form->Band->undoButton, Qt::LeftButton);
    EXPECT_EQ(WS().CurrentSheet, &Sheet(1));
    EXPECT_EQ(form->TabStrip->ActiveIndex(), 1);
    ASSERT_EQ(WS().Edit.MarkCount(), 1);
    // `Element` is a reference, so its address is compared with the element found by name.
    EXPECT_EQ(&WS().Edit.Marked[0]->Element, E("D"));
    EXPECT_EQ(E("D")->pos(), QPoint(100, 100));
    // The image is a widget of its own and must be moved back along with its element.
    EXPECT_EQ(E("D")->EditComp()->geometry(), E("D")->geometry());
}

TEST_F(UndoTest, DeletedElementsComeBackMarkedAndTheClipboardStillFindsThem) {
    TKXElement* a = E("A");
    // The number is noted, not the pointer, since `a` is no longer valid once the element is
    // deleted.
    const uint32_t id = a->Id();
    Click(a);
    Key(Qt::Key_C, Qt::ControlModifier);
    // Only A was copied; C joins the marking afterwards and is deleted with it. Both have to come
    // back marked, though one paste adds a single element.
    Click(E("C"), Qt::ControlModifier);
    Key(Qt::Key_Delete);
    ASSERT_EQ(E("A"), nullptr);

    ASSERT_TRUE(History().Undo());
    ASSERT_NE(E("A"), nullptr);
    EXPECT_EQ(E("A")->Id(), id);
    ASSERT_EQ(WS().Edit.MarkCount(), 2);
    EXPECT_EQ(&WS().Edit.Marked[0]->Element, E("A"));
    EXPECT_EQ(&WS().Edit.Marked[1]->Element, E("C"));

    // The restored display is the one copied before.
    const size_t count = Sheet(0).Elements.size();
    // One element more, although the original was deleted and restored since the copy: the
    // restored A has its old number again.
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Sheet(0).Elements.size(), count + 1);
}

TEST_F(UndoTest, PropertyPanelShowsTheRestoredValues) {
    Click(E("A"));
    auto* name = PanelRow<TEEEZeichenUAuswahl>("Name");
    ASSERT_NE(name, nullptr);
    Type(name->Edit, "Vorlauf");
    ASSERT_NE(E("Vorlauf"), nullptr);

    ASSERT_TRUE(History().Undo());
    ASSERT_NE(E("A"), nullptr);
    EXPECT_TRUE(form->PropertyPanel().IsPanelVisible());
    EXPECT_EQ(form->PropertyPanel().PanelObject(), E("A"));
    // `name` is the row fetched before the undo. It must still exist and show the new value, so a
    // step may not throw away the listing that is on screen.
    EXPECT_EQ(name->Edit->text(), "A");

    ASSERT_TRUE(History().Redo());
    // The panel has to follow to the element as it is after redo, which is looked up by its new
    // name here.
    EXPECT_EQ(form->PropertyPanel().PanelObject(), E("Vorlauf"));
    EXPECT_EQ(name->Edit->text(), "Vorlauf");
}

TEST_F(UndoTest, AFieldStillBeingEditedIsAppliedAndUndoneFirst) {
    Click(E("A"));
    Key(Qt::Key_Right);  // one step before
    auto* name = PanelRow<TEEEZeichenUAuswahl>("Name");
    ASSERT_NE(name, nullptr);
    name->Edit->setFocus();
    // setText() without Return leaves the field in the state of a user who goes to undo in the
    // middle of typing.
    name->Edit->setText("halb fertig");  // typed, not yet applied

    // The typed name is first applied as a step of its own and then undone. So A keeps its name
    // and still stands at (20,10), and the move is taken back only by the second undo.
    ASSERT_TRUE(History().Undo());
    EXPECT_NE(E("A"), nullptr);
    EXPECT_EQ(E("A")->pos(), QPoint(20, 10));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(E("A")->pos(), QPoint(10, 10));
}

// --- Steps

TEST_F(UndoTest, ADragIsOneStepAndAClickNone) {
    // Marking is not part of the project, so two clicks leave nothing to undo.
    Click(E("A"));
    Click(E("A"));
    EXPECT_FALSE(History().CanUndo());
    // Drag() sends four moves before the release, yet only the way as a whole is a step: (10,10)
    // plus (25,35) gives (35,45).
    Drag(E("A"), 25, 35);
    EXPECT_EQ(E("A")->pos(), QPoint(35, 45));
    EXPECT_EQ(History().History().UndoCount(), 1u);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(E("A")->pos(), QPoint(10, 10));
}

TEST_F(UndoTest, KeepsTheLastHundredSteps) {
    Click(E("A"));
    for (int i = 0; i < 105; ++i) {
        Key(Qt::Key_Down);
    }
    // 105 presses of 10 each, starting from 10, give 1060.
    ASSERT_EQ(E("A")->y(), 1060);
    EXPECT_EQ(History().History().UndoCount(), 100u);
    int undone = 0;
    while (History().Undo()) {
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    // The 5 oldest steps have been dropped, so undo ends at 1060 - 100 * 10 = 60 and not at the 10
    // from the file.
    EXPECT_EQ(E("A")->y(), 60);
    EXPECT_EQ(History().History().RedoCount(), 100u);
}

TEST_F(UndoTest, ConnectingAndReceivedValuesKeepTheHistory) {
    form->Ports().Clear();  // no port: connecting always succeeds
    // Clearing the ports is a change too and would otherwise count as a step; from here on the
    // history holds only what the test does.
    History().Reset();
    Click(E("A"));
    Key(Qt::Key_Right);
    ASSERT_EQ(History().History().UndoCount(), 1u);

    SelectMode(TPageBand::kRun);
    QTest::mouseClick(form->Band->runConnect.connect, Qt::LeftButton);
    ASSERT_TRUE(form->Connection().Connected());
    // Fed in through the band's own field, since there is no port to receive from.
    form->Band->receiveField->setText("#5F12;");
    QTest::mouseClick(form->Band->receiveButton, Qt::LeftButton);
    QTest::mouseClick(form->Band->resetValues, Qt::LeftButton);
    QTest::mouseClick(form->Band->runConnect.disconnect, Qt::LeftButton);
    SelectMode(TPageBand::kEdit);

    // Values shown, a reset and a connection are not part of the project, so the one step is still
    // there, and nothing to redo has appeared.
    EXPECT_EQ(History().History().UndoCount(), 1u);
    EXPECT_EQ(History().History().RedoCount(), 0u);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(E("A")->pos(), QPoint(10, 10));
}

TEST_F(UndoTest, AChangeNobodyAnnouncedBecomesAStepOfItsOwn) {
    Click(E("A"));
    Key(Qt::Key_Right);
    // Changes the ports directly, without any of the calls that end an edit, and before the
    // history has been told of it.
    form->Ports().Clear();
    // Undo notices that the project differs from the last known state and makes a step of the
    // difference. The first undo thus brings back the serial and the UDP port and leaves A at
    // (20,10); the second one moves A.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(form->Ports().Count(), 2);
    EXPECT_EQ(form->Interface->BoxCount(), 2);
    EXPECT_EQ(E("A")->pos(), QPoint(20, 10));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(E("A")->pos(), QPoint(10, 10));
}

TEST_F(UndoTest, TextTypedWhileThePanelRanIsNoStepAndStays) {
    auto* send = dynamic_cast<TKXStringSend*>(WS().Classes.Find("KXSTRINGSEND")->ElemCreate());
    ASSERT_NE(send, nullptr);
    send->SetTop(300);
    // Adding the send field is not what is tested, so it is taken out of the history.
    History().Reset();
    Click(E("A"));
    Key(Qt::Key_Right);

    SelectMode(TPageBand::kRun);
    send->SetEditText("AT+RESET");  // what typing into its field does
    SelectMode(TPageBand::kEdit);
    // Only the arrow key counts. Text entered while the panel runs is taken into the state without
    // a step.
    EXPECT_EQ(History().History().UndoCount(), 1u);

    // Searches for the element on each call instead of using `send`, since undo and redo may have
    // put another object in its place.
    auto text = [] {
        std::string found;
        WS().ForEachKXElement([&found](TKXElement& e) {
            if (auto* s = dynamic_cast<TKXStringSend*>(&e)) {
                found = s->GetEditText();
            }
        });
        return found;
    };
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(E("A")->pos(), QPoint(10, 10));
    // The step was made before the text was typed, but undoing it must not bring the old text
    // back.
    EXPECT_EQ(text(), "AT+RESET");
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(E("A")->pos(), QPoint(20, 10));
    EXPECT_EQ(text(), "AT+RESET");
}

TEST_F(UndoTest, NothingIsRestoredWhileConnected) {
    form->Ports().Clear();
    History().Reset();
    Click(E("A"));
    Key(Qt::Key_Right);
    SelectMode(TPageBand::kRun);
    QTest::mouseClick(form->Band->runConnect.connect, Qt::LeftButton);
    ASSERT_TRUE(form->Connection().Connected());
    // Undo() returns false and changes nothing, and the step is not lost: after disconnecting the
    // same call succeeds, although the run page is still open.
    EXPECT_FALSE(History().Undo());
    EXPECT_EQ(E("A")->pos(), QPoint(20, 10));
    QTest::mouseClick(form->Band->runConnect.disconnect, Qt::LeftButton);
    EXPECT_TRUE(History().Undo());
}

TEST_F(UndoTest, NewAndOpenStartANewHistory) {
    Click(E("A"));
    Key(Qt::Key_Right);
    // No dialog appears, since SetUp() has set the answer to the question for a file.
    form->Files().OpenProject();  // the start file again
    EXPECT_FALSE(History().CanUndo());
    Click(E("A"));
    Key(Qt::Key_Right);
    form->Files().NewProject();
    EXPECT_FALSE(History().CanUndo());
    EXPECT_FALSE(History().CanRedo());
}

// --- Buttons, keys and the title

TEST_F(UndoTest, ButtonsAreEnabledOnlyWithSomethingToUndoOrRedo) {
    EXPECT_EQ(form->Band->undoButton->toolTip(), "Rückgängig");
    EXPECT_EQ(form->Band->redoButton->toolTip(), "Wiederholen");
    EXPECT_FALSE(form->Band->undoButton->isEnabled());
    EXPECT_FALSE(form->Band->redoButton->isEnabled());
    Click(E("A"));
    Key(Qt::Key_Right);
    EXPECT_TRUE(form->Band->undoButton->isEnabled());
    EXPECT_FALSE(form->Band->redoButton->isEnabled());
    QTest::mouseClick(form->Band->undoButton, Qt::LeftButton);
    // There was only one step, so after undoing it the two buttons change places.
    EXPECT_FALSE(form->Band->undoButton->isEnabled());
    EXPECT_TRUE(form->Band->redoButton->isEnabled());
    QTest::mouseClick(form->Band->redoButton, Qt::LeftButton);
    EXPECT_EQ(E("A")->pos(), QPoint(20, 10));
}

TEST_F(UndoTest, ControlZAndControlYOrShiftZ) {
    form->activateWindow();
    // Key shortcuts work only in the active window, and activating it may take the window system a
    // moment.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Click(E("A"));
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    // Two steps from 10 to 30, so that undo can go two back and each of the two key combinations
    // for redo has one step to bring back.
    ASSERT_EQ(E("A")->x(), 30);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(E("A")->x(), 20);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(E("A")->x(), 10);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(E("A")->x(), 20);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(E("A")->x(), 30);

    // In a text field the keys belong to the field's own text.
    Click(E("A"));
    auto* name = PanelRow<TEEEZeichenUAuswahl>("Name");
    ASSERT_NE(name, nullptr);
    // Sent to the field itself. A stays at 30 and nothing can be redone, so the project's history
    // was not touched.
    QTest::keyClick(name->Edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(E("A")->x(), 30);
    EXPECT_FALSE(History().CanRedo());
}

TEST_F(UndoTest, TitleCarriesAStarWhileTheFileIsNotTheSavedOne) {
    // Reads the title anew on each call, since it changes with each step.
    auto starred = [this] { return form->windowTitle().contains(u'*'); };
    EXPECT_FALSE(starred()) << form->windowTitle().toStdString();
    Click(E("A"));
    Key(Qt::Key_Right);
    EXPECT_TRUE(starred());
    History().Undo();
    EXPECT_FALSE(starred());
    History().Redo();
    EXPECT_TRUE(starred());
    // Moves the saved state to after the step. From here undo leads away from the file and sets
    // the star, and redo leads back to it and removes it, the reverse of before.
    form->Files().SaveProject();
    EXPECT_FALSE(starred());
    History().Undo();
    EXPECT_TRUE(starred());
    History().Redo();
    EXPECT_FALSE(starred());
    // Each kind of change sets it: a sheet, a port, a general setting.
    TabMenu(0, "Neues Blatt");
    EXPECT_TRUE(starred());
    // Saving before each further change removes the star, so that each kind of change has to set
    // it by itself.
    form->Files().SaveProject();
    form->Band->addUdp->click();
    EXPECT_TRUE(starred());
    form->Files().SaveProject();
    form->Band->consoleActive->click();
    EXPECT_TRUE(starred());
}

// What an open shows while it reads; this one cancels at a chosen step.
class CancellingProgress : public TOpenProgress {
  public:
    // Keeps a reference to the caller's list, so the steps can still be read after the open has
    // ended and this object is gone. The list must outlive it.
    CancellingProgress(std::vector<std::pair<size_t, size_t>>& steps, size_t cancelAt)
        : steps_(steps), cancelAt_(cancelAt) {}
    bool Step(size_t done, size_t total) override {
        steps_.emplace_back(done, total);
        // False asks to cancel. With cancelAt 3 the first two steps return true and the third
        // false.
        return steps_.size() < cancelAt_;
    }

  private:
    std::vector<std::pair<size_t, size_t>>& steps_;
    size_t cancelAt_;
};

// A large project is read with progress; cancelling it leaves the project that was there, with
// its elements' numbers, its name, its unsaved edit and its history.
TEST_F(UndoTest, ACancelledOpenGivesTheFormerProjectBackAsItWas) {
    TKXElement* d = Sheet(1).Elements.at(0);
    d->SetLeft(300);
    // Ends the direct change above as a step, so that the project has an unsaved edit and a
    // history to lose.
    WS().CommitEdit();
    form->TabStrip->SelectTab(0);
    // Takes the project's text without saving it. A save would remove the star and change the very
    // state that is to be kept.
    TProjectSnapshot snapshot(form->FileLoad(), form->Settings(), form->Ports(), *form->TabStrip,
                              WS());
    const std::string before = snapshot.Capture().FileText();
    const auto ids = Identities();
    const QString title = form->windowTitle();
    ASSERT_TRUE(title.contains('*'));

    std::string large;
    // Three sheets with 700 elements each, enough for the reading to report progress more often
    // than the three steps after which it is cancelled.
    for (int sheet = 0; sheet < 3; ++sheet) {
        large += "KXSHEET\r\nname \"Gross\"\r\n";
        for (int i = 0; i < 700; ++i) {
            large += "KXLED\r\nsource \"#1\"\r\n";
        }
    }
    const QString path = Path("gross.melv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(large.data(), static_cast<qint64>(large.size()));
    file.close();

    std::vector<std::pair<size_t, size_t>> steps;
    form->Files().ShowOpenProgress = [&steps](const QString&) {
        return std::make_unique<CancellingProgress>(steps, 3);
    };
    Open(path);
    // Exactly three, so reading stopped at the refusal and did not report again.
    ASSERT_EQ(steps.size(), 3u);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].second, large.size());
        // Each step reports a place before the end of the file, and each further on than the last,
        // so the cancelling fell in the middle of reading.
        EXPECT_LT(steps[i].first, large.size());
        EXPECT_TRUE(i == 0 || steps[i].first > steps[i - 1].first);
    }
    EXPECT_EQ(snapshot.Capture().FileText(), before);
    // The text does not show the numbers. The history finds its elements by them, so they must be
    // the same as before the open.
    EXPECT_EQ(Identities(), ids);
    EXPECT_TRUE(StackedAsListed());
    EXPECT_EQ(form->windowTitle(), title);
    EXPECT_EQ(form->Files().Paths().FileName(), Path("start.melv"));
    EXPECT_EQ(WS().CurrentSheet, &Sheet(0));
    EXPECT_TRUE(messages.isEmpty());

    // The edit before the open is still the step to undo.
    ASSERT_TRUE(History().Undo());
    // Back to the left position 100 that D has in the start file, which is also why the star goes.
    EXPECT_EQ(Sheet(1).Elements.at(0)->GetLeft(), 100);
    EXPECT_FALSE(form->windowTitle().contains('*'));

    // Not cancelled, the same file opens whole.
    steps.clear();
    form->Files().ShowOpenProgress = [&steps](const QString&) {
        // A limit that is never reached, so each step answers true and the open runs to its end.
        return std::make_unique<CancellingProgress>(steps, SIZE_MAX);
    };
    Open(path);
    // More steps than the three before, which shows that the first open was really cut short.
    EXPECT_GE(steps.size(), 4u);
    EXPECT_EQ(WS().SheetList.size(), 3u);
    EXPECT_EQ(Sheet(2).Elements.size(), 700u);
    EXPECT_EQ(form->Files().Paths().FileName(), path);
}

}  // namespace
}  // namespace melvort
