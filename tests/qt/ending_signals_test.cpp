#include <gtest/gtest.h>

#include <QTest>
#include <csignal>
#include <cstdio>
#include <string>

#include "drivers/qt/ending_signals.h"

namespace {

// Ctrl+C once winds the game up; Ctrl+C again, while it hangs winding up,
// ends it there and then, by the signal. Run in a child of its own, started
// afresh, as the second signal ends the process.
TEST(EndingSignals, TheFirstCtrlCIsNotedAndASecondEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            drivers::qt::EndingSignals ending;
            std::raise(SIGINT);
            // The first is only noted where it arrives, for the event loop.
            if (QTest::qWaitFor([&ending] { return ending.received() != 0; }, 60'000)) {
                std::fprintf(stderr, "winding up after signal %d\n", ending.received());
            }
            std::raise(SIGINT);
            std::fprintf(stderr, "still running after the second\n");
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGINT), "winding up after signal " + std::to_string(SIGINT));
}

} // namespace
