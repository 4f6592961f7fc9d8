// The control elements and the channel list in the whole program: commands go out over a
// real loopback UDP port and a peer socket receives them.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <string>
#include <vector>

#include "MainFormFixture.h"
#include "app/ChannelTable.h"
#include "app/Connection.h"
#include "app/ManualCommands.h"
#include "instruments/Button.h"
#include "instruments/InOut.h"
#include "instruments/StringSend.h"
#include "instruments/Switch.h"
#include "ports/PortTestSupport.h"
#include "ports/UdpPort.h"

namespace melvort {
namespace {

using testing::MainFormTest;
using testing::UdpPeer;
using namespace std::chrono_literals;

class ControlsUdpTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        // Removes the ports the form starts with, so the UDP port added below is the only one that
        // has to open.
        form->Ports().Clear();
        // The number is fixed in advance because the tests send to it with peer.SendTo. The peer
        // is a member, so it already exists here and can give its own port for the other
        // direction.
        panelPort = testing::FreeUdpPort();
        auto* udp = static_cast<TUDPPort*>(form->AddUdpPort());
        udp->SetLocalIP("127.0.0.1");
        udp->SetLocalPort(std::to_string(panelPort));
        udp->SetRemoteIP("127.0.0.1");
        udp->SetRemotePort(peer.PortText());
    }
    // T needs a SectionName registered in the class list. The cast is unchecked, so that section
    // has to create a T.
    template <class T>
    T* Create(const std::string& source) {
        auto* e = static_cast<T*>(WS().Classes.Find(T::SectionName)->ElemCreate());
        e->SetSource(source);
        return e;
    }
    void Connect() {
        SelectMode(TPageBand::kRun);
        QTest::mouseClick(form->Band->runConnect.connect, Qt::LeftButton);
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(form->Connection().Connected());
    }
    // Every datagram that arrives within a short while.
    std::vector<std::string> Received(size_t expected) {
        std::vector<std::string> got;
        // Waits up to 3 seconds for each expected datagram and gives up at the first one that
        // stays out, so a failing test does not wait once for every missing datagram.
        while (got.size() < expected) {
            auto d = peer.Receive(3000ms);
            if (!d) {
                break;
            }
            got.push_back(*d);
        }
        // Collects surplus datagrams until 50 ms pass in silence, so a command sent twice makes
        // the result too long. With expected 0 the loop above is skipped, and this wait alone
        // shows that nothing was sent.
        while (auto extra = peer.Receive(50ms)) {
            got.push_back(*extra);
        }
        return got;
    }

    UdpPeer peer;
    uint16_t panelPort = 0;
};

// One in/out channel: its input formula, its output, the datagrams the peer sends, and the
// datagrams that must come back in that order.
struct InOutCase {
    const char* in;
    const char* out;
    std::vector<const char*> datagrams;
    std::vector<std::string> forwarded;
};

TEST_F(ControlsUdpTest, InOutForwardsWhatArrives) {
    // Each command is evaluated on its own, with the values known at that moment. For "#13 + #14",
    // "#14F1;" gives 0 + 1 = 1 while #13 has no value yet, then "#13F1;" gives 1 + 1 = 2, so one
    // datagram in makes two out. "#3 / 8" gives 0,125 and 0,25, written with a decimal comma.
    const InOutCase cases[] = {
        {"#3 * 2", "#7", {"#3F4;"}, {"#7F8;"}},
        {"#3", "#7", {"#3SHallo;"}, {"#7SHallo;"}},
        {"#3 / 8", "#60", {"#3F1;", "#3F2;"}, {"#60F0,125;", "#60F0,25;"}},
        {"#13 + #14", "#7", {"#14F1;#13F1;"}, {"#7F1;", "#7F2;"}},
        // One datagram a command, in order, however the commands came.
        {"#3", "#7", {"#3F1;#3F2;", "#3F3;"}, {"#7F1;", "#7F2;", "#7F3;"}},
        {"#3", "", {"#3F4;"}, {}},
    };
    for (const InOutCase& c : cases) {
        SCOPED_TRACE(std::string(c.in) + " -> " + c.out);
        auto* e = Create<TKXInOut>(c.in);
        e->SetOutSource(c.out);
        Connect();
        for (const char* d : c.datagrams) {
            peer.SendTo(panelPort, d);
        }
        EXPECT_EQ(Received(c.forwarded.size()), c.forwarded);
        SelectMode(TPageBand::kEdit);  // disconnects
        // Left in place, the element would go on forwarding in later rows: the first one, "#3 *
        // 2", would answer "#3F1;" with an extra "#7F2;".
        delete e;
    }
}

