#pragma once

#include <QAbstractSocket>
#include <QSerialPort>

#include <cstdint>
#include <string>
#include <utility>

#include "core/FileFailure.h"

namespace melvort {

// Why a port could not open, bind or keep its device, as codes: the port says what failed
// and where, the user-interface layer words it (wording/PortFailureText.h).

enum class TPortReason {
    None,
    NotFound,
    InUse,
    AccessDenied,
    DeviceLost,  // the device went away while connected
    NotSerial,
    Timeout,
    ReadFailed,
    WriteFailed,
    NotOpen,
    AddressUnavailable,
    NoResources,
    Unsupported,
    NetworkFailed,
    Unknown,      // the system gave no reason
    SystemText,   // the system's or a library's own words, in Detail
    SystemError,  // an errno without words of ours, in Errno
    Refused,
    NetUnreachable,
    HostUnreachable,
    ConnectionDropped,
    HostNotFound,
    Cancelled,
    PortInvalid,
    AddressInvalid,
    AllowFromInvalid,     // the "nur von" filter in Detail is no address or network
    BaudrateUnsupported,  // the rate in Count
    DatabitsUnsupported,  // the bits in Count
    ParityUnsupported,
    StopbitsUnsupported,
    FlowControlFixed,
    CommandsDropped,  // the device takes nothing; Count commands dropped so far
    AimsAtItself,     // a UDP remote end that is the port's own address and port
    DatagramsLost,    // the socket dropped Count datagrams since Connect
    SettingInvalid,
    ClientIdInvalid,
    UserInvalid,
    TlsFilesUnreadable,
    TlsFailed,      // OpenSSL's reason in Detail, empty when it gave none
    BrokerSilent,   // no answer to the connect in time
    LoginRefused,   // user name or password refused
    BrokerRefused,  // the broker's reason in Detail
    NoPassword,     // the user gave none when asked
    LostRetrying,   // the broker went away; connecting again
    NoFileChosen,
    FileFailed,  // the file's failure in File
};

// A reason with what it is about.
struct TFailureReason {
    TFailureReason() = default;
    TFailureReason(TPortReason code, std::string detail = {}, uint64_t count = 0)
        : Code(code), Detail(std::move(detail)), Count(count) {}

    TPortReason Code = TPortReason::None;
    std::string Detail;
    uint64_t Count = 0;
    int Errno = 0;
    TFileFailure File;

    bool operator==(const TFailureReason&) const = default;
};

// Whose name leads the words: the kind of endpoint that failed.
enum class TPortPlace { None, Serial, Udp, UdpRemote, TcpClient, TcpServer, Mqtt, Replay };

struct TPortFailure {
    TPortPlace Place = TPortPlace::None;
    std::string Name;  // the device, host or file, as typed
    std::string Port;  // the port number as typed, for network places
    TFailureReason Reason;

    bool Failed() const { return Reason.Code != TPortReason::None; }
    bool operator==(const TPortFailure&) const = default;
};

inline TFailureReason Because(TPortReason code) {
    return TFailureReason(code);
}
inline TFailureReason BecauseOfText(std::string systemText) {
    return TFailureReason(TPortReason::SystemText, std::move(systemText));
}
inline TFailureReason CountedReason(TPortReason code, uint64_t count) {
    return TFailureReason(code, {}, count);
}

inline TPortFailure FailureAt(TPortPlace place, std::string name, std::string port,
                              TFailureReason reason) {
    return {place, std::move(name), std::move(port), std::move(reason)};
}

// A device that the serial library could not open. `device` is the name as typed; it tells a
// device that is held by another program (InUse) from one that this user may not open
// (AccessDenied), which the library reports as one error.
TFailureReason SerialErrorReason(QSerialPort::SerialPortError error, const std::string& device,
                                 const std::string& systemText);

// A socket that could not bind (or another socket operation that failed).
TFailureReason SocketErrorReason(QAbstractSocket::SocketError error, const std::string& systemText);

// A fixed name of the reason for the debug trace, which keeps the same words in every
// language: "InUse", or the system's text.
std::string TraceReason(const TFailureReason& reason);

}  // namespace melvort
