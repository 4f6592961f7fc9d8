// The UDP port's class: beside UdpPort.cpp, which holds the socket and its thread.
#include "PortClass.h"
#include "PortSettings.h"
#include "UdpPort.h"
#include "core/FileLoad.h"

namespace melvort {
namespace {

// Two stations with a datagram travelling from one to the other.
void DrawUdpIcon(TIconCanvas& c) {
    constexpr uint32_t kFrame = 0x303030;
    for (int x : {0, 33}) {
        c.Pen(kFrame, 1);
        c.Brush(0x5A8CC8);  // the screen
        c.Rect(x + 0.5, 0.5, 10, 8);
        c.NoPen();
        c.Brush(kFrame);
        c.Rect(x + 3, 9, 5, 3);
    }
    c.Pen(kFrame, 1, true);
    c.Line(12, 4.5, 31, 4.5);
    c.NoPen();
    c.Brush(0xE08000);
    c.Rect(18, 2, 6, 5);  // the datagram
    c.Brush(kFrame);
    c.Polygon({{32, 4.5}, {28, 2}, {28, 7}});  // the arrow head
}

void AddUdpKeys(TFLSet& set) {
    set.AddString("ip", Bind<TUDPPort>(&TUDPPort::GetLocalIP, &TUDPPort::SetLocalIP));
    set.AddString("port", Bind<TUDPPort>(&TUDPPort::GetLocalPort, &TUDPPort::SetLocalPort));
    set.AddString("clientIp", Bind<TUDPPort>(&TUDPPort::GetRemoteIP, &TUDPPort::SetRemoteIP));
    set.AddString("clientPort", Bind<TUDPPort>(&TUDPPort::GetRemotePort, &TUDPPort::SetRemotePort));
}

}  // namespace

void TUDPPort::Register(TPortClasses& classes) {
    TPortClass& c = classes.Register(TPortKind::Udp, "KXUDPPORT");
    c.AddCaption = QT_TRANSLATE_NOOP("PortClass", "UDP-Verbindung");
    c.Title = QT_TRANSLATE_NOOP("PortClass", "IP/UDP Socket");
    c.PanelHeading = QT_TRANSLATE_NOOP("PortClass", "UDP Socket");
    c.DrawIcon = DrawUdpIcon;
    c.Summary = [](const TDevicePort& p, const TPortClass::TWords&) {
        return UdpPortSummary(static_cast<const TUDPPort&>(p));
    };
    c.Create = [](TTerminal& terminal, TTerminalEcho* echo) -> std::unique_ptr<TDevicePort> {
        return std::make_unique<TUDPPort>(terminal, echo);
    };
    c.AddKeys = AddUdpKeys;
}

}  // namespace melvort
