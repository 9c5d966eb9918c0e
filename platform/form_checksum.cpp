/*
 * Feeds the form's state into one checksum in a fixed sequence: sizes and caption, controls,
 * lines, dots, timers, then whatever the derived form adds. Recording and replay compare the
 * results, so a change to what is added here, or to its order, can make an existing demo disagree.
 * Nothing in the form is modified.
 */
#include "platform/form.h"

namespace platform {
namespace {

void add_line(Checksum& checksum, const Line& line) {
    checksum.add(line.X1);
    checksum.add(line.Y1);
    checksum.add(line.X2);
    checksum.add(line.Y2);
    checksum.add(line.Visible);
}

void add_control(Checksum& checksum, const Control& control) {
    checksum.add(control.Left);
    checksum.add(control.Top);
    checksum.add(control.Width);
    checksum.add(control.Height);
    checksum.add(control.Visible);
    // These types each derive directly from Control, so at most one branch matches and their order
    // is free. A new kind of control adds just its placement and visibility until it gets a branch
    // here.
    if (const auto* frame = dynamic_cast<const Frame*>(&control)) {
        checksum.add(frame->Caption);
    } else if (const auto* label = dynamic_cast<const Label*>(&control)) {
        checksum.add(label->Caption);
    } else if (const auto* button = dynamic_cast<const Button*>(&control)) {
        checksum.add(button->Caption);
    } else if (const auto* box = dynamic_cast<const TextBox*>(&control)) {
        checksum.add(box->Text);
    } else if (const auto* slider = dynamic_cast<const Slider*>(&control)) {
        checksum.add(slider->Min);
        checksum.add(slider->Max);
        checksum.add(slider->Value);
    }
}

} // namespace

std::uint64_t Form::world_checksum() const {
    Checksum checksum;
    checksum.add(client_width());
    checksum.add(client_height());
    checksum.add(Width());
    checksum.add(Height());
    checksum.add(Caption);
    checksum.add(unloaded());
    for (const Control* control : controls()) {
        add_control(checksum, *control);
    }
    for (const LineArray* lines : line_arrays()) {
        // The count goes first, so that the same lines divided differently between two arrays feed
        // in different values.
        checksum.add(static_cast<std::int32_t>(lines->count()));
        for (const Line& line : lines->lines()) {
            add_line(checksum, line);
        }
    }
    for (const Form::PlacedLine& placed : single_lines()) {
        add_line(checksum, *placed.line);
    }
    checksum.add_64(points().size());
    for (const PlottedPoint& point : points()) {
        checksum.add(point.x);
        checksum.add(point.y);
        checksum.add(point.red);
        checksum.add(point.green);
        checksum.add(point.blue);
    }
    // Counted apart from the dots: a Refresh followed by the same plotting leaves equal points but
    // a higher count.
    checksum.add_64(refresh_count());
    for (const Timer* timer : scheduler().timers()) {
        checksum.add(timer->enabled());
        checksum.add(static_cast<std::int32_t>(timer->interval()));
        // A disabled timer adds 0 in place of its due time, so an instant left from an earlier run
        // cannot make two otherwise equal forms differ.
        checksum.add_64(static_cast<std::uint64_t>(timer->enabled() ? timer->due_us() : 0));
        checksum.add_64(timer->ticks());
    }
    add_world_to(checksum);
    return checksum.value();
}

} // namespace platform
