/*
 * Sorts entry kinds by whether they carry an instant, which a demo must keep in order, and whether
 * they are input for FormInput to perform.
 */
#include "platform/journal_entry.h"

namespace platform {

bool is_timed(Kind kind) {
    switch (kind) {
        case Kind::Seed:
        case Kind::File:
        case Kind::Clock: return false;
        default: return true;
    }
}

bool is_input(Kind kind) {
    switch (kind) {
        case Kind::Load:
        case Kind::Resize:
        case Kind::KeyDown:
        case Kind::KeyUp:
        case Kind::Click:
        case Kind::Text:
        case Kind::Slider: return true;
        default: return false;
    }
}

} // namespace platform
