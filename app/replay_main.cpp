// Replays a demo with no window, as fast as the machine allows, and says
// whether the game went exactly as recorded. It needs no display and no Qt,
// so demos can be checked on any machine that builds the game.

#include <iostream>
#include <string_view>

#include "app/headless_replay.h"

namespace {

constexpr const char* kUsage =
    "usage: voidrift-replay [--cues] DEMO\n"
    "Replays a demo recorded with voidrift --record DEMO, with no window.\n"
    "With --cues it prints what the game would sound like instead of its summary:\n"
    "its sounds, then the cues it plays, frame by frame.\n";

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::cout << kUsage;
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "voidrift-replay " VOIDRIFT_VERSION "\n";
        return 0;
    }
    if (argc == 3 && std::string_view(argv[1]) == "--cues") {
        return replay_headless(argv[2], std::cout, std::cerr, ReplayReport::cues);
    }
    if (argc != 2) {
        std::cerr << kUsage;
        return kBadDemo;
    }
    return replay_headless(argv[1], std::cout, std::cerr);
}
