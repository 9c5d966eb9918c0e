#pragma once

#include <thread>

namespace drivers::qt {

// Reads the system's font configuration on a thread of its own. Reading it
// (dozens of XML files and the font caches) is the slowest step of a launch,
// about as long as Qt's own start, and the first label that asks for a font
// waits for it; it needs nothing from Qt, so it can run while Qt starts and
// connects to the display. Qt then finds it read, as if it had read it
// itself.
class FontConfigWarmUp {
public:
    // Starts reading. Where no thread can be started, Qt reads it in its
    // own time, as it would have anyway.
    FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;
    ~FontConfigWarmUp();

    // Returns once the configuration has been read: before anything asks Qt
    // for a font, so that Qt never reads it a second time alongside.
    void wait();

private:
    std::thread reader_;
};

} // namespace drivers::qt
