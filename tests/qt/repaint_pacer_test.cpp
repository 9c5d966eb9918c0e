#include "drivers/qt/repaint_pacer.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <cstdint>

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

} // namespace
