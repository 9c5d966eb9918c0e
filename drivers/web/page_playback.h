#pragma once

#include <functional>

#include "drivers/web/page_window.h"
#include "journal/demo_player.h"

namespace drivers::web {

// Plays a demo into a page window at its recorded pace: each entry is
// performed when the page's clock reaches its recorded instant, and the
// page shows the form after every step.
class PagePlayback {
public:
    // `on_finished` runs once the demo is over; the page stays on its last
    // picture.
    PagePlayback(journal::DemoPlayer& player, PageWindow& window,
                 std::function<void()> on_finished);

    void start();

private:
    void play_due();
    void arm();

    journal::DemoPlayer& player_;
    PageWindow& window_;
    std::function<void()> on_finished_;
    platform::Microseconds started_us_ = 0;
};

} // namespace drivers::web
