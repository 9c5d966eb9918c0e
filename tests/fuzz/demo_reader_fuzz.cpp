// libFuzzer target for demo files, which anyone may hand the replay. Every
// input is read as a demo; an entry read back must print as the line it was
// read from and read again as the same entry. Every input is also replayed
// as voidrift-replay does, into a game, which must neither crash nor hang
// whatever sizes, instants, keys, controls, texts, clock readings and
// outline files the demo holds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/headless_replay.h"
#include "journal/demo_reader.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/voidrift-fuzz-" + std::to_string(::getpid()) + ".demo";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    check_lines_read_back(path);
    std::ostringstream out;
    std::ostringstream errors;
    replay_headless(path, out, errors);
    return 0;
}
