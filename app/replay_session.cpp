/*
 * Builds the game from the demo's seed and clock, leaving form_ empty when the demo has an error.
 */
#include "app/replay_session.h"

ReplaySession::ReplaySession(const std::string& path, journal::DemoLimits limits)
    : player_(path, limits) {
    if (!player_.error().empty()) {
        return;
    }
    form_.emplace(player_.seed(), player_.clock());
    form_->keep_scores_off_disk();
}
