#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

#include "drivers/qt/ending_signals.h"
#include "platform/form.h"
#include "tests/qt/qt_test_driver.h"

namespace {

// Ctrl+C once winds the game up; Ctrl+C again, while it hangs winding up,
// ends it there and then, by the signal. Run in a child of its own, started
// afresh, as the second signal ends the process.
TEST(EndingSignals, TheFirstCtrlCIsNotedAndASecondEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            drivers::qt::EndingSignals ending;
            std::raise(SIGINT);
            // The first is only noted where it arrives, for the event loop.
            if (QTest::qWaitFor([&ending] { return ending.received() != 0; }, 60'000)) {
                std::fprintf(stderr, "winding up after signal %d\n", ending.received());
            }
            std::raise(SIGINT);
            std::fprintf(stderr, "still running after the second\n");
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGINT), "winding up after signal " + std::to_string(SIGINT));
}

enum class Moment { kWhileTheFirstBoxIsOpen, kDuringLoad, kInPlay };

struct SignalCase {
    const char* name;
    Moment moment;
    int signal;
    // Message boxes the player is shown before the program ends.
    int boxes_shown;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.name;
}

// A form whose Load tells of two problems in two message boxes, as a game
// does when neither shape file can be read.
struct TwoProblemsForm : platform::Form {
    TwoProblemsForm() : Form({}) {}
    void Load() override {
        if (on_load_start) {
            on_load_start();
        }
        message_box("the first problem");
        message_box("the second problem");
        if (on_load_end) {
            on_load_end();
        }
    }
    std::function<void()> on_load_start;
    std::function<void()> on_load_end;
};

// Counts the message boxes shown and, as each shows, raises the signal at
// the first or closes it as a player would.
class MessageBoxWatch : public QObject {
public:
    explicit MessageBoxWatch(int signal_at_first) : signal_at_first_(signal_at_first) {
        QApplication::instance()->installEventFilter(this);
    }
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (event->type() == QEvent::Show && box != nullptr) {
            ++shown;
            if (signal_at_first_ == 0) {
                QTimer::singleShot(0, box, [box] { box->close(); });
            } else if (shown == 1) {
                QTimer::singleShot(0, [signal = signal_at_first_] { std::raise(signal); });
            }
        }
        return false;
    }

private:
    int signal_at_first_;
};

class EndingSignalMoments : public testing::TestWithParam<SignalCase> {};

// Ctrl+C or a kill ends the game as its Exit button does, whenever it comes:
// the window closes, no box that was still to come appears, and the run
// returns with the signal noted for the program to end by.
TEST_P(EndingSignalMoments, EndTheRunWhenever) {
    const SignalCase& c = GetParam();
    TwoProblemsForm form;
    const MessageBoxWatch boxes(c.moment == Moment::kWhileTheFirstBoxIsOpen ? c.signal : 0);
    switch (c.moment) {
        case Moment::kWhileTheFirstBoxIsOpen: break;
        case Moment::kDuringLoad: form.on_load_start = [&c] { std::raise(c.signal); }; break;
        case Moment::kInPlay:
            // The player closed both boxes; the game plays until the signal.
            form.on_load_end = [&c] { QTimer::singleShot(100, [&c] { std::raise(c.signal); }); };
            break;
    }
    // A run the signal failed to end would wait for the player for ever:
    // after a while, close whatever box waits and end it as failed.
    bool hung = false;
    QTimer watchdog;
    watchdog.setInterval(20'000);
    QObject::connect(&watchdog, &QTimer::timeout, [&hung] {
        hung = true;
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->close();
        }
        QApplication::closeAllWindows();
        QCoreApplication::exit(1);
    });
    watchdog.start();

    const int status = test::qt_driver().run(form);

    EXPECT_FALSE(hung) << "the run went on after the signal";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(test::qt_driver().ending_signal(), c.signal);
    EXPECT_EQ(boxes.shown, c.boxes_shown);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, EndingSignalMoments,
    testing::Values(
        SignalCase{"CtrlCWhileAMessageBoxIsOpen", Moment::kWhileTheFirstBoxIsOpen, SIGINT, 1},
        SignalCase{"KillWhileAMessageBoxIsOpen", Moment::kWhileTheFirstBoxIsOpen, SIGTERM, 1},
        SignalCase{"HangUpBeforeLoadHasFinished", Moment::kDuringLoad, SIGHUP, 0},
        SignalCase{"KillInPlay", Moment::kInPlay, SIGTERM, 2}),
    [](const testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

} // namespace
