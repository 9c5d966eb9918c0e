#pragma once

#include <functional>

namespace platform::qt {

// Runs a model event handler as one event of the form: the window's deliver,
// handed to the parts that turn Qt's events into the form's.
using Deliver = std::function<void(const std::function<void()>&)>;

} // namespace platform::qt
