<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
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
</TS>
