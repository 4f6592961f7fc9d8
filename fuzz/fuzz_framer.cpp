// Arbitrary bytes through the serial framer and, cut into datagrams, the UDP framer, into a
// channel table with readers, a console and a terminal echo.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/CompilePass.h"
#include "core/Console.h"
#include "core/ElementCore.h"
#include "core/Framing.h"
#include "core/Port.h"
#include "core/Terminal.h"

namespace {

using namespace melvort;

// Runs each input through two worlds that differ only in whether the port echoes, and traps when
// they end up different. A World ties a terminal, compiled elements, a console, an echo and a port
// together. FeedBoth pushes the bytes through the serial framer, then the UDP framer, and ends
// with one refresh tick of the compile pass, after which SameState compares the two. Both worlds
// live for the whole process, so channels and console lines carry over from one input to the next.
class Elements : public TElementWalk {
  public:
    Elements() {
        const char* inputs[][2] = {{"#5*2+1", "1"},    {"#5/#6", "1"},          {"#7", "2"},
                                   {"#7", "4"},        {"#8*2", "4"},           {"#9", "3"},
                                   {"sheet(#1)", "1"}, {"max(#1;#2;#999)", "1"}};
        for (auto& in : inputs) {
            auto e = std::make_unique<TKXElementCore>();
            e->Source = in[0];
            // The kind is a single digit character, so subtracting '0' turns "4" into 4.
            e->InputKind = in[1][0] - '0';
            e->InDisplayList = true;
            list.push_back(std::move(e));
        }
    }
    void ForEachElement(const std::function<void(TKXElementCore&)>& visit) const override {
        for (const auto& e : list) {
            visit(*e);
        }
    }
    std::vector<std::unique_ptr<TKXElementCore>> list;
};

class Console : public TConsoleSink {
  public:
    bool IsActive() const override { return true; }
    void AddText(std::string_view text) override {
        SplitConsoleText(
            text, [this](std::string_view part) { lines.back().append(part); },
            [this] { lines.emplace_back(); });
        // At most one line is dropped per call, so a text with several line breaks can leave more
        // than 201.
        if (lines.size() > 201) {
            lines.erase(lines.begin());
        }
    }
    // Starts with one empty string, because AddText appends to lines.back() even before a line
    // break has come.
    std::vector<std::string> lines{1};
};

class Echo : public TTerminalEcho {
  public:
    void AddChar(char c) override { chars += c; }
    void AddCommand(std::string_view text, bool) override {
        // The two extra characters are the quotes around the command. The length test comes first,
        // so front() and back() are not called on an empty text and a lone quote cannot count as
        // both.
        if (text.size() < 2 || text.size() > kMaxCommandLength + 2 || text.front() != '\'' ||
            text.back() != '\'') {
            __builtin_trap();
        }
    }
    std::string chars;
};

struct World {
    explicit World(bool echoing) : pass(terminal, elements) {
        terminal.SetConsole(&console);
        pass.CompileAll();
        port.TerminalPort = echoing;
        port.FilterActive = true;
        port.FilterFrom = 100;
        port.FilterTo = 200;
    }
    // terminal and elements stand before pass because members are built in declaration order and
    // pass takes both in its constructor.
    TTerminal terminal;
    Elements elements;
    TCompilePass pass;
    Console console;
    Echo echo;
    TKXPort port;
};

void FeedBoth(World& world, const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    TSerialFramer serial(world.terminal, &world.port, &world.echo);
    serial.Feed(text, size);
    serial.Abandon();
    // The same bytes as datagrams, cut at every 0xFF byte, each batch of them warmed first
    // as the UDP thread does.
    TDatagramFramer udp(world.terminal, &world.port, &world.echo);
    std::vector<std::string_view> datagrams;
    size_t start = 0;
    // Goes one step past the last byte so that the tail after the final 0xFF is cut too; the size
    // test comes first and keeps data[size] unread. The bytes A FF FF B give "A", "" and "B", and
    // an empty input gives one empty datagram.
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == 0xFF) {
            datagrams.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
    for (size_t first = 0; first < datagrams.size(); first += TTerminal::kMaxWarmed) {
        const size_t count = std::min(TTerminal::kMaxWarmed, datagrams.size() - first);
        {
            // Held for the warming only: the block releases it before the first Frame call.
            TDecodeLockGuard lock(world.terminal.DecodeLock());
            world.terminal.WarmReaders(datagrams.data() + first, count);
        }
        for (size_t i = first; i < first + count; ++i) {
            udp.Frame(datagrams[i].data(), datagrams[i].size());
        }
    }
    world.pass.RefreshTick();
}

// The echoing framers walk every byte, the quiet ones jump from "#" to ";": both must leave
// the same channels, element values and console.
bool SameState(const World& a, const World& b) {
    for (size_t i = 0; i < a.terminal.Kanal.size(); ++i) {
        const TKanal& x = a.terminal.Kanal[i];
        const TKanal& y = b.terminal.Kanal[i];
        // Compares bits, not numbers: a NaN matches the same NaN, while 0 and -0 differ.
        if (std::bit_cast<uint64_t>(x.NumValue) != std::bit_cast<uint64_t>(y.NumValue) ||
            x.TextValue != y.TextValue) {
            return false;
        }
    }
    for (size_t i = 0; i < a.elements.list.size(); ++i) {
        if (std::bit_cast<uint64_t>(a.elements.list[i]->Value()) !=
            std::bit_cast<uint64_t>(b.elements.list[i]->Value())) {
            return false;
        }
    }
    return a.console.lines == b.console.lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world(true);
    static World quiet(false);
    FeedBoth(world, data, size);
    FeedBoth(quiet, data, size);
    for (char c : world.echo.chars) {
        // Without the cast, a byte such as 0xE4 would be -28 where char is signed and would count
        // as a control character.
        if (static_cast<unsigned char>(c) < 32) {
            __builtin_trap();  // control characters must have become blanks
        }
    }
    // The quiet world's echo must stay empty, which is why only the other one is cleared below.
    if (!quiet.echo.chars.empty() || !SameState(world, quiet)) {
        __builtin_trap();
    }
    world.echo.chars.clear();
    return 0;
}
