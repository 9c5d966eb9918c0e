#include "drivers/qt/repaint_pacer.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <cstdint>

namespace {

using drivers::qt::RepaintPacer;

constexpr std::chrono::microseconds kFramePeriod{16'667};

// A shown widget that counts its paints, with a pacer on a clock the test
// moves by hand.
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

    std::int64_t now_us = 1'000'000;
    CountingWidget widget;
    RepaintPacer pacer{kFramePeriod, [this] { return now_us; }};
};

TEST_F(RepaintPacerTest, TheFirstRequestOfAFramePaintsBeforeReturning) {
    pacer.request(widget);
    EXPECT_EQ(widget.paints, 1);

    now_us += kFramePeriod.count();
    pacer.request(widget);
    EXPECT_EQ(widget.paints, 2);
}

// Ticks come 64 times a second, a 60 Hz screen shows 60 frames: the tick
// that shares a frame with the one before is painted with the next one.
TEST_F(RepaintPacerTest, ASecondRequestInAFrameWaitsForTheNextFrame) {
    pacer.request(widget);
    pacer.request(widget);
    EXPECT_EQ(widget.paints, 1);

    now_us += kFramePeriod.count();
    pacer.request(widget);
    EXPECT_EQ(widget.paints, 2) << "the waiting request and the new one share one paint";
}

// With nothing else asking (a still screen), the last change is not lost.
TEST_F(RepaintPacerTest, AWaitingRequestIsPaintedEvenWhenNoOtherComes) {
    pacer.request(widget);
    pacer.request(widget);
    now_us += 2 * kFramePeriod.count();
    EXPECT_TRUE(QTest::qWaitFor([this] { return widget.paints == 2; }, 1000));
}

} // namespace
