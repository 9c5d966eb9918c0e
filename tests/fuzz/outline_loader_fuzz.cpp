// libFuzzer target for the outline files, which are the only input the game
// reads besides the player's keys. Every input is cut into records as outline
// text. An input holding a '|' also starts a whole game from it: the bytes
// before the first '|' become ship.txt, the rest asteroid.txt; the game then
// plays a second with the fire and steering keys held, checked after every
// frame tick. Inputs of odd length open a window so small that every rock
// hits the craft at once, so explosions and game over come within that
// second.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/headless/headless_driver.h"
#include "game/form1.h"
#include "game/outline_loader.h"
#include "tests/soak/world_watch.h"
#include "tests/unit/test_game.h"

namespace {

constexpr int kPlayedTicks = 64;
constexpr float kTinyClientWidth = 600;
constexpr float kTinyClientHeight = 450;

void expect(bool holds, const std::string& rule) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", rule.c_str());
        std::abort();
    }
}

bool same_segment(const world::Outline_segment& a, const world::Outline_segment& b) {
    return a.angle1 == b.angle1 && a.radius1 == b.radius1 && a.angle2 == b.angle2 &&
           a.radius2 == b.radius2;
}

bool same_records(const std::vector<world::Outline_segment>& a,
                  const std::vector<world::Outline_segment>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same_segment);
}

std::string written_out(const std::vector<world::Outline_segment>& records) {
    std::string text;
    for (const world::Outline_segment& record : records) {
        text += std::to_string(record.angle1) + "," + std::to_string(record.radius1) + "," +
                std::to_string(record.angle2) + "," + std::to_string(record.radius2) + ":";
    }
    return text;
}

void check_parse(std::string_view text) {
    const game::OutlineParse parse = game::parse_outline(text);
    const auto colons = static_cast<std::size_t>(std::count(text.begin(), text.end(), ':'));
    expect(parse.records.size() <= colons, "no more records than colons");
    if (!parse.problem.empty()) {
        const std::string named = "record " + std::to_string(parse.records.size() + 1) + " ";
        expect(parse.problem.rfind(named, 0) == 0,
               "the problem \"" + parse.problem + "\" names the first bad record");
        return;
    }
    const game::OutlineParse again = game::parse_outline(written_out(parse.records));
    expect(again.problem.empty() && same_records(again.records, parse.records),
           "records written back read the same");

    const std::string twice = std::string(text) + std::string(text);
    const game::OutlineParse doubled = game::parse_outline(twice);
    std::vector<world::Outline_segment> both = parse.records;
    both.insert(both.end(), parse.records.begin(), parse.records.end());
    expect(doubled.problem.empty() && same_records(doubled.records, both),
           "a good outline twice over gives its records twice");
}

// What start-up makes of one outline file: the records it reads, and
// whether a message box tells the player the file was too long, broken or
// held no outline at all.
struct ExpectedOutline {
    std::vector<world::Outline_segment> records;
    std::size_t messages;
};

ExpectedOutline expected_outline(std::string_view text) {
    if (text.size() >= game::kOutlineFileLimit) {
        return {{}, 1};
    }
    game::OutlineParse parse = game::parse_outline(text);
    const bool reported = !parse.problem.empty() || parse.records.empty();
    return {std::move(parse.records), reported ? 1U : 0U};
}

void expect_outline(const world::Space_object& object,
                    const std::vector<world::Outline_segment>& records, std::size_t count,
                    const std::string& name) {
    expect(object.segment_count >= 0 && static_cast<std::size_t>(object.segment_count) == count,
           name + " has " + std::to_string(object.segment_count) + " segments, expected " +
               std::to_string(count));
    for (std::size_t s = 1; s <= count; ++s) {
        expect(same_segment(object.segments[s], records[s - 1]),
               name + " segment " + std::to_string(s) + " differs from its record");
    }
}

void start_and_play(std::string_view ship, std::string_view rock, bool tiny_window) {
    const test::ScratchDirectory directory;
    directory.write("ship.txt", std::string(ship));
    directory.write("asteroid.txt", std::string(rock));

    game::Form1 form(1, nullptr);
    drivers::headless::HeadlessDriver driver(form);
    platform::Scheduler& scheduler = form.scheduler();
    form.world().random =
        maths::Random(1, [&scheduler] { return static_cast<std::uint64_t>(scheduler.now_us()); });
    if (tiny_window) {
        driver.start(kTinyClientWidth, kTinyClientHeight);
    } else {
        driver.start();
    }

    const ExpectedOutline craft = expected_outline(ship);
    const ExpectedOutline rocks = expected_outline(rock);
    expect(driver.messages().size() == craft.messages + rocks.messages,
           "one message box for each outline file refused or broken");
    expect_outline(form.world().objects[0], craft.records, craft.records.size(), "the craft");
    // Line elements are numbered in 16 bits: rocks that come after the last
    // number keep only the segments that got one.
    std::size_t elements_left = INT16_MAX - craft.records.size();
    for (int i = 1; i <= form.world().rock_count; ++i) {
        const std::size_t count = std::min(rocks.records.size(), elements_left);
        elements_left -= count;
        expect_outline(form.world().objects[static_cast<std::size_t>(i)], rocks.records, count,
                       "rock " + std::to_string(i));
    }

    soak::WorldWatch watch(form);
    const std::string problem = watch.check();
    expect(problem.empty(), "after start-up: " + problem);
    driver.type_text(form.start_screen().Name_box, "Fuzz");
    driver.click(form.start_screen().Command5);
    for (const int key : {platform::key::kSpace, platform::key::kLeft, platform::key::kUp}) {
        driver.key_down(key);
    }
    for (int tick = 1; tick <= kPlayedTicks; ++tick) {
        driver.advance_us(platform::kShortestPeriodUs);
        const std::string problem = watch.check();
        expect(problem.empty(), "after frame tick " + std::to_string(tick) + ": " + problem);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    check_parse(input);
    if (const std::size_t bar = input.find('|'); bar != std::string_view::npos) {
        start_and_play(input.substr(0, bar), input.substr(bar + 1), size % 2 == 1);
    }
    return 0;
}
