/*
 * Runs a demo from start to end in one call, with two streams in place of a window. Message and
 * cue output is connected before play_to_end(), so those lines come out as the game produces them;
 * the summary and verdict are read from the state left at the end.
 */
#include "app/headless_replay.h"

#include "app/demo_report.h"
#include "app/replay_session.h"
#include "platform/form_host.h"
#include "sound/cue_listener.h"
#include "sound/cue_log.h"
#include "sound/sound_bank.h"

int replay_headless(const std::string& path, std::ostream& out, std::ostream& errors,
                    ReplayReport report) {
    // Declared first and so destroyed last: the listener, log and host below are built on the form
    // it owns.
    ReplaySession session(path);
    // Has to return before session.form(), which would dereference an empty optional for a demo
    // that failed to open.
    if (!session.error().empty()) {
        errors << session.error() << '\n';
        return kBadDemo;
    }
    game::Form1& form = session.form();
    journal::DemoPlayer& player = session.player();
    form.show_message = [&out](const std::string& /*title*/, const std::string& text) {
        out << "message: " << text << '\n';
    };
    const sound::SoundBank bank;
    sound::CueLog cue_log(form.Update_craft_timer(),
                          [&out](const std::string& line) { out << line << '\n'; });
    sound::CueListener listener(form);
    if (report == ReplayReport::cues) {
        out << sound::describe_sounds(bank);
        sound::play_cues(form, listener, cue_log);
    }
    platform::FormHost host(form, nullptr, nullptr);
    player.attach(form, host.input());
    player.play_to_end();
    if (report == ReplayReport::summary) {
        out << game_summary(form);
    }
    // A demo that cannot be played through says why once, among the errors.
    (player.problem().empty() ? out : errors) << replay_verdict(player);
    return replay_status(player);
}
