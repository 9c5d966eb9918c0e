/*
 * Gives line arrays bounds-checked access and growth by one element at a time, and lets a control
 * work out from its chain of containers whether it is on screen, which a label asks of each label
 * laid out under it.
 */
#include "platform/controls.h"

#include <stdexcept>

namespace platform {

LineArray::LineArray(int initial_count, bool visible) : lines_(initial_count) {
    for (Line& line : lines_) {
        line.Visible = visible;
    }
}

Line& LineArray::operator()(int index) {
    return lines_.at(static_cast<std::size_t>(index));
}

const Line& LineArray::operator()(int index) const {
    return lines_.at(static_cast<std::size_t>(index));
}

void LineArray::load(int index) {
    if (index != count()) {
        throw std::out_of_range("line array elements are loaded one index at a time");
    }
    // Copied out first because push_back may move the elements; for the same reason, references
    // obtained from operator() must not be kept across a load.
    Line copy = lines_.at(0);
    copy.Visible = false;
    lines_.push_back(copy);
}

bool Control::shown() const {
    if (!Visible) {
        return false;
    }
    for (const Frame* frame = container; frame != nullptr; frame = frame->container) {
        if (!frame->Visible) {
            return false;
        }
    }
    return true;
}

std::vector<const Label*> Label::labels_seen_through() const {
    std::vector<const Label*> seen;
    for (const Label* under : labels_under) {
        if (under->shown()) {
            seen.push_back(under);
        }
    }
    return seen;
}

} // namespace platform
