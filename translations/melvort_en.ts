<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>CompileMessage</name>
    <message>
        <source>Unbekannter Name „%1“</source>
        <translation>Unknown name “%1”</translation>
    </message>
    <message>
        <source>Unbekanntes Zeichen „%1“</source>
        <translation>Unknown character “%1”</translation>
    </message>
    <message>
        <source>Keine gültige Zahl: „%1“</source>
        <translation>Not a valid number: “%1”</translation>
    </message>
    <message>
        <source>Nach # fehlt die Kanalnummer</source>
        <translation>The channel number is missing after #</translation>
    </message>
    <message>
        <source>Kanal #%1 gibt es nicht (höchstens #999)</source>
        <translation>There is no channel #%1 (#999 at most)</translation>
    </message>
    <message>
        <source>Der Text in Hochkommas wird nicht mit &apos; beendet</source>
        <translation>The quoted text is not closed with &apos;</translation>
    </message>
    <message>
        <source>Hier fehlt ein Rechenzeichen</source>
        <translation>An operator is missing here</translation>
    </message>
    <message>
        <source>Hier fehlt eine Zahl, ein Kanal oder eine Klammer</source>
        <translation>A number, a channel or a bracket is missing here</translation>
    </message>
    <message>
        <source>Am Ende fehlt eine schließende Klammer „)“</source>
        <translation>A closing bracket “)” is missing at the end</translation>
    </message>
    <message>
        <source>Hier fehlt eine schließende Klammer „)“</source>
        <translation>A closing bracket “)” is missing here</translation>
    </message>
    <message>
        <source>Nach „%1“ fehlt die öffnende Klammer „(“</source>
        <translation>The opening bracket “(” is missing after “%1”</translation>
    </message>
    <message>
        <source>Falsche Anzahl von Werten für „%1“</source>
        <translation>Wrong number of values for “%1”</translation>
    </message>
    <message>
        <source>Hier gehört „;“ oder „)“ hin, nicht „%1“</source>
        <translation>“;” or “)” belongs here, not “%1”</translation>
    </message>
    <message>
        <source>Der Ausdruck endet zu früh</source>
        <translation>The expression ends too early</translation>
    </message>
    <message>
        <source>Hier ist nur ein einzelner Kanal erlaubt, zum Beispiel #12</source>
        <translation>Only a single channel is allowed here, for example #12</translation>
    </message>
    <message>
        <source>Der Ausdruck ist fehlerhaft</source>
        <translation>The expression is faulty</translation>
    </message>
    <message>
        <source>%1, Stelle %2</source>
        <extracomment>The sentence of a compile failure (%1) and the character where it failed (%2).</extracomment>
        <translation>%1, character %2</translation>
    </message>
</context>
<context>
    <name>FileFailure</name>
    <message>
        <source>Datei oder Ordner existiert nicht</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>keine Berechtigung</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>Datenträger ist schreibgeschützt</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>Datenträger voll</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>Datei zu groß</source>
        <translation>file too large</translation>
    </message>
    <message>
        <source>ein Ordner, keine Datei</source>
        <translation>a folder, not a file</translation>
    </message>
    <message>
        <source>keine gewöhnliche Datei (Gerät, Pipe oder Socket)</source>
        <translation>not a regular file (device, pipe or socket)</translation>
    </message>
    <message>
        <source>ein symbolischer Link, der auf keine Datei zeigt</source>
        <translation>a symbolic link that points to no file</translation>
    </message>
    <message>
        <source>Lesefehler</source>
        <translation>read error</translation>
    </message>
    <message>
        <source>nicht genug Speicher</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>kein Melvort-Projekt</source>
        <translation>not a Melvort project</translation>
    </message>
    <message>
        <source>keine Mitschnitt-Datei</source>
        <translation>not a recording</translation>
    </message>
    <message>
        <source>Die Datei existiert nicht.</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>Keine Berechtigung, die Datei zu lesen.</source>
        <translation>No permission to read the file.</translation>
    </message>
    <message>
        <source>Das ist ein Ordner, keine Datei.</source>
        <translation>This is a folder, not a file.</translation>
    </message>
    <message>
        <source>Das ist keine gewöhnliche Datei (Gerät, Pipe oder Socket).</source>
        <translation>This is not a regular file (device, pipe or socket).</translation>
    </message>
    <message>
        <source>Die Datei ist größer als %1 MB.</source>
        <translation>The file is larger than %1 MB.</translation>
    </message>
    <message>
        <source>Die Datei kann nicht gelesen werden.</source>
        <translation>The file cannot be read.</translation>
    </message>
    <message>
        <source>Nicht genug Speicher, um die Datei zu lesen.</source>
        <translation>Not enough memory to read the file.</translation>
    </message>
    <message>
        <source>Die Datei ist kein Melvort-Projekt.</source>
        <translation>The file is not a Melvort project.</translation>
    </message>
    <message>
        <source>Die Datei kann nicht geöffnet werden.</source>
        <translation>The file cannot be opened.</translation>
    </message>
</context>
<context>
    <name>FileHandling</name>
    <message>
        <source>Fehler beim Öffnen der Datei.</source>
        <translation>Error opening the file.</translation>
    </message>
    <message>
        <source>Fehler beim Speichern: Datei kann nicht geöffnet werden.</source>
        <translation>Error saving: the file cannot be opened.</translation>
    </message>
    <message>
        <source>Melvort Projekt (*.melv)</source>
        <translation>Melvort project (*.melv)</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Speichern unter</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Die Datei „%1“ ist zu groß für ein Projekt und wurde nur zum Teil geladen:</source>
        <translation>The file “%1” is too large for a project and was only partly loaded:</translation>
    </message>
    <message>
        <source>Das Projekt trägt darum keinen Dateinamen, damit Speichern die Datei nicht kürzt.</source>
        <translation>The project therefore has no file name, so that saving does not cut the file short.</translation>
    </message>
    <message>
        <source>Änderungen an „%1“ speichern?</source>
        <translation>Save the changes to “%1”?</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Verwerfen</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Die Datei „%1“ existiert bereits.
Soll sie überschrieben werden?</source>
        <translation>The file “%1” already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Unbenannt</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>Die Datei „%1“ existiert noch nicht. Beim Speichern wird sie angelegt.</source>
        <translation>The file “%1” does not exist yet. Saving creates it.</translation>
    </message>
    <message>
        <source>„%1“ wird geöffnet …</source>
        <translation>Opening “%1” …</translation>
    </message>
