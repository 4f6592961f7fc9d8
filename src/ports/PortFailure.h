#pragma once

#include <QAbstractSocket>
#include <QSerialPort>

#include <string>

namespace melvort {

// Why a port could not open, bind or keep its device, in German words for the port box and
// the connection status. The system's own text is the fallback for errors without a word.

// A device that the serial library could not open. `device` is the name as typed; it tells a
// device that is held by another program ("bereits belegt") from one that this user may not
// open ("Zugriff verweigert"), which the library reports as one error.
std::string SerialErrorReason(QSerialPort::SerialPortError error, const std::string& device,
                              const std::string& systemText);

// A socket that could not bind (or another socket operation that failed).
std::string SocketErrorReason(QAbstractSocket::SocketError error, const std::string& systemText);

// "/dev/ttyUSB0: Zugriff verweigert".
std::string SerialFailureText(const std::string& device, const std::string& reason);
// "UDP 127.0.0.1:15006 bereits belegt"; an empty host is any local address.
std::string UdpFailureText(const std::string& host, const std::string& port,
                           const std::string& reason);

// "UDP Gegenstelle device.local:15005 nicht gefunden": the destination could not be set.
std::string UdpRemoteFailureText(const std::string& host, const std::string& port,
                                 const std::string& reason);

// The reason of a device that went away while connected.
constexpr const char* kDeviceLostReason = "Gerät getrennt";

}  // namespace melvort
