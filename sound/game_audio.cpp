#include "sound/game_audio.h"

#include <utility>

namespace sound {

GameAudio::GameAudio(game::Form1& form, std::function<void(const std::string&)> report)
    : output_(bank_, std::move(report)), listener_(form) {
    play_cues(form, listener_, output_);
}

} // namespace sound
