// Test main for widget tests: one QApplication on the offscreen platform for all tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "persistence/ScratchSettings.h"
#include "support/QtPoolUnderTsan.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);
    // What the program remembers between starts goes to a folder of this run, never into the
    // user's own settings.
    const melvort::TScratchSettings settings;
    melvort::testing::HideQtPoolThreadsFromTsan();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
