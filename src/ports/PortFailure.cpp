/*
 * Translates error codes of Qt's serial ports and sockets into TFailureReason and turns such a
 * reason into one line for the trace. Both translations are plain switches that end in Fallback,
 * which keeps the system's own text for codes without a case. Permission errors on serial devices
 * take a further step, since the file rights have to be asked to find the cause. Some codes, such
 * as InUse and Timeout, come from both switches; the place in TPortFailure tells them apart.
 */
#include "PortFailure.h"

#include <unistd.h>

#include <array>
#include <cstring>
#include <string_view>

namespace melvort {
namespace {

// Keeps the system's words when there are any, so that an error without a code of its own still
// says something; with empty text the reason is Unknown.
TFailureReason Fallback(const std::string& systemText) {
    return systemText.empty() ? Because(TPortReason::Unknown) : BecauseOfText(systemText);
}

// A bare name such as "ttyUSB0" lies under /dev, as the library takes it when opening.
std::string DevicePath(const std::string& device) {
    if (device.empty() || device.front() == '/') {
        return device;
    }
    return "/dev/" + device;
}

// The library says "permission error" both when the device is locked by another program and
// when this user lacks the rights to it; the rights tell the two apart.
TFailureReason PermissionReason(const std::string& device) {
    const std::string path = DevicePath(device);
    // Being allowed to read and write the device leaves another holder as the cause. Any failure
    // of access counts as AccessDenied, also when the path does not exist, and so does an empty
    // device name.
    if (!path.empty() && ::access(path.c_str(), R_OK | W_OK) == 0) {
        return Because(TPortReason::InUse);
    }
    return Because(TPortReason::AccessDenied);
}

// In the order of TPortReason.
constexpr std::array kTraceNames = {
    "None",
    "NotFound",
    "InUse",
    "AccessDenied",
    "DeviceLost",
    "NotSerial",
    "Timeout",
    "ReadFailed",
    "WriteFailed",
    "NotOpen",
    "AddressUnavailable",
    "NoResources",
    "Unsupported",
    "NetworkFailed",
    "Unknown",
    "SystemText",
    "SystemError",
    "Refused",
    "NetUnreachable",
    "HostUnreachable",
    "ConnectionDropped",
    "HostNotFound",
    "Cancelled",
    "PortInvalid",
    "AddressInvalid",
    "AllowFromInvalid",
    "BaudrateUnsupported",
    "DatabitsUnsupported",
    "ParityUnsupported",
    "StopbitsUnsupported",
    "FlowControlFixed",
    "CommandsDropped",
    "AimsAtItself",
    "DatagramsLost",
    "SettingInvalid",
    "ClientIdInvalid",
    "UserInvalid",
    "TlsFilesUnreadable",
    "TlsFailed",
    "BrokerSilent",
    "LoginRefused",
    "BrokerRefused",
    "NoPassword",
    "LostRetrying",
    "NoFileChosen",
    "FileFailed",
};
// TraceReason indexes the table by code, so a name must be added at the same place as its enum
// value. The check catches a missing name but not two swapped ones, and it relies on FileFailed
// staying the last value.
static_assert(kTraceNames.size() == static_cast<size_t>(TPortReason::FileFailed) + 1);

}  // namespace

TFailureReason SerialErrorReason(QSerialPort::SerialPortError error, const std::string& device,
                                 const std::string& systemText) {
    switch (error) {
        case QSerialPort::DeviceNotFoundError:
            return Because(TPortReason::NotFound);
        case QSerialPort::PermissionError:
            return PermissionReason(device);
        case QSerialPort::OpenError:
            // Qt reports this when the port object is already open, unlike a device held by
            // another program, which arrives as PermissionError.
            return Because(TPortReason::InUse);
        case QSerialPort::ResourceError:
            return Because(TPortReason::DeviceLost);
        case QSerialPort::UnsupportedOperationError:
            return Because(TPortReason::NotSerial);
        case QSerialPort::TimeoutError:
            return Because(TPortReason::Timeout);
        case QSerialPort::ReadError:
            return Because(TPortReason::ReadFailed);
        case QSerialPort::WriteError:
            return Because(TPortReason::WriteFailed);
        case QSerialPort::NotOpenError:
            return Because(TPortReason::NotOpen);
        default:
            return Fallback(systemText);
    }
}

TFailureReason SocketErrorReason(QAbstractSocket::SocketError error,
                                 const std::string& systemText) {
    switch (error) {
        case QAbstractSocket::AddressInUseError:
            return Because(TPortReason::InUse);
        case QAbstractSocket::SocketAddressNotAvailableError:
            return Because(TPortReason::AddressUnavailable);
        case QAbstractSocket::SocketAccessError:
            return Because(TPortReason::AccessDenied);
        case QAbstractSocket::HostNotFoundError:
            return Because(TPortReason::NotFound);
        case QAbstractSocket::SocketResourceError:
            return Because(TPortReason::NoResources);
        case QAbstractSocket::UnsupportedSocketOperationError:
            return Because(TPortReason::Unsupported);
        case QAbstractSocket::NetworkError:
            return Because(TPortReason::NetworkFailed);
        case QAbstractSocket::SocketTimeoutError:
            return Because(TPortReason::Timeout);
        default:
            return Fallback(systemText);
    }
}

// Starts with the code's fixed name and appends only the parts that are set, each after a blank.
// CommandsDropped with Count 5 gives "CommandsDropped 5"; a count or errno of 0 means not set and
// is left out.
std::string TraceReason(const TFailureReason& reason) {
    std::string text = kTraceNames[static_cast<size_t>(reason.Code)];
    // Each part appended on its own: GCC 12 takes a chain of temporaries here for an overlap.
    auto add = [&text](std::string_view part) {
        text.push_back(' ');
        text.append(part);
    };
    if (!reason.Detail.empty()) {
        add(reason.Detail);
    }
    if (reason.Count != 0) {
        add(std::to_string(reason.Count));
    }
    if (reason.Errno != 0) {
        add(std::strerror(reason.Errno));
    }
    // The file's failure has an errno of its own, separate from the reason's, and its fault is
    // written as the bare enum number.
    if (reason.File.Failed()) {
        add("file fault");
        add(std::to_string(static_cast<int>(reason.File.Fault)));
        if (reason.File.Errno != 0) {
            add(std::strerror(reason.File.Errno));
        }
    }
    return text;
}

}  // namespace melvort
