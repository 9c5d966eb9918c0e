#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "maths/maths.h"

namespace {

using maths::cos_deg;
using maths::Random;
using maths::sin_deg;

// A clock that never moves: every draw in one clock reading, as when the
// start-up spawns all ten rocks in one go.
std::uint64_t frozen_clock() {
    return 1234;
}

TEST(DegreeTrigonometry, RightAnglesAreExact) {
    EXPECT_EQ(sin_deg(90), 1.0);
    EXPECT_EQ(cos_deg(0), 1.0);
    EXPECT_EQ(cos_deg(-180), -1.0);
    EXPECT_EQ(sin_deg(270), -1.0);
}

// The divisor is the decimal 57.2957795130823 as written, a little below
// 180/pi, so the quotient overshoots: the residues near the axes come out
// with the opposite sign to those of a full-precision 180/pi.
TEST(DegreeTrigonometry, DivisorIsTheWrittenDecimalNotFullPrecision) {
    const double full_precision = 180.0 / std::numbers::pi;
    ASSERT_GT(std::cos(90 / full_precision), 0.0);
    ASSERT_GT(std::sin(180 / full_precision), 0.0);

    EXPECT_LT(cos_deg(90), 0.0);
    EXPECT_NEAR(cos_deg(90), -6.05e-16, 0.01e-16);
    EXPECT_LT(sin_deg(180), 0.0);
    EXPECT_GT(sin_deg(30), 0.5);
}

// The exact bits every machine must give: a change to the reduction, the
// polynomials or the order of their operations moves at least one of them.
struct TrigonometryBitsCase {
    double angle;
    double sine;
    double cosine;
};

void PrintTo(const TrigonometryBitsCase& c, std::ostream* out) {
    *out << c.angle << " degrees";
}

class DegreeTrigonometryBits : public ::testing::TestWithParam<TrigonometryBitsCase> {};

TEST_P(DegreeTrigonometryBits, AreTheSameOnEveryMachine) {
    EXPECT_EQ(sin_deg(GetParam().angle), GetParam().sine);
    EXPECT_EQ(cos_deg(GetParam().angle), GetParam().cosine);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, DegreeTrigonometryBits,
    ::testing::Values(
        TrigonometryBitsCase{0x0p+0, 0x0p+0, 0x1p+0},                                  // 0
        TrigonometryBitsCase{0x1p+0, 0x1.1df0b2b89dd2p-6, 0x1.ffec097f5af8ap-1},       // 1
        TrigonometryBitsCase{0x1.ep+4, 0x1.0000000000001p-1, 0x1.bb67ae8584caap-1},    // 30
        TrigonometryBitsCase{0x1.68p+5, 0x1.6a09e667f3bcep-1, 0x1.6a09e667f3bcbp-1},   // 45
        TrigonometryBitsCase{0x1.ep+5, 0x1.bb67ae8584cacp-1, 0x1.ffffffffffffbp-2},    // 60
        TrigonometryBitsCase{0x1.66p+6, 0x1.fffb02599c9cdp-1, 0x1.1df37c4954b0bp-7},   // 89.5
        TrigonometryBitsCase{0x1.68p+6, 0x1p+0, -0x1.5cb3b399d747fp-51},               // 90
        TrigonometryBitsCase{0x1.0ep+7, 0x1.6a09e667f3bc8p-1, -0x1.6a09e667f3bd2p-1},  // 135
        TrigonometryBitsCase{0x1.68p+7, -0x1.5cb3b399d747fp-50, -0x1p+0},              // 180
        TrigonometryBitsCase{0x1.c2p+7, -0x1.6a09e667f3bd4p-1, -0x1.6a09e667f3bc5p-1}, // 225
        TrigonometryBitsCase{0x1.0ep+8, -0x1p+0, 0x1.cb0d8d66c2ebfp-50},               // 270
        TrigonometryBitsCase{0x1.3bp+8, -0x1.6a09e667f3bc3p-1, 0x1.6a09e667f3bd6p-1},  // 315
        TrigonometryBitsCase{0x1.678p+8, -0x1.1df37c4954775p-7, 0x1.fffb02599c9cdp-1}, // 359.5
        TrigonometryBitsCase{-0x1.4p+2, -0x1.64fd6b8c28104p-4, 0x1.fe0d3b41815a2p-1},  // -5
        TrigonometryBitsCase{-0x1.68p+7, 0x1.5cb3b399d747fp-50, -0x1p+0},              // -180
        TrigonometryBitsCase{-0x1.68p+9, -0x1.5cb3b399d747fp-48, 0x1p+0},              // -720
        TrigonometryBitsCase{0x1.68p+9, 0x1.5cb3b399d747fp-48, 0x1p+0},                // 720
        TrigonometryBitsCase{0x1.2c5eb8p+8, -0x1.b9be1c47271a4p-1,
                             0x1.02dba52e0f74ap-1}, // 300.3699951171875
        TrigonometryBitsCase{-0x1.fa6066p+14, -0x1.208d494bdee0bp-3,
                             0x1.fae481bbcb314p-1}, // -32408.099609375
        TrigonometryBitsCase{0x1.02cfp+15, 0x1.0b5150f6db81p-3, 0x1.fb9ea92ec67e8p-1},   // 33127.5
        TrigonometryBitsCase{0x1.312dp+23, -0x1.f838b8c7f79eap-1, 0x1.63a1a7e3081e6p-3}, // 10000000
        // Beyond the exact reduction: far from the true sine, but pinned.
        TrigonometryBitsCase{0x1.7e43c8800759cp+996, 0x1.8641658799168p-1, -0x1.4b6da14183e4dp-1}),
    [](const auto& info) { return "Angle" + std::to_string(info.index); });

struct IntRangeCase {
    const char* name;
    float lo;
    float hi;
    // Every whole number from `first` to `last` must turn up, and nothing else.
    int first;
    int last;
};

void PrintTo(const IntRangeCase& c, std::ostream* out) {
    *out << c.name;
}

class RandomIntRange : public testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRange, CoversExactlyTheWholeNumbersInRangeEvenly) {
    const IntRangeCase& range = GetParam();
    Random random(7, frozen_clock);
    constexpr int kDraws = 6000;
    std::map<int, int> seen;
    for (int i = 0; i < kDraws; ++i) {
        ++seen[random.random_int(range.lo, range.hi)];
    }
    const int values = range.last - range.first + 1;
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(values));
    EXPECT_EQ(seen.begin()->first, range.first);
    EXPECT_EQ(seen.rbegin()->first, range.last);
    // No value is favoured: a floor taken towards zero or a scale off by one
    // would starve one end of the range.
    for (const auto& [value, count] : seen) {
        EXPECT_GT(count, kDraws / values / 2) << value;
    }
}

