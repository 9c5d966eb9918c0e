#pragma once

#include <cstdint>

namespace platform {

// Time on the form's clock, in whole microseconds since the form started:
// integers, so that every machine counts the same instants.
using Microseconds = std::int64_t;

} // namespace platform
