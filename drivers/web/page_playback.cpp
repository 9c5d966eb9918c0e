#include "drivers/web/page_playback.h"

#include <utility>

#include "drivers/web/page_calls.h"
#include "drivers/web/page_clock.h"

namespace drivers::web {
namespace {

// How soon to look again while a message box of the game holds its handler
// open: the demo waits for the viewer to close it, as the game waited for
// the player.
constexpr platform::Microseconds kRetryWhileBusyUs = 20'000;

} // namespace

PagePlayback::PagePlayback(journal::DemoPlayer& player, PageWindow& window,
                           std::function<void()> on_finished)
    : player_(player), window_(window), on_finished_(std::move(on_finished)) {
    window_.on_playback_wake = [this] { play_due(); };
}

void PagePlayback::start() {
    started_us_ = PageClock::now_us();
    play_due();
}

void PagePlayback::play_due() {
    if (!player_.finished() && window_.form().scheduler().dispatching()) {
        voidrift_page_wake_at(static_cast<double>(PageClock::now_us() + kRetryWhileBusyUs));
        return;
    }
    const platform::Microseconds now = PageClock::now_us() - started_us_;
    if (player_.play_due(now, [this] { window_.sync(); })) {
        on_finished_();
        return;
    }
    arm();
}

void PagePlayback::arm() {
    voidrift_page_wake_at(static_cast<double>(started_us_ + player_.next_instant()));
}

} // namespace drivers::web
