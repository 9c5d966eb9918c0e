#pragma once

#include <vector>

#include "platform/form.h"

namespace drivers::web {

// The canvas of one container (the form or a frame): the visible lines laid
// out in it and, for the form, the plotted dots. A picture that did not
// change is not sent again, so a still screen costs no drawing; a canvas
// is made for a container when it first holds something to draw.
class LineSurface {
public:
    // `index` names the container's element; -1 and a null frame are the form.
    LineSurface(int index, const platform::Frame* frame) : index_(index), frame_(frame) {}

    // Sends the picture to the page when it differs from the one shown.
    void sync(const platform::Form& form);

private:
    int index_;
    const platform::Frame* frame_;
    // x1, y1, x2, y2 per line and x, y, 0xRRGGBB per dot, in pixels.
    std::vector<int> lines_;
    std::vector<int> dots_;
};

} // namespace drivers::web
