/*
 * Takes the place of Qt's message handler while the application connects: a fatal message ends the
 * program with one line, and others queue until connected() puts the previous handler back and
 * replays them. The queue and the handler are shared by the whole file, so one report should
 * listen at a time.
 */
#include "drivers/qt/no_display_report.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace drivers::qt {
namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

// Qt's message handler is one plain function, so what it needs lives here.
QtMessageHandler previous_handler = nullptr;
std::string reporting_program;
std::vector<HeldMessage> held_messages;

void hold_or_report(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", no_display_line(reporting_program).c_str());
        // _Exit runs no destructors or exit handlers and need not flush streams, so the line is
        // flushed first.
        std::fflush(stderr);
        std::_Exit(1);
    }
    held_messages.push_back(
        HeldMessage{type, context.category != nullptr ? context.category : "", text});
}

std::string described(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string(name) + " is not set"
                            : std::string(name) + "=\"" + value + "\"";
}

} // namespace

NoDisplayReport::NoDisplayReport(std::string program) {
    reporting_program = std::move(program);
    previous_handler = qInstallMessageHandler(hold_or_report);
}

NoDisplayReport::~NoDisplayReport() {
    connected();
}

void NoDisplayReport::connected() {
    // The destructor calls this as well; the second call must not install the old handler again.
    if (!listening_) {
        return;
    }
    listening_ = false;
    // Restored before the replay, or the messages would land back in the queue.
    qInstallMessageHandler(previous_handler);
    for (const HeldMessage& message : std::exchange(held_messages, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
}

// With DISPLAY at :0 and no Wayland, "game" gives: game: no display could be opened (DISPLAY=":0",
// WAYLAND_DISPLAY is not set)
std::string no_display_line(const std::string& program) {
    std::string line = program + ": no display could be opened (" + described("DISPLAY") + ", " +
                       described("WAYLAND_DISPLAY");
    if (std::getenv("QT_QPA_PLATFORM") != nullptr) {
        line += ", " + described("QT_QPA_PLATFORM");
    }
    return line + ")";
}

} // namespace drivers::qt
