#include "app/demo_report.h"

#include <iomanip>
#include <sstream>

#include "platform/journal/world_checksum.h"

std::string game_summary(game::Form1& form) {
    const world::World& world = form.world();
    std::ostringstream summary;
    summary << "points: " << world.points << '\n' << "lives: ";
    // The readout shows two digits, and keeps "00" once the last life is
    // gone and the count falls below zero.
    if (world.lives < 0) {
        summary << "00 (game over)\n";
    } else {
        summary << std::setw(2) << std::setfill('0') << world.lives << std::setfill(' ') << '\n';
    }
    summary << "frames: " << form.Update_craft_timer().ticks() << '\n'
            << "checksum: " << std::hex << platform::journal::world_checksum(form) << std::dec
            << '\n'
            << "score line: " << form.game_stuff().saved_line() << '\n';
    return summary.str();
}

std::string replay_verdict(const journal::DemoPlayer& player) {
    std::ostringstream verdict;
    verdict << "checks matched: " << player.checks_matched() << " of " << player.checks() << '\n';
    if (!player.problem().empty()) {
        verdict << "stopped at " << player.problem() << '\n';
    } else if (!player.parting().empty()) {
        verdict << "went apart " << player.parting() << '\n';
    } else if (!player.cut_off().empty()) {
        verdict << "cut off: " << player.cut_off() << '\n';
    } else {
        verdict << "replayed exactly\n";
    }
    return verdict.str();
}
