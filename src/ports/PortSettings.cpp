/*
 * Backs a dialog for serial settings with its item lists, the conversions between item texts and
 * stored values, the summary lines and the search for serial ports. Each list is built on its
 * first request and then handed out by reference. The conversions report an unknown text or value
 * as nullopt instead of choosing a default, whereas NormalisedFilterBound yields a number for
 * whatever it is given. The parity list and both parity conversions read one table, so they cannot
 * drift apart.
 */
#include "PortSettings.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "ComPort.h"
#include "UdpPort.h"

namespace melvort {
namespace {

// The names are the German source texts the serial box shows translated.
constexpr std::array<std::pair<char, const char*>, 5> kParities{{
    {'N', QT_TRANSLATE_NOOP("PortSettings", "Keine")},
    {'E', QT_TRANSLATE_NOOP("PortSettings", "Gerade")},
    {'O', QT_TRANSLATE_NOOP("PortSettings", "Ungerade")},
    {'M', QT_TRANSLATE_NOOP("PortSettings", "Markierung")},
    {'S', QT_TRANSLATE_NOOP("PortSettings", "Leerzeichen")},
}};

constexpr size_t kMaxSystemPorts = 100;

// The plain range check refuses signs, blanks and points whatever the locale. The empty case needs
// its own test, since all_of is true for an empty range.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

const std::vector<std::string>& ComPortItems() {
    // A function-local static is initialised once, even when threads race for the first call, and
    // the returned reference stays valid until program exit.
    static const std::vector<std::string> items = [] {
        std::vector<std::string> v;
        for (int i = 1; i <= 20; ++i) {
            v.push_back("COM" + std::to_string(i));
        }
        return v;
    }();
    return items;
}

const std::vector<std::string>& BaudrateItems() {
    static const std::vector<std::string> items{"300",   "600",    "1200",   "2400",   "4800",
                                                "7200",  "9600",   "14400",  "19200",  "38400",
                                                "57600", "115200", "230400", "460800", "921600"};
    return items;
}

const std::vector<std::string>& DatabitItems() {
    static const std::vector<std::string> items{"7", "8"};
    return items;
}

const std::vector<std::string>& ParityItems() {
    static const std::vector<std::string> items = [] {
        std::vector<std::string> v;
        for (const auto& p : kParities) {
            v.emplace_back(p.second);
        }
        return v;
    }();
    return items;
}

const std::vector<std::string>& StopbitItems() {
    static const std::vector<std::string> items{"1", "2"};
    return items;
}

std::optional<int32_t> BaudrateFromText(std::string_view text) {
    // from_chars would accept a leading minus, so "-5" has to be stopped here.
    if (!AllDigits(text)) {
        return std::nullopt;
    }
    int32_t value = 0;
    // 2147483647 is the highest rate accepted; 2147483648 sets ec to result_out_of_range.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;  // too large for the field
    }
    return value;
}

std::optional<int32_t> DatabitFromItem(std::string_view item) {
    if (item == "7") {
        return 7;
    }
    if (item == "8") {
        return 8;
    }
    return std::nullopt;
}

std::optional<std::string> DatabitItem(int32_t databit) {
    if (databit == 7 || databit == 8) {
        return std::to_string(databit);
    }
    return std::nullopt;
}

std::optional<char> ParityFromItem(std::string_view item) {
    for (const auto& [letter, name] : kParities) {
        // Compares with the German source text, so a translated name must not be passed in.
        if (item == name) {
            return letter;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ParityItem(char parity) {
    for (const auto& [letter, name] : kParities) {
        if (parity == letter) {
            return std::string(name);
        }
    }
    return std::nullopt;
}

std::optional<int32_t> StopbitFromItem(std::string_view item) {
    if (item == "1") {
        return 0;
    }
    if (item == "2") {
        return 2;
    }
    return std::nullopt;
}

// Inverse of StopbitFromItem: a stored 1 has no item, because the text "1" stands for 0.
std::optional<std::string> StopbitItem(int32_t stopbit) {
    if (stopbit == 0) {
        return std::string("1");
    }
    if (stopbit == 2) {
        return std::string("2");
    }
    return std::nullopt;
}

int32_t NormalisedFilterBound(std::string_view text) {
    if (!AllDigits(text)) {
        return 1;
    }
    // Leading zeros do not count; more than four significant digits is 1000 or more anyway.
    const size_t first = std::min(text.find_first_not_of('0'), text.size());
    // "0042" becomes "42". For "000" find_first_not_of returns npos, which min cuts to the size 3,
    // so substr yields an empty view instead of throwing.
    const std::string_view digits = text.substr(first);
    if (digits.size() > 3) {
        return 999;
    }
    int32_t value = 0;
    // At most three digits are left, so the value cannot overflow and the result needs no check.
    // An empty view leaves value at 0, which then becomes 1.
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value == 0 ? 1 : value;
}

std::string ComPortSummary(const TComPort& port) {
    return port.GetPort() + " | " + std::to_string(port.GetBaudrate()) + " |";
}

std::string UdpPortSummary(const TUDPPort& port) {
    return port.GetLocalIP() + " /" + port.GetLocalPort() + " | " + port.GetRemoteIP() + " /" +
           port.GetRemotePort() + " |";
}

std::string FilterSummary(bool active, int32_t from, int32_t to) {
    if (!active) {
        return {};
    }
    return std::to_string(from) + " - " + std::to_string(to);
}

std::vector<std::string> SystemSerialPorts() {
    std::vector<std::string> names;
    for (const TSerialPortInfo& info : DetectSerialPorts()) {
        names.push_back(info.Path);
    }
    return names;
}

std::string TSerialPortInfo::Display() const {
    return Description.empty() ? Path : Path + " (" + Description + ")";
}

std::vector<TSerialPortInfo> DetectSerialPorts() {
    std::vector<TSerialPortInfo> found;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        if (found.size() == kMaxSystemPorts) {
            break;
        }
        QString description = info.description();
        // A device without a description shows its manufacturer instead; if both are empty,
        // Display falls back to the bare path.
        if (description.isEmpty()) {
            description = info.manufacturer();
        }
        // On Linux systemLocation includes the directory, which portName would leave out.
        found.emplace_back(info.systemLocation().toStdString(), description.toStdString());
    }
    return found;
}

std::string FirstFreeSerialPort(const std::vector<TSerialPortInfo>& detected,
                                const std::vector<std::string>& used) {
    // Detection order decides. Paths are compared as exact text, so `used` must spell them as
    // DetectSerialPorts does.
    for (const TSerialPortInfo& info : detected) {
        if (std::find(used.begin(), used.end(), info.Path) == used.end()) {
            return info.Path;
        }
    }
    return {};
}

}  // namespace melvort
