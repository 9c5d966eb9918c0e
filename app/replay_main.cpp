// Replays a demo with no window, as fast as the machine allows, and says
// whether the game went exactly as recorded. It needs no display and no Qt,
// so demos can be checked on any machine that builds the game.

#include <iostream>

#include "app/headless_replay.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: voidrift-replay DEMO\n"
                     "Replays a demo recorded with voidrift --record DEMO, with no window.\n";
        return kBadDemo;
    }
    return replay_headless(argv[1], std::cout, std::cerr);
}
