/*
 * Tests what the program does with its command line, from the parser up to the main form. The
 * first tests call ParseCommandLine directly and compare the returned exit flag, exit code, texts
 * and file name. When MELVORT_PATH is defined, further tests start the built program as a child
 * process through RunMelvort, which gives it a private settings folder and no display, and then
 * check its exit code and output streams. The last tests hand a file name to the main form and
 * follow it through opening and saving.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "MainFormFixture.h"
#include "app/CommandLine.h"

namespace melvort::testing {
namespace {

// One argument list and the result it must give. Arguments starts with the program name, as argv
// does, so the parser has to skip the first entry.
struct ParseCase {
    QStringList Arguments;
    bool Exit;
    int ExitCode;
    const char* ProjectFile;
};

TEST(CommandLine, ParsesOptionsAndTheProjectFile) {
    const ParseCase cases[] = {
        {{"melvort"}, false, 0, ""},
        {{"melvort", "panel.melv"}, false, 0, "panel.melv"},
        // Qt's own window options are left to Qt.
        {{"melvort", "-platform", "offscreen", "panel.melv"}, false, 0, "panel.melv"},
        {{"melvort", "-style", "fusion"}, false, 0, ""},
        {{"melvort", "--help"}, true, 0, ""},
        {{"melvort", "-h"}, true, 0, ""},
        {{"melvort", "--version"}, true, 0, ""},
        {{"melvort", "--gibtsnicht"}, true, 2, ""},
        {{"melvort", "a.melv", "b.melv"}, true, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        const TCommandLine line = ParseCommandLine(c.Arguments);
        EXPECT_EQ(line.Exit, c.Exit);
        EXPECT_EQ(line.ExitCode, c.ExitCode);
        EXPECT_EQ(line.ProjectFile, QString::fromUtf8(c.ProjectFile));
        // An error text must exist exactly when the exit code is not 0. Help and version also
        // exit, but with code 0, so they must leave Err empty; two project files give code 2 and
        // need a text.
        EXPECT_EQ(line.Err.isEmpty(), c.ExitCode == 0);
    }
}

TEST(CommandLine, LanguageIsTakenOrRefusedByName) {
    const struct {
        QStringList arguments;
        int exitCode;  // -1: the window starts
        const char* language;
        const char* named;  // in the message
    } cases[] = {
        {{"melvort", "--language", "en"}, -1, "en", ""},
        {{"melvort", "--language", "de", "panel.melv"}, -1, "de", ""},
        {{"melvort", "--language=en", "--help"}, 0, "en", ""},
        {{"melvort", "--language", "fr"}, 2, "", "fr"},
        {{"melvort", "--language", "EN"}, 2, "", "EN"},
        {{"melvort", "--language"}, 2, "", "language"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const TCommandLine line = ParseCommandLine(c.arguments);
        // The single number stands for two results: -1 expects Exit false and code 0, while 0
        // expects Exit true and code 0. Without the -1, a normal start and a help request would
        // look the same.
        EXPECT_EQ(line.Exit, c.exitCode >= 0);
        EXPECT_EQ(line.ExitCode, std::max(c.exitCode, 0));
        EXPECT_EQ(line.Language, QString::fromLatin1(c.language));
        // A refused value must be quoted as it was typed, so "EN" is named in capitals. It is
        // refused although "en" is taken, because the match is case-sensitive. When the value is
        // missing, the option itself is named.
        EXPECT_TRUE(line.Err.contains(QString::fromLatin1(c.named))) << line.Err.toStdString();
    }
}

TEST(CommandLine, UnknownOptionIsNamedInTheMessage) {
    const TCommandLine line = ParseCommandLine({"melvort", "--gibtsnicht"});
    EXPECT_TRUE(line.Err.contains(QStringLiteral("gibtsnicht")));
    // The error goes to Err alone; the program test below expects the same split between stderr
    // and stdout.
    EXPECT_TRUE(line.Out.isEmpty());
}

#ifdef MELVORT_PATH
// The program itself answers on stdout and exits, without opening a window.
struct RunResult {
    int ExitCode;
    QString Out;
    QString Err;
};

// `chosen`: the language code the desktop settings hold, as the about box keeps it.
RunResult RunMelvort(const QStringList& arguments, const char* chosen = nullptr) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display at all: answering must not need one.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // A platform set for the test run, such as offscreen, would let a window start without a
    // display and so hide that answering had needed one.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Settings of its own, never the user's, whose language would change the texts.
    const QTemporaryDir config;
    // The folder is deleted when config goes out of scope, so the process has to finish before
    // this function returns.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    if (chosen != nullptr) {
        // The block limits the lifetime of the settings object: its destructor writes the pending
        // value to disk, so the file is complete before the process starts and reads it.
        QSettings settings(config.filePath(QStringLiteral("Melvort/Melvort.ini")),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("interface/language"), QString::fromLatin1(chosen));
    }
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(MELVORT_PATH), arguments);
    // An ASSERT macro cannot stand here, because it returns without a value and this function has
    // a result. A timeout after 20 seconds is recorded as a failure and the function still returns
    // what it has.
    EXPECT_TRUE(process.waitForFinished(20000));
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(CommandLineProgram, HelpVersionAndUnknownOption) {
    const RunResult help = RunMelvort({QStringLiteral("--help")});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_TRUE(help.Out.contains(QStringLiteral("--version")));
    // No language is given and the settings folder is empty, so the help is German and names its
    // file argument "datei".
    EXPECT_TRUE(help.Out.contains(QStringLiteral("datei")));

    const RunResult version = RunMelvort({QStringLiteral("--version")});
    EXPECT_EQ(version.ExitCode, 0);
    // The whole output is compared, so one extra line or a missing newline fails.
    EXPECT_EQ(version.Out, VersionText() + QLatin1Char('\n'));
    EXPECT_TRUE(version.Out.startsWith(QStringLiteral("melvort ")));

    const RunResult unknown = RunMelvort({QStringLiteral("--gibtsnicht")});
    EXPECT_EQ(unknown.ExitCode, 2);
    EXPECT_TRUE(unknown.Out.isEmpty());
    EXPECT_TRUE(unknown.Err.contains(QStringLiteral("gibtsnicht")));
}

// The help and the messages speak the language of the command line, German without one.
TEST(CommandLineProgram, HelpAndMessagesSpeakTheChosenLanguage) {
    // These lists leave out the program name, unlike those for ParseCommandLine, because QProcess
    // puts the program in front itself.
    const struct {
        QStringList arguments;
        int exitCode;
        const char* said;  // on stdout for --help, on stderr otherwise
        const char* notSaid;
    } cases[] = {
        {{"--help"}, 0, "Zeigt diese Hilfe an.", "Shows this help."},
        {{"--help"}, 0, "--language <sprache>", "<language>"},
        {{"--language", "de", "--help"}, 0, "Aufruf:", "Usage:"},
        {{"--language", "en", "--help"}, 0, "Shows this help.", "Zeigt"},
        {{"--language", "en", "--help"}, 0, "Usage:", "Aufruf:"},
        {{"--language", "en", "--help"}, 0, "[file]", "[datei]"},
        {{"--language", "en", "a.melv", "b.melv"}, 2, "only one project file", "nur eine"},
        {{"a.melv", "b.melv"}, 2, "nur eine Projektdatei", "only one"},
        {{"--language", "fr"}, 2, "Sprache „fr“ gibt es nicht", "only de and en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const RunResult run = RunMelvort(c.arguments);
        EXPECT_EQ(run.ExitCode, c.exitCode);
        // Picks the stream by the expected code, not the actual one, so a text printed on the
        // wrong stream fails.
        const QString& said = c.exitCode == 0 ? run.Out : run.Err;
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.said))) << said.toStdString();
        // notSaid is wording from the other language, so a text that mixes both languages fails
        // even if the wanted phrase is in it.
        EXPECT_FALSE(said.contains(QString::fromUtf8(c.notSaid))) << said.toStdString();
    }
}

// Without "--language" the language chosen in the about box holds; the option overrides it
// for one start, and a stored code that is none is German.
TEST(CommandLineProgram, ChosenLanguageHoldsUnlessTheCommandLineNamesOne) {
    const struct {
        const char* chosen;
        QStringList arguments;
        const char* said;
        const char* notSaid;
    } cases[] = {
        {"en", {"--help"}, "Shows this help.", "Zeigt"},
        {"de", {"--help"}, "Zeigt diese Hilfe an.", "Shows"},
        {"en", {"--language", "de", "--help"}, "Zeigt diese Hilfe an.", "Shows"},
        {"de", {"--language", "en", "--help"}, "Shows this help.", "Zeigt"},
        {"xx", {"--help"}, "Zeigt diese Hilfe an.", "Shows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.chosen) + ": " + c.arguments.join(' ').toStdString());
        // RunMelvort makes a new settings folder for each call, so a row cannot inherit the
        // language stored by the row before.
        const RunResult run = RunMelvort(c.arguments, c.chosen);
        // The stored code "xx" also has to end with 0: an unknown code in the settings is passed
        // over, while the same mistake after --language exits with 2.
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_TRUE(run.Out.contains(QString::fromUtf8(c.said))) << run.Out.toStdString();
        EXPECT_FALSE(run.Out.contains(QString::fromUtf8(c.notSaid))) << run.Out.toStdString();
    }
}

#endif

class CommandLineFileTest : public MainFormTest {};

TEST_F(CommandLineFileTest, MissingFileGivesAnEmptyProjectCarryingItsNameAndSaysSo) {
    const QString name = Path(QStringLiteral("neu.melv"));
    form->Files().OpenFromCommandLine(name);
    // Stops the test when there is no message, because first() must not be called on an empty
    // list.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(name));
    EXPECT_TRUE(messages.first().contains(QStringLiteral("existiert noch nicht")));
    // The project holds the name before any file exists, which is what lets the save below create
    // the file without asking for one.
    EXPECT_EQ(form->Files().Paths().FileName(), name);
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("neu")));
    // Saving creates it.
    form->Files().SaveProject();
    EXPECT_TRUE(QFileInfo::exists(name));
    // Still the one message from opening: saving adds none.
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(CommandLineFileTest, ExistingFileOpensWithoutMessage) {
    const QString name = Path(QStringLiteral("da.melv"));
    // Opening a missing name and saving it is how this test makes a valid project file. The
    // opening leaves a message, which has to be cleared before the second opening is judged.
    form->Files().OpenFromCommandLine(name);
    form->Files().SaveProject();
    messages.clear();
    form->Files().OpenFromCommandLine(name);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(form->Files().Paths().FileName(), name);
}

}  // namespace
}  // namespace melvort::testing
