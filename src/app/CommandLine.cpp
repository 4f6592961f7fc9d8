#include "CommandLine.h"

#include <QCommandLineParser>

#ifndef MELVORT_VERSION
#define MELVORT_VERSION "0.0.0"
#endif

namespace melvort {
namespace {

// Options that QApplication takes for itself; they must not count as unknown here.
void AddQtWindowOptions(QCommandLineParser& parser) {
    const char* withValue[] = {
        "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
        "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
        "display",     "geometry",           "title"};
    for (const char* name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setValueName(QStringLiteral("wert"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

}  // namespace

QString VersionNumber() {
    return QStringLiteral(MELVORT_VERSION);
}

QString VersionText() {
    return QStringLiteral("melvort %1").arg(VersionNumber());
}

TCommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Melvort: ein Bedienpanel aus Anzeigen und Bedienelementen für ein Gerät "
                       "an einer seriellen Schnittstelle, über UDP oder TCP."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Zeigt diese Hilfe an."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Zeigt die Versionsnummer an."));
    parser.addOption(help);
    parser.addOption(version);
    AddQtWindowOptions(parser);
    parser.addPositionalArgument(QStringLiteral("datei"),
                                 QStringLiteral("Projektdatei (*.melv), die geöffnet wird."),
                                 QStringLiteral("[datei]"));

    TCommandLine result;
    const QString program = arguments.isEmpty() ? QStringLiteral("melvort") : arguments.first();
    if (!parser.parse(arguments.isEmpty() ? QStringList{program} : arguments)) {
        result.Exit = true;
        result.ExitCode = 2;
        result.Err = QStringLiteral("melvort: %1\n„melvort --help“ zeigt die Optionen.\n")
                         .arg(parser.errorText());
        return result;
    }
    if (parser.isSet(help)) {
        result.Exit = true;
        result.Out = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.Exit = true;
        result.Out = VersionText() + QLatin1Char('\n');
        return result;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        result.Exit = true;
        result.ExitCode = 2;
        result.Err = QStringLiteral("melvort: nur eine Projektdatei kann geöffnet werden.\n");
        return result;
    }
    if (!files.isEmpty()) {
        result.ProjectFile = files.first();
    }
    return result;
}

}  // namespace melvort
