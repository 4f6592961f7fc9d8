// The replay port: a recording played into a panel through the live framing, the channel
// filter, nothing sent, refusals named, and its section through a save and an open.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PortTestSupport.h"
#include "core/FileLoad.h"
#include "core/PortList.h"
#include "ports/PortClass.h"
#include "ports/PortSections.h"
#include "ports/ReplayPort.h"

namespace melvort {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Each test gets a folder of its own for its recordings and a panel with numbers on 5 and 60 and
// texts on 7.
class ReplayPortTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process number and test name together keep tests that run at the same time out of each
        // other's folder.
        dir_ = fs::temp_directory_path() /
               ("melvort-replayport-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Ends the playing before the folder with the recording is removed.
        panel.Disconnect();
        std::error_code ignored;
        // With the error code a failed removal is ignored instead of thrown out of the teardown.
        fs::remove_all(dir_, ignored);
    }
    // Binary keeps the line ends exactly as given. The stream is a temporary, so the file is
    // closed and complete before its path is returned.
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path file = dir_ / name;
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

    fs::path dir_;
    Panel panel{{5, 60}, {7}};
    TReplayPort& port = panel.AddPort(std::make_unique<TReplayPort>(panel.terminal));
};

// After the header each line has a time in microseconds, the number of the interface and the
// command, divided by tabs. The commands come from two interfaces, and the one at 40 is no command
// at all, so playing must get past it to reach the last value at 50.
const char* const kRecording =
    "# Melvort-Mitschnitt 1\n# Programm: Melvort 1.4.0\n# Beginn: 2026-12-31 18:20:01\n"
    "# Projekt: P\n# Schnittstelle 1: Serielle Schnittstelle /dev/ttyUSB0\n"
    "# Zeit_us\tSchnittstelle\tBefehl\n"
    "0\t1\t#5F1;\n"
    "10\t1\t#7SA B;\n"
    "20\t2\t#60F3;\n"
    "30\t1\t#5F2,5;\n"
    "40\t1\tkaputt\n"
    "50\t1\t#5F4;\n";

TEST_F(ReplayPortTest, PlaysTheRecordingIntoThePanelAndSendsNothing) {
    port.SetFile(Write("lauf.melvrec", kRecording));
    ASSERT_TRUE(panel.Connect()) << FailureWords(port);
    EXPECT_EQ(FailureWords(port), "");
    // The third value on channel 5 is the last line of the recording, so everything else has been
    // played by then.
    ASSERT_TRUE(WaitUntil([&] { return panel.Values(5).size() == 3; }));
    EXPECT_EQ(panel.Values(5), (std::vector<double>{1, 2.5, 4}));
    EXPECT_EQ(panel.Values(60), (std::vector<double>{3}));
    EXPECT_EQ(panel.Strings(7), (std::vector<std::string>{"A B"}));
    ASSERT_NE(port.Player(), nullptr);
    // The time of the last line: the recording runs from 0 to 50.
    EXPECT_EQ(port.Duration(), 50);
    EXPECT_TRUE(WaitUntil([&] { return port.Player()->Ended(); }));

    // A command for it finds nothing connected.
    bool sent = true;
    // The flag starts as true, so the false below must have been set by the call.
    panel.terminal.Send(10, "#10F1;", sent);
    EXPECT_FALSE(sent);
}

TEST_F(ReplayPortTest, ItsChannelFilterAppliesAsALivePortsDoes) {
    port.SetFile(Write("lauf.melvrec", kRecording));
    port.FilterActive = true;
    // The range 50 to 59 leaves out channel 60, whose single value must be missing afterwards.
    port.FilterFrom = 50;
    port.FilterTo = 59;
    ASSERT_TRUE(panel.Connect());
    // A value that must not come cannot be waited for, so the test waits for the end of the
    // recording instead.
    ASSERT_TRUE(WaitUntil([&] { return port.Player() != nullptr && port.Player()->Ended(); }));
    EXPECT_EQ(panel.Values(5).size(), 3u);  // below 50: always passes
    EXPECT_TRUE(panel.Values(60).empty());
}

TEST_F(ReplayPortTest, AFileThatCannotBePlayedIsRefusedWithItsName) {
    struct Case {
        std::string File;
        std::string Failure;
    };
    const std::string foreign = Write("projekt.melv", "[KXGENERAL]\n");
    // A file of another kind, a file that does not exist and no file at all. In the last case the
    // place of the name in the message stays empty.
    for (const Case& c : {Case{foreign, "Wiedergabe " + foreign + ": keine Mitschnitt-Datei"},
                          Case{(dir_ / "fehlt.melvrec").string(),
                               "Wiedergabe " + (dir_ / "fehlt.melvrec").string() +
                                   ": Datei oder Ordner existiert nicht"},
                          Case{"", "Wiedergabe : keine Datei gewählt"}}) {
        port.SetFile(c.File);
        EXPECT_FALSE(panel.Connect());
        EXPECT_EQ(FailureWords(port), c.Failure);
        // A refused Connect leaves no player behind, and the same port can go straight on to the
        // next file.
        EXPECT_EQ(port.Player(), nullptr);
    }
}

TEST_F(ReplayPortTest, ItsSectionComesBackThroughASaveAndAnOpen) {
    const TPortClass& replay = PortClassOf(TPortKind::Replay);
    EXPECT_EQ(replay.SectionName, "KXREPLAY");
    // This file need not exist: setting, showing and saving the name do not open it.
    port.SetFile("/daten/läufe/Prüfstand-2026-12-31-182001.melvrec");
    EXPECT_EQ(replay.SourceSummary(port), "Prüfstand-2026-12-31-182001.melvrec |");

    // Saved with a file and its filter, opened again into a new port of the kind.
    TTerminal terminal;
    TPortList ports;
    TFileLoad fileLoad;
    const std::vector<const TFLSet*> sections =
        AddPortSections(fileLoad, [&](const TPortClass& c) -> TDevicePort* {
            return static_cast<TDevicePort*>(ports.Add(c.Create(terminal, nullptr)));
        });
    // The list owns the port, so this pointer is good only until the list is cleared. That is why
    // the opened port is compared with the fixture's port and with plain numbers.
    auto* saved = static_cast<TReplayPort*>(ports.Add(replay.Create(terminal, nullptr)));
    saved->SetFile(port.GetFile());
    saved->FilterActive = true;
    saved->FilterFrom = 100;
    auto save = [&] {
        return fileLoad.SaveText([&](TFileLoad& fl) { WritePortSections(fl, ports, sections); });
    };
    const std::string text = save();
    EXPECT_NE(text.find("KXREPLAY\r\n"), std::string::npos) << text;
    ports.Clear();
    fileLoad.LoadText(text);
    ASSERT_EQ(ports.Count(), 1);
    auto* opened = dynamic_cast<TReplayPort*>(ports.At(0));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetFile(), port.GetFile());
    EXPECT_TRUE(opened->FilterActive.load());
    EXPECT_EQ(opened->FilterFrom.load(), 100);
    // Also covers what is not compared one by one, such as FilterTo, which was left at its
    // default.
    EXPECT_EQ(save(), text);
}

}  // namespace
}  // namespace melvort
