// The serial port's class: beside ComPort.cpp, which holds the device and its thread.
#include "ComPort.h"
#include "PortClass.h"
#include "PortSettings.h"
#include "core/FileLoad.h"

namespace melvort {
namespace {

// A cable running into a nine-pin D connector.
void DrawComIcon(TIconCanvas& c) {
    // With no pen the shapes are plain fills; the shell alone gets an outline.
    c.NoPen();
    c.Brush(0x404040);
    c.Rect(0, 5, 10, 2);  // cable
    c.Rect(10, 3, 5, 6);  // strain relief
    c.Pen(0x303030, 1);
    c.Brush(0xB8B8C8);
    c.Polygon({{15, 0.5}, {43.5, 0.5}, {40.5, 11.5}, {18, 11.5}});  // the shell
    c.NoPen();
    c.Brush(0x202020);
    for (int i = 0; i < 5; ++i) {
        c.Ellipse(21.0 + 4.5 * i, 4.0, 1.1, 1.1);
    }
    // The lower row sits half the 4.5 pitch further right, so 23.25, 27.75, 32.25 and 36.75 fall
    // midway between the upper pins at 21 to 39.
    for (int i = 0; i < 4; ++i) {
        c.Ellipse(23.25 + 4.5 * i, 8.0, 1.1, 1.1);
    }
}

// Each key pairs a getter with a setter of TComPort, so one table serves both directions.
void AddComKeys(TFLSet& set) {
    set.AddString("port", Bind<TComPort>([](TComPort& p) { return p.GetPort(); },
                                         [](TComPort& p, const std::string& v) { p.SetPort(v); }));
    set.AddInteger("baudrate", Bind<TComPort>(&TComPort::GetBaudrate, &TComPort::SetBaudrate));
    set.AddInteger("databit", Bind<TComPort>(&TComPort::GetDatabit, &TComPort::SetDatabit));
    // One letter; reading takes the first character, an empty text changes nothing.
    set.AddString("parity",
                  Bind<TComPort>([](TComPort& p) { return std::string(1, p.GetParity()); },
                                 [](TComPort& p, const std::string& v) {
                                     // front() on an empty string is undefined, so this test must
                                     // come first; "even" would pass just 'e' on.
                                     if (!v.empty()) {
                                         p.SetParity(v.front());
                                     }
                                 }));
    set.AddInteger("stopbit", Bind<TComPort>(&TComPort::GetStopbit, &TComPort::SetStopbit));
}

}  // namespace

void TComPort::Register(TPortClasses& classes) {
    TPortClass& c = classes.Register(TPortKind::Serial, "KXCOMPORT");
    // The macro only marks the literal for the translation tools and leaves it untranslated; a
    // later lookup must use the same context, "PortClass".
    c.AddCaption = QT_TRANSLATE_NOOP("PortClass", "Serielle");
    c.Title = QT_TRANSLATE_NOOP("PortClass", "Serielle Schnittstelle");
    c.PanelHeading = QT_TRANSLATE_NOOP("PortClass", "Serielle Schnittstelle");
    c.DrawIcon = DrawComIcon;
    // The downcast is unchecked: it holds only for a TComPort, which is what Create below makes.
    c.Summary = [](const TDevicePort& p, const TPortClass::TWords&) {
        return ComPortSummary(static_cast<const TComPort&>(p));
    };
    c.Create = [](TTerminal& terminal, TTerminalEcho* echo) -> std::unique_ptr<TDevicePort> {
        return std::make_unique<TComPort>(terminal, echo);
    };
    c.AddKeys = AddComKeys;
}

}  // namespace melvort
