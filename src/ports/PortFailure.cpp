/*
 * Turns error codes of the serial and socket classes into short German reasons and joins a reason
 * with the device or address it concerns. Two switches choose the words, and codes without a case
 * fall back to the system's text. Only the serial permission error needs a look at the file
 * system, because the code alone does not tell its cause.
 */
#include "PortFailure.h"

#include <unistd.h>

namespace melvort {
namespace {

// Keeps the reason from being empty, which would leave a message that ends after the device name
// or address.
std::string Fallback(const std::string& systemText) {
    return systemText.empty() ? std::string("unbekannter Fehler") : systemText;
}

// A bare name such as "ttyUSB0" lies under /dev, as the library takes it when opening.
std::string DevicePath(const std::string& device) {
    // An empty name stays empty, so that the directory /dev/ is not tested in its place.
    if (device.empty() || device.front() == '/') {
        return device;
    }
    return "/dev/" + device;
}

// The library says "permission error" both when the device is locked by another program and
// when this user lacks the rights to it; the rights tell the two apart.
std::string PermissionReason(const std::string& device) {
    const std::string path = DevicePath(device);
    // If this user may read and write the node, the refusal is put down to another program holding
    // it. access only tests the rights; it does not open the device.
    if (!path.empty() && ::access(path.c_str(), R_OK | W_OK) == 0) {
        return "bereits belegt";
    }
    // Also the answer for an empty name and for a node that no longer exists, since access fails
    // there too.
    return "Zugriff verweigert";
}

}  // namespace

std::string SerialErrorReason(QSerialPort::SerialPortError error, const std::string& device,
                              const std::string& systemText) {
    switch (error) {
        case QSerialPort::DeviceNotFoundError:
            return "nicht gefunden";
        case QSerialPort::PermissionError:
            return PermissionReason(device);
        case QSerialPort::OpenError:
            return "bereits belegt";
        case QSerialPort::ResourceError:
            return kDeviceLostReason;
        case QSerialPort::UnsupportedOperationError:
            return "kein serielles Gerät";
        case QSerialPort::TimeoutError:
            return "Zeitüberschreitung";
        case QSerialPort::ReadError:
            return "Lesefehler";
        case QSerialPort::WriteError:
            return "Schreibfehler";
        case QSerialPort::NotOpenError:
            return "nicht geöffnet";
        default:
            return Fallback(systemText);
    }
}

std::string SocketErrorReason(QAbstractSocket::SocketError error, const std::string& systemText) {
    switch (error) {
        case QAbstractSocket::AddressInUseError:
            return "bereits belegt";
        case QAbstractSocket::SocketAddressNotAvailableError:
            return "Adresse nicht verfügbar";
        case QAbstractSocket::SocketAccessError:
            return "Zugriff verweigert";
        case QAbstractSocket::HostNotFoundError:
            return "nicht gefunden";
        case QAbstractSocket::SocketResourceError:
            return "keine Ressourcen frei";
        case QAbstractSocket::UnsupportedSocketOperationError:
            return "nicht unterstützt";
        case QAbstractSocket::NetworkError:
            return "Netzwerkfehler";
        case QAbstractSocket::SocketTimeoutError:
            return "Zeitüberschreitung";
        default:
            return Fallback(systemText);
    }
}

std::string SerialFailureText(const std::string& device, const std::string& reason) {
    return device + ": " + reason;
}

std::string UdpFailureText(const std::string& host, const std::string& port,
                           const std::string& reason) {
    return "UDP " + (host.empty() ? std::string("0.0.0.0") : host) + ":" + port + " " + reason;
}

std::string UdpRemoteFailureText(const std::string& host, const std::string& port,
                                 const std::string& reason) {
    return "UDP Gegenstelle " + host + ":" + port + " " + reason;
}

}  // namespace melvort
