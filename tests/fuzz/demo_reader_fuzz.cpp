// libFuzzer target for demo files, which anyone may hand the replay. Every
// input is read as a demo; an entry read back must print as the line it was
// read from and read again as the same entry. Every input is also replayed
// as voidrift-replay does, into a game, which must neither crash nor hang
// whatever sizes, instants, keys, controls, texts, clock readings and
// outline files the demo holds. And it is played as an on-screen replay
// plays it, wake-up by wake-up, under bounds shrunk to what a fuzzer's
// inputs reach: the replay must end, holding no more entries than the bounds
// let it, however the input floods it. test.sh runs this under a limit on
// memory, so growth of any other kind is a finding too.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/headless_replay.h"
#include "app/replay_session.h"
#include "journal/demo_reader.h"
#include "journal/replay_pacer.h"
#include "platform/form_host.h"
#include "tests/unit/stepped_clock.h"

namespace {

void expect(bool holds, const std::string& rule) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", rule.c_str());
        std::abort();
    }
}

void check_lines_read_back(const std::string& path) {
    journal::DemoReader reader(path);
    while (const std::optional<journal::Entry> entry = reader.next()) {
        const std::string line = journal::format_entry(*entry);
        journal::ParsedEntry again = journal::parse_entry(line);
        expect(again.problem.empty(), "an entry prints as a line it cannot read: " + line);
        again.entry.line = entry->line;
        expect(again.entry == *entry, "an entry reads back differently: " + line);
    }
    const std::string& error = reader.error();
    expect(error.empty() || error.rfind(path + ":", 0) == 0,
           "a message without the file: " + error);
}

// Small enough for the fuzzer's inputs to go past each.
constexpr journal::DemoLimits kShrunkLimits{.handler_entries_in_a_row = 8,
                                            .handler_text_in_a_row = 256,
                                            .longest_text = 64,
                                            .files = 3,
                                            .events = 100};

void check_paced_replay(const std::string& path) {
    ReplaySession session(path, kShrunkLimits);
    if (!session.error().empty()) {
        return;
    }
    game::Form1& form = session.form();
    journal::DemoPlayer& player = session.player();
    form.show_message = [](const std::string& /*title*/, const std::string& /*text*/) {};
    platform::FormHost host(form, nullptr, nullptr);
    player.attach(form, host.input());
    const auto held_within_bounds = [&player] {
        expect(player.entries_ahead() <=
                   static_cast<std::size_t>(kShrunkLimits.handler_entries_in_a_row) + 1,
               "the player holds more entries ahead than a handler may write in a row");
    };
    test::SteppedClock clock;
    bool finished = false;
    journal::ReplayPacer pacer(player, form, clock, held_within_bounds,
                               [&finished] { finished = true; });
    pacer.start();
    while (!finished && clock.to_the_wake_up()) {
        held_within_bounds();
        pacer.wake();
    }
    held_within_bounds();
    expect(finished, "an on-screen replay stopped asking for wake-ups before its end");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/voidrift-fuzz-" + std::to_string(::getpid()) + ".demo";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    check_lines_read_back(path);
    std::ostringstream out;
    std::ostringstream errors;
    replay_headless(path, out, errors);
    check_paced_replay(path);
    return 0;
}
