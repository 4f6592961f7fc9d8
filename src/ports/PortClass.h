#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DevicePort.h"
#include "core/Accessors.h"

namespace melvort {

class TFLSet;
class TTerminal;
class TTerminalEcho;

// What a port class draws its 44 x 12 box icon with. The ports know no painter; the
// application paints these calls with one. Colours are $RRGGBB, coordinates in pixels.
class TIconCanvas {
  public:
    virtual ~TIconCanvas() = default;
    virtual void NoPen() = 0;
    virtual void Pen(uint32_t rgb, double width, bool dotted = false) = 0;
    virtual void Brush(uint32_t rgb) = 0;
    virtual void Rect(double x, double y, double w, double h) = 0;
    virtual void Ellipse(double cx, double cy, double rx, double ry) = 0;
    virtual void Line(double x1, double y1, double x2, double y2) = 0;
    // A closed outline through the points, filled with the brush.
    virtual void Polygon(const std::vector<std::pair<double, double>>& points) = 0;
};

// One setting of a port's settings panel: a caption and a text field of `Width` pixels that
// shows and takes the value through the accessor, as typed.
struct TPortRow {
    using TCells = std::vector<std::vector<std::string>>;
    // A row whose text holds a table: the panel offers to edit it as one, column by column.
    struct TTable {
        std::vector<std::string> Columns;
        std::function<TCells(const std::string& text)> Split;
        std::function<std::string(const TCells& cells)> Join;
    };

    TPortRow(std::string caption, TAccessor<std::string> value, int width = 140,
             std::optional<TTable> table = std::nullopt, std::vector<std::string> words = {})
        : Caption(std::move(caption)),
          Value(std::move(value)),
          Width(width),
          Table(std::move(table)),
          Words(std::move(words)) {}

    std::string Caption;
    TAccessor<std::string> Value;
    int Width = 140;
    std::optional<TTable> Table;  // none: a plain text row
    // Values that are words ("ein", "aus"; German source texts in the context "PortClass"):
    // the panel shows them in the language shown and takes them back typed in it.
    std::vector<std::string> Words;
};

// One port kind: its project-file section, its add button on the interface page's ribbon,
// its box, its settings panel and how it is made. A kind costs its file pair and one line in
// RegisterPortClasses.
class TPortClass {
  public:
    TPortKind Kind{};
    std::string SectionName;
    std::string AddCaption;    // the ribbon's add button
    std::string Title;         // the box's bold first line
    std::string PanelHeading;  // the settings panel's heading

    std::function<void(TIconCanvas&)> DrawIcon;
    // The box's second line ("COM5 | 115200 |"). Its fixed words are German source texts of
    // the context "PortClass", marked with QT_TRANSLATE_NOOP, which `words` turns into the
    // words shown ("nur von").
    using TWords = std::function<std::string(const char* source)>;
    std::function<std::string(const TDevicePort&, const TWords& words)> Summary;
    // The second line with the German source words, as files keep it (the recording header).
    std::string SourceSummary(const TDevicePort& port) const {
        return Summary(port, [](const char* source) { return std::string(source); });
    }
    // The settings panel's rows, top to bottom, above the channel filter. The serial and
    // UDP ports have none: the interface page has their panels built by hand (lists of
    // detected ports, two columns), kept as the users know them.
    std::vector<TPortRow> Rows;
    std::function<std::unique_ptr<TDevicePort>(TTerminal&, TTerminalEcho*)> Create;
    // The section's own keys in file order; the channel filter keys follow them.
    std::function<void(TFLSet&)> AddKeys;
};

// The port classes in registration order, which is the order of the add buttons and of the
// sections in the file schema.
class TPortClasses {
  public:
    TPortClass& Register(TPortKind kind, std::string sectionName);
    const std::vector<std::unique_ptr<TPortClass>>& All() const { return classes_; }
    // Null for a kind nobody registered.
    const TPortClass* Find(TPortKind kind) const;

  private:
    std::vector<std::unique_ptr<TPortClass>> classes_;
};

// Registers every port class in the order of the add buttons.
void RegisterPortClasses(TPortClasses& classes);

// The registered port classes, built on first use and never changed afterwards, so any
// thread may read them.
const TPortClasses& PortClasses();
// The class of a registered kind; every port's kind is registered.
const TPortClass& PortClassOf(TPortKind kind);

}  // namespace melvort
