#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace melvort {

class TComPort;
class TUDPPort;

// The settings of the serial port box: the items its lists show and the mapping between the
// German item texts and the stored values. The box keeps each item's value as its item data
// and shows the text translated (context "PortSettings"); it never reads a value back from
// the text shown. A value without an item (a parity letter outside the five, a stop bit
// other than 0 or 2) maps to nullopt: the control is left unchanged.

// "COM1" to "COM20".
const std::vector<std::string>& ComPortItems();
// "300" to "921600".
const std::vector<std::string>& BaudrateItems();
const std::vector<std::string>& DatabitItems();  // "7", "8"
const std::vector<std::string>& ParityItems();   // "Keine", "Gerade", ...
const std::vector<std::string>& StopbitItems();  // "1", "2"

// A baud rate typed or chosen: only a non-empty run of digits is taken (also rates that are
// not in the list); anything else keeps the previous rate.
std::optional<int32_t> BaudrateFromText(std::string_view text);

std::optional<int32_t> DatabitFromItem(std::string_view item);
std::optional<std::string> DatabitItem(int32_t databit);

// "Keine" N, "Gerade" E, "Ungerade" O, "Markierung" M, "Leerzeichen" S.
std::optional<char> ParityFromItem(std::string_view item);
std::optional<std::string> ParityItem(char parity);

// "1" is stored as 0 (one stop bit), "2" as 2.
std::optional<int32_t> StopbitFromItem(std::string_view item);
std::optional<std::string> StopbitItem(int32_t stopbit);

// A bound of the channel filter typed into the box: not a non-empty run of digits, or 0,
// gives 1; 1000 or more gives 999.
int32_t NormalisedFilterBound(std::string_view text);

// The box's summary lines.
std::string ComPortSummary(const TComPort& port);  // "COM5 | 115200 |"
std::string UdpPortSummary(const TUDPPort& port);  // "192.168.1.10 /15005 | ... /15005 |"
// "50 - 999" when the filter is on, empty otherwise.
std::string FilterSummary(bool active, int32_t from, int32_t to);

// The serial ports of the system by the names the serial port opens (on Linux full device
// paths such as /dev/ttyUSB0), at most 100; empty when there is none.
std::vector<std::string> SystemSerialPorts();

// A serial port found on the system: the name to open and what the system calls the device.
struct TSerialPortInfo {
    TSerialPortInfo(std::string path, std::string description = {})
        : Path(std::move(path)), Description(std::move(description)) {}
    TSerialPortInfo(const char* path) : Path(path) {}

    // "/dev/ttyACM0 (Arduino Uno)"; the path alone when there is no description.
    std::string Display() const;

    std::string Path;
    std::string Description;
};

// As SystemSerialPorts, with the descriptions.
std::vector<TSerialPortInfo> DetectSerialPorts();

// The port a new serial port should open: the first detected one that no other port uses
// (`used`); empty when there is none, so the port keeps its default.
std::string FirstFreeSerialPort(const std::vector<TSerialPortInfo>& detected,
                                const std::vector<std::string>& used);

}  // namespace melvort
