#pragma once

#include <vector>

namespace platform::web {

// The keys the player holds down, as the form last heard of them. When the
// page loses the focus, the browser sends no key-up for them: each gets one
// from the driver, so a craft never turns on after the player switched tabs.
class HeldKeys {
public:
    void down(int key_code);
    void up(int key_code);
    // The keys still held, which from now count as released.
    std::vector<int> release_all();

private:
    std::vector<int> held_;
};

} // namespace platform::web
