/*
 * Checks how port settings travel between the texts of the port box, the port objects and the
 * project file. The first group calls the free mapping functions, which answer nullopt for input
 * without a counterpart, while filter bounds are forced into 1 to 999 instead. The second group
 * registers two section kinds with a loader whose callbacks create ports in a shared list, then
 * saves that list, clears it and loads the text back. List order is part of what must survive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/FileLoad.h"
#include "core/PortList.h"
#include "core/Terminal.h"
#include "ports/ComPort.h"
#include "ports/PortSections.h"
#include "ports/PortSettings.h"
#include "ports/UdpPort.h"

namespace melvort {
namespace {

// --- The port box's lists and mappings

TEST(PortBoxItems, ListsOfTheSerialBox) {
    EXPECT_EQ(ComPortItems().size(), 20u);
    EXPECT_EQ(ComPortItems().front(), "COM1");
    EXPECT_EQ(ComPortItems().back(), "COM20");
    EXPECT_EQ(BaudrateItems(),
              (std::vector<std::string>{"300", "600", "1200", "2400", "4800", "7200", "9600",
                                        "14400", "19200", "38400", "57600", "115200", "230400",
                                        "460800", "921600"}));
    EXPECT_EQ(ParityItems(), (std::vector<std::string>{"Keine", "Gerade", "Ungerade", "Markierung",
                                                       "Leerzeichen"}));
}

TEST(PortBoxItems, ItemsMapBothWays) {
    const std::vector<std::pair<std::string, char>> parities{{"Keine", 'N'},
                                                             {"Gerade", 'E'},
                                                             {"Ungerade", 'O'},
                                                             {"Markierung", 'M'},
                                                             {"Leerzeichen", 'S'}};
    for (const auto& [item, letter] : parities) {
        EXPECT_EQ(ParityFromItem(item), letter);
        EXPECT_EQ(ParityItem(letter), item);
    }
    // The stored value is not the number shown: item "1" is stored as 0, while "2" is stored as 2.
    // That is why the value 1 has no item below.
    EXPECT_EQ(StopbitFromItem("1"), 0);
    EXPECT_EQ(StopbitFromItem("2"), 2);
    EXPECT_EQ(StopbitItem(0), "1");
    EXPECT_EQ(StopbitItem(2), "2");
    EXPECT_EQ(DatabitFromItem("7"), 7);
    EXPECT_EQ(DatabitItem(8), "8");
    // Values without an item leave the control unchanged.
    EXPECT_EQ(ParityItem('X'), std::nullopt);
    EXPECT_EQ(ParityItem('n'), std::nullopt);
    EXPECT_EQ(StopbitItem(1), std::nullopt);
    EXPECT_EQ(DatabitItem(6), std::nullopt);
    EXPECT_EQ(ParityFromItem("keine"), std::nullopt);
}

TEST(PortBoxItems, BaudrateTakesDigitsOnly) {
    // A rate need not be in the list, so 250000 passes, and leading zeros drop out, so "0300"
    // gives 300. One stray character, even a trailing space, rejects the whole text, and so does
    // 99999999999, which does not fit into int32_t.
    const std::vector<std::pair<std::string, std::optional<int32_t>>> cases{
        {"115200", 115200},      {"250000", 250000},           {"0300", 300},
        {"abc", std::nullopt},   {"", std::nullopt},           {"9600 ", std::nullopt},
        {"-9600", std::nullopt}, {"99999999999", std::nullopt}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(BaudrateFromText(text), expected) << text;
    }
}

TEST(PortBoxItems, FilterBoundsAreNormalised) {
    // Text that is no number ends at the lower limit 1, and numbers above 999 end at 999. The long
    // inputs rule out judging by length: eleven digits with leading zeros still give 1, while a
    // value too large for any built-in integer must clamp to 999 rather than wrap.
    const std::vector<std::pair<std::string, int32_t>> cases{
        {"0", 1},      {"", 1},       {"abc", 1},         {"-5", 1},
        {"1", 1},      {"50", 50},    {"0050", 50},       {"999", 999},
        {"1000", 999}, {"5000", 999}, {"00000000001", 1}, {"123456789012345678901234567890", 999}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(NormalisedFilterBound(text), expected) << text;
    }
}

TEST(PortBoxItems, Summaries) {
    TTerminal terminal;
    TComPort com(terminal);
    EXPECT_EQ(ComPortSummary(com), "COM5 | 115200 |");
    TUDPPort udp(terminal);
    udp.SetLocalIP("10.0.0.2");
    udp.SetRemoteIP("10.0.0.3");
    udp.SetRemotePort("16000");
    // The local port was not set here, so 15005 is the default of a new port.
    EXPECT_EQ(UdpPortSummary(udp), "10.0.0.2 /15005 | 10.0.0.3 /16000 |");
    EXPECT_EQ(FilterSummary(true, 50, 999), "50 - 999");
    // An inactive filter yields no text even though its bounds are valid.
    EXPECT_EQ(FilterSummary(false, 50, 999), "");
}

TEST(PortBoxItems, SystemPortsAreFullPaths) {
    // A machine without serial ports passes too, since the loop body then does not run.
    for (const std::string& name : SystemSerialPorts()) {
        EXPECT_EQ(name.front(), '/') << name;
    }
}

// --- Project-file sections

class PortSectionsTest : public ::testing::Test {
  protected:
    PortSectionsTest() {
        // The loader calls this for a section of its kind to get the port to fill. The list owns
        // the new port and the callback hands back a plain pointer; the cast holds because Add
        // returns the object just passed in.
        comSection = &AddComPortSection(fileLoad, [this] {
            return static_cast<TComPort*>(ports.Add(std::make_unique<TComPort>(terminal)));
        });
        udpSection = &AddUdpPortSection(fileLoad, [this] {
            return static_cast<TUDPPort*>(ports.Add(std::make_unique<TUDPPort>(terminal)));
        });
    }
    std::string Save() {
        return fileLoad.SaveText(
            [this](TFileLoad& fl) { WritePortSections(fl, ports, *comSection, *udpSection); });
    }
    // Casting to a reference throws std::bad_cast if the port at this index is of the other kind,
    // so each access also checks the order of the kinds.
    TComPort& Com(int i) { return dynamic_cast<TComPort&>(*ports.At(i)); }
    TUDPPort& Udp(int i) { return dynamic_cast<TUDPPort&>(*ports.At(i)); }

    // Declared before the ports, which are constructed with it: members are destroyed in reverse
    // order, so the terminal outlives them.
    TTerminal terminal;
    TPortList ports;
    TFileLoad fileLoad;
    TFLSet* comSection = nullptr;
    TFLSet* udpSection = nullptr;
};

TEST_F(PortSectionsTest, KeysInFileOrder) {
    auto names = [](const TFLSet& set) {
        std::vector<std::string> out;
        for (const auto& e : set.Entries()) {
            out.push_back(e->Name);
        }
        return out;
    };
    // Compared as an ordered list, so moving a key fails here just as adding or removing one does.
    EXPECT_EQ(names(*comSection),
              (std::vector<std::string>{"port", "baudrate", "databit", "parity", "stopbit",
                                        "filterActive", "filterBounds"}));
    EXPECT_EQ(names(*udpSection), (std::vector<std::string>{"ip", "port", "clientIp", "clientPort",
                                                            "filterActive", "filterBounds"}));
}

TEST_F(PortSectionsTest, RoundTripOfBothKinds) {
    // Add takes ownership, and IndexOf turns the returned pointer into the position that the typed
    // accessor needs.
    TComPort& com = Com(ports.IndexOf(ports.Add(std::make_unique<TComPort>(terminal))));
    com.SetPort("/dev/ttyUSB0");
    com.SetBaudrate(250000);
    com.SetDatabit(7);
    com.SetParity('O');
    com.SetStopbit(2);
    com.FilterActive = true;
    com.FilterFrom = 100;
    com.FilterTo = 200;
    TUDPPort& udp = Udp(ports.IndexOf(ports.Add(std::make_unique<TUDPPort>(terminal))));
    udp.SetLocalIP("10.1.2.3");
    udp.SetLocalPort("16001");
    udp.SetRemoteIP("geraet.local");
    udp.SetRemotePort("16002");
    ports.Add(std::make_unique<TComPort>(terminal));  // defaults

    const std::string text = Save();
    // The serial settings as they appear in the file.
    EXPECT_NE(text.find("parity \"O\""), std::string::npos) << text;
    EXPECT_NE(text.find("stopbit 2"), std::string::npos) << text;

    // The section callbacks append to the list, so it has to be emptied first; otherwise the three
    // loaded ports would come after the three saved ones and the count would be 6.
    ports.Clear();
    fileLoad.LoadText(text);
    ASSERT_EQ(ports.Count(), 3);
    // Saving the loaded ports must reproduce the text exactly, which also covers keys that are not
    // checked one by one below.
    EXPECT_EQ(Save(), text);
    EXPECT_EQ(Com(0).GetPort(), "/dev/ttyUSB0");
    EXPECT_EQ(Com(0).GetBaudrate(), 250000);
    EXPECT_EQ(Com(0).GetDatabit(), 7);
    EXPECT_EQ(Com(0).GetParity(), 'O');
    EXPECT_EQ(Com(0).GetStopbit(), 2);
    EXPECT_TRUE(Com(0).FilterActive);
    EXPECT_EQ(Com(0).FilterFrom, 100);
    EXPECT_EQ(Com(0).FilterTo, 200);
    // The UDP port sits between two serial ports, so finding it at index 1 shows that the file
    // keeps the list order and does not group by kind.
    EXPECT_EQ(Udp(1).GetLocalIP(), "10.1.2.3");
    EXPECT_EQ(Udp(1).GetLocalPort(), "16001");
    EXPECT_EQ(Udp(1).GetRemoteIP(), "geraet.local");
    EXPECT_EQ(Udp(1).GetRemotePort(), "16002");
    EXPECT_FALSE(Udp(1).FilterActive);
    EXPECT_EQ(Com(2).GetPort(), "COM5");
    EXPECT_EQ(Com(2).GetParity(), 'N');
}

TEST_F(PortSectionsTest, ParityTakesTheFirstCharacter) {
    const std::vector<std::pair<std::string, char>> cases{
        {"parity \"E\"", 'E'}, {"parity \"Odd\"", 'O'}, {"parity \"\"", 'N'}};
    for (const auto& [line, expected] : cases) {
        // Each case starts from an empty list, so that the count of 1 and index 0 refer to the
        // port of this round.
        ports.Clear();
        // A section with a single key is enough to create a port.
        fileLoad.LoadText("KXCOMPORT\r\n" + line + "\r\n");
        ASSERT_EQ(ports.Count(), 1);
        EXPECT_EQ(Com(0).GetParity(), expected) << line;
    }
}

}  // namespace
}  // namespace melvort
