/*
 * Checks the registry of port classes by walking through whatever is registered, so a new kind is
 * covered without a new test. The first test looks at each class by itself: unique names, the
 * functions it must bring, and a port made from it. The second puts one port of each kind into a
 * list, saves the list as text and loads it back through the same sections.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/FileLoad.h"
#include "core/PortList.h"
#include "core/Terminal.h"
#include "ports/PortClass.h"
#include "ports/PortSections.h"

namespace melvort {
namespace {

// Counts the calls, so a class without an icon, or one that draws nothing, shows.
class CountingCanvas : public TIconCanvas {
  public:
    void NoPen() override {}
    void Pen(uint32_t, double, bool) override {}
    void Brush(uint32_t) override {}
    void Rect(double, double, double, double) override { ++Shapes; }
    void Ellipse(double, double, double, double) override { ++Shapes; }
    void Line(double, double, double, double) override { ++Shapes; }
    void Polygon(const std::vector<std::pair<double, double>>&) override { ++Shapes; }
    // Counts shapes of every sort together. Pen and brush calls are left out, since they draw
    // nothing by themselves.
    int Shapes = 0;
};

TEST(PortClasses, EachKindIsRegisteredOnceWithAllItNeeds) {
    TTerminal terminal;
    std::set<TPortKind> kinds;
    std::set<std::string> sections;
    std::set<std::string> captions;
    // An empty registry would let the loop below pass without checking anything.
    ASSERT_GE(PortClasses().All().size(), 2u);
    for (const auto& c : PortClasses().All()) {
        SCOPED_TRACE(c->SectionName);
        // The second part of the result of insert is false when the set already holds the value,
        // so a duplicate shows here.
        EXPECT_TRUE(kinds.insert(c->Kind).second);
        EXPECT_TRUE(sections.insert(c->SectionName).second);
        EXPECT_TRUE(captions.insert(c->AddCaption).second);
        EXPECT_EQ(c->SectionName.front(), 'K');
        EXPECT_LE(c->SectionName.size(), 16u);
        EXPECT_FALSE(c->Title.empty());
        EXPECT_FALSE(c->PanelHeading.empty());
        // Must stop the test, because the lines below call these functions and an empty one would
        // throw.
        ASSERT_TRUE(c->Create && c->Summary && c->DrawIcon && c->AddKeys);
        std::unique_ptr<TDevicePort> port = c->Create(terminal, nullptr);
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(port->Kind(), c->Kind);
        // Compares addresses: the lookup has to give the registered class itself, not a copy.
        EXPECT_EQ(&PortClassOf(port->Kind()), c.get());
        EXPECT_FALSE(c->SourceSummary(*port).empty());
        for (const TPortRow& row : c->Rows) {
            EXPECT_FALSE(row.Caption.empty());
            EXPECT_TRUE(row.Value);
            row.Value.set(*port, row.Value.get(*port));  // a shown value is taken back as is
        }
        CountingCanvas canvas;
        c->DrawIcon(canvas);
        EXPECT_GT(canvas.Shapes, 0);
    }
}

// A project holding a port of every kind, with defaults, is read back into the same kinds in
// the same order, and written again to the same text.
TEST(PortClasses, EveryKindRoundTripsThroughItsSection) {
    TTerminal terminal;
    TPortList ports;
    TFileLoad fileLoad;
    // The function given here runs during loading, once a section calls for a port, and puts the
    // new port into the list. The list owns it; the returned pointer only lets the loader fill it
    // in. The sections are kept because writing needs the same ones.
    const std::vector<const TFLSet*> sections =
        AddPortSections(fileLoad, [&](const TPortClass& c) -> TDevicePort* {
            return static_cast<TDevicePort*>(ports.Add(c.Create(terminal, nullptr)));
        });
    ASSERT_EQ(sections.size(), PortClasses().All().size());
    std::vector<TPortKind> kinds;
    // Reversed, so that the order after loading can only come from the text and not from the
    // registry.
    for (auto it = PortClasses().All().rbegin(); it != PortClasses().All().rend(); ++it) {
        ports.Add((*it)->Create(terminal, nullptr));  // the reverse order of registration
        kinds.push_back((*it)->Kind);
    }
    auto save = [&] {
        return fileLoad.SaveText([&](TFileLoad& fl) { WritePortSections(fl, ports, sections); });
    };
    const std::string text = save();
    for (const auto& c : PortClasses().All()) {
        EXPECT_NE(text.find(c->SectionName + "\r\n"), std::string::npos) << text;
    }
    // The loader adds to this same list, so it must be empty for the count below to mean the
    // loaded ports alone.
    ports.Clear();
    fileLoad.LoadText(text);
    ASSERT_EQ(ports.Count(), static_cast<int>(kinds.size()));
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(dynamic_cast<TDevicePort&>(*ports.At(static_cast<int>(i))).Kind(), kinds[i]);
    }
    // The kinds alone would not show a setting that was lost or changed on the way; a second save
    // with the same text does.
    EXPECT_EQ(save(), text);
}

}  // namespace
}  // namespace melvort
