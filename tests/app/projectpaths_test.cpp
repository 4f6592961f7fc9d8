/*
 * Checks how a project's directory, window title and relative or absolute file names are derived
 * from its path. The functions are given plain strings with either kind of separator, and the
 * later checks depend on the name last passed to SetFileName.
 */
#include <gtest/gtest.h>

#include "persistence/ProjectPaths.h"

namespace melvort {
namespace {

TEST(ProjectPaths, DirectoryOf) {
    // A directory comes back only if the extension's dot is the sole one in the path. A dot in a
    // folder name, a missing extension or a bare dot at the end gives an empty result.
    struct Case {
        const char* name;
        const char* dir;
    } cases[] = {
        {"C:\\Daten\\Anlage.melv", "C:\\Daten\\"},
        {"C:\\Daten.alt\\Anlage.melv", ""},
        {"/home/anna/panels/anlage.melv", "/home/anna/panels/"},
        {"/home/anna/.config/anlage.melv", ""},
        {"anlage.melv", ""},
        {"/home/anna/anlage", ""},
        {"/home/anna/anlage.", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TProjectPaths::DirectoryOf(c.name), QString(c.dir)) << c.name;
    }
}

TEST(ProjectPaths, StripExtension) {
    EXPECT_EQ(TProjectPaths::StripExtension("Anlage.melv"), "Anlage");
    EXPECT_EQ(TProjectPaths::StripExtension("a.b.melv"), "a.b");
    EXPECT_EQ(TProjectPaths::StripExtension("Anlage"), "Anlage");
}

TEST(ProjectPaths, RelativeAbsoluteAndTitle) {
    TProjectPaths paths;
    EXPECT_EQ(paths.Title(false), "Melvort");
    paths.SetFileName("C:\\Daten\\Anlage.melv");
    EXPECT_EQ(paths.ProjectDir(), "C:\\Daten\\");
    EXPECT_EQ(paths.Title(true), "Anlage - Melvort");
    EXPECT_EQ(paths.ToRelative("C:\\Daten\\bild.png"), "bild.png");
    // Only files directly in the project directory are shortened; one in a subfolder keeps its
    // full path.
    EXPECT_EQ(paths.ToRelative("C:\\Daten\\sub\\bild.png"), "C:\\Daten\\sub\\bild.png");
    EXPECT_EQ(paths.ToRelative("D:\\bild.png"), "D:\\bild.png");
    EXPECT_EQ(paths.ToAbsolute("log.csv"), "C:\\Daten\\log.csv");
    EXPECT_EQ(paths.ToAbsolute("D:\\x\\log.csv"), "D:\\x\\log.csv");
    // An empty name stays empty and does not turn into the directory.
    EXPECT_EQ(paths.ToAbsolute(""), "");

    paths.SetFileName("C:\\Daten.alt\\Anlage.melv");
    EXPECT_EQ(paths.ProjectDir(), "");
    // The whole path without its extension, cut to 32 characters.
    EXPECT_EQ(paths.Title(true), QString("C:\\Daten.alt\\Anlage").left(32) + " - Melvort");

    paths.SetFileName("/tmp/" + QString(40, u'x'));
    // The 5 characters of /tmp/ and 27 of the x make up the limit of 32.
    EXPECT_EQ(paths.Title(true), "/tmp/" + QString(27, u'x') + " - Melvort");

    paths.SetFileName("/srv/p/Überwachung_Kühlkreislauf_Halle_Nord.melv");
    EXPECT_EQ(paths.Title(true),
              QString("Überwachung_Kühlkreislauf_Halle_").left(32) + " - Melvort");
}

}  // namespace
}  // namespace melvort
