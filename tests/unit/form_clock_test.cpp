#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/driver_clock.h"
#include "platform/form.h"
#include "platform/form_clock.h"

namespace {

using platform::Microseconds;

// A driver's clock that reads whatever the test sets, far from zero as a
// real monotonic clock is, and keeps every wake-up asked of it.
class SetDriverClock : public platform::DriverClock {
public:
    Microseconds now_us() const override { return now; }
    void wake_at(Microseconds at_us) override { asked.push_back(at_us); }

    Microseconds now = 0;
    std::vector<Microseconds> asked;
};

class TickingForm : public platform::Form {
public:
    TickingForm() : Form({"frame"}) {}
    platform::Timer frame{scheduler(), "frame", 1, true};
};

struct ClockOriginCase {
    const char* name;
    // The driver's instant when the clock is made, and when it is started
    // over, if it is.
    Microseconds made_at_us;
    std::optional<Microseconds> restarted_at_us;
};

void PrintTo(const ClockOriginCase& c, std::ostream* out) {
    *out << c.name;
}

class FormClockOrigin : public testing::TestWithParam<ClockOriginCase> {};

// The form counts from its own zero, the driver from its own; a wake-up
// asked on the form's time alone would lie in the driver's past, and the
// driver would wake at once, again and again, a whole core spent waiting.
TEST_P(FormClockOrigin, AsksForEachTickAtItsOwnInstantOnTheDriversClock) {
    const ClockOriginCase& c = GetParam();
    TickingForm form;
    SetDriverClock driver;
    driver.now = c.made_at_us;
    platform::FormClock clock(form, driver, [] {});
    Microseconds origin = c.made_at_us;
    if (c.restarted_at_us) {
        driver.now = origin = *c.restarted_at_us;
        clock.restart();
    }

    clock.rearm();
    ASSERT_EQ(driver.asked, std::vector<Microseconds>{origin + platform::kShortestPeriodUs});

    for (int tick = 1; tick <= 3; ++tick) {
        driver.now = driver.asked.back();
        clock.wake();
        EXPECT_EQ(form.frame.ticks(), static_cast<std::uint64_t>(tick));
        EXPECT_EQ(driver.asked.back(), origin + (tick + 1) * platform::kShortestPeriodUs)
            << "after tick " << tick;
    }
}

INSTANTIATE_TEST_SUITE_P(Clocks, FormClockOrigin,
                         testing::Values(ClockOriginCase{"MadeFiveSecondsIntoTheDriversClock",
                                                         5'000'000, std::nullopt},
                                         ClockOriginCase{"StartedOverLater", 1'000'000, 9'876'543}),
                         [](const testing::TestParamInfo<ClockOriginCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
