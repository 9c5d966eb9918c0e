#include <gtest/gtest.h>

#include "drivers/qt/qt_driver.h"

// The application the windows under test need, made only when tests run:
// CTest lists the tests at build time, where there may be no display.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    drivers::qt::QtDriver driver(argc, argv);
    return RUN_ALL_TESTS();
}
