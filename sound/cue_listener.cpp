#include "sound/cue_listener.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "controls/hyperspace.h"

namespace sound {

CueListener::CueListener(game::Form1& form) : form_(form), last_(glance()) {}

CueListener::Glance CueListener::glance() const {
    const world::World& world = form_.world();
    Glance seen{.points = world.points,
                .lives = world.lives,
                .hyper_charge = world.hyper_charge,
                .gate_opens_us = form_.fire_timer().enabled() ? form_.fire_timer().due_us() : -1,
                .game_over = world.game_over,
                .rock_sizes = {}};
    for (std::size_t i = 1; i < world.objects.size(); ++i) {
        seen.rock_sizes.push_back(world.objects[i].size_flag);
    }
    return seen;
}

FrameSounds CueListener::after_frame() {
    const Glance now = glance();
    FrameSounds heard;
    if (last_.game_over != world::kFalse) {
        return heard;
    }
    // Each shot closes the fire gate and starts its countdown afresh. With
    // fire held, the gate may open and the next shot close it between two
    // frames, so the countdown tells where the gate's flag cannot.
    if (now.gate_opens_us >= 0 && now.gate_opens_us != last_.gate_opens_us) {
        heard.cues.push_back(Cue::shot);
    }
    // A large rock hit shrinks; a small one hit comes back full size on an
    // edge. A rock hit twice in one frame is back as it was, but the shots
    // that hit it scored.
    bool large_hit = false;
    bool small_hit = false;
    const std::size_t rocks = std::min(last_.rock_sizes.size(), now.rock_sizes.size());
    for (std::size_t i = 0; i < rocks; ++i) {
        large_hit = large_hit || (last_.rock_sizes[i] == world::kFullSize &&
                                  now.rock_sizes[i] == world::kShrunk);
        small_hit = small_hit || (last_.rock_sizes[i] == world::kShrunk &&
                                  now.rock_sizes[i] == world::kFullSize);
    }
    if (!large_hit && !small_hit && now.points > last_.points) {
        large_hit = true;
        small_hit = true;
    }
    if (large_hit) {
        heard.cues.push_back(Cue::large_rock_hit);
    }
    if (small_hit) {
        heard.cues.push_back(Cue::small_rock_hit);
    }
    if (now.lives < last_.lives) {
        heard.cues.push_back(Cue::craft_lost);
    }
    // Only a jump spends charge.
    if (now.hyper_charge < last_.hyper_charge) {
        heard.cues.push_back(Cue::jump);
    }
    constexpr std::int16_t kJumpCost = controls::Hyperspace::kJumpCost;
    if (last_.hyper_charge < kJumpCost && now.hyper_charge >= kJumpCost) {
        heard.cues.push_back(Cue::charge_ready);
    }
    if (last_.game_over == world::kFalse && now.game_over != world::kFalse) {
        heard.cues.push_back(Cue::game_over);
    }

    const controls::Steering& steering = form_.steering();
    heard.in_play = form_.world().paused == world::kFalse && now.game_over == world::kFalse &&
                    form_.Update_craft_timer().enabled();
    heard.hum =
        heard.in_play && (steering.Forward_timer.enabled() || steering.back_timer.enabled());
    last_ = now;
    return heard;
}

void play_cues(game::Form1& form, CueListener& listener, SoundOutput& output) {
    // The play and the hum as the last frame left them. The frames stop
    // after game over, while its own sound still plays; the frame rate's
    // timer ticks on, so it tells the output again twice a second, and a
    // device rests once that sound has ended.
    auto last = std::make_shared<FrameSounds>();
    platform::Timer& frame_timer = form.Update_craft_timer();
    frame_timer.on_tick = [&listener, &output, last, tick = std::move(frame_timer.on_tick)] {
        if (tick) {
            tick();
        }
        *last = listener.after_frame();
        output.in_play(last->in_play);
        for (const Cue cue : last->cues) {
            output.play(cue);
        }
        output.hum(last->hum);
    };
    platform::Timer& rate_timer = form.FPS_timer();
    rate_timer.on_tick = [&output, last, tick = std::move(rate_timer.on_tick)] {
        if (tick) {
            tick();
        }
        output.in_play(last->in_play);
        output.hum(last->hum);
    };
}

} // namespace sound
