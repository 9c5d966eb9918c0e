#pragma once

#include <concepts>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

// A 64-bit FNV-1a digest of the values added to it, in order. Floats are
// taken by their bits, so that a replay matches only when every value is
// exactly the same. Only fixed-width values go in: a demo replays on 32-bit
// and 64-bit machines alike, so a count whose width follows the platform
// (size_t, long) is refused at compile time and has to be widened to 64 bits
// by the caller, who says so with add_64.
class Checksum {
public:
    void add(std::string_view text) {
        add_64(text.size());
        for (const char character : text) {
            add_byte(static_cast<unsigned char>(character));
        }
    }
    void add(float value) {
        std::uint32_t bits = 0;
        static_assert(sizeof bits == sizeof value);
        std::memcpy(&bits, &value, sizeof bits);
        add(bits);
    }
    void add(bool value) { add_byte(value ? 1 : 0); }
    template <std::integral Whole>
    void add(Whole value) {
        static_assert(
            std::is_same_v<Whole, std::int8_t> || std::is_same_v<Whole, std::uint8_t> ||
                std::is_same_v<Whole, std::int16_t> || std::is_same_v<Whole, std::uint16_t> ||
                std::is_same_v<Whole, std::int32_t> || std::is_same_v<Whole, std::uint32_t>,
            "only fixed-width values of up to 32 bits; widen others with add_64");
        add_bytes(static_cast<std::uint64_t>(value), sizeof(Whole));
    }
    // A value of 64 bits on every machine; negative numbers go in as their
    // two's complement.
    void add_64(std::uint64_t value) { add_bytes(value, sizeof value); }

    std::uint64_t value() const { return hash_; }

private:
    void add_bytes(std::uint64_t bits, unsigned int count) {
        for (unsigned int byte = 0; byte < count; ++byte) {
            add_byte(static_cast<unsigned char>(bits & 0xffU));
            bits >>= 8U;
        }
    }
    void add_byte(unsigned char byte) {
        hash_ ^= byte;
        hash_ *= 0x100000001b3ULL;
    }

    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// A checksum as reports and messages show it: lowercase hexadecimal, no
// leading zeros.
std::string checksum_text(std::uint64_t checksum);

} // namespace platform