TEST_F(ControlsUdpTest, InOutSendsNothingWhileDisconnected) {
    auto* e = Create<TKXInOut>("#3");
    e->SetOutSource("#7");
    // Run mode without connecting. The command comes in through the manual receive field, since no
    // port is open to bring it.
    SelectMode(TPageBand::kRun);
    form->Manual().Receive();  // nothing typed
    form->Band->receiveField->setText("#3F4;");
    form->Manual().Receive();
    // Shows that the command reached the element, so the silence at the peer means that sending
    // was held back and not that the input was lost.
    EXPECT_EQ(e->Value(), 4.0);
    EXPECT_FALSE(peer.Receive(100ms).has_value());
}

TEST_F(ControlsUdpTest, SwitchAndStringSendCommandsArriveExactly) {
    auto* sw = Create<TKXSwitch>("#5");
    sw->SetMode(TKXSwitch::kSwitchbar);
    sw->SetSwitchQty(3);
    auto* text = Create<TKXStringSend>("#6");
    text->SetTop(100);
    Connect();
    // Switches count from 0, so this is the last of the three. The first click must send "#5F21;"
    // and the second "#5F20;", so only the last digit changes.
    QTest::mouseClick(sw->SwitchAt(2), Qt::LeftButton);
    QTest::mouseClick(sw->SwitchAt(2), Qt::LeftButton);
    text->TextField()->setText("Test12");
    QTest::keyClick(text->TextField(), Qt::Key_Return);
    // The button must send "Test12" again without new typing, so Return has to leave the text in
    // the field.
    QTest::mouseClick(text->SendButton(), Qt::LeftButton);
    EXPECT_EQ(Received(4),
              (std::vector<std::string>{"#5F21;", "#5F20;", "#6STest12;", "#6STest12;"}));
}

// The add buttons of the controls, in the order of the edit page.
TEST_F(MainFormTest, AddButtonsOfTheControlsCreateThem) {
    // Only the relative order counts; other add buttons may stand between these.
    const std::vector<std::pair<QString, const char*>> expected = {
        {"Zeichenausgabe", TKXStringSend::SectionName}, {"Taster", TKXButton::SectionName},
        {"Schalter", TKXSwitch::SectionName},           {"Dateirekorder", "KXFILEREC"},
        {"E/A-Kanal", TKXInOut::SectionName},
    };
    int last = -1;
    for (const auto& [caption, section] : expected) {
        SCOPED_TRACE(caption.toStdString());
        // Stays -1 when no button has the caption. As last is at least -1, the check below then
        // fails, so it catches a missing button as well as one out of order.
        int index = -1;
        for (size_t i = 0; i < form->Band->addButtons.size(); ++i) {
            if (form->Band->addButtons[i]->text() == caption) {
                index = static_cast<int>(i);
            }
        }
        ASSERT_GT(index, last);
        last = index;
        // New elements are appended, so the old count is the index of the first one the click
        // creates.
        const size_t before = WS().CurrentSheet->Elements.size();
        QTest::mouseClick(form->Band->addButtons[static_cast<size_t>(index)], Qt::LeftButton);
        ASSERT_GT(WS().CurrentSheet->Elements.size(), before);
        const TKXElement* created = WS().CurrentSheet->Elements[before];
        ASSERT_NE(created->Class(), nullptr);
        EXPECT_EQ(created->Class()->SectionName, section);
    }
}

// --- Channel list

class ChannelListTest : public MainFormTest {
  protected:
    TKXElement* Display(const std::string& source, int top) {
        TKXElement* e = AddNumericDisplay();
        e->SetSource(source);
        e->SetTop(top);
        return e;
    }
    TKXElement* Add(const char* section, const std::string& source, int top) {
        TKXElement* e = WS().Classes.Find(section)->ElemCreate();
        e->SetSource(source);
        e->SetTop(top);
        return e;
    }
    std::vector<int> Channels(const std::vector<TChannelSet*>& rows) {
        std::vector<int> channels;
        for (const TChannelSet* row : rows) {
            channels.push_back(row->Channel());
        }
        return channels;
    }
    // Gives nullptr when no row has the channel. The tests use the result directly, so ask only
    // for a channel that is expected in the list.
    TChannelSet* Row(const std::vector<TChannelSet*>& rows, int channel) {
        for (TChannelSet* row : rows) {
            if (row->Channel() == channel) {
                return row;
            }
        }
        return nullptr;
    }
    TChannelTable* List() { return form->ChannelList; }
};

