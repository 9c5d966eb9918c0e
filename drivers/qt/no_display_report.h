#pragma once

#include <string>

namespace drivers::qt {

// Qt ends a program whose display cannot be opened with a fatal error: a
// page of advice on platform plugins and an abort with a core dump. While
// the application connects, this says it in one line instead, naming the
// display that was tried, and ends the program with status 1. Other
// messages Qt gives meanwhile are held back and passed on once connected.
class NoDisplayReport {
public:
    // Starts listening; `program` names the program in the line.
    explicit NoDisplayReport(std::string program);
    ~NoDisplayReport();
    NoDisplayReport(const NoDisplayReport&) = delete;
    NoDisplayReport& operator=(const NoDisplayReport&) = delete;

    // The application is connected: Qt's messages go their usual way again.
    void connected();

private:
    bool listening_ = true;
};

// The line that says no display could be opened, naming the one tried as
// the environment gives it (DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM).
std::string no_display_line(const std::string& program);

} // namespace drivers::qt
