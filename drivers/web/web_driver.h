#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "drivers/web/page_clock.h"
#include "journal/demo_player.h"
#include "journal/replay_pacer.h"
#include "platform/form.h"

namespace drivers::web {

class PageWindow;

// The page's address parameter `name` ("?record", "?replay=best.demo"): its
// value, empty when it has none, or nothing when it is absent.
std::optional<std::string> page_parameter(const char* name);

// Where the player's game stands, as the page shows it: while one is being
// played, leaving or reloading the page asks first; once it is over, the
// page offers a new one beside its other buttons.
enum class GamePhase { Waiting, Playing, Over };

// Runs a form in a web page on the page's clock. The browser's event loop
// drives the game: run() and play() return at once, so the driver and the
// form must outlive the program's main.
class WebDriver {
public:
    WebDriver();
    ~WebDriver();
    WebDriver(const WebDriver&) = delete;
    WebDriver& operator=(const WebDriver&) = delete;

    // Shows the form and starts it; the page follows `phase` after every
    // event, and `on_unload` runs when the form unloads ("Exit").
    void run(platform::Form& form, std::function<GamePhase()> phase,
             std::function<void()> on_unload);

    // Plays a demo into the form on screen at its recorded pace; Esc stops
    // it. `on_finished` runs when the demo is over.
    void play(platform::Form& form, journal::DemoPlayer& player, std::function<void()> on_finished);

    // Keeps the demo being written at `path` in the browser's storage as it
    // grows, and offers it for download: what is written so far, closed
    // with `closing_line` (empty once the demo has its own end line).
    static void keep_recording(const std::string& path,
                               std::function<std::string()> closing_line);
    // A line in the page's bar.
    static void show_status(const std::string& text);
    // A message dialog outside the game; returns when it is closed.
    static void show_message(const std::string& text);
    // The page's speaker button: shows whether the game is muted, and runs
    // `switch_sound` when pressed.
    static void offer_sound_switch(std::function<void()> switch_sound);
    static void show_sound(bool muted);
    // Ends the page's game with `note`, and offers a new one.
    static void end(const std::string& note);
    // Runs `work` once the page has shown the form's first picture, and no
    // handler of the game waits: what the start need not wait for.
    static void when_shown(std::function<void()> work);

private:
    std::unique_ptr<PageWindow> window_;
    PageClock playback_clock_;
    std::unique_ptr<journal::ReplayPacer> playback_;
};

} // namespace drivers::web