TEST_F(ChannelListTest, ListsEachUsedChannelOnceAndMarksItsUsers) {
    TKXElement* a = Display("#7", 0);
    TKXElement* b = Display("#7*2", 60);
    TKXElement* c = Display("#7 + #3", 120);
    Display("#9 +", 180);                    // does not compile
    Add(TKXButton::SectionName, "#0", 240);  // output #0: not listed
    TKXElement* button = Add(TKXButton::SectionName, "#12", 300);
    auto* inOut = static_cast<TKXInOut*>(Add(TKXInOut::SectionName, "#4", 360));
    inOut->SetOutSource("#12");

    QTest::mouseClick(form->Band->channelList, Qt::LeftButton);
    ASSERT_TRUE(List()->isVisible());
    // Sorted by number, not by order of creation. Channel 7 is used by three displays but listed
    // once, 3 comes from the sum, 4 from the in/out, and 9 is absent because its formula does not
    // compile.
    EXPECT_EQ(Channels(List()->Inputs()), (std::vector<int>{3, 4, 7}));
    EXPECT_EQ(Channels(List()->Outputs()), (std::vector<int>{12}));
    EXPECT_EQ(List()->Inputs()[0]->Label->text(), "#3");
    // Titles and rows are 26 high, with 1 more before the output title. Three input rows end at 26
    // + 3 * 26 = 104, so the output title is at 105 and its first row at 131.
    EXPECT_EQ(List()->Inputs()[0]->y(), 26);
    EXPECT_EQ(List()->Inputs()[2]->y(), 78);
    EXPECT_EQ(List()->OutputTitle()->y(), 105);
    EXPECT_EQ(List()->Outputs()[0]->y(), 131);

    QTest::mouseClick(Row(List()->Inputs(), 7), Qt::LeftButton);
    EXPECT_TRUE(Row(List()->Inputs(), 7)->Selected());
    // The three displays whose formulas read #7, whether alone, multiplied or in a sum. The in/out
    // on #4 stays unmarked.
    EXPECT_EQ(WS().Edit.MarkCount(), 3);
    for (TKXElement* e : {a, b, c}) {
        EXPECT_TRUE(IsMarked(e->EditComp()));
    }

    // The output row marks the button and the in/out whose output sends on it.
    QTest::mouseClick(Row(List()->Outputs(), 12), Qt::LeftButton);
    // Both groups share one selection, and the new marks replace the old ones: 2 elements are
    // marked now, not 5.
    EXPECT_FALSE(Row(List()->Inputs(), 7)->Selected());
    EXPECT_EQ(WS().Edit.MarkCount(), 2);
    EXPECT_TRUE(IsMarked(button->EditComp()));
    EXPECT_TRUE(IsMarked(inOut->EditComp()));

    // Any page switch hides it.
    SelectMode(TPageBand::kConsole);
    EXPECT_FALSE(List()->isVisible());
    // Hiding also drops the selection, so no row is still selected once the list has gone.
    EXPECT_EQ(List()->SelectedRow(), nullptr);
}

TEST_F(ChannelListTest, EmptyPanelShowsBothTitles) {
    QTest::mouseClick(form->Band->channelList, Qt::LeftButton);
    EXPECT_TRUE(List()->Inputs().empty());
    EXPECT_TRUE(List()->Outputs().empty());
    EXPECT_EQ(List()->InputTitle()->y(), 0);
    // The same layout without rows: 26 for the input title plus 1.
    EXPECT_EQ(List()->OutputTitle()->y(), 27);
    EXPECT_EQ(List()->InputTitle()->Label->text(), "Verwendete Eingangskanäle");
    EXPECT_EQ(List()->OutputTitle()->Label->text(), "Verwendete Ausgangskanäle");

    // Shown again, it is rebuilt from the current inputs.
    Display("#5", 0);
    // No page switch comes between the two clicks, so the second click itself has to refill the
    // list.
    QTest::mouseClick(form->Band->channelList, Qt::LeftButton);
    EXPECT_EQ(Channels(List()->Inputs()), (std::vector<int>{5}));
}

}  // namespace
}  // namespace melvort
