#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "drivers/headless/headless_driver.h"
#include "platform/form.h"
#include "platform/form_host.h"
#include "tests/unit/wake_policy_printer.h"

namespace {

using namespace platform::key;

// A form that writes down every event it sees, in order. Enter opens a
// message box, whose handler stays open while the row's `while_box_open`
// plays: the player pressing and letting go of keys, or switching windows,
// while the box holds the keyboard. M is the program's own key, as the
// sound's mute is; the form has a text box to type it into, a button and a
// slider. Its Resize logs the client size it reads.
class EventOrderForm : public platform::Form {
public:
    EventOrderForm() : Form({"clock_tick", "slow"}) {
        clock_tick.on_tick = [this] { seen.push_back("tick clock_tick"); };
        slow.on_tick = [this] { seen.push_back("tick slow"); };
        add(box, "box");
        add(button, "button");
        add(slider, "slider");
        button.on_click = [this] { seen.push_back("click"); };
        box.on_change = [this] { seen.push_back("text " + box.Text); };
        slider.on_change = [this] { seen.push_back("slider " + std::to_string(slider.Value)); };
        program_keys[kM] = [this] { seen.push_back("program M"); };
    }

    void KeyDown(int key_code, int /*shift*/) override {
        seen.push_back("keydown " + std::to_string(key_code));
        if (key_code == kEnter) {
            message_box("a message");
        }
    }
    void KeyUp(int key_code, int /*shift*/) override {
        seen.push_back("keyup " + std::to_string(key_code));
    }
    void Resize() override { seen.push_back("resize " + client_size()); }

    std::string client_size() const {
        return std::to_string(static_cast<int>(client_width())) + " " +
               std::to_string(static_cast<int>(client_height()));
    }

    // A timer on the 64 Hz clock tick, and one of its own period between
    // two clock ticks: the real clock serves the latter late, with the next
    // clock tick.
    platform::Timer clock_tick{scheduler(), "clock_tick", 1, false};
    platform::Timer slow{scheduler(), "slow", 40, false};
    platform::TextBox box;
    platform::Button button;
    platform::Slider slider;
    std::vector<std::string> seen;
};

struct Harness {
    EventOrderForm form;
    drivers::headless::HeadlessDriver driver;
    std::function<void()> while_box_open;

