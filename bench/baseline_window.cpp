// The toolkit's floor for the game's window: a bare Qt window of the game's
// client size that repaints 64 times a second with as many white lines and
// dots as the game shows in play, and does nothing else. bench/measure runs
// it beside the game; what the game costs above it is the game's own. Its
// craft turns while Left is held, 5 degrees at each frame, applied in the
// first frame after the key goes down and painted in that frame: the floor
// of the game's key-to-photon delay. With --openal-stream it also plays a
// tone through OpenAL without a break: the floor of the game with its sound
// on.

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLine>
#include <QPaintEvent>
#include <QPainter>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/qt/timing_reports.h"
#include "platform/form.h"
#include "sound/system_openal.h"

namespace {

constexpr int kClientWidth =
    static_cast<int>(platform::Form::kDesignClientWidthTwips) / platform::Form::kTwipsPerPixel;
constexpr int kClientHeight =
    static_cast<int>(platform::Form::kDesignClientHeightTwips) / platform::Form::kTwipsPerPixel;
constexpr std::chrono::nanoseconds kTickPeriod{15'625'000};
constexpr std::chrono::nanoseconds kCaptionPeriod{500'000'000};

// What the game shows in play: 73 letter strokes, 42 readout segments (all
// lit, the most there can be) and 4 charge-bar lines that stay put; a craft
// of 4 segments and 10 rocks of 12 that turn and drift; shots and debris.
constexpr int kLetterStrokes = 73;
constexpr int kReadoutSegments = 42;
constexpr int kBarLines = 4;
constexpr int kCraftSegments = 4;
constexpr double kCraftRadius = 13; // 200 twips
constexpr double kCraftTurnDegrees = -5;
constexpr int kRocks = 10;
constexpr int kRockSegments = 12;
constexpr double kRockRadius = 23; // 350 twips
constexpr int kDots = 24;
constexpr int kDotSize = 3;

struct Outline {
    double x, y, vx, vy, angle, spin, radius;
    int segments;
};

struct Dot {
    double x, y, vy;
};

double wrap(double value, double limit) {
    const double wrapped = std::fmod(value, limit);
    return wrapped < 0 ? wrapped + limit : wrapped;
}

// Strokes of the heads-up display's size (8 and 16 pixels) in its corner.
std::vector<QLine> still_lines() {
    std::vector<QLine> lines;
    const int count = kLetterStrokes + kReadoutSegments + kBarLines;
    for (int i = 0; i < count; ++i) {
        const int left = 8 + 12 * (i % 20);
        const int top = 8 + 12 * (i / 20);
        switch (i % 3) {
            case 0: lines.emplace_back(left, top, left + 8, top); break;
            case 1: lines.emplace_back(left, top, left, top + 16); break;
            default: lines.emplace_back(left, top, left + 8, top + 16); break;
        }
    }
    return lines;
}

class BaselineWindow : public QWidget {
public:
    BaselineWindow() : still_(still_lines()) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(kClientWidth, kClientHeight);
        setWindowTitle(QStringLiteral("Baseline"));
        outlines_.push_back(
            {kClientWidth / 2.0, kClientHeight / 2.0, 0, 0, 270, 0, kCraftRadius, kCraftSegments});
        for (int i = 0; i < kRocks; ++i) {
            outlines_.push_back({67.0 * i, 48.0 * i + 120, 0.4 + 0.05 * i, 0.6 - 0.04 * i, 0,
                                 0.3 + 0.02 * i, kRockRadius, kRockSegments});
        }
        // The dots fly up columns left of the craft, so that only a turn
        // changes the pixels around it.
        for (int i = 0; i < kDots; ++i) {
            dots_.push_back({13.0 * i, 19.0 * i, -2.7});
        }
        wake_.setTimerType(Qt::PreciseTimer);
        wake_.setSingleShot(true);
        QObject::connect(&wake_, &QTimer::timeout, [this] { tick(); });
        clock_.start();
        schedule();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::black);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawLines(still_.data(), static_cast<int>(still_.size()));
        painter.drawLines(moving_.data(), static_cast<int>(moving_.size()));
        for (const Dot& dot : dots_) {
            painter.fillRect(static_cast<int>(dot.x) - 1, static_cast<int>(dot.y) - 1, kDotSize,
                             kDotSize, Qt::white);
        }
        drivers::qt::report_first_paint();
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Left) {
            left_held_ = true;
        }
    }

    void keyReleaseEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Left && !event->isAutoRepeat()) {
            left_held_ = false;
        }
    }

