/*
 * Runs the program in two stages. A short-lived core application first parses the arguments and
 * may end the run with printed text and an exit code. Otherwise the parsed result passes to the
 * second stage, where icon, decimal separator and translations are set before the main window is
 * built and a project named in the arguments is opened.
 */
#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QLocale>
#include <cstdio>

#include "app/CommandLine.h"
#include "app/MainForm.h"
#include "app/QtTranslations.h"
#include "core/NumberText.h"

namespace {

// "--help" and "--version" answer without a window, so they work without a display too.
bool AnswerCommandLine(int& argc, char** argv, melvort::TCommandLine& commandLine) {
    QCoreApplication core(argc, argv);
    melvort::InstallQtTranslations(core, QLocale::system());
    commandLine = melvort::ParseCommandLine(QCoreApplication::arguments());
    if (!commandLine.Exit) {
        return false;
    }
    std::fputs(commandLine.Out.toLocal8Bit().constData(), stdout);
    std::fputs(commandLine.Err.toLocal8Bit().constData(), stderr);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    melvort::TCommandLine commandLine;
    if (AnswerCommandLine(argc, argv, commandLine)) {
        return commandLine.ExitCode;
    }
    // Qt allows one application object at a time; the core one was destroyed when
    // AnswerCommandLine returned.
    QApplication app(argc, argv);
    QIcon icon;
    for (int size : {16, 32, 64, 256}) {
        icon.addFile(QStringLiteral(":/icons/melvort-%1.png").arg(size));
    }
    QApplication::setWindowIcon(icon);
    // Numbers are shown with the decimal separator of the user's locale.
    const QString point = QLocale::system().decimalPoint();
    // A separator other than a comma falls back to the point.
    melvort::SetDecimalSeparator(point == QStringLiteral(",") ? ',' : '.');
    melvort::InstallQtTranslations(app, QLocale::system());

    melvort::TMainForm window;
    window.show();
    if (!commandLine.ProjectFile.isEmpty()) {
        window.Files().OpenFromCommandLine(commandLine.ProjectFile);
    }
    return app.exec();
}
