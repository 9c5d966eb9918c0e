// libFuzzer target for demo files, which anyone may hand the replay. Every
// input is read as a demo; an entry read back must print as the line it was
// read from and read again as the same entry. A demo the reader accepts is
// replayed whole into a game, which must neither crash nor hang whatever
// sizes, instants, keys, controls, texts, clock readings and outline files
// the demo holds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/form1.h"
#include "platform/form_input.h"
#include "platform/journal/demo_player.h"
#include "platform/journal/demo_reader.h"

namespace {

void expect(bool holds, const std::string& rule) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", rule.c_str());
        std::abort();
    }
}

void check_lines_read_back(const platform::journal::Demo& demo) {
    for (const platform::journal::Entry& entry : demo.entries) {
        const std::string line = platform::journal::format_entry(entry);
        platform::journal::ParsedEntry again = platform::journal::parse_entry(line);
        expect(again.problem.empty(), "an entry prints as a line it cannot read: " + line);
        again.entry.line = entry.line;
        expect(again.entry == entry, "an entry reads back differently: " + line);
    }
}

void replay(platform::journal::Demo demo) {
    platform::journal::DemoPlayer player(std::move(demo));
    game::Form1 form(player.seed(), player.clock());
    form.keep_scores_off_disk();
    platform::FormInput input(form, [&form](const std::function<void()>& handler) {
        form.scheduler().dispatch(handler);
    });
    player.attach(form, input);
    player.play_to_end();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    platform::journal::DemoRead read = platform::journal::parse_demo(input, "fuzz.demo");
    if (!read.error.empty()) {
        expect(read.error.rfind("fuzz.demo:", 0) == 0, "a message without the file: " + read.error);
        return 0;
    }
    check_lines_read_back(read.demo);
    replay(std::move(read.demo));
    return 0;
}