private:
    void tick() {
        if (left_held_) {
            outlines_.front().angle += kCraftTurnDegrees;
        }
        moving_.clear();
        for (Outline& outline : outlines_) {
            outline.x = wrap(outline.x + outline.vx, kClientWidth);
            outline.y = wrap(outline.y + outline.vy, kClientHeight);
            outline.angle += outline.spin;
            for (int k = 0; k < outline.segments; ++k) {
                moving_.emplace_back(corner(outline, k), corner(outline, k + 1));
            }
        }
        for (Dot& dot : dots_) {
            dot.y = wrap(dot.y + dot.vy, kClientHeight);
        }
        // The frame rate in the caption, as the game shows it.
        ++frames_;
        if (std::chrono::nanoseconds{clock_.nsecsElapsed()} >= next_caption_) {
            setWindowTitle(QStringLiteral("Baseline  running @ %1 FPS").arg(2 * frames_));
            frames_ = 0;
            next_caption_ += kCaptionPeriod;
        }
        update();
        schedule();
    }

    static QPoint corner(const Outline& outline, int k) {
        const double degrees = outline.angle + 360.0 * k / outline.segments;
        const double radians = degrees * std::numbers::pi / 180;
        return QPoint(
            static_cast<int>(std::lround(outline.x + outline.radius * std::cos(radians))),
            static_cast<int>(std::lround(outline.y + outline.radius * std::sin(radians))));
    }

    // The next tick is due a whole period after the last one was: sleep
    // until then, in whole milliseconds rounded up, as the game's clock does.
    void schedule() {
        next_due_ += kTickPeriod;
        const std::chrono::nanoseconds now{clock_.nsecsElapsed()};
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
            std::max(next_due_ - now, std::chrono::nanoseconds{0}));
        if (now > next_due_ + kTickPeriod) {
            next_due_ = now; // after a stall, go on from now rather than catch up
        }
        wake_.start(wait);
    }

    const std::vector<QLine> still_;
    std::vector<QLine> moving_;
    std::vector<Outline> outlines_;
    std::vector<Dot> dots_;
    QTimer wake_;
    QElapsedTimer clock_;
    std::chrono::nanoseconds next_due_{0};
    std::chrono::nanoseconds next_caption_{kCaptionPeriod};
    int frames_ = 0;
    bool left_held_ = false;
};

// With --openal-stream, the floor also plays a tone through OpenAL without
// a break, loaded as the game loads it (sound::system_openal): the
// toolkit's and the sound library's floor together, for the game with its
// sound on. The device is the one OpenAL picks, as for the game.
class OpenAlStream {
public:
    OpenAlStream() {
        std::string why;
        al_ = sound::system_openal(why);
        if (al_ == nullptr) {
            throw std::runtime_error(why);
        }
        device_ = al_->alcOpenDevice(nullptr);
        context_ = device_ == nullptr ? nullptr : al_->alcCreateContext(device_, nullptr);
        if (context_ == nullptr || al_->alcMakeContextCurrent(context_) == ALC_FALSE) {
            throw std::runtime_error("no sound device could be opened");
        }
        // A second of a soft 220 Hz tone, looped: the mixer never rests.
        std::vector<std::int16_t> tone(kToneRate);
        for (std::size_t i = 0; i < tone.size(); ++i) {
            tone[i] =
                static_cast<std::int16_t>(4000 * std::sin(2 * std::numbers::pi * kToneHz *
                                                          static_cast<double>(i) / kToneRate));
        }
        al_->alGenBuffers(1, &buffer_);
        al_->alBufferData(buffer_, AL_FORMAT_MONO16, tone.data(),
                          static_cast<ALsizei>(tone.size() * sizeof tone[0]), kToneRate);
        al_->alGenSources(1, &source_);
        al_->alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
        al_->alSourcei(source_, AL_LOOPING, AL_TRUE);
        al_->alSourcePlay(source_);
        if (al_->alGetError() != AL_NO_ERROR) {
            throw std::runtime_error("the sound device refused the tone");
        }
    }
    ~OpenAlStream() {
        al_->alDeleteSources(1, &source_);
        al_->alDeleteBuffers(1, &buffer_);
        al_->alcMakeContextCurrent(nullptr);
        al_->alcDestroyContext(context_);
        al_->alcCloseDevice(device_);
    }
    OpenAlStream(const OpenAlStream&) = delete;
    OpenAlStream& operator=(const OpenAlStream&) = delete;

private:
    static constexpr int kToneRate = 22050;
    static constexpr double kToneHz = 220;
    const sound::OpenAlLibrary* al_ = nullptr;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    ALuint buffer_ = 0;
    ALuint source_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::unique_ptr<OpenAlStream> stream;
    if (argc > 1 && std::string_view(argv[1]) == "--openal-stream") {
        try {
            stream = std::make_unique<OpenAlStream>();
        } catch (const std::runtime_error& error) {
            std::fprintf(stderr, "baseline_window: %s\n", error.what());
            return 1;
        }
    }
    BaselineWindow window;
    window.show();
    return QApplication::exec();
}
