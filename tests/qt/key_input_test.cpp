#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <functional>
#include <ostream>
#include <vector>

#include "drivers/qt/key_codes.h"
#include "drivers/qt/key_forwarder.h"
#include "platform/form_host.h"
#include "tests/qt/sample_window.h"

namespace {

using test::SampleWindowTest;

// Zero stands for a key without a form code. Both Return and Enter give 13, so the form cannot
// tell them apart.
TEST(KeyCodes, GameKeysLettersAndDigitsKeepTheirCodesAndOtherKeysSendZero) {
    struct Case {
        int qt_key;
        int code;
    };
    const Case cases[] = {
        {Qt::Key_Return, 13},
        {Qt::Key_Enter, 13},
        {Qt::Key_Escape, 27},
        {Qt::Key_Space, 32},
        {Qt::Key_Left, 37},
        {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},
        {Qt::Key_Down, 40},
        {Qt::Key_P, 80},
        {Qt::Key_A, 65},
        {Qt::Key_Z, 90},
        {Qt::Key_0, 48},
        {Qt::Key_9, 57},
        {Qt::Key_F1, 0},
        {Qt::Key_Shift, 0},
        // Qt's codes for % & ' ( are the arrow keys' numbers.
        {Qt::Key_Percent, 0},
        {Qt::Key_Ampersand, 0},
        {Qt::Key_Apostrophe, 0},
        {Qt::Key_ParenLeft, 0},
    };
    for (const Case& key : cases) {
        EXPECT_EQ(drivers::qt::form_key_code(key.qt_key), key.code) << "Qt key " << key.qt_key;
    }
}

// The text recorded at each key-down is the text before that key was inserted, which proves the
// order. Key codes ignore case: "n" arrives as 78, the code of the capital letter.
TEST_F(SampleWindowTest, TypedKeysReachTheFormBeforeTheNameBox) {
    type_key(Qt::Key_A, "A");
    type_key(Qt::Key_N, "n");
    type_key(Qt::Key_N, "n");

    EXPECT_EQ(form.downs, (std::vector<int>{65, 78, 78}));
    // The first key replaced the selected "placeholder".
    EXPECT_EQ(form.text_at_key_down, (std::vector<std::string>{"placeholder", "A", "An"}));
    EXPECT_EQ(form.name_box.Text, "Ann");
    EXPECT_EQ(form.name_box.SelStart, 3);
    EXPECT_EQ(form.name_box.SelLength, 0);
    // Key-ups may be reported later than key-downs, so they are waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.ups.size() == 3; }, 1000));
    EXPECT_EQ(form.ups, (std::vector<int>{65, 78, 78}));
}

TEST_F(SampleWindowTest, HiddenNameBoxNoLongerTakesTyping) {
    window.deliver([&] { form.name_frame.Visible = false; });

    type_key(Qt::Key_Space, " ");
    type_key(Qt::Key_A, "a");

    // Both keys still reach the form although the box that had the focus is hidden, and the box's
    // text stays as it was.
    EXPECT_EQ(form.downs, (std::vector<int>{32, 65}));
    EXPECT_EQ(form.name_box.Text, "placeholder");
}

// One way a platform may report a held key, with the mode the forwarder is told to expect.
struct HeldKeyCase {
    const char* name;
    drivers::qt::AutoRepeat auto_repeat;
    // Each repeat comes as a release and a press, not as a press alone.
    bool releases_between;
    // Qt marked the repeats as auto-repeat.
    bool flagged;
    // Each release shares its timestamp with the press after it, as X11's
    // repeat pairs do.
    bool paired;
    // Key-ups the form must have received by the end: 1 when the key was held throughout, more
    // when it was truly pressed again.
    std::size_t releases_seen;

    // Lets GoogleTest print the case by its name in messages.
    friend std::ostream& operator<<(std::ostream& out, const HeldKeyCase& held) {
        return out << held.name;
    }
};

// A forwarder on a window of its own, handing keys straight to the form.
class HeldKeyTest : public ::testing::TestWithParam<HeldKeyCase> {
protected:
    // Members are built before this body runs, so the forwarder already exists when it is
    // installed.
    HeldKeyTest() { target.installEventFilter(&forwarder); }

    void send_key(QEvent::Type type, quint64 timestamp, bool auto_repeat = false) {
        QKeyEvent event(type, Qt::Key_Left, Qt::NoModifier, {}, auto_repeat);
        event.setTimestamp(timestamp);
        // sendEvent returns only after the event has been handled, so the forwarder has seen it by
        // then.
        QCoreApplication::sendEvent(&target, &event);
    }

