#pragma once

#include <cstdint>
#include <string>

#include "platform/form.h"

namespace platform::journal {

// A checksum of the whole world a form shows and holds: its sizes and
// caption, every control with its place, visibility and caption, text or
// value, every line, every plotted dot, every timer's schedule, and the
// game's own state. Two worlds with the same checksum look and play alike.
std::uint64_t world_checksum(const Form& form);

// A checksum as reports and messages show it: lowercase hexadecimal, no
// leading zeros.
std::string checksum_text(std::uint64_t checksum);

} // namespace platform::journal
