/*
 * Passes time between the driver and the page's doubles, folding every negative instant into -1,
 * which cancels the wake-up.
 */
#include "drivers/web/page_clock.h"

#include "drivers/web/page_calls.h"

namespace drivers::web {

platform::Microseconds PageClock::now_us() const {
    return static_cast<platform::Microseconds>(voidrift_page_now_us());
}

void PageClock::wake_at(platform::Microseconds at_us) {
    voidrift_page_wake_at(at_us < 0 ? -1.0 : static_cast<double>(at_us));
}

} // namespace drivers::web
