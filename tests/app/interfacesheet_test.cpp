/*
 * Checks the settings page for the device ports: one box per port in a list, and below it a panel
 * with the fields of the selected port. The page is made on its own, on a port list and a terminal
 * that belong to the test, and a hook tells it which serial ports the system has. Most tests
 * change either side, by typing and clicking or by setting values on a port, and then compare the
 * port, its box and the panel. A port added to the list gets its box through AddBoxFor or at the
 * next ShowPage, while a freed port takes its box along by itself. Connecting is tried with
 * loopback UDP and with devices that cannot be opened, so no hardware is needed.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/InterfaceSheet.h"
#include "app/PortBox.h"
#include "core/PortList.h"
#include "core/Terminal.h"
#include "ports/ComPort.h"
#include "ports/UdpPort.h"
#include "properties/QtConvert.h"
#include "wording/PortFailureText.h"

// Readable failure messages.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace melvort {
namespace {

// The distance from the top of one box to the top of the next. The first box starts at 1, so box
// n, counted from 0, lies at 1 + n * kRow.
constexpr int kRow = TPortBox::kHeight + TInterfaceSheet::kBoxGap;

// The page on its own, with its own ports and a system that has the serial ports the test
// says.
class InterfaceSheetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        page = std::make_unique<TInterfaceSheet>(ports, nullptr);
        // The hook reads the member at each call, so a test can change systemPorts at any time.
        // The page sees the change when it next asks, for example in UpdatePorts.
        page->SystemPorts = [this] { return systemPorts; };
        page->resize(900, 600);
        page->show();
        page->activateWindow();
        // Focus and the leaving of fields work only in an active window, and many tests depend on
        // a field being applied when it loses the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    }

    // The list owns the port; the pointer returned is good until the port is removed or the list
    // is cleared. The page is told separately, as the list does not announce new ports to it.
    TComPort* AddSerial() {
        auto* port = static_cast<TComPort*>(ports.Add(std::make_unique<TComPort>(terminal)));
        page->AddBoxFor(port);
        return port;
    }
    TUDPPort* AddUdp() {
        auto* port = static_cast<TUDPPort*>(ports.Add(std::make_unique<TUDPPort>(terminal)));
        page->AddBoxFor(port);
        return port;
    }
    // A UDP port that can connect: loopback, any free local port.
    TUDPPort* AddLoopbackUdp() {
        TUDPPort* port = AddUdp();
        port->SetLocalIP("127.0.0.1");
        port->SetLocalPort("0");
        port->SetRemoteIP("127.0.0.1");
        port->SetRemotePort("15999");
        return port;
    }

    TPortBox* BoxOf(const TKXPort* port) { return page->BoxOf(port); }
    void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    void ClickBackground() {
        // Below the boxes, inside the list area.
        QTest::mouseClick(page->ListArea->viewport(), Qt::LeftButton, {},
                          QPoint(10, page->ListArea->viewport()->height() - 5));
    }
    static QColor Fill(QWidget* w) { return w->palette().color(QPalette::Window); }

    // Types into a range field the way the user does: enter it, replace its text, leave it.
    void TypeBound(QLineEdit* field, const QString& keys) {
        // The focus comes first, because entering the field changes its text from "#50" to "50",
        // which would undo an earlier selection. Backspace empties the field even when no keys
        // follow, as the case of an empty bound needs. Moving the focus to the page is what stores
        // the value.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, keys);
        page->setFocus();
    }

    // An editable list: type and press Enter. A fixed list: choose the item.
    static void Enter(QComboBox* combo, const QString& text) {
        if (combo->isEditable()) {
            combo->lineEdit()->setFocus();
            combo->lineEdit()->selectAll();
            QTest::keyClicks(combo->lineEdit(), text);
            QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        } else {
            const int index = combo->findText(text);
            ASSERT_GE(index, 0) << text.toStdString();
            combo->setCurrentIndex(index);
            // setCurrentIndex does not emit activated, which Qt sends only for a choice made by
            // the user, so the signal is sent by hand.
            emit combo->activated(index);
        }
    }

    // The order of these members matters when a test ends. They are destroyed from the last to the
    // first: the page before the ports it shows, and the ports before the terminal they were made
    // with.
    TTerminal terminal;
    TPortList ports;
    std::unique_ptr<TInterfaceSheet> page;
    std::vector<TSerialPortInfo> systemPorts;
};

TEST_F(InterfaceSheetTest, BoxesShowTheirPortsAndStackFromTheTop) {
    // The 1 is the space above the first box and stays when the list is empty.
    EXPECT_EQ(page->BoxList->height(), 1);  // no box yet
    TComPort* com = AddSerial();
    TUDPPort* udp = AddUdp();
    ASSERT_EQ(page->BoxCount(), 2);

    TPortBox* c = BoxOf(com);
    TPortBox* u = BoxOf(udp);
    EXPECT_EQ(c->Kind(), TPortKind::Serial);
    EXPECT_EQ(c->Title->text(), "Serielle Schnittstelle");
    // The tooltip holds the whole summary, whereas the visible text may depend on the width of the
    // box. These are the values a new port starts with; later tests rely on COM5 and 115200.
    EXPECT_EQ(c->Summary->toolTip(), "COM5 | 115200 |");
    EXPECT_EQ(u->Kind(), TPortKind::Udp);
    EXPECT_EQ(u->Title->text(), "IP/UDP Socket");
    EXPECT_EQ(u->Summary->toolTip(), "192.168.1.10 /15005 | 192.168.1.20 /15005 |");
    for (TPortBox* box : {c, u}) {
        // The filter is off: no range shows, as after the page was shown again.
        EXPECT_EQ(box->FilterText->text(), "");
        EXPECT_EQ(Fill(box), ToQColor(0xDEDEDE));
        EXPECT_FALSE(box->StatusShown());
        EXPECT_EQ(box->Icon->pixmap().size(), QSize(44, 12));
    }
    // Both icons have the same size, so only their pixels can show that each kind has its own.
    EXPECT_NE(c->Icon->pixmap().toImage(), u->Icon->pixmap().toImage());

    const int width = page->ListArea->viewport()->width();
    EXPECT_EQ(c->geometry(), QRect(0, 1, width, 55));
    EXPECT_EQ(u->geometry(), QRect(0, 1 + kRow, width, 55));
    EXPECT_EQ(page->BoxList->height(), 1 + 2 * kRow);

    // A port that already has a box keeps it.
    EXPECT_EQ(page->AddBoxFor(com), c);
    EXPECT_EQ(page->BoxCount(), 2);
    EXPECT_FALSE(page->ComPanel->isVisible());
    EXPECT_FALSE(page->UdpPanel->isVisible());
}

// A box made for a port whose filter is already on (a port read from a project) shows its
// range at once, one whose filter is off shows none.
TEST_F(InterfaceSheetTest, NewBoxShowsTheFilterAsItIs) {
    auto* on = static_cast<TUDPPort*>(ports.Add(std::make_unique<TUDPPort>(terminal)));
    // Set before the box is made, so the box has to read the filter when it is created and cannot
    // rely on a later update.
    on->FilterActive = true;
    on->FilterFrom = 60;
    on->FilterTo = 80;
    page->AddBoxFor(on);
    TComPort* off = AddSerial();
    EXPECT_EQ(BoxOf(on)->FilterText->text(), "60 - 80");
    EXPECT_EQ(BoxOf(off)->FilterText->text(), "");
}

TEST_F(InterfaceSheetTest, SelectingABoxShowsThePanelOfItsKindWithItsValues) {
    TComPort* com = AddSerial();
    com->SetPort("COM7");
    com->SetBaudrate(250000);
    com->SetDatabit(7);
    com->SetParity('E');
    com->SetStopbit(2);
    TUDPPort* udp = AddUdp();
    udp->SetLocalIP("10.0.0.5");
    udp->SetLocalPort("4000");
    udp->SetRemoteIP("10.0.0.9");
    udp->SetRemotePort("4001");
    udp->FilterActive = true;
    udp->FilterFrom = 100;
    udp->FilterTo = 200;

    Click(BoxOf(com));
    EXPECT_EQ(page->SelectedBox(), BoxOf(com));
    // The fill of the box is the only mark of the selection on the box itself: one colour while
    // selected, another otherwise. The checks below follow it from one box to the other.
    EXPECT_EQ(Fill(BoxOf(com)), ToQColor(0xE1DEC4));
    EXPECT_TRUE(page->ComPanel->isVisible());
    EXPECT_FALSE(page->UdpPanel->isVisible());
    EXPECT_EQ(page->PortCombo->currentText(), "COM7");
    EXPECT_EQ(page->BaudCombo->currentText(), "250000");
    EXPECT_EQ(page->DatabitCombo->currentText(), "7");
    // The port stores parity as a letter and the list shows a word: 'E' appears as "Gerade".
    EXPECT_EQ(page->ParityCombo->currentText(), "Gerade");
    EXPECT_EQ(page->StopbitCombo->currentText(), "2");
    EXPECT_FALSE(page->ComFilter.Active->isChecked());
    EXPECT_EQ(page->ComFilter.From->text(), "#50");
    EXPECT_EQ(page->ComFilter.To->text(), "#999");
    // The panel is 270 high while the filter is off and 344 while it is on, as for the UDP port
    // below.
    EXPECT_EQ(page->ComPanel->height(), 270);

    // A click on a part of the other box (its summary) selects that box.
    Click(BoxOf(udp)->Summary);
    EXPECT_EQ(page->SelectedBox(), BoxOf(udp));
    EXPECT_EQ(Fill(BoxOf(com)), ToQColor(0xDEDEDE));
    EXPECT_EQ(Fill(BoxOf(udp)), ToQColor(0xE1DEC4));
    EXPECT_FALSE(page->ComPanel->isVisible());
    EXPECT_TRUE(page->UdpPanel->isVisible());
    EXPECT_EQ(page->LocalIp->text(), "10.0.0.5");
    EXPECT_EQ(page->LocalPort->text(), "4000");
    EXPECT_EQ(page->RemoteIp->text(), "10.0.0.9");
    EXPECT_EQ(page->RemotePort->text(), "4001");
    EXPECT_TRUE(page->UdpFilter.Active->isChecked());
    EXPECT_EQ(page->UdpFilter.From->text(), "#100");
    EXPECT_EQ(page->UdpFilter.To->text(), "#200");
    // The range from #0 to #49 is shown for information and cannot be edited; the adjustable range
    // lies above it by default, from 50 to 999.
    EXPECT_EQ(page->UdpFilter.Fixed1From->text(), "#0");
    EXPECT_EQ(page->UdpFilter.Fixed1To->text(), "#49");
    EXPECT_FALSE(page->UdpFilter.Fixed1From->isEnabled());
    EXPECT_EQ(page->UdpPanel->height(), 344);

    // Values without an item leave the lists as they were.
    com->SetDatabit(6);
    com->SetParity('X');
    com->SetStopbit(1);
    Click(BoxOf(com));
    EXPECT_EQ(page->DatabitCombo->currentText(), "7");
    EXPECT_EQ(page->ParityCombo->currentText(), "Gerade");
    EXPECT_EQ(page->StopbitCombo->currentText(), "2");

    // Clicking the free area below the boxes is how the user deselects; it hides whichever panel
    // is showing.
    ClickBackground();
    EXPECT_EQ(page->SelectedBox(), nullptr);
    EXPECT_EQ(Fill(BoxOf(com)), ToQColor(0xDEDEDE));
    EXPECT_FALSE(page->ComPanel->isVisible());
    EXPECT_FALSE(page->UdpPanel->isVisible());
}

TEST_F(InterfaceSheetTest, ClicksOnThePanelDoNotDeselect) {
    AddSerial();
    page->SelectBox(page->Box(0));
    // A point on the panel itself. The click must end there and not be taken for one on the
    // background, which would deselect the box.
    QTest::mouseClick(page->ComPanel, Qt::LeftButton, {}, QPoint(420, 240));
    EXPECT_EQ(page->SelectedBox(), page->Box(0));
    EXPECT_TRUE(page->ComPanel->isVisible());
}

// One edit in the serial panel: the name of the control, what is entered, the summary expected
// afterwards and a check on the port itself. The name is also the key of the control map in the
// test.
struct SerialEdit {
    const char* control;
    const char* text;
    const char* summary;
    std::function<bool(const TComPort&)> stored;
};

TEST_F(InterfaceSheetTest, SerialSettingsAreStoredWhenEditingIsDone) {
    // The summary shows only device and rate, so it stays the same for parity, stop bits and data
    // bits; there only the check on the port can tell. The stop bit item "1" is stored as 0, the
    // item "2" as 2.
    const std::vector<SerialEdit> cases{
        {"Parität", "Ungerade", "COM5 | 115200 |",
         [](const TComPort& p) { return p.GetParity() == 'O'; }},
        {"Stoppbit", "2", "COM5 | 115200 |", [](const TComPort& p) { return p.GetStopbit() == 2; }},
        {"Stoppbit", "1", "COM5 | 115200 |", [](const TComPort& p) { return p.GetStopbit() == 0; }},
        {"Datenbit", "7", "COM5 | 115200 |", [](const TComPort& p) { return p.GetDatabit() == 7; }},
        // Digits only; other rates than those of the list are taken too.
        {"Baudrate", "abc", "COM5 | 115200 |",
         [](const TComPort& p) { return p.GetBaudrate() == 115200; }},
        {"Baudrate", "250000", "COM5 | 250000 |",
         [](const TComPort& p) { return p.GetBaudrate() == 250000; }},
        {"Baudrate", "9600", "COM5 | 9600 |",
         [](const TComPort& p) { return p.GetBaudrate() == 9600; }},
        {"Port", "/dev/ttyUSB3", "/dev/ttyUSB3 | 115200 |",
         [](const TComPort& p) { return p.GetPort() == "/dev/ttyUSB3"; }},
    };
    for (const SerialEdit& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + c.text);
        // Clearing the list also removes the box and the selection, so each case starts from a new
        // port with its default values and no edit carries over into the next.
        ports.Clear();
        TComPort* port = AddSerial();
        page->SelectBox(BoxOf(port));
        const std::map<std::string, QComboBox*> controls{{"Port", page->PortCombo},
                                                         {"Baudrate", page->BaudCombo},
                                                         {"Datenbit", page->DatabitCombo},
                                                         {"Parität", page->ParityCombo},
                                                         {"Stoppbit", page->StopbitCombo}};
        Enter(controls.at(c.control), QString::fromUtf8(c.text));
        EXPECT_TRUE(c.stored(*port));
        EXPECT_EQ(BoxOf(port)->Summary->toolTip(), QString::fromUtf8(c.summary));
        // The other settings are untouched.
        if (std::string(c.control) != "Port") {
            // Guards against a control that writes into the wrong setting: whichever list was
            // used, device and parity keep their defaults unless they were the ones edited.
            EXPECT_EQ(port->GetPort(), "COM5");
        }
        if (std::string(c.control) != "Parität") {
            EXPECT_EQ(port->GetParity(), 'N');
        }
    }
}

// The fixed lists keep their values beside the texts they show: shown in other words (as a
// translation shows them), the items store and show the same settings.
TEST_F(InterfaceSheetTest, SerialListsStoreTheValuesOfTheirItemsWhateverTheyShow) {
    TComPort* port = AddSerial();
    port->SetParity('M');
    page->SelectBox(BoxOf(port));
    for (QComboBox* combo : {page->DatabitCombo, page->ParityCombo, page->StopbitCombo}) {
        for (int i = 0; i < combo->count(); ++i) {
            // setItemText changes the shown text only and leaves the data of the item alone. If
            // the page took its values from the words, the choices below would store nothing
            // useful.
            combo->setItemText(i, QStringLiteral("Wahl %1").arg(i));
        }
    }
    const struct {
        QComboBox* combo;
        int index;
        std::function<bool(const TComPort&)> stored;
    } cases[] = {
        {page->ParityCombo, 1, [](const TComPort& p) { return p.GetParity() == 'E'; }},
        {page->ParityCombo, 4, [](const TComPort& p) { return p.GetParity() == 'S'; }},
        {page->DatabitCombo, 0, [](const TComPort& p) { return p.GetDatabit() == 7; }},
        {page->StopbitCombo, 1, [](const TComPort& p) { return p.GetStopbit() == 2; }},
    };
    for (const auto& c : cases) {
        c.combo->setCurrentIndex(c.index);
        emit c.combo->activated(c.index);
        EXPECT_TRUE(c.stored(*port)) << c.combo->currentText().toStdString();
    }
    // Shown again, each list selects the item of the stored value.
    port->SetParity('O');
    page->SelectBox(nullptr);
    page->SelectBox(BoxOf(port));
    EXPECT_EQ(page->ParityCombo->currentIndex(), 2);
    // Left from the choices above: item 0 is 7 data bits and item 1 is 2 stop bits.
    EXPECT_EQ(page->DatabitCombo->currentIndex(), 0);
    EXPECT_EQ(page->StopbitCombo->currentIndex(), 1);
}

TEST_F(InterfaceSheetTest, UdpSettingsAreStoredAsTyped) {
    TUDPPort* port = AddUdp();
    page->SelectBox(BoxOf(port));
    // Each field is finished with Enter. The name and "x1" show that the page stores the text as
    // it is and does not insist on numbers.
    const std::vector<std::pair<QLineEdit*, QString>> edits{
        {page->LocalIp, "10.1.1.1"},
        {page->LocalPort, "7000"},
        {page->RemoteIp, "device.local"},
        {page->RemotePort, "x1"},  // not checked
    };
    for (const auto& [edit, text] : edits) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    EXPECT_EQ(port->GetLocalIP(), "10.1.1.1");
    EXPECT_EQ(port->GetLocalPort(), "7000");
    EXPECT_EQ(port->GetRemoteIP(), "device.local");
    EXPECT_EQ(port->GetRemotePort(), "x1");
    EXPECT_EQ(BoxOf(port)->Summary->toolTip(), "10.1.1.1 /7000 | device.local /x1 |");

    // Leaving a field applies it as well.
    page->LocalIp->setFocus();
    page->LocalIp->selectAll();
    QTest::keyClicks(page->LocalIp, "10.2.2.2");
    page->setFocus();
    EXPECT_EQ(port->GetLocalIP(), "10.2.2.2");
}

TEST_F(InterfaceSheetTest, FilterCheckBoxSwitchesTheFilterAndThePanelHeight) {
    TComPort* com = AddSerial();
    TUDPPort* udp = AddUdp();
    // Both kinds of port run through the same steps, each with its own panel and its own set of
    // filter controls.
    struct Case {
        TDevicePort* port;
        QFrame* panel;
        TInterfaceSheet::TFilterControls* filter;
    };
    for (const Case& c : {Case{com, page->ComPanel, &page->ComFilter},
                          Case{udp, page->UdpPanel, &page->UdpFilter}}) {
        page->SelectBox(BoxOf(c.port));
        // A new port has its filter off, so the panel starts at the smaller height.
        EXPECT_EQ(c.panel->height(), 270);
        // "Bereich 2" lies in the part that only the taller panel shows.
        EXPECT_GT(c.filter->From->geometry().bottom(), 270);
        EXPECT_LT(c.filter->From->geometry().bottom(), 344);

        Click(c.filter->Active);
        EXPECT_TRUE(c.port->FilterActive.load());
        EXPECT_EQ(c.panel->height(), 344);
        // Switching the filter on shows the range at once, here the default one, before any bound
        // was typed.
        EXPECT_EQ(BoxOf(c.port)->FilterText->text(), "50 - 999");

        TypeBound(c.filter->From, "120");
        TypeBound(c.filter->To, "300");
        EXPECT_EQ(BoxOf(c.port)->FilterText->text(), "120 - 300");

        Click(c.filter->Active);
        EXPECT_FALSE(c.port->FilterActive.load());
        EXPECT_EQ(c.panel->height(), 270);
        EXPECT_EQ(BoxOf(c.port)->FilterText->text(), "");
        // Switching off changes only the flag and what is shown, so the user finds the old bounds
        // when the filter is switched on again.
        EXPECT_EQ(c.port->FilterFrom.load(), 120);  // the range is kept
        EXPECT_EQ(c.port->FilterTo.load(), 300);
    }
}

TEST_F(InterfaceSheetTest, RangeFieldsAreNormalisedWhenLeft) {
    TComPort* port = AddSerial();
    port->FilterActive = true;
    page->SelectBox(BoxOf(port));
    struct Case {
        const char* typed;
        const char* shown;
        int32_t stored;
    };
    // Bounds are kept within 1 to 999. Smaller or empty input becomes 1, larger input 999, and
    // leading zeros go: "0042" is stored as 42 and shown as "#42".
    const Case cases[] = {
        {"0", "#1", 1},      {"5000", "#999", 999}, {"1000", "#999", 999}, {"", "#1", 1},
        {"0042", "#42", 42}, {"999", "#999", 999},  {"1", "#1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeBound(page->ComFilter.From, c.typed);
        EXPECT_EQ(page->ComFilter.From->text(), c.shown);
        // Each bound is limited by itself and not against the other one. In the second case From
        // becomes 999 while To is still 1 from the case before, and it must stay 999.
        EXPECT_EQ(port->FilterFrom.load(), c.stored);
        TypeBound(page->ComFilter.To, c.typed);
        EXPECT_EQ(page->ComFilter.To->text(), c.shown);
        EXPECT_EQ(port->FilterTo.load(), c.stored);
        // A single arg call fills both places marked %1, so 42 gives "42 - 42".
        EXPECT_EQ(BoxOf(port)->FilterText->text(), QString("%1 - %1").arg(c.stored));
    }
}

TEST_F(InterfaceSheetTest, RangeFieldsTakeDigitsAndBackspaceOnly) {
    TComPort* port = AddSerial();
    page->SelectBox(BoxOf(port));
    QLineEdit* from = page->ComFilter.From;

    from->setFocus();
    EXPECT_EQ(from->text(), "50");  // only the number is edited
    from->selectAll();
    // Of these eight keys only the two digits get through. The minus and the # are refused as
    // well, so the text can never hold a sign or a second mark.
    QTest::keyClicks(from, "a-1#b2 x");
    EXPECT_EQ(from->text(), "12");
    // A paste would bypass the check on single keys, so the shortcut must do nothing, whatever the
    // clipboard holds.
    QTest::keyClick(from, Qt::Key_V, Qt::ControlModifier);  // no pasting either
    EXPECT_EQ(from->text(), "12");
    QTest::keyClick(from, Qt::Key_Backspace);
    EXPECT_EQ(from->text(), "1");
    // Appended to the 1 that Backspace left, which makes 170. The port still has its 50, since
    // half typed numbers must not reach the filter.
    QTest::keyClicks(from, "70");
    EXPECT_EQ(port->FilterFrom.load(), 50);  // stored only when editing is done

    // Enter stores the value but leaves the focus in the field, so the text stays a bare number.
    // The # returns only when the field is left.
    QTest::keyClick(from, Qt::Key_Return);
    EXPECT_EQ(from->text(), "170");
    EXPECT_EQ(port->FilterFrom.load(), 170);

    page->setFocus();
    EXPECT_EQ(from->text(), "#170");
    EXPECT_EQ(port->FilterFrom.load(), 170);
}

TEST_F(InterfaceSheetTest, AvailablePortsListTheSystemsSerialPorts) {
    AddSerial();
    auto rows = [this] {
        QStringList texts;
        for (int i = 0; i < page->AvailablePorts->count(); ++i) {
            texts << page->AvailablePorts->item(i)->text();
        }
        return texts;
    };

    page->ShowPage();
    // With no serial port the list has one line that says so. It counts as a row, which matters
    // wherever a test counts or clicks rows.
    EXPECT_EQ(rows(), QStringList{"Keine Schnittstellen verfügbar"});
    EXPECT_EQ(page->PortCombo->count(), 20);
    EXPECT_EQ(page->PortCombo->itemText(0), "COM1");
    EXPECT_EQ(page->PortCombo->itemText(19), "COM20");

    systemPorts = {"/dev/ttyUSB0", "/dev/ttyACM1"};
    // ShowPage deselected the box. It is selected again so that the port field shows its COM5,
    // which the refresh then has to keep.
    page->SelectBox(page->Box(0));
    Click(page->RefreshButton);
    EXPECT_EQ(rows(), (QStringList{"/dev/ttyUSB0", "/dev/ttyACM1"}));
    // The two ports of the system in front of the 20 fixed names. The list is built anew and not
    // extended, or the count would grow with each refresh.
    EXPECT_EQ(page->PortCombo->count(), 22);
    // The system's ports come first, before the names that mean something on Windows only.
    EXPECT_EQ(page->PortCombo->itemText(0), "/dev/ttyUSB0");
    EXPECT_EQ(page->PortCombo->itemText(2), "COM1");
    EXPECT_EQ(page->PortCombo->currentText(), "COM5");  // refreshing keeps what is shown

    systemPorts.clear();
    for (int i = 0; i < 130; ++i) {
        systemPorts.push_back("/dev/ttyS" + std::to_string(i));
    }
    page->UpdatePorts();
    // The list stops at 100 rows, so of the 130 ports the last one shown is number 99.
    EXPECT_EQ(page->AvailablePorts->count(), 100);
    EXPECT_EQ(page->AvailablePorts->item(99)->text(), "/dev/ttyS99");
}

TEST_F(InterfaceSheetTest, DeletingTheMiddleBoxMovesTheThirdUp) {
    TComPort* first = AddSerial();
    TUDPPort* middle = AddLoopbackUdp();
    TComPort* third = AddSerial();
    // Connected on purpose, so that the deletion meets a port in use.
    ASSERT_TRUE(middle->Connect());  // deleting disconnects it first

    Click(BoxOf(middle));
    // The click before has selected the box; without the selection the key would do nothing, as
    // the next test shows.
    QTest::keyClick(BoxOf(middle), Qt::Key_Delete);

    ASSERT_EQ(ports.Count(), 2);
    EXPECT_EQ(ports.At(0), first);
    EXPECT_EQ(ports.At(1), third);
    ASSERT_EQ(page->BoxCount(), 2);
    EXPECT_EQ(page->Box(0)->Port(), first);
    EXPECT_EQ(page->Box(1)->Port(), third);
    // The third box has to close the gap: the distance is one row again and the list is as high as
    // for two boxes.
    EXPECT_EQ(page->Box(1)->y(), page->Box(0)->y() + kRow);
    EXPECT_EQ(page->BoxList->height(), 1 + 2 * kRow);
    EXPECT_EQ(page->SelectedBox(), nullptr);
    EXPECT_FALSE(page->UdpPanel->isVisible());

    // "Entfernen" with nothing selected does nothing; with a selection it deletes.
    page->DeleteMarked();
    EXPECT_EQ(ports.Count(), 2);
    page->SelectBox(page->Box(0));
    page->DeleteMarked();
    ASSERT_EQ(page->BoxCount(), 1);
    // The remaining port moves to the top place, and its box is not selected in place of the
    // deleted one, so no panel shows.
    EXPECT_EQ(page->Box(0)->Port(), third);
    EXPECT_EQ(page->Box(0)->y(), 1);
    EXPECT_FALSE(page->ComPanel->isVisible());
}

TEST_F(InterfaceSheetTest, DeleteKeyInABoxThatIsNotSelectedDoesNothing) {
    AddSerial();
    // The key goes straight to the box without a click, so the box gets it while nothing is
    // selected. A stray key must not delete a port.
    QTest::keyClick(page->Box(0), Qt::Key_Delete);
    EXPECT_EQ(ports.Count(), 1);
    EXPECT_EQ(page->BoxCount(), 1);
}

TEST_F(InterfaceSheetTest, BoxesGoWithTheirPortsHoweverThePortsAreFreed) {
    TComPort* com = AddSerial();
    AddUdp();
    page->SelectBox(BoxOf(com));

    // Removed through the list, without the page being asked. The page still has to drop the box,
    // the selection and the panel, as all of them refer to a port that no longer exists.
    ports.Remove(com);
    ASSERT_EQ(page->BoxCount(), 1);
    EXPECT_EQ(page->SelectedBox(), nullptr);
    EXPECT_FALSE(page->ComPanel->isVisible());
    EXPECT_EQ(page->Box(0)->y(), 1);

    ports.Clear();  // a new project
    EXPECT_EQ(page->BoxCount(), 0);
    EXPECT_EQ(page->BoxList->height(), 1);
    // A box leaves the count at once, but its widget is freed later through deleteLater. This call
    // carries out the pending deletions, so that the search below finds only boxes that were
    // really left behind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page->BoxList->findChildren<TPortBox*>().isEmpty());
}

TEST_F(InterfaceSheetTest, PortsOutlivingThePageNoLongerReportToIt) {
    TUDPPort* udp = AddLoopbackUdp();
    page.reset();
    // The callback led to the page and its box, which are gone now. It must be empty before the
    // port connects, because a connect reports its result through it.
    EXPECT_FALSE(udp->OnStatus);
    EXPECT_TRUE(udp->Connect());
    udp->Disconnect();
    ports.Clear();
}

TEST_F(InterfaceSheetTest, ShowPageDeselectsAndCatchesUpWithThePorts) {
    TComPort* com = AddSerial();
    page->SelectBox(BoxOf(com));
    // Both changes go past the page, so the box still shows the old values until ShowPage reads
    // the port again.
    com->SetBaudrate(9600);
    com->FilterActive = true;
    // Ports added without telling the page (loading a project) get their boxes in list order.
    auto* udp = static_cast<TUDPPort*>(ports.Add(std::make_unique<TUDPPort>(terminal)));
    auto* com2 = static_cast<TComPort*>(ports.Add(std::make_unique<TComPort>(terminal)));
    // Only the last port is announced. The UDP port before it was not, and its box must still end
    // up between the other two, in the order of the list and not in that of the calls.
    page->AddBoxFor(com2);

    page->ShowPage();
    EXPECT_EQ(page->SelectedBox(), nullptr);
    EXPECT_FALSE(page->ComPanel->isVisible());
    EXPECT_EQ(BoxOf(com)->Summary->toolTip(), "COM5 | 9600 |");
    EXPECT_EQ(BoxOf(com)->FilterText->text(), "50 - 999");
    EXPECT_EQ(BoxOf(com2)->FilterText->text(), "");
    ASSERT_EQ(page->BoxCount(), 3);
    EXPECT_EQ(page->Box(1)->Port(), udp);
    EXPECT_EQ(page->Box(2)->Port(), com2);
    EXPECT_EQ(page->Box(2)->y(), 1 + 2 * kRow);
    // One row although the system has no serial ports: the line that says there are none.
    EXPECT_EQ(page->AvailablePorts->count(), 1);
}

TEST_F(InterfaceSheetTest, StatusMarkShowsTheResultOfAConnect) {
    TComPort* com = AddSerial();
    TPortBox* box = BoxOf(com);
    struct Case {
        bool connected;
        TColor color;
    };
    // The low byte of a TColor is red, so 0x0000FF is the red of a failure and 0x008000 the green
    // of a success.
    for (const Case& c : {Case{true, 0x008000}, Case{false, 0x0000FF}}) {
        page->HideStatusAll();
        EXPECT_FALSE(box->StatusShown());
        // Called as the port itself does after a connect, so both results can be tried without a
        // device.
        com->OnStatus(c.connected);
        EXPECT_TRUE(box->StatusShown());
        EXPECT_EQ(box->StatusColor(), c.color);
        EXPECT_EQ(Fill(box->StatusMark), ToQColor(c.color));
        // A narrow bar at the right edge.
        EXPECT_LE(box->StatusMark->width(), 10);
        // Allows for a small margin, so the mark need not touch the edge exactly.
        EXPECT_GE(box->StatusMark->geometry().right(), box->width() - 4);
    }
}

TEST_F(InterfaceSheetTest, ConnectionTestLeavesEachBoxGreenOrRed) {
    TUDPPort* good = AddLoopbackUdp();
    TComPort* bad = AddSerial();
    bad->SetPort("/dev/melvort-no-such-device");

    // The argument says whether the panel is connected. The test opens and closes the ports itself
    // and may not touch a running connection, so it refuses and leaves the marks hidden.
    EXPECT_FALSE(page->TestConnections(true));  // the panel is connected: nothing happens
    EXPECT_FALSE(BoxOf(good)->StatusShown());

    EXPECT_TRUE(page->TestConnections(false));
    EXPECT_FALSE(page->TestRunning());
    // The good port was open only for the test and is closed again; its green mark tells of the
    // past attempt, not of a connection that still stands.
    EXPECT_FALSE(good->Connected.load());
    EXPECT_FALSE(bad->Connected.load());
    EXPECT_TRUE(BoxOf(good)->StatusShown());
    EXPECT_EQ(BoxOf(good)->StatusColor(), kStatusConnectedColor);
    EXPECT_TRUE(BoxOf(bad)->StatusShown());
    EXPECT_EQ(BoxOf(bad)->StatusColor(), kStatusFailedColor);
    // Red alone does not say what is wrong.
    EXPECT_EQ(BoxOf(good)->FailureText(), "");
    EXPECT_EQ(BoxOf(bad)->FailureText(), "/dev/melvort-no-such-device: nicht gefunden");
    EXPECT_TRUE(BoxOf(bad)->Failure->isVisible());

    // Hiding the marks also clears the failure texts, so a reason never stays behind without its
    // red mark.
    page->HideStatusAll();
    EXPECT_FALSE(BoxOf(good)->StatusShown());
    EXPECT_FALSE(BoxOf(bad)->StatusShown());
    EXPECT_EQ(BoxOf(bad)->FailureText(), "");
}

// The failure shares the third line with the filter range; what does not fit is cut off at
// the front, so the reason stays readable, and the whole text is the tooltip.
TEST_F(InterfaceSheetTest, FailureStandsBesideTheFilterRange) {
    TComPort* port = AddSerial();
    port->FilterActive = true;
    port->SetPort("/dev/melvort-no-such-device-with-a-rather-long-name-that-does-not-fit");
    TPortBox* box = BoxOf(port);
    // Filter and device name were set on the port directly after the box was made, so the box has
    // to be told to read them.
    box->UpdateSummary();
    // A failed connect reports to the box through the status callback, which then fetches the
    // reason from the port.
    ASSERT_FALSE(port->Connect());
    const QString text = PortFailureText(port->Failure());
    EXPECT_EQ(box->FailureText(), text);
    EXPECT_EQ(box->Failure->toolTip(), text);
    // The character is the ellipsis that stands for the part cut off. With the end kept, the long
    // device name loses its beginning and the reason stays whole.
    EXPECT_TRUE(box->Failure->text().startsWith(QChar(0x2026))) << U8(box->Failure->text());
    EXPECT_TRUE(box->Failure->text().endsWith(": nicht gefunden")) << U8(box->Failure->text());
    EXPECT_EQ(box->FilterText->text(), "50 - 999");
    // Measured from the width of the text itself, since the label of the range may be wider than
    // what it shows. The next check bounds the other side, so the failure covers neither the range
    // nor the mark.
    EXPECT_GT(box->Failure->x(),
              box->FilterText->x() + box->FilterText->fontMetrics().horizontalAdvance("50 - 999"));
    EXPECT_LE(box->Failure->geometry().right(), box->StatusMark->x());

    // Connecting with success clears it.
    port->SetPort("/dev/null");  // not a serial device either: another reason
    ASSERT_FALSE(port->Connect());
    EXPECT_EQ(box->FailureText(), "/dev/null: kein serielles Gerät");
    // Called directly in place of a successful connect, for which a real serial device would be
    // needed.
    box->ShowStatus(true);
    EXPECT_EQ(box->FailureText(), "");
    EXPECT_EQ(box->Failure->text(), "");
}

TEST_F(InterfaceSheetTest, PortFieldOffersTheDetectedPortsAndStoresThePathOnly) {
    // Each entry is a path and a description. The lists show both as "path (description)", or the
    // path alone where the description is empty.
    systemPorts = {{"/dev/ttyACM0", "Arduino Uno"}, {"/dev/ttyUSB0", ""}};
    TComPort* port = AddSerial();
    page->ShowPage();
    page->SelectBox(BoxOf(port));
    EXPECT_EQ(page->PortCombo->itemText(0), "/dev/ttyACM0 (Arduino Uno)");
    EXPECT_EQ(page->PortCombo->itemText(1), "/dev/ttyUSB0");
    EXPECT_EQ(page->AvailablePorts->item(0)->text(), "/dev/ttyACM0 (Arduino Uno)");
    EXPECT_EQ(page->PortCombo->currentText(), "COM5");

    // Chosen from the list: the field and the port take the path.
    page->PortCombo->setCurrentIndex(0);
    // The item shows the description too, but the port must receive the path only, as the whole
    // text could not be opened as a device. The field is set to the path as well.
    emit page->PortCombo->activated(0);
    EXPECT_EQ(port->GetPort(), "/dev/ttyACM0");
    EXPECT_EQ(page->PortCombo->currentText(), "/dev/ttyACM0");
    EXPECT_EQ(BoxOf(port)->Summary->toolTip(), "/dev/ttyACM0 | 115200 |");

    // Shown again later: the path, on its item.
    page->BackgroundClick();
    page->SelectBox(BoxOf(port));
    EXPECT_EQ(page->PortCombo->currentText(), "/dev/ttyACM0");
    EXPECT_EQ(page->PortCombo->currentIndex(), 0);

    // A name the system does not list (a pseudo-terminal) is typed and kept as typed.
    Enter(page->PortCombo, "/dev/pts/7");
    EXPECT_EQ(port->GetPort(), "/dev/pts/7");
    // The refresh builds the list anew, and the typed name has no item in it. It must stay in the
    // field all the same.
    page->UpdatePorts();
    EXPECT_EQ(page->PortCombo->currentText(), "/dev/pts/7");
}

TEST_F(InterfaceSheetTest, ClickOnAnAvailablePortPutsItIntoTheSelectedSerialBox) {
    systemPorts = {{"/dev/ttyACM0", "Arduino Uno"}, {"/dev/ttyUSB1", "FT232R USB UART"}};
    TComPort* first = AddSerial();
    TComPort* second = AddSerial();
    page->ShowPage();
    page->SelectBox(BoxOf(second));
    auto clickRow = [this](int row) {
        QListWidgetItem* item = page->AvailablePorts->item(row);
        // A real click on the middle of the row, so the way from the mouse to the port is tested
        // and not only the function behind it.
        QTest::mouseClick(page->AvailablePorts->viewport(), Qt::LeftButton, {},
                          page->AvailablePorts->visualItemRect(item).center());
    };

    clickRow(1);
    EXPECT_EQ(second->GetPort(), "/dev/ttyUSB1");
    // The click goes to the selected box only; the other serial port keeps its name.
    EXPECT_EQ(first->GetPort(), "COM5");
    EXPECT_EQ(page->PortCombo->currentText(), "/dev/ttyUSB1");
    EXPECT_EQ(BoxOf(second)->Summary->toolTip(), "/dev/ttyUSB1 | 115200 |");

    // The line that says there is no port is no port.
    systemPorts.clear();
    page->UpdatePorts();
    // Row 0 is now the line that says no port is available. Its text must not end up as the device
    // name.
    clickRow(0);
    EXPECT_EQ(second->GetPort(), "/dev/ttyUSB1");
    EXPECT_EQ(page->PortCombo->currentText(), "/dev/ttyUSB1");
}

TEST_F(InterfaceSheetTest, NewSerialPortOpensTheFirstDetectedPortNoOtherPortUses) {
    struct Case {
        const char* name;
        std::vector<TSerialPortInfo> detected;
        std::vector<std::string> others;  // ports already there
        std::string expected;
    };
    const std::vector<TSerialPortInfo> two{{"/dev/ttyACM0", "Arduino Uno"}, {"/dev/ttyUSB0"}};
    // The detected ports are tried in order and those that another serial port already names are
    // passed over. In the third case /dev/ttyACM0 is taken, so /dev/ttyUSB0 is chosen; if none is
    // left, the port keeps its default COM5.
    const Case cases[] = {
        {"none detected", {}, {}, "COM5"},
        {"first detected", two, {}, "/dev/ttyACM0"},
        {"first in use", two, {"/dev/ttyACM0"}, "/dev/ttyUSB0"},
        {"all in use", two, {"/dev/ttyUSB0", "/dev/ttyACM0"}, "COM5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ports.Clear();
        systemPorts = c.detected;
        for (const std::string& other : c.others) {
            AddSerial()->SetPort(other);
        }
        // A port of another kind in the list, to be passed over when the names in use are
        // collected.
        AddUdp();
        TComPort* port = AddSerial();
        page->OfferDetectedPort(port);
        EXPECT_EQ(port->GetPort(), c.expected);
        // The box has to show the new name without a further update from the caller.
        EXPECT_EQ(BoxOf(port)->Summary->toolTip(), Q(c.expected + " | 115200 |"));
    }
    // A UDP port has no device name to offer.
    TUDPPort* udp = AddUdp();
    page->OfferDetectedPort(udp);
    // The call must leave a port of another kind as it was; its local address is still the
    // default.
    EXPECT_EQ(udp->GetLocalIP(), "192.168.1.10");
}

}  // namespace
}  // namespace melvort
