// Writes the facts the page's script shares with the C++ as a script of
// their own (page_facts.js, a --js-library of the page): the client area's
// design size, the form's key codes and shift bits, and the kinds of
// element. The build runs it, under node, before it links the page, so the
// page is built with the numbers the C++ defines and never has to ask for
// them as it starts.
//
// Usage: voidrift-page-facts OUTPUT.js

#include <cstdio>
#include <iterator>
#include <string>

#include "drivers/web/control_elements.h"
#include "platform/form.h"
#include "platform/picture.h"

namespace {

using drivers::web::ControlElement;
using Kind = ControlElement::Kind;

struct Fact {
    const char* name;
    int value;
};

// Named as the page's script names them.
constexpr Fact kKeys[] = {
    {"enter", platform::key::kEnter}, {"escape", platform::key::kEscape},
    {"space", platform::key::kSpace}, {"left", platform::key::kLeft},
    {"up", platform::key::kUp},       {"right", platform::key::kRight},
    {"down", platform::key::kDown},   {"a", platform::key::kA},
    {"zero", platform::key::k0},      {"none", platform::key::kNone},
};

constexpr Fact kShiftBits[] = {
    {"shift", platform::key::kShiftMask},
    {"ctrl", platform::key::kCtrlMask},
    {"alt", platform::key::kAltMask},
};

constexpr Fact kKinds[] = {
    {"frame", static_cast<int>(Kind::Frame)},         {"label", static_cast<int>(Kind::Label)},
    {"button", static_cast<int>(Kind::Button)},       {"nameBox", static_cast<int>(Kind::NameBox)},
    {"textPanel", static_cast<int>(Kind::TextPanel)}, {"slider", static_cast<int>(Kind::Slider)},
};
// A kind added to the element's enum needs its name here: the page could
// not tell it from the others.
static_assert(std::size(kKinds) == static_cast<std::size_t>(Kind::Slider) + 1);

template <std::size_t N>
std::string object(const Fact (&facts)[N]) {
    std::string text = "{";
    for (const Fact& fact : facts) {
        text += (&fact == facts ? "" : ", ") + std::string(fact.name) + ": " +
                std::to_string(fact.value);
    }
    return text + "}";
}

std::string script() {
    const int width = platform::to_pixels(platform::Form::kDesignClientWidthTwips);
    const int height = platform::to_pixels(platform::Form::kDesignClientHeightTwips);
    std::string text;
    text += "// Written by the build (drivers/web/page_facts.cpp) from the C++ that\n";
    text += "// defines these facts: change them there.\n";
    text += "mergeInto(LibraryManager.library, {\n";
    text += "  $PageFacts: {\n";
    text += "    // The form's client area at its design size, in CSS pixels.\n";
    text += "    designWidth: " + std::to_string(width) + ",\n";
    text += "    designHeight: " + std::to_string(height) + ",\n";
    text += "    // The form's key codes; the letters and digits follow `a` and `zero`.\n";
    text += "    key: " + object(kKeys) + ",\n";
    text += "    // The bits of the form's shift state.\n";
    text += "    shift: " + object(kShiftBits) + ",\n";
    text += "    // The kinds of element the C++ asks for (ControlElement::Kind).\n";
    text += "    kind: " + object(kKinds) + ",\n";
    text += "  },\n";
    text += "});\n";
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: voidrift-page-facts OUTPUT.js\n", stderr);
        return 2;
    }
    const std::string text = script();
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
