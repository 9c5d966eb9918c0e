#pragma once

#include <functional>
#include <string>

namespace drivers::web {

// Where the page keeps the timing log (platform::TimingLog), in its
// voidriftPage.timingLog, its lines stamped with performance.now(); nothing
// unless the page's address holds ?timing.
std::function<void(const std::string&)> timing_log_writer();

} // namespace drivers::web
