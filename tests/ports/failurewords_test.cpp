// The words the user reads for the failures that ports and files report as codes: each code
// in its place gives today's German text.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "ports/PortFailure.h"
#include "wording/FileFailureText.h"
#include "wording/PortFailureText.h"

namespace melvort {
namespace {

// Builds a reason whose meaning rests on a system error number as well as on its code. The number
// is put in after construction. In the port table the pair SystemError and EIO has to come out as
// the system's own text for EIO, not as a fixed German phrase.
TFailureReason WithErrno(TPortReason code, int error) {
    TFailureReason reason(code);
    reason.Errno = error;
    return reason;
}

// Wraps a file's failure inside a port's reason: the outer code is FileFailed and the nested File
// says what went wrong. The error number stays 0 for a fault found without a failing system call,
// as with NotARecording, while Missing passes ENOENT along.
TFailureReason OfFile(TFileFault fault, int error = 0) {
    TFailureReason reason(TPortReason::FileFailed);
    reason.File = TFileFailure(fault, error);
    return reason;
}

// The wording depends on the place as well as on the code, so a code can appear in several groups
// with different texts: PortInvalid reads "ungültiger Port" for UDP but "Port ungültig" for TCP.
// Texts are compared whole, so a changed colon, blank or dash fails the row. A new code or place
// needs its own row here.
TEST(PortFailureWords, EachReasonInItsPlace) {
    struct Case {
        TPortFailure failure;
        std::string text;
    };
    using R = TPortReason;
    // The empty third argument leaves out the port, so the device path stands alone before the
    // colon. Taking a TFailureReason by value lets a row pass a bare code, which converts, or a
    // reason already built with a count, a text or an error number.
    const auto serial = [](TFailureReason r) {
        return FailureAt(TPortPlace::Serial, "/dev/ttyUSB0", {}, std::move(r));
    };
    const auto udp = [](TFailureReason r) {
        return FailureAt(TPortPlace::Udp, "127.0.0.1", "15006", std::move(r));
    };
    // The client's place reads "TCP" and the server's "TCP-Server", so the server rows cannot go
    // through this helper.
    const auto tcp = [](TFailureReason r) {
        return FailureAt(TPortPlace::TcpClient, "192.168.1.50", "23", std::move(r));
    };
    // Some of these reasons carry a text of their own. TlsFailed with "certificate verify failed"
    // shows that text after "TLS-Fehler: ", and without one it falls back to "Verbindung nicht
    // möglich".
    const auto mqtt = [](TFailureReason r) {
        return FailureAt(TPortPlace::Mqtt, "broker.local", "1883", std::move(r));
    };
    // The first row is a default-constructed failure and must give an empty text, which stands for
    // no failure at all. Counts land inside the sentence: CommandsDropped with 17 gives "17
    // Befehle verworfen".
    const Case cases[] = {
        {{}, ""},
        // Serial devices.
        {serial(R::NotFound), "/dev/ttyUSB0: nicht gefunden"},
        {serial(R::InUse), "/dev/ttyUSB0: bereits belegt"},
        {serial(R::AccessDenied), "/dev/ttyUSB0: Zugriff verweigert"},
        {serial(R::DeviceLost), "/dev/ttyUSB0: Gerät getrennt"},
        {serial(R::NotSerial), "/dev/ttyUSB0: kein serielles Gerät"},
        {serial(R::Timeout), "/dev/ttyUSB0: Zeitüberschreitung"},
        {serial(R::ReadFailed), "/dev/ttyUSB0: Lesefehler"},
        {serial(R::WriteFailed), "/dev/ttyUSB0: Schreibfehler"},
        {serial(R::NotOpen), "/dev/ttyUSB0: nicht geöffnet"},
        {serial(R::Unknown), "/dev/ttyUSB0: unbekannter Fehler"},
        {serial(BecauseOfText("Input/output error")), "/dev/ttyUSB0: Input/output error"},
        {serial(CountedReason(R::BaudrateUnsupported, 12345)),
         "/dev/ttyUSB0: Baudrate 12345 nicht unterstützt"},
        {serial(CountedReason(R::DatabitsUnsupported, 9)),
         "/dev/ttyUSB0: 9 Datenbit nicht unterstützt"},
        {serial(R::ParityUnsupported), "/dev/ttyUSB0: Parität nicht unterstützt"},
        {serial(R::StopbitsUnsupported), "/dev/ttyUSB0: Stoppbit nicht unterstützt"},
        {serial(R::FlowControlFixed), "/dev/ttyUSB0: Flusssteuerung nicht abschaltbar"},
        {serial(CountedReason(R::CommandsDropped, 17)),
         "/dev/ttyUSB0: Gerät nimmt nichts an, 17 Befehle verworfen"},
        // UDP: no colon after the place, but before a count of lost datagrams.
        {udp(R::InUse), "UDP 127.0.0.1:15006 bereits belegt"},
        {udp(R::AddressUnavailable), "UDP 127.0.0.1:15006 Adresse nicht verfügbar"},
        {udp(R::PortInvalid), "UDP 127.0.0.1:15006 ungültiger Port"},
        {udp(R::AddressInvalid), "UDP 127.0.0.1:15006 ungültige Adresse"},
        {udp(R::NoResources), "UDP 127.0.0.1:15006 keine Ressourcen frei"},
        {udp(R::Unsupported), "UDP 127.0.0.1:15006 nicht unterstützt"},
        {udp(R::NetworkFailed), "UDP 127.0.0.1:15006 Netzwerkfehler"},
        {udp(R::AimsAtItself), "UDP 127.0.0.1:15006 ist zugleich seine eigene Gegenstelle"},
        {udp(CountedReason(R::DatagramsLost, 1200)),
         "UDP 127.0.0.1:15006: 1200 Datagramme verloren"},
        {FailureAt(TPortPlace::Udp, "", "15005", Because(R::InUse)),
         "UDP 0.0.0.0:15005 bereits belegt"},
        {FailureAt(TPortPlace::UdpRemote, "device.local", "70000", Because(R::PortInvalid)),
         "UDP Gegenstelle device.local:70000 ungültiger Port"},
        {FailureAt(TPortPlace::UdpRemote, "device.local", "15005", Because(R::NotFound)),
         "UDP Gegenstelle device.local:15005 nicht gefunden"},
        // TCP client and server.
        {tcp(R::Refused), "TCP 192.168.1.50:23: Verbindung abgelehnt"},
        {tcp(R::NetUnreachable), "TCP 192.168.1.50:23: Netz nicht erreichbar"},
        {tcp(R::HostUnreachable), "TCP 192.168.1.50:23: Rechner nicht erreichbar"},
        {tcp(R::ConnectionDropped), "TCP 192.168.1.50:23: Verbindung getrennt"},
        {tcp(R::HostNotFound), "TCP 192.168.1.50:23: Rechner nicht gefunden"},
        {tcp(R::Cancelled), "TCP 192.168.1.50:23: abgebrochen"},
        {tcp(R::PortInvalid), "TCP 192.168.1.50:23: Port ungültig"},
        {tcp(WithErrno(R::SystemError, EIO)),
         "TCP 192.168.1.50:23: " + std::string(std::strerror(EIO))},
        {FailureAt(TPortPlace::TcpServer, "", "15010", Because(R::InUse)),
         "TCP-Server 0.0.0.0:15010 bereits belegt"},
        {FailureAt(TPortPlace::TcpServer, "127.0.0.1", "15010",
                   TFailureReason(R::AllowFromInvalid, "10.0.0.0/33")),
         "TCP-Server 127.0.0.1:15010 „nur von“ 10.0.0.0/33 ungültig"},
        // MQTT.
        {mqtt(R::SettingInvalid), "MQTT broker.local:1883: Einstellung ungültig"},
        {mqtt(R::ClientIdInvalid), "MQTT broker.local:1883: Client-ID ungültig"},
        {mqtt(R::UserInvalid), "MQTT broker.local:1883: Benutzername ungültig"},
        {mqtt(R::TlsFilesUnreadable),
         "MQTT broker.local:1883: TLS-Fehler: Zertifikat- oder Schlüsseldatei nicht lesbar"},
        {mqtt(TFailureReason(R::TlsFailed, "certificate verify failed")),
         "MQTT broker.local:1883: TLS-Fehler: certificate verify failed"},
        {mqtt(R::TlsFailed), "MQTT broker.local:1883: TLS-Fehler: Verbindung nicht möglich"},
        {mqtt(R::BrokerSilent), "MQTT broker.local:1883: keine Antwort des Brokers"},
        {mqtt(R::LoginRefused), "MQTT broker.local:1883: Anmeldung abgelehnt"},
        {mqtt(TFailureReason(R::BrokerRefused, "Server unavailable")),
         "MQTT broker.local:1883: Verbindung abgelehnt: Server unavailable"},
        {mqtt(R::NoPassword), "MQTT broker.local:1883: kein Passwort"},
        {mqtt(R::LostRetrying), "MQTT broker.local:1883: Verbindung verloren – neuer Versuch"},
        // Replays, with the file's own reason.
        {FailureAt(TPortPlace::Replay, "", {}, Because(R::NoFileChosen)),
         "Wiedergabe : keine Datei gewählt"},
        {FailureAt(TPortPlace::Replay, "lauf.melvrec", {}, OfFile(TFileFault::NotARecording)),
         "Wiedergabe lauf.melvrec: keine Mitschnitt-Datei"},
        {FailureAt(TPortPlace::Replay, "lauf.melvrec", {}, OfFile(TFileFault::Missing, ENOENT)),
         "Wiedergabe lauf.melvrec: Datei oder Ordner existiert nicht"},
    };
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run lists every wrong
    // wording. No trace is needed, because a failure prints the expected text, and that identifies
    // the row.
    for (const Case& c : cases) {
        EXPECT_EQ(PortFailureText(c.failure).toStdString(), c.text);
    }
}

// One failure is worded twice: as a short reason to follow a file's name, and as a full sentence
// for a project file that cannot be read. FileTooBig and LargerThanLimit share the reason "Datei
// zu groß", but only the second names the 64 MB limit in its sentence.
TEST(FileFailureWords, ReasonsAfterANameAndSentencesForAProject) {
    struct Case {
        TFileFailure failure;
        std::string reason;   // after a file's name
        // Faults without a sentence of their own, such as MediumFull or NotARecording, share "Die
        // Datei kann nicht geöffnet werden."
        std::string project;  // a project file that cannot be read
    };
    using F = TFileFault;
    // Asked of the system instead of written out, because the text of strerror differs between
    // systems and locales. The copy matters too, as a later strerror call may overwrite its
    // buffer. Only OtherError shows this text; ReadFailed carries the same EIO and still reads
    // "Lesefehler".
    const std::string other = std::strerror(EIO);
    const Case cases[] = {
        {{}, "", ""},
        {{F::Missing, ENOENT}, "Datei oder Ordner existiert nicht", "Die Datei existiert nicht."},
        {{F::NoPermission, EACCES},
         "keine Berechtigung",
         "Keine Berechtigung, die Datei zu lesen."},
        {{F::ReadOnlyMedium, EROFS},
         "Datenträger ist schreibgeschützt",
         "Die Datei kann nicht geöffnet werden."},
        {{F::MediumFull, ENOSPC}, "Datenträger voll", "Die Datei kann nicht geöffnet werden."},
        {{F::FileTooBig, EFBIG}, "Datei zu groß", "Die Datei kann nicht geöffnet werden."},
        {{F::Folder}, "ein Ordner, keine Datei", "Das ist ein Ordner, keine Datei."},
        {{F::NotRegular},
         "keine gewöhnliche Datei (Gerät, Pipe oder Socket)",
         "Das ist keine gewöhnliche Datei (Gerät, Pipe oder Socket)."},
        {{F::DanglingLink, ELOOP},
         "ein symbolischer Link, der auf keine Datei zeigt",
         "Die Datei kann nicht geöffnet werden."},
        {{F::OtherError, EIO}, other, "Die Datei kann nicht geöffnet werden."},
        {{F::ReadFailed, EIO}, "Lesefehler", "Die Datei kann nicht gelesen werden."},
        {{F::LargerThanLimit}, "Datei zu groß", "Die Datei ist größer als 64 MB."},
        {{F::OutOfMemory}, "nicht genug Speicher", "Nicht genug Speicher, um die Datei zu lesen."},
        {{F::NotAProject}, "kein Melvort-Projekt", "Die Datei ist kein Melvort-Projekt."},
        {{F::NotARecording}, "keine Mitschnitt-Datei", "Die Datei kann nicht geöffnet werden."},
    };
    for (const Case& c : cases) {
        // Names the row when a check fails, since a wrong project sentence alone would not tell
        // which fault it belongs to: several rows expect the same one.
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(FileReasonText(c.failure).toStdString(), c.reason);
        EXPECT_EQ(ProjectReadText(c.failure).toStdString(), c.project);
    }
}

}  // namespace
}  // namespace melvort
