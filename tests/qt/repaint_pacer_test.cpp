#include "drivers/qt/repaint_pacer.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>

namespace {

using drivers::qt::RepaintPacer;

constexpr std::chrono::microseconds kTickPeriod{15'625};

// A shown widget that counts its paints, with a pacer on a form clock the
// test moves by hand.
class RepaintPacerTest : public ::testing::Test {
protected:
    class CountingWidget : public QWidget {
    public:
        int paints = 0;

    protected:
        void paintEvent(QPaintEvent* /*event*/) override { ++paints; }
    };

    void SetUp() override {
        widget.resize(100, 100);
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        ASSERT_TRUE(QTest::qWaitFor([this] { return widget.paints > 0; }, 1000));
        widget.paints = 0;
    }

    std::int64_t now_us = 64 * kTickPeriod.count();
    CountingWidget widget;
    RepaintPacer pacer{kTickPeriod, [this] { return now_us; }};
};

TEST_F(RepaintPacerTest, TheFirstRequestOfATickPaintsBeforeReturning) {
    pacer.request(widget);
    EXPECT_EQ(widget.paints, 1);

    now_us += kTickPeriod.count();
    pacer.request(widget);
    EXPECT_EQ(widget.paints, 2);
}

// A timer of its own between two ticks (the particles' 40 ms) is painted
// with the next tick's picture.
TEST_F(RepaintPacerTest, ASecondRequestInATickWaitsForTheNextTick) {
    pacer.request(widget);
    pacer.request(widget);
    EXPECT_EQ(widget.paints, 1);

    now_us += kTickPeriod.count();
    pacer.request(widget);
    EXPECT_EQ(widget.paints, 2) << "the waiting request and the new one share one paint";
}

// Every tick's picture goes out in its own wake-up, however late the wake-up
// comes within its tick: the sixty-four ticks of a second make sixty-four
// paints, where a 60 Hz screen's frames would have held four of them back.
TEST_F(RepaintPacerTest, EveryTickOfASecondPaintsAtOnceWhateverItsWakeUpLateness) {
    const std::int64_t second_start = now_us;
    for (std::int64_t tick = 0; tick < 64; ++tick) {
        const std::int64_t lateness_us = (tick * 7'919) % kTickPeriod.count();
        now_us = second_start + tick * kTickPeriod.count() + lateness_us;
        pacer.request(widget);
        EXPECT_EQ(widget.paints, tick + 1) << "tick " << tick << ", " << lateness_us << " us late";
    }
}

// With nothing else asking (a still screen), the last change is not lost.
TEST_F(RepaintPacerTest, AWaitingRequestIsPaintedEvenWhenNoOtherComes) {
    pacer.request(widget);
    pacer.request(widget);
    now_us += 2 * kTickPeriod.count();
    EXPECT_TRUE(QTest::qWaitFor([this] { return widget.paints == 2; }, 1000));
}

// A late flush paints the slot the form's clock stands in, which it still
// stands in after it: a further request there waits, and the next tick's
// picture goes out at once.
TEST_F(RepaintPacerTest, AfterALateFlushTheNextTickPaintsAtOnce) {
    pacer.request(widget);
    pacer.request(widget);
    ASSERT_TRUE(QTest::qWaitFor([this] { return widget.paints == 2; }, 1000));
    pacer.request(widget);
    EXPECT_EQ(widget.paints, 2) << "the late flush painted this tick's slot already";

    now_us += kTickPeriod.count();
    pacer.request(widget);
    EXPECT_EQ(widget.paints, 3);
    now_us += kTickPeriod.count() / 2;
    pacer.request(widget);
    EXPECT_EQ(widget.paints, 3) << "a second request in that tick waits";
}

struct LateFlushCase {
    const char* name;
    // Where in its tick the request that waits comes.
    std::int64_t into_tick_us;
    // When the next tick comes, late, if it comes before the late flush.
    std::optional<std::int64_t> next_tick_late_us;
    // Paints once the late flush's time has passed.
    int paints;
};

void PrintTo(const LateFlushCase& c, std::ostream* out) {
    *out << c.name;
}

class LateFlush : public RepaintPacerTest, public testing::WithParamInterface<LateFlushCase> {};

// A waiting request is painted at the end of the next tick on the form's
// clock, not sooner (the next tick usually paints it first) nor later. The
// moment is judged against two timers started with it, 8 ms before and
// after: a busy machine fires all three late, but always in the order of
// their instants.
TEST_P(LateFlush, PaintsAWaitingRequestAtTheEndOfTheNextTick) {
    const LateFlushCase& c = GetParam();
    pacer.request(widget);
    now_us += c.into_tick_us;
    pacer.request(widget);
    ASSERT_EQ(widget.paints, 1);
    const std::chrono::microseconds wait{2 * kTickPeriod.count() - c.into_tick_us};
    const auto wait_ms = std::chrono::ceil<std::chrono::milliseconds>(wait);
    constexpr std::chrono::milliseconds kMargin{8};
    std::optional<int> paints_before;
    std::optional<int> paints_after;
    QTimer::singleShot(wait_ms - kMargin, Qt::PreciseTimer, [&] { paints_before = widget.paints; });
    QTimer::singleShot(wait_ms + kMargin, Qt::PreciseTimer, [&] { paints_after = widget.paints; });
    if (c.next_tick_late_us) {
        now_us += kTickPeriod.count() - c.into_tick_us + *c.next_tick_late_us;
        pacer.request(widget);
        EXPECT_EQ(widget.paints, 2) << "the late tick paints at once";
    }

    ASSERT_TRUE(QTest::qWaitFor([&] { return paints_after.has_value(); }, 5000));
    EXPECT_EQ(paints_before, c.next_tick_late_us ? 2 : 1);
    EXPECT_EQ(paints_after, c.paints);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, LateFlush,
    testing::Values(LateFlushCase{"ComingAtTheStartOfATick", 0, std::nullopt, 2},
                    LateFlushCase{"ComingAtTheEndOfATick", kTickPeriod.count() - 1, std::nullopt,
                                  2},
                    LateFlushCase{"ComingMidTick", kTickPeriod.count() / 2, std::nullopt, 2},
                    // A tick whose wake-up comes 20 ms late, in the tick after its own,
                    // paints at once and takes the waiting request with it: the late
                    // flush then paints nothing more.
                    LateFlushCase{"OvertakenByATick20MsLate", kTickPeriod.count() / 2, 20'000, 2}),
    [](const testing::TestParamInfo<LateFlushCase>& info) { return std::string(info.param.name); });

} // namespace
