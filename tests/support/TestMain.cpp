#include <QApplication>
#include <gtest/gtest.h>

// gtest_discover_tests runs every test binary at build time, where there is no display.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
