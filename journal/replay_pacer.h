#pragma once

#include <functional>

#include "journal/demo_player.h"
#include "platform/driver_clock.h"

namespace journal {

// Plays a demo on screen at the pace it was recorded: each entry is
// performed when as much time has passed on the driver's clock since the
// start as had passed in the recording. Every driver that shows a replay
// paces it with this, on its own clock.
class ReplayPacer {
public:
    // `after_step` runs after every entry played, so the driver can show
    // it; `on_finished` once the demo is over, the picture left as it is.
    ReplayPacer(DemoPlayer& player, platform::Form& form, platform::DriverClock& clock,
                std::function<void()> after_step, std::function<void()> on_finished);

    // Starts the demo's clock, and plays what is due at once.
    void start();
    // The driver calls this when the wake-up the pacer asked for comes.
    void wake();

private:
    platform::Microseconds demo_now_us() const;

    DemoPlayer& player_;
    platform::Form& form_;
    platform::DriverClock& clock_;
    std::function<void()> after_step_;
    std::function<void()> on_finished_;
    // The driver's instant that is the demo's instant zero.
    platform::Microseconds started_us_ = 0;
};

} // namespace journal