</context>
<context>
    <name>PortClass</name>
    <message>
        <source>Serielle</source>
        <translation>Serial</translation>
    </message>
    <message>
        <source>Serielle Schnittstelle</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>MQTT</source>
        <translation>MQTT</translation>
    </message>
    <message>
        <source>MQTT-Broker</source>
        <translation>MQTT broker</translation>
    </message>
    <message>
        <source>Broker</source>
        <translation>Broker</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Befehle von</source>
        <translation>Commands from</translation>
    </message>
    <message>
        <source>Befehle an</source>
        <translation>Commands to</translation>
    </message>
    <message>
        <source>Werte-Themen</source>
        <translation>Value topics</translation>
    </message>
    <message>
        <source>Thema</source>
        <translation>Topic</translation>
    </message>
    <message>
        <source>Kanal</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>JSON-Feld</source>
        <translation>JSON field</translation>
    </message>
    <message>
        <source>retain</source>
        <translation>retain</translation>
    </message>
    <message>
        <source>Client-ID</source>
        <translation>Client ID</translation>
    </message>
    <message>
        <source>TLS (ein/aus)</source>
        <translation>TLS (on/off)</translation>
    </message>
    <message>
        <source>CA-Datei</source>
        <translation>CA file</translation>
    </message>
    <message>
        <source>Zertifikat</source>
        <translation>Certificate</translation>
    </message>
    <message>
        <source>Schlüssel</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Keep-Alive (s)</source>
        <translation>Keep-alive (s)</translation>
    </message>
    <message>
        <source>QoS (0/1)</source>
        <translation>QoS (0/1)</translation>
    </message>
    <message>
        <source>Wiedergabe</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>Wiedergabe eines Mitschnitts</source>
        <translation>Replay of a recording</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>TCP-Client</source>
        <translation>TCP client</translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>TCP-Server</source>
        <translation>TCP server</translation>
    </message>
    <message>
        <source>IP-Adresse</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>Max. Clients</source>
        <translation>Max. clients</translation>
    </message>
    <message>
        <source>nur von</source>
        <translation>only from</translation>
    </message>
    <message>
        <source>UDP-Verbindung</source>
        <translation>UDP connection</translation>
    </message>
    <message>
        <source>IP/UDP Socket</source>
        <translation>IP/UDP socket</translation>
    </message>
    <message>
        <source>UDP Socket</source>
        <translation>UDP socket</translation>
    </message>
    <message>
        <source>max.</source>
        <translation>max.</translation>
    </message>
    <message>
        <source>ein</source>
        <translation>on</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>off</translation>
    </message>
</context>
<context>
    <name>PortFailure</name>
    <message>
        <source>nicht gefunden</source>
        <translation>not found</translation>
    </message>
    <message>
        <source>bereits belegt</source>
        <translation>already in use</translation>
    </message>
    <message>
        <source>Zugriff verweigert</source>
        <translation>access denied</translation>
    </message>
    <message>
        <source>Gerät getrennt</source>
        <translation>device disconnected</translation>
    </message>
    <message>
        <source>kein serielles Gerät</source>
        <translation>not a serial device</translation>
    </message>
    <message>
        <source>Zeitüberschreitung</source>
        <translation>timed out</translation>
    </message>
    <message>
        <source>Lesefehler</source>
        <translation>read error</translation>
    </message>
    <message>
        <source>Schreibfehler</source>
        <translation>write error</translation>
    </message>
    <message>
        <source>nicht geöffnet</source>
        <translation>not open</translation>
    </message>
    <message>
        <source>Adresse nicht verfügbar</source>
        <translation>address not available</translation>
    </message>
    <message>
        <source>keine Ressourcen frei</source>
        <translation>out of resources</translation>
    </message>
    <message>
        <source>nicht unterstützt</source>
        <translation>not supported</translation>
    </message>
    <message>
        <source>Netzwerkfehler</source>
        <translation>network error</translation>
    </message>
    <message>
        <source>unbekannter Fehler</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>Verbindung abgelehnt</source>
        <translation>connection refused</translation>
    </message>
    <message>
        <source>Netz nicht erreichbar</source>
        <translation>network unreachable</translation>
    </message>
    <message>
        <source>Rechner nicht erreichbar</source>
        <translation>host unreachable</translation>
    </message>
    <message>
        <source>Verbindung getrennt</source>
        <translation>connection closed</translation>
    </message>
    <message>
        <source>Rechner nicht gefunden</source>
        <translation>host not found</translation>
    </message>
    <message>
        <source>abgebrochen</source>
        <translation>cancelled</translation>
    </message>
    <message>
        <source>Port ungültig</source>
        <translation>invalid port</translation>
    </message>
    <message>
        <source>ungültige Adresse</source>
        <translation>invalid address</translation>
    </message>
    <message>
        <source>Parität nicht unterstützt</source>
        <translation>parity not supported</translation>
    </message>
    <message>
        <source>Stoppbit nicht unterstützt</source>
        <translation>stop bits not supported</translation>
    </message>
    <message>
        <source>Flusssteuerung nicht abschaltbar</source>
        <translation>flow control cannot be turned off</translation>
    </message>
    <message>
        <source>ist zugleich seine eigene Gegenstelle</source>
        <translation>is also its own remote end</translation>
    </message>
    <message>
        <source>Einstellung ungültig</source>
        <translation>invalid setting</translation>
    </message>
    <message>
        <source>Client-ID ungültig</source>
        <translation>invalid client ID</translation>
    </message>
    <message>
        <source>Benutzername ungültig</source>
        <translation>invalid user name</translation>
    </message>
    <message>
        <source>TLS-Fehler: Zertifikat- oder Schlüsseldatei nicht lesbar</source>
        <translation>TLS error: certificate or key file cannot be read</translation>
    </message>
    <message>
        <source>keine Antwort des Brokers</source>
        <translation>no answer from the broker</translation>
    </message>
    <message>
        <source>Anmeldung abgelehnt</source>
        <translation>login refused</translation>
    </message>
    <message>
        <source>kein Passwort</source>
        <translation>no password</translation>
    </message>
    <message>
        <source>Verbindung verloren – neuer Versuch</source>
        <translation>connection lost – trying again</translation>
    </message>
    <message>
        <source>keine Datei gewählt</source>
        <translation>no file chosen</translation>
    </message>
    <message>
        <source>„nur von“ %1 ungültig</source>
        <translation>“only from” %1 is invalid</translation>
    </message>
    <message>
        <source>Baudrate %1 nicht unterstützt</source>
        <translation>baud rate %1 not supported</translation>
    </message>
    <message>
        <source>%1 Datenbit nicht unterstützt</source>
        <translation>%1 data bits not supported</translation>
    </message>
    <message>
        <source>Gerät nimmt nichts an, %1 Befehle verworfen</source>
        <translation>device takes nothing, %1 commands dropped</translation>
    </message>
    <message>
        <source>%1 Datagramme verloren</source>
        <translation>%1 datagrams lost</translation>
    </message>
    <message>
        <source>TLS-Fehler: Verbindung nicht möglich</source>
        <translation>TLS error: cannot connect</translation>
    </message>
    <message>
        <source>TLS-Fehler: %1</source>
        <translation>TLS error: %1</translation>
    </message>
    <message>
        <source>Verbindung abgelehnt: %1</source>
        <translation>connection refused: %1</translation>
    </message>
    <message>
        <source>ungültiger Port</source>
        <translation>invalid port</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>UDP %1:%2: %3</source>
        <translation>UDP %1:%2: %3</translation>
    </message>
    <message>
        <source>UDP %1:%2 %3</source>
        <translation>UDP %1:%2 %3</translation>
    </message>
    <message>
        <source>UDP Gegenstelle %1:%2 %3</source>
        <translation>UDP remote end %1:%2 %3</translation>
    </message>
    <message>
        <source>TCP %1:%2: %3</source>
        <translation>TCP %1:%2: %3</translation>
    </message>
    <message>
        <source>TCP-Server %1:%2 %3</source>
        <translation>TCP server %1:%2 %3</translation>
    </message>
    <message>
        <source>MQTT %1:%2: %3</source>
        <translation>MQTT %1:%2: %3</translation>
    </message>
    <message>
        <source>Wiedergabe %1: %2</source>
        <translation>Replay %1: %2</translation>
    </message>
</context>
<context>
    <name>PortSettings</name>
    <message>
        <source>Keine</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Gerade</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>Ungerade</source>
        <translation>Odd</translation>
    </message>
    <message>
        <source>Markierung</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>Leerzeichen</source>
        <translation>Space</translation>
    </message>
