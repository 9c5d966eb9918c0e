#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <ostream>
#include <vector>

#include "tests/qt/sample_window.h"

namespace {

using test::SampleWindowTest;

// A player with no mouse: Tab from the name box, then a key on the button.
class KeyboardOnlyTest : public SampleWindowTest {
protected:
    void SetUp() override {
        SampleWindowTest::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_EQ(QApplication::focusWidget(), &widget(form.name_box));
        type_key(Qt::Key_Tab, QStringLiteral("\t"));
        ASSERT_EQ(QApplication::focusWidget(), &widget(form.ok_button));
        form.downs.clear();
    }
};

TEST_F(KeyboardOnlyTest, TabGoesOnThroughTheVisibleButtonsPastTheSlider) {
    type_key(Qt::Key_Tab, QStringLiteral("\t"));

    // The slider and the hidden menu's box take no focus: back to the box.
    EXPECT_EQ(QApplication::focusWidget(), &widget(form.name_box));
    EXPECT_EQ(form.clicks, 0);
}

struct ClickKey {
    const char* name;
    Qt::Key key;
    const char* text;
    int form_code;

    friend std::ostream& operator<<(std::ostream& out, const ClickKey& key) {
        return out << key.name;
    }
};

class KeyOnFocusedButton : public KeyboardOnlyTest,
                           public ::testing::WithParamInterface<ClickKey> {};

// The key table still hears the key: a Space also fires, an Enter also asks
// for a jump.
TEST_P(KeyOnFocusedButton, ClicksItAndStillReachesTheForm) {
    type_key(GetParam().key, QString::fromLatin1(GetParam().text));

    EXPECT_EQ(form.clicks, 1);
    EXPECT_EQ(form.downs, std::vector<int>{GetParam().form_code});
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyOnFocusedButton,
                         ::testing::Values(ClickKey{"Space", Qt::Key_Space, " ", 32},
                                           ClickKey{"Enter", Qt::Key_Return, "\r", 13}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardOnlyTest, ArrowsSteerAndLeaveTheFocusWhereItIs) {
    for (const Qt::Key arrow : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
        type_key(arrow, {});
        EXPECT_EQ(QApplication::focusWidget(), &widget(form.ok_button)) << "after key " << arrow;
    }
    EXPECT_EQ(form.downs, (std::vector<int>{37, 39, 38, 40}));
    EXPECT_EQ(form.clicks, 0);
}

// The player holds keys and switches to another window, where their
// releases go: the form hears them come up as the focus leaves.
TEST_F(SampleWindowTest, LosingTheFocusReleasesEveryHeldKey) {
    send_key(QEvent::KeyPress, Qt::Key_Left, {}, clock_ms += 50);
    send_key(QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "), clock_ms += 50);
    send_key(QEvent::KeyPress, Qt::Key_Up, {}, clock_ms += 50);
    send_key(QEvent::KeyRelease, Qt::Key_Up, {}, clock_ms += 50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ups.size() == 1; }, 1000));

    QFocusEvent focus_out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(window.windowHandle(), &focus_out);

    EXPECT_EQ(form.ups, (std::vector<int>{38, 37, 32}));
}

// A handler's message box takes the keyboard: a key let go meanwhile is let
// go where the window cannot hear it. Its key-up comes once the box is
// closed and that handler has ended, since handlers never nest.
TEST_F(SampleWindowTest, FocusLostToAMessageBoxReleasesHeldKeysOnceItCloses) {
    send_key(QEvent::KeyPress, Qt::Key_Left, {}, clock_ms += 50);
    ASSERT_EQ(form.downs, std::vector<int>{37});
    std::vector<int> ups_while_shown{-1};
    QTimer::singleShot(50, &window, [&] {
        QFocusEvent focus_out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(window.windowHandle(), &focus_out);
        ups_while_shown = form.ups;
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->accept();
    });

    window.deliver([&] { form.message_box("ship.txt: missing"); });

    EXPECT_EQ(ups_while_shown, std::vector<int>{});
    EXPECT_EQ(form.ups, std::vector<int>{37});
}

} // namespace
