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
        <translation>TLS (ein/aus)</translation>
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

GNU C++ runtime library (libstdc++) of the GCC compiler
  Licence: GNU GPL version 3 with the GCC Runtime Library Exception
  (see /usr/share/doc/libstdc++6/copyright).

The full licence texts are in /usr/share/common-licenses/.
</translation>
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
