/*
 * Test doubles for the core's element, sheet walk, port, console and echo interfaces. Calls made
 * by the code under test are stored in public members, which a test reads afterwards, while flags
 * such as wantsTick and active are set by the test to steer that code. FakeElement also forwards
 * to TKXElementCore, so the base behaviour still runs; the port, console and echo only record.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/CompilePass.h"
#include "core/Console.h"
#include "core/ElementCore.h"
#include "core/Framing.h"
#include "core/Port.h"

namespace melvort::testing {

// An element that records what reaches it.
class FakeElement : public TKXElementCore {
  public:
    explicit FakeElement(std::string source = {}, int kind = kNumericInput) {
        Source = std::move(source);
        InputKind = kind;
        InDisplayList = true;
    }
    void SetValue(double v) override {
        // Recorded before the base call, so the list holds the value as it was passed in.
        values.push_back(v);
        TKXElementCore::SetValue(v);
    }
    void SetString(std::string_view s) override {
        strings.emplace_back(s);
        TKXElementCore::SetString(s);
    }
    void UpdateDisplay() override {
        ++updates;
        TKXElementCore::UpdateDisplay();
    }
    bool WantsTick() const override { return wantsTick; }
    bool wantsTick = true;
    std::vector<double> values;
    std::vector<std::string> strings;
    int updates = 0;
};

// Sheets of elements in tab order.
class FakeSheets : public TElementWalk {
  public:
    FakeElement& Add(int sheet, std::string source, int kind = kNumericInput) {
        // Sheets up to the index are created on demand: Add(2, ...) on an empty walk also makes
        // sheets 0 and 1, both empty. The index must not be negative.
        if (sheets.size() <= static_cast<size_t>(sheet)) {
            sheets.resize(static_cast<size_t>(sheet) + 1);
        }
        sheets[static_cast<size_t>(sheet)].push_back(
            std::make_unique<FakeElement>(std::move(source), kind));
        // Stays valid across later Add calls, since growing the vectors moves only the owning
        // pointers.
        return *sheets[static_cast<size_t>(sheet)].back();
    }
    void ForEachElement(const std::function<void(TKXElementCore&)>& visit) const override {
        for (const auto& sheet : sheets) {
            for (const auto& element : sheet) {
                visit(*element);
            }
        }
    }
    std::vector<std::vector<std::unique_ptr<FakeElement>>> sheets;
};

class FakePort : public TKXPort {
  public:
    FakePort(bool filter = false, int from = 50, int to = 999) {
        FilterActive = filter;
        FilterFrom = from;
        FilterTo = to;
    }
    void Send(std::string_view text) override { sent.emplace_back(text); }
    std::vector<std::string> sent;
};

class FakeConsole : public TConsoleSink {
  public:
    bool IsActive() const override { return active; }
    void AddText(std::string_view text) override { texts.emplace_back(text); }
    bool active = true;
    std::vector<std::string> texts;
};

class FakeEcho : public TTerminalEcho {
  public:
    void AddChar(char c) override { chars.push_back(c); }
    void AddCommand(std::string_view text, bool forwarded) override {
        // A forwarded command gets the suffix " x", so "#5F1;" becomes "#5F1; x" and one string
        // comparison checks both arguments.
        commands.emplace_back(std::string(text) + (forwarded ? " x" : ""));
    }
    std::string chars;
    std::vector<std::string> commands;
};

}  // namespace melvort::testing
