#pragma once

#include <ostream>

#include "platform/scheduler.h"

namespace platform {

// Names a wake-up policy in test names and failure messages.
inline void PrintTo(WakePolicy policy, std::ostream* out) {
    *out << (policy == WakePolicy::every_due_instant ? "every_due_instant" : "like_real_clock");
}

} // namespace platform
