#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <ostream>

#include "platform/qt/key_codes.h"
#include "platform/qt/key_forwarder.h"
#include "tests/qt/sample_window.h"

namespace {

using test::SampleWindowTest;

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
        EXPECT_EQ(platform::qt::form_key_code(key.qt_key), key.code) << "Qt key " << key.qt_key;
    }
}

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
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.ups.size() == 3; }, 1000));
    EXPECT_EQ(form.ups, (std::vector<int>{65, 78, 78}));
}

TEST_F(SampleWindowTest, HiddenNameBoxNoLongerTakesTyping) {
    window.deliver([&] { form.name_frame.Visible = false; });

    type_key(Qt::Key_Space, " ");
    type_key(Qt::Key_A, "a");

    EXPECT_EQ(form.downs, (std::vector<int>{32, 65}));
    EXPECT_EQ(form.name_box.Text, "placeholder");
}

struct HeldKeyCase {
    const char* name;
    // Qt marked the repeats' releases as auto-repeat.
    bool flagged;
    // Each release shares its timestamp with the press after it, as X11's
    // repeat pairs do.
    bool paired;
    std::size_t releases_seen;

    friend std::ostream& operator<<(std::ostream& out, const HeldKeyCase& held) {
        return out << held.name;
    }
};

class HeldKeyTest : public SampleWindowTest, public ::testing::WithParamInterface<HeldKeyCase> {};

TEST_P(HeldKeyTest, ReleasesTheKeyOnlyWhenItIsLetGo) {
    const HeldKeyCase& held = GetParam();
    constexpr int kRepeats = 4;
    widget(form.name_box).clearFocus();
    send_key(QEvent::KeyPress, Qt::Key_Left, {}, clock_ms);
    for (int i = 0; i < kRepeats; ++i) {
        clock_ms += 40;
        send_key(QEvent::KeyRelease, Qt::Key_Left, {}, clock_ms, held.flagged);
        send_key(QEvent::KeyPress, Qt::Key_Left, {}, held.paired ? clock_ms : clock_ms + 1,
                 held.flagged);
    }
    send_key(QEvent::KeyRelease, Qt::Key_Left, {}, clock_ms += 40);

    EXPECT_EQ(form.downs, std::vector<int>(kRepeats + 1, 37));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.ups.size() >= held.releases_seen; }, 1000));
    QTest::qWait(3 * platform::qt::KeyForwarder::kRepeatPairWaitMs);
    EXPECT_EQ(form.ups, std::vector<int>(held.releases_seen, 37));
}

INSTANTIATE_TEST_SUITE_P(Repeats, HeldKeyTest,
                         ::testing::Values(HeldKeyCase{"MarkedByQt", true, true, 1},
                                           HeldKeyCase{"UnmarkedButPaired", false, true, 1},
                                           HeldKeyCase{"PressedAgainLater", false, false, 5}),
                         [](const ::testing::TestParamInfo<HeldKeyCase>& info) {
                             return info.param.name;
                         });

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
    const int value = form.slider.Value;

    type_key(Qt::Key_Right, {});
    type_key(Qt::Key_Up, {});

    EXPECT_EQ(form.downs, (std::vector<int>{39, 38}));
    EXPECT_EQ(form.slider.Value, value);
    EXPECT_EQ(static_cast<QAbstractSlider&>(widget(form.slider)).value(), value);
}

} // namespace
