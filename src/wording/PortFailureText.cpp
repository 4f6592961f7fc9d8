/*
 * Builds the line a user reads for a failed port, from a place and a reason. PortFailureText picks
 * the pattern for the place and gets the reason from PortReasonText, which tries a table of fixed
 * phrases first and then ReasonWithValue for reasons that carry a number, a detail or a file
 * failure. The table holds untranslated source texts built at compile time; translation happens at
 * each call, so a text follows the language installed at that moment.
 */
#include "PortFailureText.h"

#include <QCoreApplication>

#include <array>
#include <cstring>

#include "FileFailureText.h"

namespace melvort {
namespace {

// Each text goes through QCoreApplication::translate with its source text written out, so
// that Qt's lupdate finds it.
// The reasons that are a fixed phrase, by code; those with a value or the system's words
// are made in ReasonWithValue and left empty here.
constexpr std::array<const char*, static_cast<size_t>(TPortReason::FileFailed) + 1> kPhrases = [] {
    // The braces set every entry to null, and null is what sends PortReasonText on to
    // ReasonWithValue. The size rests on FileFailed having the highest value of the enum: a new
    // code has to come before it, or the array bound has to change with it.
    std::array<const char*, static_cast<size_t>(TPortReason::FileFailed) + 1> p{};
    // Indexing by the code keeps each phrase with its reason even if the enumerators are
    // reordered. QT_TRANSLATE_NOOP only marks the literal and returns it unchanged, which is why
    // the table can be a constant.
    auto set = [&p](TPortReason code, const char* text) { p[static_cast<size_t>(code)] = text; };
    set(TPortReason::NotFound, QT_TRANSLATE_NOOP("PortFailure", "nicht gefunden"));
    set(TPortReason::InUse, QT_TRANSLATE_NOOP("PortFailure", "bereits belegt"));
    set(TPortReason::AccessDenied, QT_TRANSLATE_NOOP("PortFailure", "Zugriff verweigert"));
    set(TPortReason::DeviceLost, QT_TRANSLATE_NOOP("PortFailure", "Gerät getrennt"));
    set(TPortReason::NotSerial, QT_TRANSLATE_NOOP("PortFailure", "kein serielles Gerät"));
    set(TPortReason::Timeout, QT_TRANSLATE_NOOP("PortFailure", "Zeitüberschreitung"));
    set(TPortReason::ReadFailed, QT_TRANSLATE_NOOP("PortFailure", "Lesefehler"));
    set(TPortReason::WriteFailed, QT_TRANSLATE_NOOP("PortFailure", "Schreibfehler"));
    set(TPortReason::NotOpen, QT_TRANSLATE_NOOP("PortFailure", "nicht geöffnet"));
    set(TPortReason::AddressUnavailable,
        QT_TRANSLATE_NOOP("PortFailure", "Adresse nicht verfügbar"));
    set(TPortReason::NoResources, QT_TRANSLATE_NOOP("PortFailure", "keine Ressourcen frei"));
    set(TPortReason::Unsupported, QT_TRANSLATE_NOOP("PortFailure", "nicht unterstützt"));
    set(TPortReason::NetworkFailed, QT_TRANSLATE_NOOP("PortFailure", "Netzwerkfehler"));
    set(TPortReason::Unknown, QT_TRANSLATE_NOOP("PortFailure", "unbekannter Fehler"));
    set(TPortReason::Refused, QT_TRANSLATE_NOOP("PortFailure", "Verbindung abgelehnt"));
    set(TPortReason::NetUnreachable, QT_TRANSLATE_NOOP("PortFailure", "Netz nicht erreichbar"));
    set(TPortReason::HostUnreachable, QT_TRANSLATE_NOOP("PortFailure", "Rechner nicht erreichbar"));
    set(TPortReason::ConnectionDropped, QT_TRANSLATE_NOOP("PortFailure", "Verbindung getrennt"));
    set(TPortReason::HostNotFound, QT_TRANSLATE_NOOP("PortFailure", "Rechner nicht gefunden"));
    set(TPortReason::Cancelled, QT_TRANSLATE_NOOP("PortFailure", "abgebrochen"));
    set(TPortReason::PortInvalid, QT_TRANSLATE_NOOP("PortFailure", "Port ungültig"));
    set(TPortReason::AddressInvalid, QT_TRANSLATE_NOOP("PortFailure", "ungültige Adresse"));
    set(TPortReason::ParityUnsupported,
        QT_TRANSLATE_NOOP("PortFailure", "Parität nicht unterstützt"));
    set(TPortReason::StopbitsUnsupported,
        QT_TRANSLATE_NOOP("PortFailure", "Stoppbit nicht unterstützt"));
    set(TPortReason::FlowControlFixed,
        QT_TRANSLATE_NOOP("PortFailure", "Flusssteuerung nicht abschaltbar"));
    set(TPortReason::AimsAtItself,
        QT_TRANSLATE_NOOP("PortFailure", "ist zugleich seine eigene Gegenstelle"));
    set(TPortReason::SettingInvalid, QT_TRANSLATE_NOOP("PortFailure", "Einstellung ungültig"));
    set(TPortReason::ClientIdInvalid, QT_TRANSLATE_NOOP("PortFailure", "Client-ID ungültig"));
    set(TPortReason::UserInvalid, QT_TRANSLATE_NOOP("PortFailure", "Benutzername ungültig"));
    set(TPortReason::TlsFilesUnreadable,
        QT_TRANSLATE_NOOP("PortFailure",
                          "TLS-Fehler: Zertifikat- oder Schlüsseldatei nicht lesbar"));
    set(TPortReason::BrokerSilent, QT_TRANSLATE_NOOP("PortFailure", "keine Antwort des Brokers"));
    set(TPortReason::LoginRefused, QT_TRANSLATE_NOOP("PortFailure", "Anmeldung abgelehnt"));
    set(TPortReason::NoPassword, QT_TRANSLATE_NOOP("PortFailure", "kein Passwort"));
    set(TPortReason::LostRetrying,
        QT_TRANSLATE_NOOP("PortFailure", "Verbindung verloren – neuer Versuch"));
    set(TPortReason::NoFileChosen, QT_TRANSLATE_NOOP("PortFailure", "keine Datei gewählt"));
    return p;
}();

// Reached for codes whose table entry is null. A code with neither a phrase nor a case here yields
// an empty reason, and the message then stops after its place, so a new code needs one of the two.
QString ReasonWithValue(const TFailureReason& reason) {
    switch (reason.Code) {
        case TPortReason::SystemText:
            // Shown as it was stored, without a lookup among the translations.
            return QString::fromStdString(reason.Detail);
        case TPortReason::SystemError:
            return QString::fromLocal8Bit(std::strerror(reason.Errno));
        case TPortReason::AllowFromInvalid:
            return QCoreApplication::translate("PortFailure", "„nur von“ %1 ungültig")
                .arg(QString::fromStdString(reason.Detail));
        case TPortReason::BaudrateUnsupported:
            // The number is put in after the translation, so one entry serves all rates: a Count
            // of 250000 gives "Baudrate 250000 nicht unterstützt".
            return QCoreApplication::translate("PortFailure", "Baudrate %1 nicht unterstützt")
                .arg(reason.Count);
        case TPortReason::DatabitsUnsupported:
            return QCoreApplication::translate("PortFailure", "%1 Datenbit nicht unterstützt")
                .arg(reason.Count);
        case TPortReason::CommandsDropped:
            return QCoreApplication::translate("PortFailure",
                                               "Gerät nimmt nichts an, %1 Befehle verworfen")
                .arg(reason.Count);
        case TPortReason::DatagramsLost:
            return QCoreApplication::translate("PortFailure", "%1 Datagramme verloren")
                .arg(reason.Count);
        case TPortReason::TlsFailed:
            // Without a detail the pattern would end in a bare "TLS-Fehler: ", so a complete
            // phrase takes its place.
            return reason.Detail.empty()
                       ? QCoreApplication::translate("PortFailure",
                                                     "TLS-Fehler: Verbindung nicht möglich")
                       : QCoreApplication::translate("PortFailure", "TLS-Fehler: %1")
                             .arg(QString::fromStdString(reason.Detail));
        case TPortReason::BrokerRefused:
            return QCoreApplication::translate("PortFailure", "Verbindung abgelehnt: %1")
                .arg(QString::fromStdString(reason.Detail));
        case TPortReason::FileFailed:
            // The file's own failure record decides the words: with MediumFull in it, a replay
            // message reads "Wiedergabe name: Datenträger voll".
            return FileReasonText(reason.File);
        default:
            return {};
    }
}

// A place that listens on every local address when no address is set.
QString LocalHost(const std::string& host) {
    return host.empty() ? QStringLiteral("0.0.0.0") : QString::fromStdString(host);
}

}  // namespace

QString PortReasonText(const TFailureReason& reason, TPortPlace place) {
    const bool udp = place == TPortPlace::Udp || place == TPortPlace::UdpRemote;
    if (reason.Code == TPortReason::PortInvalid && udp) {
        return QCoreApplication::translate("PortFailure", "ungültiger Port");
    }
    if (const char* phrase = kPhrases[static_cast<size_t>(reason.Code)]) {
        // The context has to match the one given to QT_TRANSLATE_NOOP in the table, or the lookup
        // finds no translation and the German source text is shown.
        return QCoreApplication::translate("PortFailure", phrase);
    }
    return ReasonWithValue(reason);
}

QString PortFailureText(const TPortFailure& failure) {
    // Asked first, as the patterns below would otherwise print a place even for a port without a
    // failure.
    if (!failure.Failed()) {
        return {};
    }
    const QString name = QString::fromStdString(failure.Name);
    const QString port = QString::fromStdString(failure.Port);
    // The place goes along because the wording of an invalid port depends on it.
    const QString reason = PortReasonText(failure.Reason, failure.Place);
    switch (failure.Place) {
        case TPortPlace::Serial:
            // All values go into a single arg call, here and in the patterns below. It replaces
            // the placeholders in one pass, so a "%2" inside a device or file name stays as text;
            // chained calls would fill it with the next value.
            return QCoreApplication::translate("PortFailure", "%1: %2").arg(name, reason);
        case TPortPlace::Udp:
            // A count of the port's own comes after a colon, like a note on a running port.
            return failure.Reason.Code == TPortReason::DatagramsLost
                       ? QCoreApplication::translate("PortFailure", "UDP %1:%2: %3")
                             .arg(LocalHost(failure.Name), port, reason)
                       : QCoreApplication::translate("PortFailure", "UDP %1:%2 %3")
                             .arg(LocalHost(failure.Name), port, reason);
        case TPortPlace::UdpRemote:
            return QCoreApplication::translate("PortFailure", "UDP Gegenstelle %1:%2 %3")
                .arg(name, port, reason);
        case TPortPlace::TcpClient:
            return QCoreApplication::translate("PortFailure", "TCP %1:%2: %3")
                .arg(name, port, reason);
        case TPortPlace::TcpServer:
            return QCoreApplication::translate("PortFailure", "TCP-Server %1:%2 %3")
                .arg(LocalHost(failure.Name), port, reason);
        case TPortPlace::Mqtt:
            return QCoreApplication::translate("PortFailure", "MQTT %1:%2: %3")
                .arg(name, port, reason);
        case TPortPlace::Replay:
            return QCoreApplication::translate("PortFailure", "Wiedergabe %1: %2")
                .arg(name, reason);
        case TPortPlace::None:
            // With no place to name, the reason stands alone.
            break;
    }
    return reason;
}

}  // namespace melvort
