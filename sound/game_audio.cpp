/*
 * Ties the cue listener, the sound output and the kept mute choice to one form.
 */
#include "sound/game_audio.h"

#include <utility>

namespace sound {

// report_ must stay declared before output_, which takes the member because the parameter is
// already moved from.
GameAudio::GameAudio(OpenAlFinder find_openal, game::Form1& form,
                     std::function<void(const std::string&)> report, const std::string& mute_file,
                     bool start_muted, const std::function<void(const std::string&)>& timing_log)
    : report_(std::move(report)),
      output_(
          find_openal, [&form] { return form.scheduler().now_us(); }, report_, timing_log),
      listener_(form),
      choice_(mute_file) {
    output_.mute(start_muted || choice_.muted());
    play_cues(form, listener_, output_);
    form.program_keys[platform::key::kM] = [this] { toggle_mute(); };
}

void GameAudio::toggle_mute() {
    const bool muted = !output_.muted();
    output_.mute(muted);
    // The choice is saved only here, so start_muted alone is not kept; a failed save leaves the
    // new state in force.
    if (const std::string problem = choice_.set(muted); !problem.empty() && report_) {
        report_(problem);
    }
    if (on_mute_change) {
        on_mute_change(muted);
    }
}

} // namespace sound