</context>
<context>
    <name>melvort::PictureFile</name>
    <message>
        <source>Bilddatei „%1“ nicht gelesen: %2.</source>
        <translation>Picture file “%1” not read: %2.</translation>
    </message>
</context>
<context>
    <name>melvort::TAboutBox</name>
    <message>
        <source>Über Melvort</source>
        <translation>About Melvort</translation>
    </message>
    <message>
        <source>Melvort V%1 (Vorversion)</source>
        <translation>Melvort V%1 (pre-release)</translation>
    </message>
    <message>
        <source>Version: V%1</source>
        <translation>Version: V%1</translation>
    </message>
    <message>
        <source>Veröffentlicht: %1</source>
        <translation>Released: %1</translation>
    </message>
    <message>
        <source>Sprache:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Übersetzung „%1“ nicht gefunden in %2.</source>
        <translation>Translation “%1” not found in %2.</translation>
    </message>
    <message>
        <source>Melvort ist mit folgenden Bibliotheken gebaut:

Qt 6 (Qt Core, Qt GUI, Qt Widgets, Qt Network, Qt Serial Port)
  Oberfläche, Dateien, UDP-Sockets und serielle Schnittstellen.
  Lizenz: GNU LGPL Version 3 (siehe /usr/share/doc/libqt6core6/copyright
  und https://www.qt.io/licensing/).

QCustomPlot 2.1
  Zeitdiagramme.
  Lizenz: GNU GPL Version 3 (siehe /usr/share/doc/libqcustomplot2.1-qt6/copyright
  und https://www.qcustomplot.com/).

libmosquitto 2
  Der MQTT-Anschluss.
  Lizenz: Eclipse Public License 2.0 oder Eclipse Distribution License 1.0
  (siehe /usr/share/doc/libmosquitto1/copyright).

QtKeychain
  Passwörter im Schlüsselbund des Systems.
  Lizenz: BSD-Lizenz mit 2 Klauseln (siehe /usr/share/doc/libqt6keychain1/copyright).

GNU C++-Laufzeitbibliothek (libstdc++) des Compilers GCC
  Lizenz: GNU GPL Version 3 mit GCC Runtime Library Exception
  (siehe /usr/share/doc/libstdc++6/copyright).

Die vollständigen Lizenztexte liegen unter /usr/share/common-licenses/.
</source>
        <translation>Melvort is built with these libraries:

Qt 6 (Qt Core, Qt GUI, Qt Widgets, Qt Network, Qt Serial Port)
  User interface, files, UDP sockets and serial ports.
  Licence: GNU LGPL version 3 (see /usr/share/doc/libqt6core6/copyright
  and https://www.qt.io/licensing/).

QCustomPlot 2.1
  Time charts.
  Licence: GNU GPL version 3 (see /usr/share/doc/libqcustomplot2.1-qt6/copyright
  and https://www.qcustomplot.com/).

libmosquitto 2
  The MQTT port.
  Licence: Eclipse Public License 2.0 or Eclipse Distribution License 1.0
  (see /usr/share/doc/libmosquitto1/copyright).

QtKeychain
  Passwords in the system&apos;s keyring.
  Licence: BSD 2-clause licence (see /usr/share/doc/libqt6keychain1/copyright).

GNU C++ runtime library (libstdc++) of the GCC compiler
  Licence: GNU GPL version 3 with the GCC Runtime Library Exception
  (see /usr/share/doc/libstdc++6/copyright).

The full licence texts are in /usr/share/common-licenses/.
</translation>
    </message>
</context>
<context>
    <name>melvort::TCaptionGroup</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Zeigen</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Einheit</source>
        <translation>Unit</translation>
    </message>
</context>
<context>
    <name>melvort::TChannelTable</name>
    <message>
        <source>Verwendete Eingangskanäle</source>
        <translation>Input channels in use</translation>
    </message>
    <message>
        <source>Verwendete Ausgangskanäle</source>
        <translation>Output channels in use</translation>
    </message>
</context>
<context>
    <name>melvort::TChartElement</name>
    <message>
        <source>Abtastperiode/Sek</source>
        <translation>Sample period/s</translation>
    </message>
    <message>
        <source>Zeitskala X</source>
        <translation>Time scale X</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Werteskala Y</source>
        <translation>Value scale Y</translation>
    </message>
    <message>
        <source>Skalenteilung</source>
        <translation>Scale divisions</translation>
    </message>
    <message>
        <source>Zeit X</source>
        <translation>Time X</translation>
    </message>
    <message>
        <source>Wert Y</source>
        <translation>Value Y</translation>
    </message>
    <message>
        <source>Kurvenhintergrund</source>
        <translation>Plot background</translation>
    </message>
    <message>
        <source>Als CSV speichern</source>
        <translation>Save as CSV</translation>
    </message>
    <message>
        <source>CSV-Dateien (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>Alle Dateien (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Ansicht zurücksetzen</source>
        <translation>Reset zoom</translation>
    </message>
    <message>
        <source>Fortsetzen</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Anhalten</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Als CSV speichern…</source>
        <translation>Save as CSV…</translation>
    </message>
    <message>
        <source>Fehler beim Speichern: Datei kann nicht geöffnet werden.
%1</source>
        <translation>Error saving: the file cannot be opened.
%1</translation>
    </message>
</context>
<context>
    <name>melvort::TChartPlot</name>
    <message>
        <source>Angehalten</source>
        <translation>Paused</translation>
    </message>
</context>
<context>
    <name>melvort::TCommandLine</name>
    <message>
        <source>wert</source>
        <comment>value of an option</comment>
        <translation>value</translation>
    </message>
    <message>
        <source>Melvort: ein Bedienpanel aus Anzeigen und Bedienelementen für ein Gerät an einer seriellen Schnittstelle, über UDP oder TCP.</source>
        <translation>Melvort: a panel of displays and controls for a device on a serial port, over UDP or TCP.</translation>
    </message>
    <message>
        <source>Zeigt diese Hilfe an.</source>
        <translation>Shows this help.</translation>
    </message>
    <message>
        <source>Zeigt die Versionsnummer an.</source>
        <translation>Shows the version number.</translation>
    </message>
    <message>
        <source>Sprache der Oberfläche für diesen Start: de (Deutsch, ohne Angabe) oder en (English).</source>
        <translation>Language of the interface for this start: de (Deutsch, the default) or en (English).</translation>
    </message>
    <message>
        <source>sprache</source>
        <comment>value of --language</comment>
        <translation>language</translation>
    </message>
    <message>
        <source>datei</source>
        <comment>the project file</comment>
        <translation>file</translation>
    </message>
    <message>
        <source>Projektdatei (*.melv), die geöffnet wird.</source>
        <translation>Project file (*.melv) to open.</translation>
    </message>
    <message>
        <source>[datei]</source>
        <comment>the project file</comment>
        <translation>[file]</translation>
    </message>
    <message>
        <source>%1
„melvort --help“ zeigt die Optionen.</source>
        <translation>%1
“melvort --help” shows the options.</translation>
    </message>
    <message>
        <source>Sprache „%1“ gibt es nicht, nur de und en.</source>
        <translation>There is no language “%1”, only de and en.</translation>
    </message>
    <message>
        <source>nur eine Projektdatei kann geöffnet werden.</source>
        <translation>only one project file can be opened.</translation>
    </message>
</context>
<context>
    <name>melvort::TConnectionStatus</name>
    <message>
        <source>Getrennt</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Verbinden...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>Verbunden</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>Verbindung verloren – warte auf Gerät</source>
        <translation>Connection lost – waiting for the device</translation>
    </message>
</context>
<context>
    <name>melvort::TCons</name>
    <message>
        <source>Konsole</source>
        <translation>Console</translation>
    </message>
    <message>
        <source>… %1 Zeichen verworfen</source>
        <translation>… %1 characters dropped</translation>
    </message>
</context>
<context>
    <name>melvort::TEEEintrag</name>
    <message>
        <source>Fehler: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Eingang</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Zeigen</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Signalausgang</source>
        <translation>Signal output</translation>
    </message>
    <message>
        <source>Signaleingang</source>
        <translation>Signal input</translation>
    </message>
    <message>
        <source>Ausgang</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Bilddatei auswählen</source>
        <translation>Choose a picture file</translation>
    </message>
    <message>
        <source>Bildformate (*.png *.bmp *.jpg *.jpeg)</source>
        <translation>Pictures (*.png *.bmp *.jpg *.jpeg)</translation>
    </message>
</context>
<context>
    <name>melvort::TElementClass</name>
    <message>
        <source>Analoganzeige</source>
        <translation>Analog gauge</translation>
    </message>
    <message>
        <source>Digitalanzeige</source>
        <translation>Numeric display</translation>
    </message>
    <message>
        <source>Zeitdiagramm</source>
        <translation>Time chart</translation>
    </message>
    <message>
        <source>Mehrfachzeitdiagramm</source>
        <translation>Multi time chart</translation>
    </message>
    <message>
        <source>Fernanzeige</source>
        <translation>Remote label</translation>
    </message>
    <message>
        <source>Zeichenausgabe</source>
        <translation>Text sender</translation>
    </message>
    <message>
        <source>Taster</source>
        <translation>Push button</translation>
    </message>
    <message>
        <source>Schalter</source>
        <translation>Switch</translation>
    </message>
    <message>
        <source>LED</source>
        <translation>LED</translation>
    </message>
    <message>
        <source>Dateirekorder</source>
        <translation>File recorder</translation>
    </message>
    <message>
        <source>Bildanzeige</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>E/A-Kanal</source>
        <translation>I/O channel</translation>
    </message>
    <message>
        <source>Balken</source>
        <translation>Bar graph</translation>
    </message>
    <message>
        <source>XY-Diagramm</source>
        <translation>XY chart</translation>
    </message>
</context>
<context>
    <name>melvort::TInterfaceSheet</name>
    <message>
        <source>Keine Schnittstellen verfügbar</source>
        <translation>No ports found</translation>
    </message>
    <message>
        <source>Kanalfilter</source>
        <translation>Channel filter</translation>
    </message>
    <message>
        <source>aktiv</source>
        <translation>on</translation>
    </message>
    <message>
        <source>bis</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Bereich 1</source>
        <translation>Range 1</translation>
    </message>
    <message>
        <source>Bereich 2</source>
        <translation>Range 2</translation>
    </message>
    <message>
        <source>Als Tabelle bearbeiten</source>
        <translation>Edit as a table</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>Datenbit</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>Parität</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>Stoppbit</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>Verfügbare Schnittstellen</source>
        <translation>Available ports</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Eigene Adresse</source>
        <translation>Own address</translation>
    </message>
    <message>
        <source>IP-Adresse</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>Gegenstelle</source>
        <translation>Remote end</translation>
    </message>
</context>
<context>
    <name>melvort::TKXAnalogDisp</name>
    <message>
        <source>Analoganzeige horizontal</source>
        <translation>Horizontal analog gauge</translation>
    </message>
    <message>
        <source>Skalenbeschriftung</source>
        <translation>Scale labels</translation>
    </message>
    <message>
        <source>Zeigen</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Nachkommastellen</source>
        <translation>Decimal places</translation>
    </message>
    <message>
        <source>Skalenbereich</source>
        <translation>Scale range</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Teilung</source>
        <translation>Divisions</translation>
    </message>
    <message>
        <source>Feinteilung</source>
        <translation>Subdivisions</translation>
    </message>
    <message>
        <source>Skalenstärke</source>
        <translation>Scale width</translation>
    </message>
    <message>
        <source>Fein</source>
        <translation>Fine</translation>
    </message>
    <message>
        <source>Zeigerfarbe</source>
        <translation>Needle color</translation>
    </message>
    <message>
        <source>Skalenfarbe</source>
        <translation>Scale color</translation>
    </message>
    <message>
        <source>Skalenhintergrund</source>
        <translation>Scale background</translation>
    </message>
    <message>
        <source>Zeigt Zahlenwert, der sich aus der in Eingang definierten Berechnungsvorschrift bestimmt, auf einer Analogskala an. Eingangswerte müssen als Zahlenwert (&quot;F&quot;) formatiert sein 
Bsp: Eingang &quot;#5&quot; führt mit Befehl &quot;#5F12;&quot; zur Darstellung des Wertes &quot;12&quot; auf der Skala.</source>
        <translation>Shows a number, calculated by the formula in Input, on an analog scale. Input values must be formatted as numbers (&quot;F&quot;) 
Example: input &quot;#5&quot; with the command &quot;#5F12;&quot; shows the value &quot;12&quot; on the scale.</translation>
    </message>
    <message>
        <source>Die Teilung muss zwischen 1 und %1 liegen; der bisherige Wert bleibt.</source>
        <translation>Divisions must lie between 1 and %1; the value stays as it was.</translation>
    </message>
    <message>
        <source>Die Feinteilung darf höchstens %1 sein; der bisherige Wert bleibt.</source>
        <translation>Subdivisions can be at most %1; the value stays as it was.</translation>
    </message>
    <message>
        <source>Min und Max des Skalenbereichs müssen verschiedene Zahlen sein; der bisherige Wert bleibt.</source>
        <translation>Min and Max of the scale range must be different numbers; the value stays as it was.</translation>
    </message>
</context>
<context>
    <name>melvort::TKXBargraph</name>
    <message>
        <source>Balkenanzeige</source>
        <translation>Bar graph</translation>
    </message>
    <message>
        <source>Modus</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Eingang</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Ausgang</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Ein- und Ausgang</source>
        <translation>Input and output</translation>
    </message>
    <message>
        <source>Ausrichtung</source>
        <translation>Orientation</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Skalenbeschriftung</source>
        <translation>Scale labels</translation>
    </message>
    <message>
        <source>Zeigen</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Skalenbereich</source>
        <translation>Scale range</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Anzahl Stufen</source>
        <translation>Number of steps</translation>
    </message>
    <message>
        <source>Stufenabstand</source>
        <translation>Step gap</translation>
    </message>
    <message>
        <source>Randabstand</source>
        <translation>Margin</translation>
    </message>
    <message>
        <source>X=</source>
        <translation>X=</translation>
    </message>
    <message>
        <source>Y=</source>
        <translation>Y=</translation>
    </message>
    <message>
        <source>Leuchteffekt</source>
        <translation>Glow</translation>
    </message>
    <message>
        <source>Leuchtfarbe</source>
        <translation>Light color</translation>
    </message>
    <message>
        <source>Schattenfarbe</source>
        <translation>Shadow color</translation>
    </message>
    <message>
        <source>Balkenhintergrund</source>
        <translation>Bar background</translation>
    </message>
    <message>
        <source>Die Balkenanzeige kann als Anzeigeinstrument oder zur Ausgabe verwendet werden (entsprechend Modus einstellen). Bei Verwendung als Ausgabe wird der Wert bei Loslassen der Maustaste gesendet.
Dieses Instrument verarbeitet und sendet als Zahlenwert (&quot;F&quot;) formatierte Werte. </source>
        <translation>The bar graph can be used as a display or as an output (set Mode to match). Used as an output, it sends the value when the mouse button is released.
This instrument takes and sends values formatted as numbers (&quot;F&quot;). </translation>
    </message>
    <message>
        <source>Die Anzahl Stufen muss zwischen 1 und %1 liegen; der bisherige Wert bleibt.</source>
        <translation>The number of steps must lie between 1 and %1; the value stays as it was.</translation>
    </message>
    <message>
        <source>Min und Max des Skalenbereichs müssen verschiedene Zahlen sein; der bisherige Wert bleibt.</source>
        <translation>Min and Max of the scale range must be different numbers; the value stays as it was.</translation>
    </message>
</context>
<context>
    <name>melvort::TKXButton</name>
    <message>
        <source>Taster</source>
        <translation>Push button</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Zeigen</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Ein-Aus-Signal</source>
        <translation>On-off signal</translation>
    </message>
    <message>
        <source>Aktiv</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Schriftart</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Sendet beim Drücken des Tasters den Wert 1 als Zahlenwert (&quot;F&quot;). Im Modus &quot;Ein-Aus-Signal&quot; wird beim Durchdrücken des Tasters der Wert 1 und beim Loslassen der Wert 0 gesendet.
Bsp: Mit Ausgang &quot;#5&quot; erzeugt ein Drücken den Befehl &quot;#5F1;&quot;</source>
        <translation>Sends the value 1 as a number (&quot;F&quot;) when the button is pressed. In the mode &quot;On-off signal&quot; it sends the value 1 when the button is pressed down and the value 0 when it is released.
Example: with output &quot;#5&quot; a press sends the command &quot;#5F1;&quot;</translation>
    </message>
</context>
<context>
    <name>melvort::TKXElement</name>
    <message>
        <source>Ausgang</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Eingang</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>%1 fehlerhaft: %2</source>
        <extracomment>The input&apos;s name (&quot;Eingang&quot;, &quot;Ausgang&quot;, &quot;Eingang Kanal 2&quot;) and why it fails.</extracomment>
        <translation>%1 faulty: %2</translation>
    </message>
    <message>
        <source>Abmaße</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Höhe</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>X =</source>
        <translation>X =</translation>
    </message>
    <message>
        <source>Y =</source>
        <translation>Y =</translation>
    </message>
    <message>
        <source>Hintergrundfarbe</source>
        <translation>Background color</translation>
    </message>
    <message>
        <source>Rahmenfarbe</source>
        <translation>Frame color</translation>
    </message>
    <message>
        <source>Rahmenbreite</source>
        <translation>Frame width</translation>
    </message>
    <message>
        <source>Eingang Kanal %1</source>
        <translation>Input channel %1</translation>
    </message>
    <message>
        <source>X-Eingang</source>
        <translation>X input</translation>
    </message>
    <message>
        <source>Y-Eingang</source>
        <translation>Y input</translation>
    </message>
    <message>
        <source>X-Eingang %1</source>
        <translation>X input %1</translation>
    </message>
    <message>
        <source>Y-Eingang %1</source>
        <translation>Y input %1</translation>
    </message>
</context>
<context>
    <name>melvort::TKXFileRec</name>
    <message>
        <source>Dateirekorder</source>
        <translation>File recorder</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Nummerierung</source>
        <translation>Numbering</translation>
    </message>
    <message>
        <source>Aufzeichnen</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Zeitstempel</source>
        <translation>Time stamp</translation>
    </message>
    <message>
        <source>Dateiformat</source>
        <translation>File format</translation>
    </message>
    <message>
        <source>csv-kompatibel</source>
        <translation>CSV compatible</translation>
    </message>
    <message>
        <source>Schreibt eingehende numerische Werte in Datei. Optional können die Werte durchnummeriert werden und/oder mit einem Zeitstempel (in Sekunden) versehen werden. Nach dem Öffnen des Projekts und nach &quot;Werte zurücksetzen&quot; wird die Datei überschrieben. Ansonsten werden bei mehrmaligem Verbinden die Werte jeweils angehängt.
Die Option &quot;csv-kompatibel&quot; ermöglicht eine Spaltentrennung beim Öffnen der Datei mit Tabellenkalkulationen.</source>
        <translation>Writes incoming numbers to a file. The values can be numbered and/or get a time stamp (in seconds). After the project is opened and after &quot;Reset values&quot; the file is overwritten; otherwise each new connection appends its values.
The option &quot;CSV compatible&quot; separates the columns when the file is opened in a spreadsheet.</translation>
    </message>
    <message>
        <source>Datenträger voll</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>Datei zu groß</source>
        <translation>file too large</translation>
    </message>
    <message>
        <source>Datenträger ist schreibgeschützt</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>Ein-/Ausgabefehler</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>Das ist die Projektdatei; sie wird nicht überschrieben</source>
        <translation>This is the project file; it is not overwritten</translation>
    </message>
    <message>
        <source>Schreiben außerhalb des Projektordners nicht zugelassen</source>
        <translation>Writing outside the project folder is not allowed</translation>
    </message>
    <message>
        <source>Datei kann nicht geöffnet werden (%1)</source>
        <translation>The file cannot be opened (%1)</translation>
    </message>
    <message>
        <source>Datei kann nicht angelegt werden (%1)</source>
        <translation>The file cannot be created (%1)</translation>
    </message>
    <message>
        <source>Datei kann nicht geschrieben werden (%1)</source>
        <translation>The file cannot be written (%1)</translation>
    </message>
    <message>
        <source>Fehler: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Dateirekorder &quot;%1&quot;: %2: %3</source>
        <translation>File recorder &quot;%1&quot;: %2: %3</translation>
    </message>
</context>
<context>
    <name>melvort::TKXInOut</name>
    <message>
        <source>Eingabe/Ausgabe</source>
        <translation>Input/output</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Zeigen</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Abmaße</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Höhe</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Beim Ausführen</source>
        <translation>When running</translation>
    </message>
    <message>
        <source>ausblenden</source>
        <translation>hide</translation>
    </message>
    <message>
        <source>Eingehende Werte werden berechnet und sofort an den Ausgang geleitet. Auf diese Weise können von der Gegenstelle ausgelöste Berechungen durchgeführt werden oder auch Werte von einer Schnittstelle an die nächste weitergeleitet werden.
Wenn kein Ausgang angegeben ist, wird der Eingang dennoch berechnet.</source>
        <translation>Incoming values are calculated and passed straight to the output. So the remote end can have calculations done, or values can be passed on from one port to the next.
Without an output the input is still calculated.</translation>
    </message>
</context>
<context>
    <name>melvort::TKXMultiTimeChart</name>
    <message>
        <source>Mehrfach-Zeitdiagramm</source>
        <translation>Multi time chart</translation>
    </message>
    <message>
        <source>Eingang Kanal %1</source>
        <translation>Input channel %1</translation>
    </message>
    <message>
        <source>Aktiv</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Legende</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>Zeigen</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Farbe Messkurve %1</source>
        <translation>Color of curve %1</translation>
    </message>
    <message>
        <source>Aufzeichnung in gleicher Weise wie Zeitdiagramm, jedoch mit vier Kurven, die sich aus der jeweiligen Formel bestimmen. Die Aufzeichnung erfolgt in Intervallen definiert in &quot;Abtastperiode&quot; (in Sekunden).
Bsp: Eingang &quot;#5&quot; führt mit Befehl &quot;#5F12,3;&quot; zur Aufzeichnung von &quot;12,3&quot;</source>
        <translation>Records like the time chart, but with four curves, each calculated by its own formula. Values are recorded at the interval set in &quot;Sample period&quot; (in seconds).
Example: input &quot;#5&quot; with the command &quot;#5F12,3;&quot; records &quot;12,3&quot;</translation>
    </message>
</context>
<context>
    <name>melvort::TKXNumericDisp</name>
    <message>
        <source>Numerische Digitalanzeige</source>
        <translation>Numeric display</translation>
    </message>
    <message>
        <source>Nachkommastellen</source>
        <translation>Decimal places</translation>
    </message>
    <message>
        <source>Feste Kommastellen</source>
        <translation>Fixed decimals</translation>
    </message>
    <message>
        <source>Schriftart</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Zeigt Zahlenwert numerisch an, der sich aus der in Eingang definierten Berechnungsvorschrift bestimmt. Eingangswerte müssen als Zahlenwert (&quot;F&quot;) formatiert sein 
Bsp: Eingang &quot;#5+1&quot; führt mit Befehl &quot;#5F12,3;&quot; zur Anzeige &quot;13,3&quot;</source>
        <translation>Shows a number, calculated by the formula in Input, as digits. Input values must be formatted as numbers (&quot;F&quot;) 
Example: input &quot;#5+1&quot; with the command &quot;#5F12,3;&quot; shows &quot;13,3&quot;</translation>
    </message>
</context>
<context>
    <name>melvort::TKXPicture</name>
    <message>
        <source>Bildanzeige</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Bildmodus</source>
        <translation>Picture mode</translation>
    </message>
    <message>
        <source>Einpassen</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>Strecken</source>
        <translation>Stretch</translation>
    </message>
    <message>
        <source>Feste Breite</source>
        <translation>Fixed width</translation>
    </message>
    <message>
        <source>Feste Höhe</source>
        <translation>Fixed height</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Original size</translation>
    </message>
    <message>
        <source>Abmaße</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Höhe</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Anzahl Bilder</source>
        <translation>Number of pictures</translation>
    </message>
    <message>
        <source>Bilddatei (=%1)</source>
        <translation>Picture file (=%1)</translation>
    </message>
    <message>
        <source>Anfangswert</source>
        <translation>Initial value</translation>
    </message>
    <message>
        <source>Schriftart</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Bildanzeige für die Formate PNG, BMP und JPG. Es können bis zu 10 Bilder hinterlegt werden. Jedem Bild ist ein Index zugeordnet über welchen es über den Eingang angewählt werden kann. Ein Eingangswert von 0 blendet das Instrument aus, ein Wert von 1 zeigt Bild 1 usw.. Zwischenwerte werden aufgerundet.
Das Instrument ist genauso zur statischen Anzeige eines Bildes geeignet. Der Eingang bleibt in diesem Fall frei.</source>
        <translation>Shows pictures in PNG, BMP and JPG. Up to 10 pictures can be set. Each picture has an index by which the input chooses it. An input value of 0 hides the instrument, a value of 1 shows picture 1, and so on. Values in between are rounded up.
The instrument can also show a single picture that never changes. Leave the input empty then.</translation>
    </message>
</context>
<context>
    <name>melvort::TKXRemoteLabel</name>
    <message>
        <source>Fernanzeige</source>
        <translation>Remote label</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Schriftart</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Zeigt Zeichenfolge (&quot;S&quot;) an, die über den in Signaleingang definierten Kanal eingeht.
Bsp: Mit Eingang &quot;#5&quot; erscheint die Anzeige &quot;Eins&quot; beim Befehl &quot;#5SEins;&quot;</source>
        <translation>Shows the text (&quot;S&quot;) that arrives on the channel set in Signal input.
Example: with input &quot;#5&quot; the command &quot;#5SOne;&quot; shows &quot;One&quot;</translation>
    </message>
</context>
<context>
    <name>melvort::TKXStringSend</name>
    <message>
        <source>Zeichenausgabe</source>
        <translation>Text sender</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Zeigen</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Schriftart</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Farbe Schriftfeld</source>
        <translation>Text field color</translation>
    </message>
    <message>
        <source>Sendet beliebige im Textfeld eingegebene Zeichenfolge an den in Signalausgang angegebenen Kanal.
Bsp: Zeichenfolge &quot;Test12&quot; und Ausgang &quot;#5&quot; resultiert in Ausgabe &quot;#5STest12;&quot;</source>
        <translation>Sends any text typed into the text field to the channel set in Signal output.
Example: text &quot;Test12&quot; and output &quot;#5&quot; send &quot;#5STest12;&quot;</translation>
    </message>
</context>
<context>
    <name>melvort::TKXSwitch</name>
    <message>
        <source>Schalterleiste</source>
        <translation>Switch bar</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Zeigen</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Ausrichtung</source>
        <translation>Orientation</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Modus</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>XOR - Radioleiste</source>
        <translation>XOR - radio bar</translation>
    </message>
    <message>
        <source>DIP-Schalter</source>
        <translation>DIP switch</translation>
    </message>
    <message>
        <source>Schaltflächen</source>
        <translation>Switches</translation>
    </message>
    <message>
        <source>Beschriftung (=%1)</source>
        <translation>Caption (=%1)</translation>
    </message>
    <message>
        <source>Schriftart</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Schalterleiste mit 1 bis 10 Schaltelementen. Es sind drei unterschiedliche Modi möglich:
1. Im XOR-Modus ist immer nur ein Schalter gedrückt, wird ein anderer Schalter gedrückt, löst sich automatisch der zuvor gedrückte. In diesem Modus wird der Index (0..9) als Wert an die Schnittstelle geschickt. Zum Beispiel mit #5 als Ausgang ergibt sich der Befehl #5F2; wenn der dritte Schalter von links (bzw. oben) gedrückt wurde.
2. Im Modus &quot;Schaltleiste&quot; können auch mehrere Schalter gleichzeitig gedrückt sein. Beim Drücken wird die Schalternummer gefolgt vom Zustand (0 oder 1) gesendet. Bei Drücken des dritten Schalters ergibt sich #5F20;, wenn er zuvor schon gedrückt war, ansonsten #5F21; (ist nun gedrückt).
3. Beim Modus DIP-Schalter können ebenfalls mehrere Schalter gleichzeitig gedrückt sein. Der Schalterindex wird binär interpretiert (2 hoch Index) und bei Druck einer Taste gesendet. Bei gedrückten Tasten 0 und 2 ergibt sich der Wert 5 (=1+4) für den Ausgang (z.B. #5F5;).</source>
        <translation>Switch bar with 1 to 10 switches. There are three modes:
1. In XOR mode only one switch is down at a time: pressing another one releases the one before. In this mode the index (0..9) is sent as the value. For example, with #5 as output, pressing the third switch from the left (or top) sends #5F2;.
2. In the mode &quot;Switch bar&quot; several switches can be down at once. A press sends the switch number followed by its state (0 or 1). Pressing the third switch sends #5F20; if it was down before, otherwise #5F21; (it is down now).
3. In the mode DIP switch several switches can be down at once as well. The switch index counts as a binary digit (2 to the power of the index), and a press sends the sum. With switches 0 and 2 down the output gets the value 5 (=1+4) (e.g. #5F5;).</translation>
    </message>
</context>
<context>
    <name>melvort::TKXTimeChart</name>
    <message>
        <source>Zeitdiagramm</source>
        <translation>Time chart</translation>
    </message>
    <message>
        <source>Farbe Messkurve</source>
        <translation>Curve color</translation>
    </message>
    <message>
        <source>Zeichnet Zahlenwerte (&quot;F&quot;) auf, die sich aus der in Eingang definierten Berechnungsvorschrift bestimmen. Die Aufzeichnung erfolgt in Intervallen definiert in &quot;Abtastperiode&quot; (in Sekunden) aus dem internen Speicher, es ist keine Aktualisierung über den Eingang in gleichem Maße erforderlich.
Bsp: Eingang &quot;#5&quot; führt mit Befehl &quot;#5F12,3;&quot; zur Aufzeichnung von &quot;12,3&quot;</source>
        <translation>Records numbers (&quot;F&quot;) calculated by the formula in Input. Values are taken from the internal store at the interval set in &quot;Sample period&quot; (in seconds), so the input need not be updated as often.
Example: input &quot;#5&quot; with the command &quot;#5F12,3;&quot; records &quot;12,3&quot;</translation>
    </message>
</context>
<context>
    <name>melvort::TKXXYChart</name>
    <message>
        <source>Min und Max des Skalenbereichs müssen verschiedene Zahlen sein; der bisherige Wert bleibt.</source>
        <translation>Min and Max of the scale range must be different numbers; the value stays as it was.</translation>
    </message>
    <message>
        <source>Aktiv</source>
        <translation>On</translation>
    </message>
    <message>
        <source>XY-Diagramm</source>
        <translation>XY chart</translation>
    </message>
    <message>
        <source>Legende</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>Zeigen</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Abtastperiode/Sek</source>
        <translation>Sample period/s</translation>
    </message>
    <message>
        <source>Anzahl Punkte</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>Darstellung</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>Linie</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Punkte</source>
        <translation>Dots</translation>
    </message>
    <message>
        <source>Skalierung</source>
        <translation>Scaling</translation>
    </message>
    <message>
        <source>Automatisch</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Skala X</source>
        <translation>Scale X</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Skala Y</source>
        <translation>Scale Y</translation>
    </message>
    <message>
        <source>Skalenteilung</source>
        <translation>Scale divisions</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Kurvenhintergrund</source>
        <translation>Plot background</translation>
    </message>
    <message>
        <source>Farbe Kurve %1</source>
        <translation>Colour curve %1</translation>
    </message>
    <message>
        <source>Zeichnet einen Wert über einem anderen auf: je Kurve werden X-Eingang und Y-Eingang in Intervallen definiert in &quot;Abtastperiode&quot; (in Sekunden) gemeinsam abgetastet und als Punkt (x, y) eingetragen. Es bleiben die letzten &quot;Anzahl Punkte&quot; Punkte (höchstens 1000000); der neueste ist mit einem Ring markiert. Ein Wert, der keine Zahl ist, unterbricht die Linie.
Bsp: X-Eingang &quot;#5&quot;, Y-Eingang &quot;#6&quot; zeichnet eine Lissajous-Figur, wenn #5 und #6 Sinuswerte verschiedener Frequenz sind</source>
        <translation>Records one value against another: for each curve, X input and Y input are sampled together at intervals set in &quot;Sample period&quot; (in seconds) and entered as a point (x, y). The last &quot;Points&quot; points are kept (at most 1000000); the newest is marked with a ring. A value that is not a number breaks the line.
E.g.: X input &quot;#5&quot;, Y input &quot;#6&quot; draws a Lissajous figure when #5 and #6 are sine values of different frequency</translation>
    </message>
</context>
<context>
    <name>melvort::TKXled</name>
    <message>
        <source>LED-Anzeige</source>
        <translation>LED</translation>
    </message>
    <message>
        <source>Anzahl Farben</source>
        <translation>Number of colors</translation>
    </message>
    <message>
        <source>Nachtfarbe (=0)</source>
        <translation>Off color (=0)</translation>
    </message>
    <message>
        <source>Leuchtfarbe (=%1)</source>
        <translation>Light color (=%1)</translation>
    </message>
    <message>
        <source>Schriftart</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Einzelne LED. Die Anzahl der Leuchtfarben kann bis maximal 10 Farben eingestellt werden. Jeder Farbe ist ein Index zugeordnet (0;1;2;3...) über welchen sie über den Eingang angewählt werden kann. Ein Eingangswert von 0 zeigt die Nachtfarbe, ein Wert von 1 die Leuchtfarbe 1 usw.. Zwischenwerte werden aufgerundet. Die Anzeige wird direkt übernommen und sollte daher nicht übertrieben oft aktualisiert werden.</source>
        <translation>A single LED. Up to 10 light colors can be set. Each color has an index (0;1;2;3...) by which the input chooses it. An input value of 0 shows the off color, a value of 1 light color 1, and so on. Values in between are rounded up. The LED changes at once, so do not update it too often.</translation>
    </message>
</context>
<context>
    <name>melvort::TMainForm</name>
    <message>
        <source>Ausführen</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Konsole</source>
        <translation>Console</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Schnittstelle</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>Anmeldung abgelehnt.</source>
        <translation>Login refused.</translation>
    </message>
    <message>
        <source>Passwort für %1 bei %2:</source>
        <translation>Password for %1 at %2:</translation>
    </message>
    <message>
        <source>MQTT-Anmeldung</source>
        <translation>MQTT login</translation>
    </message>
    <message>
        <source>Mitschnitt</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Mitschnitte (*.melvrec)</source>
        <translation>Recordings (*.melvrec)</translation>
    </message>
    <message>
        <source>Neu</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Speichern unter</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Über Melvort</source>
        <translation>About Melvort</translation>
    </message>
    <message>
        <source>Rückgängig</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Wiederholen</source>
        <translation>Redo</translation>
    </message>
</context>
<context>
    <name>melvort::TPageBand</name>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Schnittstelle</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>Verbinden</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Trennen</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Nach links</source>
        <translation>Scroll left</translation>
    </message>
    <message>
        <source>Nach rechts</source>
        <translation>Scroll right</translation>
    </message>
    <message>
        <source>Abspielen</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Instrumente</source>
        <translation>Instruments</translation>
    </message>
    <message>
        <source>Werte löschen</source>
        <translation>Clear values</translation>
    </message>
    <message>
        <source>Mitschnitt</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Manuelle Befehle</source>
        <translation>Manual commands</translation>
    </message>
    <message>
        <source>Eingang</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Ausgang</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Anzeige</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Kompilierstatus</source>
        <translation>Compile state</translation>
    </message>
    <message>
        <source>Aktualisierung</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Wiedergabe</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>so schnell wie möglich</source>
        <translation>as fast as possible</translation>
    </message>
    <message>
        <source>Schleife</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Rückgängig</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Wiederholen</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Instrumente Hinzufügen</source>
        <translation>Add instruments</translation>
    </message>
    <message>
        <source>Hilfsmittel</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Kanalliste</source>
        <translation>Channel list</translation>
    </message>
    <message>
        <source>Hintergrund</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Anzeige Löschen</source>
        <translation>Clear display</translation>
    </message>
    <message>
        <source>Konsole aktiv</source>
        <translation>Console active</translation>
    </message>
    <message>
        <source>Wenn aktiviert, zeigt die Konsole alle Werte und Zeichenketten an, die </source>
        <translation>When active, the console shows every value and string that </translation>
    </message>
    <message>
        <source>über Kanal 0 eingehen. Kanal 0 ist reserviert für die Konsole.</source>
        <translation>comes in on channel 0. Channel 0 is reserved for the console.</translation>
    </message>
    <message>
        <source>Zeilenumbrüche werden mit &quot;\n&quot; erzeugt.</source>
        <translation>Line breaks are made with &quot;\n&quot;.</translation>
    </message>
    <message>
        <source>Bsp: &quot;#0F12,3;&quot; (=&quot;12,3&quot;) oder &quot;#0SEins\n;&quot; (=&quot;Eins&quot; mit Umbruch)</source>
        <translation>E.g. &quot;#0F12,3;&quot; (=&quot;12,3&quot;) or &quot;#0SOne\n;&quot; (=&quot;One&quot; with a line break)</translation>
    </message>
    <message>
        <source>Terminal aktiv</source>
        <translation>Terminal active</translation>
    </message>
    <message>
        <source>Wenn aktiviert, zeigt das Terminal alle eingehenden Zeichen jener </source>
        <translation>When active, the terminal shows every character received on the </translation>
    </message>
    <message>
        <source>Schnittstelle an, welche in der Schnittstellenliste an erster Stelle steht.</source>
        <translation>interface that comes first in the list of interfaces.</translation>
    </message>
    <message>
        <source>Gültige Befehle werden im rechten Fenster aufgelistet.</source>
        <translation>Valid commands are listed in the window on the right.</translation>
    </message>
    <message>
        <source>Das &apos;x&apos; zeigt an, dass der Befehl an ein Instrument weitergeleitet wurde.</source>
        <translation>The &apos;x&apos; shows that the command was passed on to an instrument.</translation>
    </message>
    <message>
        <source>Schnittstelle Hinzufügen</source>
        <translation>Add interface</translation>
    </message>
    <message>
        <source>Aktion</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Verbindungstest</source>
        <translation>Connection test</translation>
    </message>
    <message>
        <source>Automatisch wieder verbinden</source>
        <translation>Reconnect automatically</translation>
    </message>
    <message>
        <source>Es können mehrere Schnittstellen eingerichtet werden. Bei aktiviertem </source>
        <translation>Several interfaces can be set up. With the channel filter on, </translation>
    </message>
    <message>
        <source>Kanalfilter werden nur Befehle mit Kanälen innerhalb der </source>
        <translation>only commands on channels within the </translation>
    </message>
    <message>
        <source>angegebenen Bereiche entgegengenommen (Eingang) und gesendet </source>
        <translation>given ranges are taken in (input) and sent </translation>
    </message>
    <message>
        <source>(Ausgang). Kanal #0 bis #49 sind Broadcast-Kanäle (nicht filterbar).</source>
        <translation>(output). Channels #0 to #49 are broadcast channels (not filtered).</translation>
    </message>
</context>
<context>
    <name>melvort::TPanelBounds</name>
    <message>
        <source>ein Blatt fasst höchstens %1 Elemente</source>
        <translation>a sheet holds %1 elements at most</translation>
    </message>
    <message>
        <source>ein Projekt fasst höchstens %1 Elemente</source>
        <translation>a project holds %1 elements at most</translation>
    </message>
    <message>
        <source>ein Projekt fasst höchstens %1 Blätter</source>
        <translation>a project holds %1 sheets at most</translation>
    </message>
    <message>
        <source>Kein Platz mehr: %1.</source>
        <translation>No room left: %1.</translation>
    </message>
    <message>
        <source>Blatt „%1“: %2 Elemente weggelassen (%3).</source>
        <translation>Sheet “%1”: %2 elements left out (%3).</translation>
    </message>
    <message>
        <source>%1 weitere Blätter mit zusammen %2 Elementen weggelassen (%3).</source>
        <translation>%1 more sheets with %2 elements in all left out (%3).</translation>
    </message>
</context>
<context>
    <name>melvort::TPropertyEditor</name>
    <message>
        <source>EEList nicht initialisiert! Fehlender Aufruf von EEInit in uInit?</source>
        <translation>Property list not set up: EEInit was not called at start.</translation>
    </message>
</context>
<context>
    <name>melvort::TRecentMenu</name>
    <message>
        <source>(noch keine)</source>
        <translation>(none yet)</translation>
    </message>
    <message>
        <source>Die Datei existiert nicht mehr.</source>
        <translation>The file no longer exists.</translation>
    </message>
    <message>
        <source>Zuletzt geöffnet</source>
        <translation>Recently opened</translation>
    </message>
</context>
<context>
    <name>melvort::TRecorderPermission</name>
    <message>
        <source>Der Dateirekorder „%1“ schreibt nach „%2“. Zulassen?</source>
        <translation>The file recorder “%1” writes to “%2”. Allow it?</translation>
    </message>
    <message>
        <source>Dateirekorder</source>
        <translation>File recorder</translation>
    </message>
    <message>
        <source>Zulassen</source>
        <translation>Allow</translation>
    </message>
    <message>
        <source>Nicht zulassen</source>
        <translation>Do not allow</translation>
    </message>
</context>
<context>
    <name>melvort::TRunRecording</name>
    <message>
        <source>Der Mitschnitt „%1“ kann nicht geschrieben werden: %2.</source>
        <translation>The recording “%1” cannot be written: %2.</translation>
    </message>
    <message>
        <source>Mitschnitt: %1 Befehle verworfen</source>
        <translation>Recording: %1 commands dropped</translation>
    </message>
    <message>
        <source>Der Mitschnitt „%1“ wurde angehalten: %2. Die Datei endet mit der letzten ganzen Zeile.</source>
        <translation>The recording “%1” was stopped: %2. The file ends with the last whole line.</translation>
    </message>
</context>
<context>
    <name>melvort::TRunSheet</name>
    <message>
        <source>Nach Vorne</source>
        <translation>Bring to front</translation>
    </message>
    <message>
        <source>Nach Hinten</source>
        <translation>Send to back</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>melvort::TSheetBckgnd</name>
    <message>
        <source>Blatthintergrund</source>
        <translation>Sheet background</translation>
    </message>
    <message>
        <source>Ausführen</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Bildmodus</source>
        <translation>Picture mode</translation>
    </message>
    <message>
        <source>Strecken</source>
        <translation>Stretch</translation>
    </message>
    <message>
        <source>Feste Breite</source>
        <translation>Fixed width</translation>
    </message>
    <message>
        <source>Feste Höhe</source>
        <translation>Fixed height</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Original size</translation>
    </message>
    <message>
        <source>Abmaße</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Höhe</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Bilddatei</source>
        <translation>Picture file</translation>
    </message>
    <message>
        <source>Hintergrundfarben und Hintergrundbild.
Die Einstellungen beziehen sich nur auf das aktuelle Blatt. Weitere Blätter werden getrennt eingestellt.</source>
        <translation>Background colors and background picture.
The settings apply to the current sheet only; each further sheet has its own.</translation>
    </message>
</context>
<context>
    <name>melvort::TTabLeiste</name>
    <message>
        <source>Neues Blatt</source>
        <translation>New sheet</translation>
    </message>
    <message>
        <source>Blatt Löschen</source>
        <translation>Delete sheet</translation>
    </message>
    <message>
        <source>Nach Links</source>
        <translation>Move left</translation>
    </message>
    <message>
        <source>Nach Rechts</source>
        <translation>Move right</translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation>Rename</translation>
    </message>
</context>
<context>
    <name>melvort::TTableDialog</name>
    <message>
        <source>Zeile hinzufügen</source>
        <translation>Add row</translation>
    </message>
    <message>
        <source>Zeile entfernen</source>
        <translation>Remove row</translation>
    </message>
</context>
<context>
    <name>melvort::TTerm</name>
    <message>
        <source>Gefilterte Befehle</source>
        <translation>Filtered commands</translation>
    </message>
    <message>
        <source>verarbeitet</source>
        <translation>processed</translation>
    </message>
</context>
</TS>
