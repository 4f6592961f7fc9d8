// Arbitrary bytes through the serial framer and, cut into datagrams, the UDP framer, into a
// channel table with readers, a console and a terminal echo.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CompilePass.h"
#include "core/Console.h"
#include "core/ElementCore.h"
#include "core/Framing.h"
#include "core/Port.h"
#include "core/Terminal.h"

namespace {

using namespace melvort;

class Elements : public TElementWalk {
public:
    Elements() {
        const char* inputs[][2] = {{"#5*2+1", "1"}, {"#5/#6", "1"},   {"#7", "2"},
                                   {"#7", "4"},     {"#8*2", "4"},    {"#9", "3"},
                                   {"sheet(#1)", "1"}, {"max(#1;#2;#999)", "1"}};
        for (auto& in : inputs) {
            auto e = std::make_unique<TKXElementCore>();
            e->Source = in[0];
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
        if (lines.size() > 201) {
            lines.erase(lines.begin());
        }
    }
    std::vector<std::string> lines{1};
};

class Echo : public TTerminalEcho {
public:
    void AddChar(char c) override { chars += c; }
    void AddCommand(std::string_view text, bool) override {
        if (text.size() < 2 || text.size() > kMaxCommandLength + 2 || text.front() != '\'' ||
            text.back() != '\'') {
            __builtin_trap();
        }
    }
    std::string chars;
};

struct World {
    World() : pass(terminal, elements) {
        terminal.SetConsole(&console);
        pass.CompileAll();
        port.TerminalPort = true;
        port.FilterActive = true;
        port.FilterFrom = 100;
        port.FilterTo = 200;
    }
    TTerminal terminal;
    Elements elements;
    TCompilePass pass;
    Console console;
    Echo echo;
    TKXPort port;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    const char* text = reinterpret_cast<const char*>(data);
    TSerialFramer serial(world.terminal, &world.port, &world.echo);
    serial.Feed(text, size);
    serial.Abandon();
    // The same bytes as datagrams, cut at every 0xFF byte.
    TDatagramFramer udp(world.terminal, &world.port, &world.echo);
    size_t start = 0;
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == 0xFF) {
            udp.Frame(text + start, i - start);
            start = i + 1;
        }
    }
    world.pass.RefreshTick();
    for (char c : world.echo.chars) {
        if (static_cast<unsigned char>(c) < 32) {
            __builtin_trap();  // control characters must have become blanks
        }
    }
    world.echo.chars.clear();
    return 0;
}
