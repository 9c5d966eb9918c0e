/*
 * Connects a form to the page around it, for a live game or for a demo's playback. run() and
 * play() each build a window, hook up its callbacks before starting it, and return. The static
 * methods pass text to the page or store a callback in a file-level variable, since the extern "C"
 * functions the page calls carry no driver object. Each variable holds one callback, so a later
 * registration replaces the earlier one.
 */
#include "drivers/web/web_driver.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

#include "drivers/web/page_calls.h"
#include "drivers/web/page_window.h"

namespace drivers::web {
namespace {

// What the speaker button runs.
std::function<void()> sound_switch;
// What closes the demo being recorded, as it stands, for a download.
std::function<std::string()> recording_closing_line;
// What waits for the first picture to be shown.
std::function<void()> once_shown;

} // namespace

std::optional<std::string> page_parameter(const char* name) {
    char* value = voidrift_page_query(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    std::string text(value);
    std::free(value);
    return text;
}

// Defined here, where PageWindow is complete: the header only forward-declares it, and unique_ptr
// cannot delete an incomplete type.
WebDriver::WebDriver() = default;
WebDriver::~WebDriver() = default;

void WebDriver::run(platform::Form& form, std::function<GamePhase()> phase,
                    std::function<void()> on_unload) {
    form.on_unload = std::move(on_unload);
    window_ = std::make_unique<PageWindow>(form, PageWindow::Mode::Play);
    // Tells the page of changes only: syncs that see Waiting, Playing, Playing, Over make two
    // calls. The lambda is mutable because it carries the last phase shown from one sync to the
    // next.
    window_->on_synced = [phase = std::move(phase), shown = GamePhase::Waiting]() mutable {
        if (const GamePhase now = phase(); now != shown) {
            shown = now;
            voidrift_page_show_phase(static_cast<int>(now));
        }
    };
    window_->start();
}

void WebDriver::play(platform::Form& form, journal::DemoPlayer& player,
                     std::function<void()> on_finished) {
    window_ = std::make_unique<PageWindow>(form, PageWindow::Mode::Playback);
    window_->on_escape = [] { end("The replay was stopped."); };
    player.attach(form, window_->input());
    // The pacer keeps a raw pointer to the window, and the wake callback set below keeps one to
    // the pacer, so neither may be replaced alone while a playback runs.
    playback_ = std::make_unique<journal::ReplayPacer>(
        player, form, playback_clock_, [window = window_.get()] { window->sync(); },
        std::move(on_finished));
    window_->on_playback_wake = [playback = playback_.get()] { playback->wake(); };
    window_->start();
    playback_->start();
}

void WebDriver::keep_recording(const std::string& path,
                               std::function<std::string()> closing_line) {
    recording_closing_line = std::move(closing_line);
    voidrift_page_keep_recording(path.c_str());
}

void WebDriver::show_status(const std::string& text) {
    voidrift_page_status(text.c_str());
}

void WebDriver::show_message(const std::string& text) {
    voidrift_page_show_message("", text.c_str());
}

void WebDriver::offer_sound_switch(std::function<void()> switch_sound) {
    sound_switch = std::move(switch_sound);
}

void WebDriver::show_sound(bool muted) {
    voidrift_page_show_sound(muted ? 1 : 0);
}

void WebDriver::end(const std::string& note) {
    voidrift_page_end(note.c_str());
}

void WebDriver::when_shown(std::function<void()> work) {
    once_shown = std::move(work);
}

} // namespace drivers::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void voidrift_page_shown() {
    // The slot is emptied before the work runs, so the work runs once and may itself call
    // when_shown() again.
    if (auto work = std::exchange(drivers::web::once_shown, nullptr)) {
        work();
    }
}

EMSCRIPTEN_KEEPALIVE void voidrift_switch_sound() {
    if (drivers::web::sound_switch) {
        drivers::web::sound_switch();
    }
}

// The line that closes the demo being recorded as it stands now; valid
// until the next call.
EMSCRIPTEN_KEEPALIVE const char* voidrift_recording_closing_line() {
    static std::string line;
    line = drivers::web::recording_closing_line ? drivers::web::recording_closing_line() : "";
    return line.c_str();
}
}
