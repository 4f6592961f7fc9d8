/*
 * Turns the program's arguments into a TCommandLine without printing, exiting or opening a file
 * itself. Qt's parser is told the options first, then reads the list, and the result is filled
 * step by step: a parse error ends it first, then a bad language, then help, version and too many
 * files. Failures share one path that sets the status and the error text, while help and version
 * leave the status at 0. The version functions supply the text for the version answer.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include "app/Language.h"

#ifndef MELVORT_VERSION
// Stands in when the build defines no version. A definition must be a quoted literal, as
// QStringLiteral accepts nothing else.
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
        // The value name is what makes the option take the next word. Without it, "-style fusion
        // panel.melv" would leave two positional words and be refused as two project files.
        option.setValueName(
            QCoreApplication::translate("melvort::TCommandLine", "wert", "value of an option"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    // These take no value, so in "-reverse panel.melv" the second word remains the project file.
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
    parser.setApplicationDescription(QCoreApplication::translate(
        "melvort::TCommandLine",
        "Melvort: ein Bedienpanel aus Anzeigen und Bedienelementen für ein Gerät "
        "an einer seriellen Schnittstelle, über UDP oder TCP."));
    // By default Qt reads "-style" as the single letters s, t, y, l and e, which would be unknown
    // options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("melvort::TCommandLine", "Zeigt diese Hilfe an."));
    const QCommandLineOption version(
        {QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("melvort::TCommandLine", "Zeigt die Versionsnummer an."));
    const QCommandLineOption language(
        QStringLiteral("language"),
        QCoreApplication::translate("melvort::TCommandLine",
                                    "Sprache der Oberfläche für diesen Start: de (Deutsch, "
                                    "ohne Angabe) oder en (English)."),
        QCoreApplication::translate("melvort::TCommandLine", "sprache", "value of --language"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(language);
    AddQtWindowOptions(parser);
    parser.addPositionalArgument(
        QCoreApplication::translate("melvort::TCommandLine", "datei", "the project file"),
        QCoreApplication::translate("melvort::TCommandLine",
                                    "Projektdatei (*.melv), die geöffnet wird."),
        QCoreApplication::translate("melvort::TCommandLine", "[datei]", "the project file"));

    TCommandLine result;
    const QString program = arguments.isEmpty() ? QStringLiteral("melvort") : arguments.first();
    // Changes the shared result and returns a copy, so a language accepted earlier stays in a
    // later failure.
    auto fail = [&result](const QString& message) {
        result.Exit = true;
        result.ExitCode = 2;
        result.Err = QStringLiteral("melvort: ") + message + QLatin1Char('\n');
        return result;
    };
    // The parser skips the first entry as the program name, so an empty list is replaced by one
    // that holds just a name.
    if (!parser.parse(arguments.isEmpty() ? QStringList{program} : arguments)) {
        return fail(QCoreApplication::translate("melvort::TCommandLine",
                                                "%1\n„melvort --help“ zeigt die Optionen.")
                        .arg(parser.errorText()));
    }
    // Checked before help and version: "--help --language fr" fails with status 2, and "--help
    // --language en" returns the help with Language set to "en".
    if (parser.isSet(language)) {
        const QString code = parser.value(language);
        if (!LanguageFromCode(code)) {
            return fail(QCoreApplication::translate("melvort::TCommandLine",
                                                    "Sprache „%1“ gibt es nicht, nur de und en.")
                            .arg(code));
        }
        result.Language = code;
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
        return fail(QCoreApplication::translate("melvort::TCommandLine",
                                                "nur eine Projektdatei kann geöffnet werden."));
    }
    // Without a file ProjectFile stays empty; a name is passed on as typed, with no check that it
    // exists.
    if (!files.isEmpty()) {
        result.ProjectFile = files.first();
    }
    return result;
}

}  // namespace melvort
