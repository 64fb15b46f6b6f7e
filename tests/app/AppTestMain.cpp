#include "GuardedApplication.h"

#include <gtest/gtest.h>

// The program's own application object, so that its guard is what the tests meet.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    GuardedApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