INSTANTIATE_TEST_SUITE_P(Maths, RandomIntRange,
                         testing::Values(IntRangeCase{"Single", 5, 5, 5, 5},
                                         IntRangeCase{"Edge", 0, 3, 0, 3},
                                         IntRangeCase{"FractionalTop", 10, 10.5f, 10, 10},
                                         IntRangeCase{"Negative", -10, -5, -10, -5},
                                         IntRangeCase{"AcrossZero", -40, 40, -40, 40},
                                         IntRangeCase{"FractionalBottom", 0.5f, 3, 1, 3}),
                         [](const testing::TestParamInfo<IntRangeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(RandomInt, WideRangesStayInside) {
    Random random(3, frozen_clock);
    for (int i = 0; i < 20000; ++i) {
        const int full = random.random_int(-32768, 32767);
        const int edge = random.random_int(1, 10304.5f);
        ASSERT_GE(full, -32768);
        ASSERT_LE(full, 32767);
        ASSERT_GE(edge, 1);
        ASSERT_LE(edge, 10304);
    }
}

TEST(RandomSingle, StaysInsideTheSpinRangeAndSpreadsOverIt) {
    Random random(11, frozen_clock);
    float lowest = 1;
    float highest = 0;
    for (int i = 0; i < 3000; ++i) {
        const float spin = random.random_single(0.01, 0.5);
        ASSERT_GE(spin, 0.01f);
        ASSERT_LE(spin, 0.5f);
        lowest = std::min(lowest, spin);
        highest = std::max(highest, spin);
    }
    EXPECT_LT(lowest, 0.02f);
    EXPECT_GT(highest, 0.49f);
}

// Both draws scale by hi - lo + 1 and reseed from the clock on every
// attempt: for 0.01..0.5 about two attempts in three fall above 0.5 and are
// drawn again, each with its own clock reading.
TEST(RandomSingle, ReadsTheClockOnEveryAttemptOfTheRejectionLoop) {
    int clock_reads = 0;
    Random random(5, [&clock_reads] {
        ++clock_reads;
        return std::uint64_t{99};
    });
    constexpr int kDraws = 2000;
    for (int i = 0; i < kDraws; ++i) {
        random.random_single(0.01, 0.5);
    }
    const double attempts_per_draw = static_cast<double>(clock_reads) / kDraws;
    EXPECT_GT(attempts_per_draw, 2.8);
    EXPECT_LT(attempts_per_draw, 3.3);

    clock_reads = 0;
    for (int i = 0; i < kDraws; ++i) {
        random.random_int(5, 5);
    }
    EXPECT_EQ(clock_reads, kDraws);
}

TEST(RandomRange, UpperBoundBelowLowerBoundReturnsTheLowerBound) {
    Random random(1, frozen_clock);
    EXPECT_EQ(random.random_int(5, 3), 5);
    EXPECT_EQ(random.random_int(-2, -7), -2);
    EXPECT_EQ(random.random_single(0.5, 0.1), 0.5f);
}

std::vector<int> draws(Random& random, int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(random.random_int(0, 32767));
    }
    return values;
}

TEST(RandomReseed, DrawsWithinOneClockReadingStillDiffer) {
    Random random(1, frozen_clock);
    const std::vector<int> values = draws(random, 100);
    const std::set<int> distinct(values.begin(), values.end());
    EXPECT_GT(distinct.size(), 95u);
}

TEST(RandomReseed, SameSeedAndClockGiveTheSameSequence) {
    Random first(42, frozen_clock);
    Random second(42, frozen_clock);
    EXPECT_EQ(draws(first, 50), draws(second, 50));
}

TEST(RandomReseed, TheClockReadingChangesTheSequence) {
    Random frozen(42, frozen_clock);
    std::uint64_t time = 0;
    Random ticking(42, [&time] { return time += 15625; });
    Random other_seed(43, frozen_clock);
    const std::vector<int> reference = draws(frozen, 50);
    EXPECT_NE(draws(ticking, 50), reference);
    EXPECT_NE(draws(other_seed, 50), reference);
}

} // namespace
