/*
 * Feeds raw bytes to the serial and the datagram framer and checks which commands, each running
 * from "#" to ";", reach the decoder and what the echo shows. The fixture compiles reader elements
 * onto a few channels, then the tests look at channel values, echo text and evaluation counts. A
 * serial framer keeps an unfinished command between calls, while a datagram framer starts afresh
 * with each call. The last test drives two complete rigs with the same input, one echoing and one
 * quiet, and demands equal results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Fakes.h"
#include "core/CompilePass.h"
#include "core/Framing.h"
#include "core/Terminal.h"

namespace melvort {
namespace {

using testing::FakeEcho;
using testing::FakeElement;
using testing::FakePort;
using testing::FakeSheets;

// Records every command that reaches the decoder through readers on all channels used here.
class FramingTest : public ::testing::Test {
  protected:
    // The readers are added before CompileAll because the pass works on what the sheets hold when
    // it runs.
    void SetUp() override {
        for (int c : {1, 2, 5, 6}) {
            readers.push_back(&sheets.Add(0, "#" + std::to_string(c)));
        }
        TCompilePass(terminal, sheets).CompileAll();
        // The echo stays silent without this flag, so the tests that expect echo text depend on
        // it.
        port.TerminalPort = true;
    }
    double Num(int channel) const { return terminal.Kanal[static_cast<size_t>(channel)].NumValue; }
    // Sums the numbers recorded by all readers, so 0 means that no numeric evaluation reached an
    // element.
    size_t Evaluations() const {
        size_t n = 0;
        for (const FakeElement* e : readers) {
            n += e->values.size();
        }
        return n;
    }

    TTerminal terminal;
    FakeSheets sheets;
    std::vector<FakeElement*> readers;
    FakePort port;
    FakeEcho echo;
};

TEST_F(FramingTest, SerialStreamSkipsNoiseBetweenCommands) {
    TSerialFramer framer(terminal, &port, &echo);
    std::string stream = "xx#5F1;yy#6F2;";
    framer.Feed(stream.data(), stream.size());
    EXPECT_EQ(Num(5), 1);
    EXPECT_EQ(Num(6), 2);
    EXPECT_EQ(echo.chars, stream);
    EXPECT_EQ(echo.commands, (std::vector<std::string>{"'#5F1;' x", "'#6F2;' x"}));
}

TEST_F(FramingTest, SerialCommandsArriveInAnyChunks) {
    TSerialFramer framer(terminal, &port, nullptr);
    // The comma is the decimal sign, so "12,5" becomes 12.5. The trailing "#6F" stays pending in
    // the framer until the later "3;" completes it.
    for (char c : std::string("#5F12,5;#6F")) {
        framer.Feed(c);
    }
    EXPECT_EQ(Num(5), 12.5);
    framer.Feed("3;", 2);
    EXPECT_EQ(Num(6), 3);
}

TEST_F(FramingTest, SerialControlCharactersBecomeBlanks) {
    TSerialFramer framer(terminal, &port, &echo);
    std::string stream = "#0SA\rB;\n";
    framer.Feed(stream.data(), stream.size());
    // "\r" and "\n" each turn into one blank. The last blank follows the ";" and so shows up in
    // the echoed characters but in no command.
    EXPECT_EQ(echo.chars, "#0SA B; ");
    ASSERT_EQ(echo.commands.size(), 1u);
    EXPECT_EQ(echo.commands[0], "'#0SA B;'");
}

TEST_F(FramingTest, SerialOverlongInputIsDroppedAndResynchronises) {
    TSerialFramer framer(terminal, &port, &echo);
    std::string stream = "#" + std::string(300, '7') + "#5F1;";
    framer.Feed(stream.data(), stream.size());
    // The 300 digits fill the buffer; the "#" after them starts the next command.
    EXPECT_EQ(Num(5), 1);
    EXPECT_EQ(echo.commands, std::vector<std::string>{"'#5F1;' x"});

    // A command of exactly 255 characters is taken; one more is not.
    std::string padded = "#2S" + std::string(251, 'a') + ";";
    // "#2S" and ";" add 4 characters to the 251 of the text. With 252 characters the command below
    // comes to 256 and channel 1 keeps its empty text.
    ASSERT_EQ(padded.size(), 255u);
    framer.Feed(padded.data(), padded.size());
    EXPECT_EQ(terminal.Kanal[2].TextValue.size(), 251u);
    std::string tooLong = "#1S" + std::string(252, 'a') + ";";
    framer.Feed(tooLong.data(), tooLong.size());
    EXPECT_EQ(terminal.Kanal[1].TextValue, "");
}

// While a command is open a second "#" does not start a new one, so everything up to the first ";"
// is taken as one command. It changes neither channel and is listed without the " x" that the
// accepted F commands carry.
TEST_F(FramingTest, SerialHashInsideCommandSpoilsIt) {
    TSerialFramer framer(terminal, &port, &echo);
    std::string stream = "#5F1#6F2;";
    framer.Feed(stream.data(), stream.size());
    EXPECT_EQ(Num(5), 0);
    EXPECT_EQ(Num(6), 0);
    EXPECT_EQ(echo.commands, std::vector<std::string>{"'#5F1#6F2;'"});
}

TEST_F(FramingTest, SerialCommandCutShortByStopIsDropped) {
    TSerialFramer framer(terminal, &port, nullptr);
    framer.Feed("#5F12", 5);
    EXPECT_TRUE(framer.InCommand());
    // Abandon empties the pending "#5F12", so the "3;" that follows arrives outside any command
    // and counts as noise.
    framer.Abandon();
    EXPECT_EQ(Num(5), 0);
    framer.Feed("3;", 2);  // the rest of the old command never completes it
    EXPECT_EQ(Num(5), 0);
    EXPECT_EQ(Evaluations(), 0u);
}

TEST_F(FramingTest, EchoOnlyForTheTerminalPort) {
    port.TerminalPort = false;
    TSerialFramer serial(terminal, &port, &echo);
    serial.Feed("#5F1;", 5);
    TDatagramFramer udp(terminal, &port, &echo);
    udp.Frame("#5F2;", 5);
    EXPECT_TRUE(echo.chars.empty());
    EXPECT_TRUE(echo.commands.empty());
    // Decoding does not depend on the echo: the serial command sets 1 and the datagram then
    // overwrites it with 2.
    EXPECT_EQ(Num(5), 2);
}

TEST_F(FramingTest, DatagramsAreFramedEachByItself) {
    TDatagramFramer framer(terminal, &port, &echo);
    std::string both = "#1F1;#2F2;";
    framer.Frame(both.data(), both.size());
    EXPECT_EQ(Num(1), 1);
    EXPECT_EQ(Num(2), 2);

    std::string half = "ab#1F7;#2F";
    framer.Frame(half.data(), half.size());
    EXPECT_EQ(Num(1), 7);
    framer.Frame("2;", 2);  // never joined with the half command before it
    EXPECT_EQ(Num(2), 2);

    // Each datagram ends with a backslash in the echo. The noise "ab" and the unfinished "#2F"
    // appear among the characters only.
    EXPECT_EQ(echo.chars, "#1F1;#2F2;\\ab#1F7;#2F\\2;\\");
    // Had "#2F" and "2;" been joined, a fourth entry would stand here.
    EXPECT_EQ(echo.commands, (std::vector<std::string>{"'#1F1;' x", "'#2F2;' x", "'#1F7;' x"}));
}

TEST_F(FramingTest, DatagramOverlongCommandIsListedCutButNotDecoded) {
    TDatagramFramer framer(terminal, &port, &echo);
    std::string datagram = "#5S" + std::string(296, 'b') + ";";
    ASSERT_EQ(datagram.size(), 300u);
    framer.Frame(datagram.data(), datagram.size());
    EXPECT_EQ(terminal.Kanal[5].TextValue, "");
    ASSERT_EQ(echo.commands.size(), 1u);
    // The list shows the first 255 of the 300 characters, which cuts off the ";", and there is no
    // " x".
    EXPECT_EQ(echo.commands[0], "'" + datagram.substr(0, 255) + "'");
}

TEST_F(FramingTest, DatagramControlCharactersAndNoise) {
    TDatagramFramer framer(terminal, &port, &echo);
    std::string datagram = std::string("\x01#6F3;\r\n", 8);
    framer.Frame(datagram.data(), datagram.size());
    EXPECT_EQ(Num(6), 3);
    EXPECT_EQ(echo.chars, " #6F3;  \\");
    // An empty datagram still adds its closing backslash, hence the two in a row below.
    framer.Frame("", 0);
    framer.Frame("no command", 10);
    EXPECT_EQ(echo.chars, " #6F3;  \\\\no command\\");
}

// Without the echo the framers jump from "#" to ";" instead of walking every byte; the
// commands that reach the elements must be the same, however the input is cut into reads.
struct FramingRig {
    // Channels 3 and 4 get string readers, so text commands are compared as well as numbers. The
    // flag alone selects the path, since both rigs hand an echo object to their framers.
    explicit FramingRig(bool echoing) {
        for (int c : {1, 2, 5, 6}) {
            readers.push_back(&sheets.Add(0, "#" + std::to_string(c)));
        }
        for (int c : {3, 4}) {
            readers.push_back(&sheets.Add(0, "#" + std::to_string(c), kStringInput));
        }
        TCompilePass(terminal, sheets).CompileAll();
        port.TerminalPort = echoing;
    }
    // Gives one line per reader, numbers first and then texts. The quotes keep an empty text, as
    // from "#4S;", distinct from no text at all.
    std::vector<std::string> Received() const {
        std::vector<std::string> out;
        for (const FakeElement* e : readers) {
            std::string line;
            for (double v : e->values) {
                line += std::to_string(v) + ' ';
            }
            for (const std::string& text : e->strings) {
                line += '"' + text + "\" ";
            }
            out.push_back(line);
        }
        return out;
    }
    TTerminal terminal;
    FakeSheets sheets;
    std::vector<FakeElement*> readers;
    FakePort port;
    FakeEcho echo;
};

TEST(FramingPaths, QuietAndEchoingFramersDecodeAlike) {
    // The inputs mix noise, empty texts, commands of 255 and 256 characters, stray "#" and ";" and
    // an unfinished end. The last one needs its explicit length of 13, because a plain literal
    // would end at the embedded zero byte.
    const std::string streams[] = {
        "xx#5F1;yy#6F2;",
        "#3SA\rB;\n#4S;;#1F-0,5;",
        "#" + std::string(300, '7') + "#5F1;#2F3;",
        "#3S" + std::string(251, 'a') + ";#4S" + std::string(252, 'a') + ";#1F9;",
        "#5F1#6F2;#6F4;#",
        "##5F7;;;#",
        std::string("\x01#6F3;\0#2F\t1;", 13),
    };
    for (const std::string& stream : streams) {
        for (size_t chunk : {size_t{1}, size_t{2}, size_t{7}, size_t{64}, stream.size()}) {
            SCOPED_TRACE(stream.substr(0, 20) + " in reads of " + std::to_string(chunk));
            // Fresh rigs for each read size keep values of an earlier round out of the comparison.
            FramingRig quiet(false);
            FramingRig echoing(true);
            TSerialFramer quietSerial(quiet.terminal, &quiet.port, &quiet.echo);
            TSerialFramer echoSerial(echoing.terminal, &echoing.port, &echoing.echo);
            for (size_t pos = 0; pos < stream.size(); pos += chunk) {
                // The last read may be shorter: 13 bytes in reads of 7 give 7 and then 6.
                const size_t n = std::min(chunk, stream.size() - pos);
                quietSerial.Feed(stream.data() + pos, n);
                echoSerial.Feed(stream.data() + pos, n);
            }
            EXPECT_EQ(quietSerial.InCommand(), echoSerial.InCommand());
            TDatagramFramer quietDatagram(quiet.terminal, &quiet.port, &quiet.echo);
            TDatagramFramer echoDatagram(echoing.terminal, &echoing.port, &echoing.echo);
            // Only the first read is sent as a datagram, so small sizes also test datagrams that
            // end inside a command.
            quietDatagram.Frame(stream.data(), std::min(chunk, stream.size()));
            echoDatagram.Frame(stream.data(), std::min(chunk, stream.size()));
            EXPECT_EQ(quiet.Received(), echoing.Received());
            EXPECT_TRUE(quiet.echo.chars.empty());
            EXPECT_FALSE(echoing.echo.chars.empty());
        }
    }
}

}  // namespace
}  // namespace melvort
