#include "journal/replay_pacer.h"

#include <utility>

namespace journal {
namespace {

// How soon to look again while a message box of the game holds its handler
// open: the demo waits for the viewer to close it, as the game waited for
// the player.
constexpr platform::Microseconds kRetryWhileBusyUs = 20'000;

} // namespace

ReplayPacer::ReplayPacer(DemoPlayer& player, platform::Form& form, platform::DriverClock& clock,
                         std::function<void()> after_step, std::function<void()> on_finished)
    : player_(player),
      form_(form),
      clock_(clock),
      after_step_(std::move(after_step)),
      on_finished_(std::move(on_finished)) {}

platform::Microseconds ReplayPacer::demo_now_us() const {
    return clock_.now_us() - started_us_;
}

void ReplayPacer::start() {
    started_us_ = clock_.now_us();
    wake();
}

void ReplayPacer::wake() {
    if (!player_.finished() && form_.scheduler().dispatching()) {
        clock_.wake_at(clock_.now_us() + kRetryWhileBusyUs);
        return;
    }
    if (player_.play_due(demo_now_us(), after_step_)) {
        on_finished_();
        return;
    }
    clock_.wake_at(started_us_ + player_.next_instant());
}

} // namespace journal
