#include "drivers/qt/font_config_warm_up.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace drivers::qt {

FontConfigWarmUp::FontConfigWarmUp() {
    try {
        reader_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: Qt reads the configuration when it needs it.
    }
}

FontConfigWarmUp::~FontConfigWarmUp() {
    wait();
}

void FontConfigWarmUp::wait() {
    if (reader_.joinable()) {
        reader_.join();
    }
}

} // namespace drivers::qt
