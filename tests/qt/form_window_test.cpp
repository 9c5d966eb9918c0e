#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <ostream>
#include <utility>
#include <vector>

#include "drivers/qt/monotonic_clock.h"
#include "tests/qt/sample_window.h"

namespace {

using test::SampleWindowTest;

// Counts the events of one type that `watched` receives; watching the
// application counts them for every object.
class EventCounter : public QObject {
public:
    // Counting begins at construction, so tests make the counter only after the events they want
    // left out.
    EventCounter(QObject& watched, QEvent::Type type) : type_(type) {
        watched.installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == type_) {
            ++count;
        }
        // False passes the event on, so counting it does not change what the watched object does.
        return false;
    }

private:
    QEvent::Type type_;
};

TEST_F(SampleWindowTest, OpensAtTheDesignedClientSize) {
    EXPECT_EQ(window.size(), QSize(679, 485));
    // At fifteen units to the pixel, 679 x 15 = 10185 and 485 x 15 = 7275.
    EXPECT_FLOAT_EQ(form.client_width(), 10185);
    EXPECT_FLOAT_EQ(form.client_height(), 7275);
    // The outer size may include the window's frame, whose thickness varies, so only a lower bound
    // is checked.
    EXPECT_GE(form.Width(), form.client_width());
    EXPECT_GE(form.Height(), form.client_height());
}

TEST_F(SampleWindowTest, PlacesWidgetsInPixelsInsideTheirContainers) {
    EXPECT_EQ(widget(form.name_frame).geometry(), QRect(100, 50, 200, 100));
    EXPECT_EQ(widget(form.name_box).parentWidget(), &widget(form.name_frame));
    // Relative to the frame, not the window: with the frame at (100, 50), the box starts at (110,
    // 70) in the window.
    EXPECT_EQ(widget(form.name_box).geometry(), QRect(10, 20, 180, 20));
    EXPECT_EQ(widget(form.ok_button).geometry(), QRect(10, 60, 100, 30));

    // Neither value is a whole number of pixels: 3007 / 15 is 200.47 and 1493 / 15 is 99.53. The
    // expected (200, 100) therefore needs rounding to the nearest pixel; cutting off the fraction
    // would give 99.
    window.deliver([&] {
        form.name_frame.Left = 3007;
        form.name_frame.Top = 1493;
    });

    EXPECT_EQ(widget(form.name_frame).pos(), QPoint(200, 100));
}

TEST_F(SampleWindowTest, StartsWithTheNameBoxFocusedAndItsTextSelected) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), &widget(form.name_box));
    EXPECT_EQ(static_cast<QLineEdit&>(widget(form.name_box)).selectedText(), "placeholder");
}

TEST_F(SampleWindowTest, HidingAFrameHidesWhatItHolds) {
    // Only the frame's own flag changes; Qt reports a child as not visible while its parent is
    // hidden.
    window.deliver([&] { form.name_frame.Visible = false; });
    EXPECT_FALSE(widget(form.name_box).isVisible());
    EXPECT_FALSE(widget(form.ok_button).isVisible());

    window.deliver([&] { form.name_frame.Visible = true; });
    EXPECT_TRUE(widget(form.name_box).isVisible());
    EXPECT_TRUE(widget(form.ok_button).isVisible());
}

// The menu frame is laid out before the cover label and overlaps it.
TEST_F(SampleWindowTest, AControlGetsItsWidgetWhenFirstShownInItsLayoutPlace) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.widget_for(form.menu_frame), nullptr);
    EXPECT_EQ(window.widget_for(form.menu_box), nullptr);
    // The focus is asked for while the box has no widget to take it, so the request has to be kept
    // until the frame is shown.
    window.deliver([&] { form.focused = &form.menu_box; });

    window.deliver([&] { form.menu_frame.Visible = true; });

    ASSERT_NE(window.widget_for(form.menu_box), nullptr);
    EXPECT_TRUE(widget(form.menu_box).isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &widget(form.menu_box)) << "focus given while hidden";
    // Qt keeps child widgets in stacking order, lowest first, so a smaller index means further
    // down. A widget made late and simply added at the end would cover the label.
    const QObjectList& stack = window.children();
    EXPECT_LT(stack.indexOf(&widget(form.menu_frame)), stack.indexOf(&widget(form.cover)))
        << "the cover, laid out later, stays on top";
}

