/*
 * Keeps each held key code once, so repeated key-downs still yield a single release, and empties
 * the list as it hands it over.
 */
#include "platform/web/held_keys.h"

#include <algorithm>
#include <utility>

namespace platform::web {

void HeldKeys::down(int key_code) {
    if (std::find(held_.begin(), held_.end(), key_code) == held_.end()) {
        held_.push_back(key_code);
    }
}

void HeldKeys::up(int key_code) {
    held_.erase(std::remove(held_.begin(), held_.end(), key_code), held_.end());
}

std::vector<int> HeldKeys::release_all() {
    return std::exchange(held_, {});
}

} // namespace platform::web
