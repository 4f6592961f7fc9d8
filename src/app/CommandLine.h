#pragma once

#include <QString>
#include <QStringList>

namespace melvort {

// What the command line asks for. "--help" and "--version" answer and end the program; an
// unknown option or language ends it with status 2; otherwise the window starts, with a
// project file when one is named. The texts come in the language installed at parsing, so
// "--language" is read first and the line parsed again once it is applied.
struct TCommandLine {
    bool Exit = false;
    int ExitCode = 0;
    // Printed on stdout and stderr before exiting.
    QString Out;
    QString Err;
    QString ProjectFile;
    // The code given with "--language" ("de", "en"), empty without it.
    QString Language;
};

// Reads the arguments (the program's name first). Qt's own window options such as
// "-platform offscreen" or "-style fusion" are accepted and left to Qt.
TCommandLine ParseCommandLine(const QStringList& arguments);

// The project's version number, such as "0.42".
QString VersionNumber();

// "melvort 0.42".
QString VersionText();

}  // namespace melvort
