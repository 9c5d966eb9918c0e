#pragma once

namespace drivers::qt {

// How a held key's auto-repeat reaches this program.
enum class AutoRepeat {
    // Repeats are presses, or are marked as repeats: every unmarked release is
    // the key coming up.
    kPressesOnly,
    // Each repeat may come as an unmarked release and a press with the same
    // timestamp, to be told from a real release by waiting for the press.
    kReleasePressPairs,
};

// Asks an X server for detectable auto-repeat (XKB's per-client flag), so that
// it sends no release until the key really comes up, and says what this
// program will get. Wayland compositors send no releases for repeats (Qt
// repeats the keys itself and marks them), nor does any other platform Qt
// runs on; only an X server that refuses the flag sends the pairs.
AutoRepeat ask_for_detectable_auto_repeat();

} // namespace drivers::qt
