#include "app/demo_report.h"

#include <string_view>

#include "app/demo_exit_status.h"
#include "platform/checksum.h"

// Built by appends rather than streams: the page's build links no stream
// library, whose locale machinery would more than double what the browser
// compiles. (Appends, too, because GCC 12 warns falsely about `"text" +
// std::to_string(...)` at -O3.)
namespace {

void add_line(std::string& text, std::string_view name, std::string_view value) {
    text.append(name).append(": ").append(value).append("\n");
}

// The readout shows two digits, and keeps "00" once the last life is gone
// and the count falls below zero.
std::string lives_text(int lives) {
    if (lives < 0) {
        return "00 (game over)";
    }
    std::string text = lives < 10 ? "0" : "";
    text.append(std::to_string(lives));
    return text;
}

} // namespace

std::string game_summary(game::Form1& form) {
    const world::World& world = form.world();
    std::string summary;
    add_line(summary, "points", std::to_string(world.points));
    add_line(summary, "lives", lives_text(world.lives));
    add_line(summary, "frames", std::to_string(form.Update_craft_timer().ticks()));
    add_line(summary, "checksum", platform::checksum_text(form.world_checksum()));
    // A recording whose save failed names no line: the file does not hold it.
    if (!form.game_stuff().last_save_failed()) {
        add_line(summary, "score line", form.game_stuff().saved_line());
    }
    return summary;
}

std::string replay_verdict(const journal::DemoPlayer& player) {
    std::string verdict;
    add_line(verdict, "checks matched",
             std::to_string(player.checks_matched())
                 .append(" of ")
                 .append(std::to_string(player.checks())));
    if (!player.problem().empty()) {
        verdict.append("stopped at ").append(player.problem()).append("\n");
    } else if (!player.parting().empty()) {
        verdict.append("went apart ").append(player.parting()).append("\n");
    } else if (!player.cut_off().empty()) {
        add_line(verdict, "cut off", player.cut_off());
    } else {
        verdict.append("replayed exactly\n");
    }
    return verdict;
}

int replay_status(const journal::DemoPlayer& player) {
    if (!player.problem().empty()) {
        return kBadDemo;
    }
    if (!player.parting().empty()) {
        return kWentApart;
    }
    return player.cut_off().empty() ? kReplayedExactly : kCutOff;
}

const char* replay_outcome(int status) {
    switch (status) {
        case kReplayedExactly: return "replayed exactly";
        case kWentApart: return "went apart";
        case kCutOff: return "cut off";
        default: return "not a demo";
    }
}
