// Replays a demo with no window, as fast as the machine allows, and says
// whether the game went exactly as recorded. It needs no display and no Qt,
// so demos can be checked on any machine that builds the game.

#include <iostream>

#include "app/demo_report.h"
#include "game/form1.h"
#include "platform/form_input.h"
#include "platform/journal/demo_player.h"

namespace {

// Exit statuses.
constexpr int kReplayedExactly = 0;
constexpr int kWentApart = 1;
constexpr int kBadDemo = 2;
constexpr int kCutOff = 3;

int exit_status(const platform::journal::DemoPlayer& player) {
    if (!player.problem().empty()) {
        return kBadDemo;
    }
    if (!player.parting().empty()) {
        return kWentApart;
    }
    return player.cut_off().empty() ? kReplayedExactly : kCutOff;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: voidrift-replay DEMO\n"
                     "Replays a demo recorded with voidrift --record DEMO, with no window.\n";
        return kBadDemo;
    }
    platform::journal::DemoRead read = platform::journal::read_demo(argv[1]);
    if (!read.error.empty()) {
        std::cerr << read.error << '\n';
        return kBadDemo;
    }
    platform::journal::DemoPlayer player(std::move(read.demo));
    game::Form1 form(player.seed(), player.clock());
    form.game_stuff.keep_off_disk();
    form.show_message = [](const std::string& text) { std::cout << "message: " << text << '\n'; };
    platform::FormInput input(form, [&form](const std::function<void()>& handler) {
        form.scheduler().dispatch(handler);
    });
    player.attach(form, input);
    player.play_to_end();
    std::cout << game_summary(form) << replay_verdict(player);
    return exit_status(player);
}