    test::SampleForm form;
    QWindow target;
    platform::FormHost host{form, nullptr, nullptr};
    // Declared after the host because it takes the host's input when it is built.
    drivers::qt::KeyForwarder forwarder{host.input(), GetParam().auto_repeat};
};

TEST_P(HeldKeyTest, ReleasesTheKeyOnlyWhenItIsLetGo) {
    const HeldKeyCase& held = GetParam();
    constexpr int kRepeats = 4;
    // Only the timestamps advance; the events are sent back to back without waiting. The press is
    // at 1000, the repeats start at 1040, 1080, 1120 and 1160, and the final release is at 1200.
    quint64 clock_ms = 1000;
    send_key(QEvent::KeyPress, clock_ms);
    for (int i = 0; i < kRepeats; ++i) {
        clock_ms += 40;
        if (held.releases_between) {
            send_key(QEvent::KeyRelease, clock_ms, held.flagged);
        }
        // One millisecond is enough to part a press from the release before it: 1040 then 1041 is
        // a new press, 1040 twice is a repeat.
        send_key(QEvent::KeyPress, held.paired ? clock_ms : clock_ms + 1, held.flagged);
    }
    send_key(QEvent::KeyRelease, clock_ms += 40);

    // The first press and four repeats make five key-downs of 37, the left arrow, in every case.
    EXPECT_EQ(form.downs, std::vector<int>(kRepeats + 1, 37));
    if (held.auto_repeat == drivers::qt::AutoRepeat::kPressesOnly) {
        // At once: a key timer must not tick after the key came up.
        EXPECT_EQ(form.ups, std::vector<int>(held.releases_seen, 37));
    }
    // In the other mode the last key-up may come late, so it is waited for. The longer wait after
    // it gives any surplus key-up time to appear before the exact count is checked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.ups.size() >= held.releases_seen; }, 1000));
    QTest::qWait(3 * drivers::qt::KeyForwarder::kRepeatPairWaitMs);
    EXPECT_EQ(form.ups, std::vector<int>(held.releases_seen, 37));
}

using drivers::qt::AutoRepeat;
// In "PairsUnmarked" only the shared timestamps reveal the repeats. In "PressedAgainLater" they
// differ, so the four releases in between and the final one all count, making 5.
INSTANTIATE_TEST_SUITE_P(
    Repeats, HeldKeyTest,
    ::testing::Values(
        // An X server that grants detectable auto-repeat.
        HeldKeyCase{"DetectablePresses", AutoRepeat::kPressesOnly, false, false, false, 1},
        // Wayland: Qt repeats the key itself and marks both halves.
        HeldKeyCase{"MarkedPairs", AutoRepeat::kPressesOnly, true, true, true, 1},
        // An X server that refuses it.
        HeldKeyCase{"PairsMarkedByQt", AutoRepeat::kReleasePressPairs, true, true, true, 1},
        HeldKeyCase{"PairsUnmarked", AutoRepeat::kReleasePressPairs, true, false, true, 1},
        HeldKeyCase{"PressedAgainLater", AutoRepeat::kReleasePressPairs, true, false, false, 5}),
    [](const ::testing::TestParamInfo<HeldKeyCase>& info) { return info.param.name; });

// Only on an X server: CTest runs it on an Xvfb of its own, which grants
// detectable auto-repeat as a player's X server does. Taken for refused,
// every release would wait for a press that never comes, and a key would
// reach the game a pair's wait late.
TEST(XServer, GrantsDetectableAutoRepeatSoAReleaseReachesTheFormAtOnce) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const AutoRepeat auto_repeat = drivers::qt::ask_for_detectable_auto_repeat();
    EXPECT_EQ(auto_repeat, AutoRepeat::kPressesOnly);

    test::SampleForm form;
    QWindow target;
    platform::FormHost host{form, nullptr, nullptr};
    drivers::qt::KeyForwarder forwarder{host.input(), auto_repeat};
    target.installEventFilter(&forwarder);
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, Qt::Key_Left, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &event);
    }
    EXPECT_EQ(form.ups, std::vector<int>{37});
}

// A focused Qt button is pressed by the space bar, so a click that left the focus on the button
// would turn the next space into a second click.
TEST_F(SampleWindowTest, ClickedButtonDoesNotTakeSpaceFromTheGame) {
    widget(form.name_box).clearFocus();
    QTest::mouseClick(&widget(form.ok_button), Qt::LeftButton);
    ASSERT_EQ(form.clicks, 1);

    type_key(Qt::Key_Space, " ");

    EXPECT_EQ(form.downs, std::vector<int>{32});
    EXPECT_EQ(form.clicks, 1);
}

TEST_F(SampleWindowTest, ClickedSliderDoesNotTakeArrowsFromTheGame) {
    widget(form.name_box).clearFocus();
    QTest::mouseClick(&widget(form.slider), Qt::LeftButton, {}, QPoint(2, 5));
    // Read after the click, which may itself move the slider.
    const int value = form.slider.Value;

    type_key(Qt::Key_Right, {});
    type_key(Qt::Key_Up, {});

    EXPECT_EQ(form.downs, (std::vector<int>{39, 38}));
    EXPECT_EQ(form.slider.Value, value);
    // The widget is checked as well as the form's field, in case the slider moved without the form
    // being told.
    EXPECT_EQ(static_cast<QAbstractSlider&>(widget(form.slider)).value(), value);
}

} // namespace
