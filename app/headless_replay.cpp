#include "app/headless_replay.h"

#include "app/demo_report.h"
#include "game/form1.h"
#include "platform/form_input.h"
#include "platform/journal/demo_player.h"

namespace {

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

int replay_headless(const std::string& path, std::ostream& out, std::ostream& errors) {
    platform::journal::DemoRead read = platform::journal::read_demo(path);
    if (!read.error.empty()) {
        errors << read.error << '\n';
        return kBadDemo;
    }
    platform::journal::DemoPlayer player(std::move(read.demo));
    game::Form1 form(player.seed(), player.clock());
    form.keep_scores_off_disk();
    form.show_message = [&out](const std::string& text) { out << "message: " << text << '\n'; };
    platform::FormInput input(form, [&form](const std::function<void()>& handler) {
        form.scheduler().dispatch(handler);
    });
    player.attach(form, input);
    player.play_to_end();
    out << game_summary(form) << replay_verdict(player);
    if (!player.problem().empty()) {
        errors << path << ": " << player.problem() << '\n';
    }
    return exit_status(player);
}
