/*
 * Drives a whole main form through simulated clicks and key strokes and checks what its widgets,
 * sheets and elements then show. The tests of display values share one path: an element gets its
 * source in edit mode, the switch to the run page must leave it compiled, and commands typed into
 * the band's receive field then change its value. The outcome of a command is read from the
 * element and from the colour of the indicator that runs on the bar. Sheets are checked twice, as
 * tabs of the strip and as entries of the sheet list, because both must keep the same order.
 */
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include "MainFormFixture.h"
#include "app/AboutBox.h"
#include "app/CommandLine.h"
#include "app/ConnectionStatus.h"
#include "elements/IconButton.h"
#include "elements/RunSheet.h"
#include "instruments/Anim.h"
#include "instruments/NumericDisp.h"
#include "properties/EntryControls.h"
#include "properties/EntryKinds.h"

namespace melvort {
namespace {

using testing::MainFormTest;

TEST_F(MainFormTest, StartsInEditModeWithOneEmptySheetDisconnected) {
    EXPECT_EQ(form->ModeBar->ActiveIndex(), TPageBand::kEdit);
    EXPECT_EQ(form->Band->currentIndex(), TPageBand::kEdit);
    ASSERT_EQ(WS().SheetList.size(), 1u);
    EXPECT_TRUE(Sheet(0).Elements.empty());
    EXPECT_EQ(form->TabStrip->TabCount(), 1);
    EXPECT_EQ(form->TabStrip->GetCaption(0), "Blatt 1");
    EXPECT_EQ(form->Status->StatusLabel->text(), "Getrennt");
    EXPECT_FALSE(form->Status->Alive->isVisible());
    EXPECT_EQ(form->windowTitle(), "Melvort");
    // One port is listed even though the form starts disconnected.
    EXPECT_EQ(form->Ports().Count(), 1);
    EXPECT_TRUE(WS().Edit.EditMode);
    EXPECT_FALSE(form->PanelProperties->isVisible());
    EXPECT_EQ(form->size(), QSize(954, 509));
    EXPECT_EQ(form->Band->compileState->isChecked(), true);
    EXPECT_EQ(form->Band->receiveField->text(), "#1F10;");
    EXPECT_EQ(form->Band->sendField->text(), "#25STest;");
}

// Returns the colour of the newest send indicator running on `bar`, or an invalid colour.
QColor IndicatorColor(QWidget* bar) {
    const auto anims = bar->findChildren<TAnim*>();
    // Without this check back() would run on an empty list. The invalid colour equals none of the
    // expected ones, so a missing indicator fails the comparison.
    if (anims.isEmpty()) {
        return {};
    }
    // Qt appends a new child at the end, so the last animation is the newest, even while an
    // earlier one still runs on the same bar.
    return anims.back()->Bar()->palette().color(QPalette::Window);
}

TEST_F(MainFormTest, NumericDisplayShowsAManuallyReceivedValue) {
    // The user adds a display and types its input in the property panel.
    QPushButton* add = nullptr;
    // The button is found by its caption, so a changed caption stops the test at the assertion
    // below.
    for (QPushButton* b : form->Band->addButtons) {
        if (b->text() == "Digitalanzeige") {
            add = b;
        }
    }
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_EQ(Sheet(0).Elements.size(), 1u);
    auto* display = dynamic_cast<TKXNumericDisp*>(Sheet(0).Elements[0]);
    ASSERT_NE(display, nullptr);
    QWidget* image = display->EditComp();
    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(form->PanelProperties->isVisible());
    ASSERT_EQ(form->PropertyPanel().PanelObject(), display);
    TEEEEingangUAuswahl* input = nullptr;
    // The listing mixes rows of several kinds; the cast picks out the input row, and the last one
    // wins if several match.
    for (TEEEintrag* row : form->PropertyPanel().ShownListing()->Entries) {
        if (auto* r = dynamic_cast<TEEEEingangUAuswahl*>(row)) {
            input = r;
        }
    }
    ASSERT_NE(input, nullptr);
    input->Edit->setFocus();
    // Selecting everything first makes the typed text replace the old input instead of adding to
    // it.
    input->Edit->selectAll();
    QTest::keyClicks(input->Edit, "#5+1");
    QTest::keyClick(input->Edit, Qt::Key_Return);
    EXPECT_EQ(display->Source, "#5+1");

    SelectMode(TPageBand::kRun);
    EXPECT_FALSE(WS().Edit.EditMode);
    EXPECT_TRUE(display->CompiledOk);
    EXPECT_FALSE(form->PanelProperties->isVisible());

    // Channel 5 receives 12,3 and the source #5+1 makes 13,3 of it; the decimal comma holds for
    // input and display.
    form->Band->receiveField->setText("#5F12,3;");
    QTest::mouseClick(form->Band->receiveButton, Qt::LeftButton);
    EXPECT_EQ(display->ValueText(), "13,3");
    EXPECT_EQ(IndicatorColor(form->Band->receiveBar), QColor(0, 128, 0));

    // Text that is no command turns the indicator red and must leave the last value in place.
    // Return takes the same path as the button.
    form->Band->receiveField->setText("xyz");
    form->Band->receiveField->setFocus();
    QTest::keyClick(form->Band->receiveField, Qt::Key_Return);
    EXPECT_EQ(IndicatorColor(form->Band->receiveBar), QColor(255, 0, 0));
    EXPECT_EQ(display->ValueText(), "13,3");
}

// A display whose input calls sheet(...) switches the shown sheet when its channel receives
// a number; the result is the sheet shown afterwards, or the one shown for a number that
// names no sheet.
TEST_F(MainFormTest, SheetFunctionInADisplayShowsThatSheet) {
    // With the sheet from the start there are now three, so sheet(1) to sheet(3) stand for the
    // indexes 0 to 2.
    form->TabStrip->AddTab();
    form->TabStrip->AddTab();
    auto* display = static_cast<TKXNumericDisp*>(AddNumericDisplay());
    display->SetSource("sheet(#1)");
    SelectMode(TPageBand::kRun);
    ASSERT_TRUE(display->CompiledOk);
    const struct {
        const char* command;
        int shownIndex;
        const char* result;
    } cases[] = {
        {"#1F2;", 1, "2"}, {"#1F7;", 1, "2"}, {"#1F3,9;", 2, "3"},
        {"#1F0;", 2, "3"}, {"#1F1;", 0, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        form->Band->receiveField->setText(c.command);
        QTest::mouseClick(form->Band->receiveButton, Qt::LeftButton);
        // Handles events still pending after the click before the shown sheet is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(form->TabStrip->ActiveIndex(), c.shownIndex);
        EXPECT_EQ(WS().CurrentSheet, WS().SheetList.at(static_cast<size_t>(c.shownIndex)));
        EXPECT_TRUE(WS().CurrentSheet->isVisible());
        EXPECT_EQ(display->ValueText(), c.result);
    }
}

TEST_F(MainFormTest, ManualSendWhileDisconnectedShowsYellow) {
    SelectMode(TPageBand::kRun);
    QTest::mouseClick(form->Band->sendButton, Qt::LeftButton);
    EXPECT_EQ(IndicatorColor(form->Band->sendBar), QColor(255, 255, 0));
}

TEST_F(MainFormTest, CompileStateColoursFollowTheCheckBox) {
    TKXElement* good = AddNumericDisplay();
    good->SetSource("#1*2");
    TKXElement* bad = AddNumericDisplay();
    // The right operand is missing, so this source cannot compile; the third display keeps no
    // source at all.
    bad->SetSource("#1*");
    TKXElement* empty = AddNumericDisplay();
    SelectMode(TPageBand::kRun);
    EXPECT_EQ(good->PenColor(), TKXElement::CompiledColor);
    EXPECT_EQ(bad->PenColor(), TKXElement::FailedColor);
    EXPECT_EQ(empty->PenColor(), TKXElement::EmptyColor);
    // Clearing the box must recolour at once, without a change of page; the round trip through
    // edit mode then shows that a new start of the run page respects it too.
    form->Band->compileState->setChecked(false);
    EXPECT_EQ(good->PenColor(), good->GetFrameColor());
    SelectMode(TPageBand::kEdit);
    SelectMode(TPageBand::kRun);
    EXPECT_EQ(good->PenColor(), good->GetFrameColor());
}

TEST_F(MainFormTest, PagesShowTheirViews) {
    struct Case {
        int page;
        // A pointer to member, since the table names a view without depending on the form object;
        // the loop applies it to the form of this test.
        QWidget* TMainForm::*view;
    } cases[] = {
        {TPageBand::kConsole, &TMainForm::ConsoleView},
        {TPageBand::kTerminal, &TMainForm::TerminalView},
        {TPageBand::kInterface, &TMainForm::InterfaceView},
    };
    for (const Case& c : cases) {
        SelectMode(c.page);
        EXPECT_EQ(form->Band->currentIndex(), c.page);
        EXPECT_TRUE((form.get()->*c.view)->isVisible()) << c.page;
        EXPECT_FALSE(form->RunSheet->isVisible()) << c.page;
    }
    SelectMode(TPageBand::kRun);
    EXPECT_TRUE(form->RunSheet->isVisible());
    EXPECT_FALSE(form->ConsoleView->isVisible());
}

TEST_F(MainFormTest, SheetsAreAddedRenamedMovedAndDeletedThroughTheTabStrip) {
    TTabLeiste* strip = form->TabStrip;
    strip->SetMenuTab(0);
    strip->AddTab();
    strip->AddTab();
    ASSERT_EQ(WS().SheetList.size(), 3u);
    EXPECT_EQ(strip->GetCaption(2), "Blatt 3");
    strip->SelectTab(1);
    EXPECT_EQ(WS().CurrentSheet, WS().SheetList[1]);
    // The element marks its sheet, so the move below can be followed by content and not just by
    // caption.
    TKXElement* onSecond = AddNumericDisplay();
    EXPECT_TRUE(WS().SheetList[1]->Contains(onSecond));

    // The menu tab is the one that MoveTabLeft and TabDelete act on, so it is set before each of
    // them.
    strip->SetMenuTab(1);
    strip->MoveTabLeft();
    EXPECT_TRUE(WS().SheetList[0]->Contains(onSecond));
    EXPECT_EQ(strip->ActiveIndex(), 0);
    EXPECT_EQ(WS().CurrentSheet, WS().SheetList[0]);

    strip->SetCaption(0, "Kessel");
    strip->SetMenuTab(0);
    // The order before the deletion is Kessel, Blatt 1, Blatt 3. The shown sheet is the one
    // deleted, so the next one must move up and become current and visible.
    strip->TabDelete();
    ASSERT_EQ(WS().SheetList.size(), 2u);
    EXPECT_EQ(strip->GetCaption(0), "Blatt 1");
    EXPECT_EQ(WS().CurrentSheet, WS().SheetList[0]);
    EXPECT_TRUE(WS().CurrentSheet->isVisible());
}

TEST_F(MainFormTest, KeysWhileMarkedDoNotSave) {
    int saves = 0;
    // Stands in for the file dialog and counts how often saving asks for a name.
    form->Files().AskSaveFile = [&] {
        ++saves;
        return QString();
    };
    TKXElement* display = AddNumericDisplay();
    WS().CurrentSheet->setFocus();
    QTest::keyClick(WS().CurrentSheet, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    // The click marks the element; from then on the same key on the same sheet must not reach
    // saving, so the count stays at 1.
    QTest::mouseClick(display->EditComp(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(WS().CurrentSheet, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
}

// Every button of the band shows its whole caption with room to its edges and lies inside
// its group; the groups of a page follow each other without overlapping.
TEST_F(MainFormTest, BandButtonsHoldTheirCaptions) {
    int buttons = 0;
    for (int p = 0; p < form->Band->count(); ++p) {
        QWidget* page = form->Band->widget(p);
        for (QPushButton* b : page->findChildren<QPushButton*>()) {
            if (b->text().isEmpty()) {
                continue;
            }
            ++buttons;
            const int caption = b->fontMetrics().horizontalAdvance(b->text());
            // The 12 pixels are the room for both edges together.
            EXPECT_GE(b->width(), caption + 12) << b->text().toStdString();
            EXPECT_TRUE(b->parentWidget()->rect().contains(b->geometry()))
                << b->text().toStdString();
        }
        int right = 0;
        for (QObject* child : page->children()) {
            auto* group = qobject_cast<QWidget*>(child);
            // Frames, which include labels, are no groups and would upset the comparison of
            // positions.
            if (group == nullptr || qobject_cast<QFrame*>(group) != nullptr) {
                continue;
            }
            EXPECT_GE(group->x(), right) << "page " << p;
            // QRect::right() is the last column inside, hence the 1: a group at 0 with a width of
            // 100 ends at 99, and the next may start at 100. This relies on the groups being
            // created from left to right.
            right = group->geometry().right() + 1;
        }
    }
    // Keeps the test from passing when the search finds hardly any buttons.
    EXPECT_GT(buttons, 15);
}

TEST_F(MainFormTest, AboutBoxNamesTheLibraries) {
    QTest::mouseClick(form->AboutButton, Qt::LeftButton);
    ASSERT_TRUE(form->About->isVisible());
    EXPECT_EQ(form->About->windowTitle(), "Über Melvort");
    EXPECT_EQ(form->About->size(), QSize(722, 519));
    const QString text = TAboutBox::LicenceText();
    EXPECT_TRUE(text.contains("Qt 6"));
    EXPECT_TRUE(text.contains("QCustomPlot"));
}

// The about box and "melvort --version" once said different versions.
TEST_F(MainFormTest, AboutBoxShowsTheVersionThatTheCommandLinePrints) {
    QTest::mouseClick(form->AboutButton, Qt::LeftButton);
    QStringList labels;
    for (const QLabel* label : form->About->findChildren<QLabel*>()) {
        labels << label->text();
    }
    const QString number = VersionNumber();
    EXPECT_FALSE(number.isEmpty());
    // The list compares whole labels, so extra text around the version fails as well.
    EXPECT_TRUE(labels.contains("Melvort V" + number + " (Vorversion)"))
        << labels.join('|').toStdString();
    EXPECT_TRUE(labels.contains("Version: V" + number)) << labels.join('|').toStdString();
    EXPECT_EQ(VersionText(), "melvort " + number);
    // A release date the build gave in another form would show as an empty date.
    const QRegularExpression released(QStringLiteral("^Veröffentlicht: \\d\\d\\.\\d\\d\\.\\d{4}$"));
    EXPECT_EQ(labels.filter(released).size(), 1) << labels.join('|').toStdString();
}

}  // namespace
}  // namespace melvort
