#include <gtest/gtest.h>

#include "drivers/qt/qt_driver.h"
#include "tests/qt/qt_test_driver.h"

namespace {
drivers::qt::QtDriver* the_driver = nullptr;
} // namespace

drivers::qt::QtDriver& test::qt_driver() {
    return *the_driver;
}

// The application the windows under test need, made only when tests run:
// CTest lists the tests at build time, where there may be no display.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    drivers::qt::QtDriver driver(argc, argv);
    the_driver = &driver;
    return RUN_ALL_TESTS();
}
