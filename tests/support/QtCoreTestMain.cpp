// Test main for tests that need Qt's core services (threads with event dispatchers, name
// lookup, processes) but no widgets: one QCoreApplication for all tests.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "persistence/ScratchSettings.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const melvort::TScratchSettings settings;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
