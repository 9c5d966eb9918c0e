#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace platform::journal {

// A 64-bit FNV-1a digest of the values added to it, in order. Floats are
// taken by their bits, so that a replay matches only when every value is
// exactly the same.
class Checksum {
public:
    void add(std::string_view text) {
        add(static_cast<std::uint64_t>(text.size()));
        for (const char character : text) {
            add_byte(static_cast<unsigned char>(character));
        }
    }
    void add(float value) {
#if defined(__cpp_lib_bit_cast)
        add(std::bit_cast<std::uint32_t>(value));
#else
        // The browser build's standard library has no bit_cast yet.
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        add(bits);
#endif
    }
    void add(bool value) {
        add_byte(value ? 1 : 0);
    }
    template <std::integral Whole>
    void add(Whole value) {
        auto bits = static_cast<std::uint64_t>(value);
        for (unsigned int byte = 0; byte < sizeof(Whole); ++byte) {
            add_byte(static_cast<unsigned char>(bits & 0xffU));
            bits >>= 8U;
        }
    }

    std::uint64_t value() const {
        return hash_;
    }

private:
    void add_byte(unsigned char byte) {
        hash_ ^= byte;
        hash_ *= 0x100000001b3ULL;
    }

    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

} // namespace platform::journal