TEST_F(SampleWindowTest, PaintsLinesDotsAndOpaqueControls) {
    // 9000 / 15 = 600 and 6000 / 15 = 400, so the dot is centred on pixel (600, 400) and reaches
    // one pixel to each side, 599 to 601.
    window.deliver([&] { form.PSet(9000, 6000, 255, 0, 0); });
    QImage image = window.grab().toImage();

    EXPECT_EQ(image.pixel(150, 400), qRgb(255, 255, 255)) << "line on the form";
    EXPECT_EQ(image.pixel(150, 401), qRgb(0, 0, 0)) << "background";
    EXPECT_EQ(image.pixel(250, 400), qRgb(0, 0, 0)) << "line under a label";
    EXPECT_EQ(image.pixel(450, 250), qRgb(255, 255, 255)) << "line inside a frame";
    EXPECT_EQ(image.pixel(599, 399), qRgb(255, 0, 0)) << "dot, top-left";
    EXPECT_EQ(image.pixel(601, 401), qRgb(255, 0, 0)) << "dot, bottom-right";
    EXPECT_EQ(image.pixel(602, 400), qRgb(0, 0, 0)) << "beside the dot";

    // Refresh wipes what PSet drew but leaves line controls alone, so the horizon has to be hidden
    // separately for its pixels to go dark.
    window.deliver([&] {
        form.Refresh();
        form.horizon.Visible = false;
    });
    image = window.grab().toImage();

    EXPECT_EQ(image.pixel(600, 400), qRgb(0, 0, 0)) << "dot after Refresh";
    EXPECT_EQ(image.pixel(150, 400), qRgb(0, 0, 0)) << "hidden line";
}

// The name frame spans (100, 50) to (300, 150) px; the art frame, which
// has no border, (400, 200) to (500, 300).
TEST_F(SampleWindowTest, BorderedFramesShowARuleAndTheirCaption) {
    const QImage image = window.grab().toImage();
    // Counts bright pixels in a strip of 32 by 12 along the frame's top edge. The threshold of 160
    // lies above the rule's grey of 128, so the rule itself is not taken for lettering.
    int caption_pixels = 0;
    for (int y = 50; y < 62; ++y) {
        for (int x = 108; x < 140; ++x) {
            caption_pixels += qGray(image.pixel(x, y)) > 160 ? 1 : 0;
        }
    }

    EXPECT_GT(caption_pixels, 10) << "the caption's lettering";
    EXPECT_EQ(image.pixel(100, 140), qRgb(128, 128, 128)) << "the rule's left side";
    EXPECT_EQ(image.pixel(299, 140), qRgb(128, 128, 128)) << "the rule's right side";
    EXPECT_EQ(image.pixel(400, 280), qRgb(0, 0, 0)) << "no rule around a borderless frame";
}

TEST_F(SampleWindowTest, RepaintsOnlyWhenTheDrawingChanged) {
    // A blinking cursor would repaint the window under the name box.
    widget(form.name_box).clearFocus();
    window.deliver([&] { form.ticker.set_enabled(true); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ticks >= 3; }, 2000));
    // Made after three ticks have run, so the paints of the window's first showing are not
    // counted.
    EventCounter paints(window, QEvent::Paint);

    // Five more ticks that change nothing drawable must pass without a single paint.
    const int still_until = form.ticks + 5;
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ticks >= still_until; }, 2000));
    EXPECT_EQ(paints.count, 0);

    // Each tick now moves one end of the line by 30 units, two pixels, which must bring a repaint.
    form.ticker.on_tick = [&] { form.horizon.Y1 += 30; };
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 2000));
}

TEST_F(SampleWindowTest, TicksDriveTheCaption) {
    // This handler does its own counting, so its third call sets the title to "tick 3".
    form.ticker.on_tick = [&] { form.Caption = "tick " + std::to_string(++form.ticks); };
    window.deliver([&] { form.ticker.set_enabled(true); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.windowTitle() == "tick 3"; }, 2000));
}

// A form enables timers as it is made, but a window may come into sight
// long after (a slow start, a window manager taking its time). The form's
// time starts at Load all the same, as on the virtual clock: no tick runs
// before Load has set things up, and the ticks come once it has.
TEST(FormWindowStart, NoTimerTicksBeforeLoadHoweverLateTheWindowShows) {
    struct LateShownForm : test::SampleForm {
        void Load() override { ticks_before_load = ticks; }
        // Stays -1 until Load runs, which lets the test tell "not loaded yet" from "loaded after
        // no ticks".
        int ticks_before_load = -1;
    } form;
    // Enabled before the window exists, so the timer is already on during the whole wait for
    // start.
    form.ticker.set_enabled(true);
    drivers::qt::FormWindow window{form};
    const drivers::qt::Stopwatch since_made;
    // Many of the ticker's 1 ms periods pass before the window is shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return since_made.elapsed_us() > 50'000; }, 5000));
    window.start();

    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ticks_before_load >= 0; }, 5000));
    EXPECT_EQ(form.ticks_before_load, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.ticks > 0; }, 5000));
}

