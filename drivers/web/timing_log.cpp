/*
 * Yields a function that passes log lines to the page, or an empty one, which tests false, when
 * the address lacks `timing`; the page is asked once and the answer kept.
 */
#include "drivers/web/timing_log.h"

#include <cstdlib>

#include "drivers/web/page_calls.h"

namespace drivers::web {
namespace {

bool timing_log_kept() {
    static const bool kept = [] {
        char* value = voidrift_page_query("timing");
        std::free(value);
        return value != nullptr;
    }();
    return kept;
}

} // namespace

std::function<void(const std::string&)> timing_log_writer() {
    if (!timing_log_kept()) {
        return {};
    }
    return [](const std::string& line) { voidrift_page_log(line.c_str()); };
}

} // namespace drivers::web
