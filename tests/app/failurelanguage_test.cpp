// The failures of ports and files in both languages from the same codes, and the texts of the
// port classes and serial lists from their German source texts: English when it is chosen,
// and the German of before once German is back.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cerrno>
#include <string>

#include "app/Language.h"
#include "core/Terminal.h"
#include "persistence/FileHandling.h"
#include "persistence/RecorderPermission.h"
#include "ports/PortClass.h"
#include "ports/TcpServerPort.h"
#include "wording/FileFailureText.h"
#include "wording/PortClassText.h"
#include "wording/PortFailureText.h"

namespace melvort {
namespace {

#ifdef MELVORT_TRANSLATIONS_DIR

// Wraps a file failure into a port reason, for ports that work on a file, such as a replay. The
// error number stays 0 where the fault comes from the contents and not from a system call.
TFailureReason OfFile(TFileFault fault, int error = 0) {
    TFailureReason reason(TPortReason::FileFailed);
    reason.File = TFileFailure(fault, error);
    return reason;
}

// Built only where the folder of the translation files is known, since the English texts come from
// there. Each case holds one way to make a text and both wordings expected from it.
TEST(FailureLanguage, PortAndFileFailuresFollowTheLanguage) {
    struct Case {
        // A function and not a finished text: it runs anew in each pass of the loop below, under
        // the language set at that time. A stored QString would keep the wording of the moment it
        // was made.
        std::function<QString()> text;
        std::string german;
        std::string english;
    };
    using R = TPortReason;
    // Keeps a copy of the failure, which is built once, before any language is applied. The same
    // codes then have to give both wordings, which shows that no finished text is stored in them.
    const auto words = [](TPortFailure failure) {
        return [failure] { return PortFailureText(failure); };
    };
    const Case cases[] = {
        {words(FailureAt(TPortPlace::Serial, "/dev/ttyUSB0", {}, Because(R::AccessDenied))),
         "/dev/ttyUSB0: Zugriff verweigert", "/dev/ttyUSB0: access denied"},
        {words(FailureAt(TPortPlace::Udp, "", "15006", Because(R::InUse))),
         "UDP 0.0.0.0:15006 bereits belegt", "UDP 0.0.0.0:15006 already in use"},
        {words(FailureAt(TPortPlace::UdpRemote, "device.local", "70000", Because(R::PortInvalid))),
         "UDP Gegenstelle device.local:70000 ungültiger Port",
         "UDP remote end device.local:70000 invalid port"},
        {words(FailureAt(TPortPlace::TcpClient, "192.168.1.50", "23", Because(R::Refused))),
         "TCP 192.168.1.50:23: Verbindung abgelehnt", "TCP 192.168.1.50:23: connection refused"},
        {words(FailureAt(TPortPlace::Serial, "/dev/ttyACM0", {},
                         CountedReason(R::CommandsDropped, 12))),
         "/dev/ttyACM0: Gerät nimmt nichts an, 12 Befehle verworfen",
         "/dev/ttyACM0: device takes nothing, 12 commands dropped"},
        {words(FailureAt(TPortPlace::Mqtt, "broker.local", "1883", Because(R::LoginRefused))),
         "MQTT broker.local:1883: Anmeldung abgelehnt", "MQTT broker.local:1883: login refused"},
        {words(
             FailureAt(TPortPlace::Replay, "lauf.melvrec", {}, OfFile(TFileFault::NotARecording))),
         "Wiedergabe lauf.melvrec: keine Mitschnitt-Datei", "Replay lauf.melvrec: not a recording"},
        {[] {
             // The reason alone, without a place before it.
             return FileReasonText({TFileFault::MediumFull, ENOSPC});
         },
         "Datenträger voll", "the disk is full"},
        // The port classes keep their German source texts and are shown translated.
        {[] { return PortClassText("Werte-Themen"); }, "Werte-Themen", "Value topics"},
        {[] { return QCoreApplication::translate("PortSettings", "Gerade"); }, "Gerade", "Even"},
        {[] {
             return TFileHandling::OpenErrorText(QStringLiteral("/tmp/anlage.melv"),
                                                 {TFileFault::Missing, ENOENT});
         },
         "Fehler beim Öffnen der Datei.\n/tmp/anlage.melv\nDie Datei existiert nicht.",
         "Error opening the file.\n/tmp/anlage.melv\nThe file does not exist."},
        {[] {
             return TFileHandling::LeftOutText(QStringLiteral("/tmp/gross.melv"),
                                               {QStringLiteral("(1)"), QStringLiteral("(2)")});
         },
         "Die Datei „/tmp/gross.melv“ ist zu groß für ein Projekt und wurde nur zum Teil "
         "geladen:\n(1)\n(2)\nDas Projekt trägt darum keinen Dateinamen, damit Speichern die "
         "Datei nicht kürzt.",
         "The file “/tmp/gross.melv” is too large for a project and was only partly loaded:\n"
         "(1)\n(2)\nThe project therefore has no file name, so that saving does not cut the file "
         "short."},
        {[] {
             return TRecorderPermission::QuestionText(QStringLiteral("Log"),
                                                      QStringLiteral("/tmp/log.csv"));
         },
         "Der Dateirekorder „Log“ schreibt nach „/tmp/log.csv“. Zulassen?",
         "The file recorder “Log” writes to “/tmp/log.csv”. Allow it?"},
    };
    // A summary line's fixed words are shown translated, and kept German for the files.
    TTerminal terminal;
    // Never connected here; only its settings feed the summary line.
    TTcpServerPort server(terminal);
    server.SetLocalIP("127.0.0.1");
    server.SetLocalPort("15010");
    server.SetAllowFrom("10.0.0.0/8");
    const TPortClass& serverClass = PortClassOf(TPortKind::TcpServer);
    // Summary passes each of its fixed words through the function it is given, so the language is
    // looked up at the time of the call. Addresses and numbers stay as they are: only "nur von"
    // changes to "only from".
    const auto shown = [&] {
        return QString::fromStdString(serverClass.Summary(
            server, [](const char* source) { return PortClassText(source).toStdString(); }));
    };
    // The line in its German source words. The client limit is read from the port, so the test
    // does not depend on its default.
    const std::string kept = "127.0.0.1 /15010 | max. " + std::to_string(server.GetMaxClients()) +
                             " | nur von 10.0.0.0/8 |";
    // Has to come before the first ApplyLanguage, which needs the folder to find the translations.
    SetTranslationFolders({QStringLiteral(MELVORT_TRANSLATIONS_DIR)});
    // German comes twice on purpose. The first pass checks the texts before any English was
    // loaded, the last one that nothing of the English is left once German is chosen again.
    for (const TLanguage language : {TLanguage::German, TLanguage::English, TLanguage::German}) {
        ASSERT_TRUE(ApplyLanguage(language));
        for (const Case& c : cases) {
            EXPECT_EQ(c.text().toStdString(),
                      language == TLanguage::English ? c.english : c.german);
        }
        const bool english = language == TLanguage::English;
        EXPECT_EQ(shown().toStdString(), english ? "127.0.0.1 /15010 | max. " +
                                                       std::to_string(server.GetMaxClients()) +
                                                       " | only from 10.0.0.0/8 |"
                                                 : kept);
        // SourceSummary takes no translating function and must give the same German line in all
        // three passes, because this form goes into files and may not depend on the language of
        // the user.
        EXPECT_EQ(serverClass.SourceSummary(server), kept);
    }
    // The translations act on the whole application, so they are taken out again for the tests
    // that run after this one in the same program.
    RemoveTranslations();
}

#endif

}  // namespace
}  // namespace melvort
