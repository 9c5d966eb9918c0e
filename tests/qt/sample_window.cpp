/*
 * Lays out the sample form, starts its window and feeds it keyboard events made by hand. The
 * constructor sizes the controls, hooks the counters to their handlers and adds everything to the
 * form. A key goes from type_key through send_key to the window's QWindow, and what the window
 * passes on lands in the form's lists, which the tests read back. SetUp starts the window before a
 * test sends its first key.
 */
#include "tests/qt/sample_window.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

namespace test {

SampleForm::SampleForm() : Form({"ticker"}), ticker(scheduler(), "ticker", 1, false) {
    Caption = "Sample";
    name_frame.Left = 1500;
    name_frame.Top = 750;
    name_frame.Width = 3000;
    name_frame.Height = 1500;
    name_frame.Caption = "Name";
    name_box.Left = 150;
    name_box.Top = 300;
    name_box.Width = 2700;
    name_box.Height = 300;
    name_box.Text = "placeholder";
    // The selection spans the whole text, 11 characters here.
    name_box.SelLength = static_cast<int>(name_box.Text.size());
    ok_button.Left = 150;
    ok_button.Top = 900;
    ok_button.Width = 1500;
    ok_button.Height = 450;
    ok_button.Caption = "OK";
    // The handlers capture this, so the form must stay where it was built.
    ok_button.on_click = [this] { ++clicks; };
    menu_frame.Left = 3000;
    menu_frame.Top = 5400;
    menu_frame.Width = 1500;
    menu_frame.Height = 1500;
    menu_frame.Visible = false;
    menu_box.Left = 150;
    menu_box.Top = 300;
    menu_box.Width = 1200;
    menu_box.Height = 300;
    // Covers the middle of the horizon line.
    cover.Left = 3000;
    cover.Top = 5700;
    cover.Width = 1500;
    cover.Height = 600;
    slider.Left = 6000;
    slider.Top = 750;
    slider.Width = 3000;
    slider.Height = 300;
    slider.Min = 1;
    slider.Max = 100;
    slider.Value = 50;
    slider.on_change = [this] { ++slider_changes; };
    art_frame.Left = 6000;
    art_frame.Top = 3000;
    art_frame.Width = 1500;
    art_frame.Height = 1500;
    art_frame.border = false;
    art(0) = platform::Line{150, 750, 1350, 750, true};
    ticker.on_tick = [this] { ++ticks; };

    // Each frame is added before the controls that name it as their parent.
    add(horizon);
    add(name_frame, "name_frame");
    add(name_box, "name_box", &name_frame);
    add(ok_button, "ok_button", &name_frame);
    add(menu_frame, "menu_frame");
    add(menu_box, "menu_box", &menu_frame);
    add(cover, "cover");
    add(slider, "slider");
    add(art_frame, "art_frame");
    add(art, &art_frame);
    focused = &name_box;
}

// Both lists grow together, so equal indexes mean the same key until a test clears downs alone.
void SampleForm::KeyDown(int key_code, int /*shift*/) {
    downs.push_back(key_code);
    text_at_key_down.push_back(name_box.Text);
}

void SampleForm::KeyUp(int key_code, int /*shift*/) {
    ups.push_back(key_code);
}

void SampleWindowTest::SetUp() {
    window.start();
}

QWidget& SampleWindowTest::widget(const platform::Control& control) {
    QWidget* shown = window.widget_for(control);
    EXPECT_NE(shown, nullptr);
    return *shown;
}

void SampleWindowTest::send_key(QEvent::Type type, Qt::Key key, const QString& text,
                                quint64 timestamp, bool auto_repeat) {
    QKeyEvent event(type, key, Qt::NoModifier, text, auto_repeat);
    event.setTimestamp(timestamp);
    // sendEvent delivers before it returns, so the event can live on the stack.
    QCoreApplication::sendEvent(window.windowHandle(), &event);
}

void SampleWindowTest::type_key(Qt::Key key, const QString& text) {
    // From the starting 1000, the first press is stamped 1050 and its release 1100.
    send_key(QEvent::KeyPress, key, text, clock_ms += 50);
    send_key(QEvent::KeyRelease, key, text, clock_ms += 50);
}

} // namespace test
