/*
 * Builds the game from the demo's seed and clock, unless opening failed.
 */
#include "app/replay_session.h"

ReplaySession::ReplaySession(const std::string& path) : player_(path) {
    if (!player_.error().empty()) {
        return;
    }
    form_.emplace(player_.seed(), player_.clock());
    form_->keep_scores_off_disk();
}
