#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/checksum.h"

namespace {

using platform::Checksum;

// The published 64-bit FNV-1a digests (FNV-1, which multiplies before it
// folds a byte in, gives others: af63bd4c8601b7be for "a").
TEST(Checksum, IsFnv1aByteByByte) {
    EXPECT_EQ(Checksum().value(), 0xcbf29ce484222325ULL);
    Checksum a;
    a.add(std::uint8_t{'a'});
    EXPECT_EQ(a.value(), 0xaf63dc4c8601ec8cULL);
    Checksum foobar;
    for (const char letter : std::string("foobar")) {
        foobar.add(static_cast<std::uint8_t>(letter));
    }
    EXPECT_EQ(foobar.value(), 0x85944171f73967e8ULL);
}

// Whole numbers go in least significant byte first, each in exactly its
// fixed width, so the digest is the same on 32-bit and 64-bit machines.
TEST(Checksum, TakesEachValueInItsOwnWidthLowByteFirst) {
    Checksum as_bytes;
    for (const std::uint8_t byte : {0x04, 0x03, 0x02, 0x01}) {
        as_bytes.add(byte);
    }
    Checksum as_word;
    as_word.add(std::uint32_t{0x01020304});
    EXPECT_EQ(as_word.value(), as_bytes.value());

    Checksum wide;
    wide.add_64(0x01020304);
    EXPECT_NE(wide.value(), as_word.value());
    for (const std::uint8_t byte : {0, 0, 0, 0}) {
        as_bytes.add(byte);
    }
    EXPECT_EQ(wide.value(), as_bytes.value());
}

// A float goes in by its bits as the whole number they make, low byte first,
// never by its bytes as memory holds them: those come the other way round on
// a big-endian machine.
TEST(Checksum, TakesAFloatByItsBitsLowByteFirst) {
    Checksum as_bytes;
    for (const std::uint8_t byte : {0xdb, 0x0f, 0x49, 0x40}) {
        as_bytes.add(byte);
    }
    const std::uint32_t bits = 0x40490fdb;
    float pi = 0;
    std::memcpy(&pi, &bits, sizeof pi);
    Checksum as_float;
    as_float.add(pi);
    EXPECT_EQ(as_float.value(), as_bytes.value());
}

} // namespace
