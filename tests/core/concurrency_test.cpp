#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Fakes.h"
#include "core/CompilePass.h"
#include "core/Framing.h"
#include "core/PortList.h"
#include "core/Terminal.h"

namespace melvort {
namespace {

using testing::FakeSheets;

// An element as the screen uses it: stores in the decoding thread, shows in the UI thread.
class ShowingElement : public TKXElementCore {
  public:
    explicit ShowingElement(std::string source, int kind) {
        Source = std::move(source);
        InputKind = kind;
        InDisplayList = true;
    }
    void UpdateDisplay() override {
        if (IsNumeric()) {
            shown = Value();
        } else {
            text = StrValue();
        }
        TKXElementCore::UpdateDisplay();
    }
    double shown = 0;
    std::string text;
};

class Sheet : public TElementWalk {
  public:
    void ForEachElement(const std::function<void(TKXElementCore&)>& visit) const override {
        for (const auto& e : elements) {
            visit(*e);
        }
    }
    std::vector<std::unique_ptr<ShowingElement>> elements;
};

// Counts what it is given; used from several threads at once.
class CountingPort : public TKXPort {
  public:
    void Send(std::string_view text) override { bytes += text.size(); }
    std::atomic<size_t> bytes{0};
};

// A receive thread frames and decodes while the user-interface side recompiles, refreshes
// and sends. Run under ThreadSanitizer this shows the shared state is properly published.
TEST(Concurrency, ReceiveThreadAgainstUserInterface) {
    TTerminal terminal;
    TPortList ports;
    terminal.SetPortList(&ports);
    auto* port = static_cast<CountingPort*>(ports.Add(std::make_unique<CountingPort>()));
    terminal.Connected = true;
    Sheet sheet;
    sheet.elements.push_back(std::make_unique<ShowingElement>("#5*2+1", kNumericInput));
    sheet.elements.push_back(std::make_unique<ShowingElement>("#6", kStringInput));
    TCompilePass pass(terminal, sheet);
    pass.CompileAll();

    std::atomic<bool> stop{false};
    std::thread receiver([&] {
        TSerialFramer framer(terminal, port, nullptr);
        const std::string stream = "#5F1;#6SHallo;#5F2,5;#6SWelt;";
        do {
            framer.Feed(stream.data(), stream.size());
        } while (!stop.load());
    });
    for (int i = 0; i < 300; ++i) {
        pass.CompileAll();
        pass.RefreshTick();
        bool sent = false;
        terminal.Send(7, "#7F1;", sent);
        EXPECT_TRUE(sent);
    }
    stop = true;
    receiver.join();
    pass.RefreshTick();
    const double shown = sheet.elements[0]->shown;
    EXPECT_TRUE(shown == 3 || shown == 6) << shown;
    EXPECT_EQ(port->bytes.load(), 300u * 5);
}

}  // namespace
}  // namespace melvort
