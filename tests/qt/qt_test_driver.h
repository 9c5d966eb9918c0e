#pragma once

#include "drivers/qt/qt_driver.h"

namespace test {

// The driver the test program made, for tests that run a form as the game
// runs: through its event loop.
drivers::qt::QtDriver& qt_driver();

} // namespace test
