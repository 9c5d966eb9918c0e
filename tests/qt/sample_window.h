#pragma once

#include <gtest/gtest.h>

#include <QEvent>
#include <QString>
#include <Qt>
#include <string>
#include <vector>

#include "drivers/qt/form_window.h"
#include "platform/form.h"

namespace test {

// A small form with one of each control, a line on the form and one inside a
// borderless frame, and a menu frame with a box of its own that starts
// hidden; it records what the window delivers to it.
struct SampleForm : platform::Form {
    SampleForm();

    void KeyDown(int key_code, int shift) override;
    void KeyUp(int key_code, int shift) override;

    platform::Frame name_frame;
    platform::TextBox name_box;
    platform::Button ok_button;
    platform::Frame menu_frame;
    platform::TextBox menu_box;
    platform::Label cover;
    platform::Slider slider;
    platform::Frame art_frame;
    platform::LineArray art{1};
    platform::Line horizon{1500, 6000, 4500, 6000, true};
    platform::Timer ticker;

    std::vector<int> downs;
    std::vector<int> ups;
    // The name box's text when each key reached the form.
    std::vector<std::string> text_at_key_down;
    int clicks = 0;
    int slider_changes = 0;
    int ticks = 0;
};

// The sample form shown in a started window (on Qt's offscreen platform under
// CTest). Keys are sent to the window's QWindow, the way the platform does.
class SampleWindowTest : public ::testing::Test {
protected:
    void SetUp() override;

    QWidget& widget(const platform::Control& control);
    void send_key(QEvent::Type type, Qt::Key key, const QString& text, quint64 timestamp,
                  bool auto_repeat = false);
    // A key pressed and released, as typing does.
    void type_key(Qt::Key key, const QString& text);

    SampleForm form;
    drivers::qt::FormWindow window{form};
    quint64 clock_ms = 1000;
};

} // namespace test