// The box spins an event loop inside the handler; ticks fall due meanwhile
// and must neither run inside the handler nor keep the clock spinning.
TEST_F(SampleWindowTest, MessageBoxIsModalAndTicksWaitForIt) {
    window.deliver([&] { form.ticker.set_enabled(true); });
    // Watches the application object, so timer events sent to any object in this thread are
    // counted.
    EventCounter timer_events(*QCoreApplication::instance(), QEvent::Timer);
    QString shown_text;
    int ticks_at_close = -1;
    int timer_events_while_shown = -1;
    // Queued before the box opens and run by the box's own event loop, as the deliver call below
    // does not return until the box is closed. If no box is found, the assertion leaves only this
    // lambda.
    QTimer::singleShot(100, &window, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown_text = box->text();
        ticks_at_close = form.ticks;
        timer_events_while_shown = timer_events.count;
        box->accept();
    });

    int ticks_at_open = -1;
    window.deliver([&] {
        ticks_at_open = form.ticks;
        form.message_box("ship.txt: missing");
    });

    EXPECT_EQ(shown_text, "ship.txt: missing");
    // Also fails if the lambda never got to the box, since ticks_at_close would still be -1.
    EXPECT_EQ(ticks_at_close, ticks_at_open);
    // With a tick due every millisecond, a clock that kept firing for overdue ticks would far
    // exceed 20 events in the 100 ms wait.
    EXPECT_LT(timer_events_while_shown, 20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.ticks > ticks_at_close; }, 2000));
}

// A form that writes down the client size each Resize event reads.
struct ResizeLog : test::SampleForm {
    void Resize() override { client_sizes.emplace_back(client_width(), client_height()); }
    std::vector<std::pair<float, float>> client_sizes;
};

// The form reads its sizes in the handler that opened the box as they were;
// the window's new ones reach it with their Resize event once that handler
// is over, as a demo replays sizes set between handlers.
TEST(FormWindowTest, AResizeWhileAMessageBoxIsOpenReachesTheFormAfterIt) {
    ResizeLog form;
    drivers::qt::FormWindow window{form};
    window.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.client_sizes.empty(); }, 5000));
    const std::vector<std::pair<float, float>> before = form.client_sizes;

    std::vector<std::pair<float, float>> while_shown;
    float width_while_shown = 0;
    QTimer::singleShot(50, &window, [&] {
        window.resize(800, 600);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.size() == QSize(800, 600); }, 5000));
        while_shown = form.client_sizes;
        width_while_shown = form.client_width();
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->accept();
    });
    window.deliver([&] { form.message_box("ship.txt: missing"); });

    EXPECT_EQ(while_shown, before);
    EXPECT_FLOAT_EQ(width_while_shown, before.back().first);
    ASSERT_EQ(form.client_sizes.size(), before.size() + 1);
    EXPECT_EQ(form.client_sizes.back(), std::make_pair(12000.0f, 9000.0f));
}

TEST_F(SampleWindowTest, ClicksAndSliderMovesReachTheForm) {
    QTest::mouseClick(&widget(form.ok_button), Qt::LeftButton);
    // Triggers the slider's own page-step action, so the change takes the widget's usual signal
    // path to the form.
    static_cast<QAbstractSlider&>(widget(form.slider))
        .triggerAction(QAbstractSlider::SliderPageStepAdd);

    EXPECT_EQ(form.clicks, 1);
    EXPECT_EQ(form.slider.Value, 60);
    EXPECT_EQ(form.slider_changes, 1);
}

TEST_F(SampleWindowTest, UnloadClosesTheWindow) {
    // The form asks to be closed from inside a delivery, and the window must be gone once that
    // delivery ends.
    window.deliver([&] { form.unload(); });
    EXPECT_FALSE(window.isVisible());
}

// A size the platform itself gives the window, past the size hints, as a bare
// X server carries out another client's resize request: the window goes back
// within its bounds, and the form never reads the size it was given.
struct PlatformSizeCase {
    const char* name;
    QSize given;
    QSize kept;
};

void PrintTo(const PlatformSizeCase& c, std::ostream* out) {
    *out << c.name;
}

class PlatformGivenSize : public testing::TestWithParam<PlatformSizeCase> {};

TEST_P(PlatformGivenSize, IsBroughtBackWithinTheWindowsBounds) {
    ResizeLog form;
    drivers::qt::FormWindow window{form};
    window.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.client_sizes.empty(); }, 5000));

    window.windowHandle()->resize(GetParam().given);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.size() == GetParam().kept; }, 5000))
        << window.width() << " x " << window.height();
    QCoreApplication::processEvents();

    const std::pair<float, float> kept(static_cast<float>(GetParam().kept.width() * 15),
                                       static_cast<float>(GetParam().kept.height() * 15));
    EXPECT_EQ(form.client_sizes.back(), kept);
    for (const auto& [width, height] : form.client_sizes) {
        EXPECT_GE(width, 273 * 15);
        EXPECT_LE(width, 2120 * 15);
        EXPECT_GE(height, 307 * 15);
        EXPECT_LE(height, 2120 * 15);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FormWindowTest, PlatformGivenSize,
    testing::Values(PlatformSizeCase{"SqueezedToAPixel", {1, 1}, {273, 307}},
                    PlatformSizeCase{"PastTheLargestSide", {5000, 5000}, {2120, 2120}},
                    PlatformSizeCase{"OneSideEachWay", {5000, 100}, {2120, 307}}),
    [](const testing::TestParamInfo<PlatformSizeCase>& info) { return info.param.name; });

} // namespace