    explicit Harness(platform::WakePolicy policy) : driver(form, policy) {
        form.show_message = [this](const std::string& /*title*/, const std::string& text) {
            form.seen.push_back("message " + text);
            if (while_box_open) {
                std::exchange(while_box_open, nullptr)();
            }
        };
        driver.start();
    }
};

struct EventOrderCase {
    std::string name;
    std::function<void(Harness&)> play;
    std::vector<std::string> seen;
};

void PrintTo(const EventOrderCase& row, std::ostream* out) {
    *out << row.name;
}

const EventOrderCase kEventOrders[] = {
    {"KeyUpWhileABoxIsOpenComesAfterItsHandler",
     [](Harness& h) {
         h.driver.key_down(kLeft);
         h.while_box_open = [&h] { h.driver.key_up(kLeft); };
         h.driver.key_down(kEnter);
         h.driver.key_up(kEnter);
     },
     {"keydown 37", "keydown 13", "message a message", "keyup 37", "keyup 13"}},
    {"KeyUpOfAKeyNotHeldWhileABoxIsOpenIsDropped",
     [](Harness& h) {
         h.while_box_open = [&h] { h.driver.key_up(kUp); };
         h.driver.key_down(kEnter);
     },
     {"keydown 13", "message a message"}},
    {"KeyDownWhileABoxIsOpenNeverReachesTheForm",
     [](Harness& h) {
         h.while_box_open = [&h] { h.driver.press(kSpace); };
         h.driver.key_down(kEnter);
     },
     {"keydown 13", "message a message"}},
    {"AKeyPressedWhileABoxIsOpenAndLetGoAfterItNeverReachesTheForm",
     [](Harness& h) {
         h.while_box_open = [&h] { h.driver.key_down(kSpace); };
         h.driver.key_down(kEnter);
         h.driver.key_up(kSpace);
     },
     {"keydown 13", "message a message"}},
    {"AKeyUpOfAKeyNeverDownIsDropped",
     [](Harness& h) {
         h.driver.key_down(kUp);
         h.driver.key_up(kLeft);
         h.driver.key_up(kUp);
         h.driver.key_up(kUp);
     },
     {"keydown 38", "keyup 38"}},
    // The form reads its old sizes while the box is open, and the new ones
    // with the Resize event after it, in the order the input came.
    {"AResizeWhileABoxIsOpenReachesTheFormAfterItWithItsSizes",
     [](Harness& h) {
         h.driver.key_down(kLeft);
         h.while_box_open = [&h] {
             h.driver.resize(12000, 9000);
             h.driver.key_up(kLeft);
             h.driver.resize(13000, 9500);
             h.form.seen.push_back("in the box " + h.form.client_size());
         };
         h.driver.key_down(kEnter);
     },
     {"keydown 37", "keydown 13", "message a message", "in the box 10185 7275", "resize 12000 9000",
      "keyup 37", "resize 13000 9500"}},
    {"AResizeToTheSizesTheFormHasBringsNoEvent",
     [](Harness& h) {
         h.driver.resize(platform::Form::kDesignClientWidthTwips,
                         platform::Form::kDesignClientHeightTwips);
         h.driver.resize(12000, 9000);
         h.driver.resize(12000, 9000);
     },
     {"resize 12000 9000"}},
    {"ClicksTypingAndSlidersWhileABoxIsOpenComeAfterItInOrder",
     [](Harness& h) {
         h.while_box_open = [&h] {
             h.driver.click(h.form.button);
             h.driver.type_text(h.form.box, "a");
             h.driver.move_slider(h.form.slider, 3);
             h.driver.click(h.form.button);
         };
         h.driver.key_down(kEnter);
     },
     {"keydown 13", "message a message", "click", "text a", "slider 3", "click"}},
    {"FocusLostWhileABoxIsOpenReleasesTheHeldKeysAfterIt",
     [](Harness& h) {
         h.driver.key_down(kLeft);
         h.while_box_open = [&h] { h.driver.lose_focus(); };
         h.driver.key_down(kEnter);
     },
     {"keydown 37", "keydown 13", "message a message", "keyup 37", "keyup 13"}},
    {"FocusLostReleasesEveryHeldKeyInTheOrderTheyWentDown",
     [](Harness& h) {
         h.driver.key_down(kUp);
         h.driver.key_down(kLeft);
         h.driver.key_down(kUp); // auto-repeat
         h.driver.lose_focus();
         h.driver.lose_focus();
     },
     {"keydown 38", "keydown 37", "keydown 38", "keyup 38", "keyup 37"}},
    {"AProgramKeyActsOnceHeldAndNeverReachesTheForm",
     [](Harness& h) {
         h.driver.key_down(kM);
         h.driver.key_down(kM); // auto-repeat
         h.driver.key_up(kM);
         h.driver.press(kLeft);
         h.driver.press(kM);
     },
     {"program M", "keydown 37", "keyup 37", "program M"}},
    {"AProgramKeyTypesLikeAnyOtherWhileATextBoxIsInUse",
     [](Harness& h) {
         h.form.focused = &h.form.box;
         h.driver.press(kM);
         h.form.box.Visible = false;
         h.driver.press(kM);
     },
     {"keydown 77", "keyup 77", "program M"}},
    {"AProgramKeyHeldAsTheWindowLosesTheKeyboardActsAgainAtItsNextPress",
     [](Harness& h) {
         h.driver.key_down(kM);
         h.driver.lose_focus();
         h.driver.key_down(kM);
     },
     {"program M", "program M"}},
    // Woken like the real clock, the 40 ms timer waits for the clock tick
    // at 46.875 ms; an input at 40 ms still sees it first, at its instant.
    {"ATickDueAtTheInstantOfAnInputRunsBeforeIt",
     [](Harness& h) {
         h.form.clock_tick.set_enabled(true);
         h.form.slow.set_enabled(true);
         h.driver.advance_ms(40);
         h.driver.key_down(kLeft);
     },
     {"tick clock_tick", "tick clock_tick", "tick slow", "keydown 37"}},
};

class FormHostEventOrder
    : public ::testing::TestWithParam<std::tuple<EventOrderCase, platform::WakePolicy>> {};

// Whatever the driver and however its clock wakes, the form sees the
// player's events and its ticks in this order.
TEST_P(FormHostEventOrder, IsTheOrderTheFormSees) {
    const auto& [row, policy] = GetParam();
    Harness harness(policy);
    harness.form.seen.clear();
    row.play(harness);
    EXPECT_EQ(harness.form.seen, row.seen);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FormHostEventOrder,
    ::testing::Combine(::testing::ValuesIn(kEventOrders),
                       ::testing::Values(platform::WakePolicy::every_due_instant,
                                         platform::WakePolicy::like_real_clock)),
    [](const auto& info) {
        return std::get<0>(info.param).name +
               (std::get<1>(info.param) == platform::WakePolicy::every_due_instant
                    ? "_EveryDueInstant"
                    : "_LikeRealClock");
    });

// A driver that cannot call into a waiting handler (a page's script, while
// the handler is suspended in its dialog) keeps what the player did and
// hands it over once the handler is over: it is taken as having come while
// the handler waited, the key pressed meanwhile the dialog's.
TEST(FormHostKeptInput, IsTakenAsComeWhileTheHandlerWaited) {
    EventOrderForm form;
    platform::FormHost host(form, nullptr, nullptr);
    host.load({10185, 7275, 10185, 7275});
    platform::FormInput& input = host.input();
    input.key_down(kLeft, 0);
    form.seen.clear();

    input.take_input_kept_while_waiting([&] {
        input.key_down(kSpace, 0);
        input.resize({12000, 9000, 12000, 9000});
        input.key_up(kLeft, 0);
        input.key_up(kSpace, 0);
        input.click(form.button);
        form.seen.push_back("handed over");
    });
    input.key_down(kUp, 0);

    EXPECT_EQ(form.seen, (std::vector<std::string>{"handed over", "resize 12000 9000", "keyup 37",
                                                   "click", "keydown 38"}));
}

} // namespace
