#pragma once

#include "platform/journal_entry.h"

namespace platform {

// Where a form writes down what happens to it while a demo is recorded.
// The form model calls it; both drivers record through it unchanged.
class Recorder {
public:
    virtual ~Recorder() = default;
    virtual void record(const Entry& entry) = 0;
};

} // namespace platform
