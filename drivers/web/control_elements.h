#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/form_host.h"

namespace drivers::web {

// An HTML element standing for one control of the form, kept in step with
// it. The page keeps the element; the view only names it by the control's
// index.
class ControlElement : public platform::View {
public:
    ControlElement(const ControlElement&) = delete;
    ControlElement& operator=(const ControlElement&) = delete;

    // Brings the element in line with the control, touching only what changed.
    void sync() override;
    // The control's place in the form, which names its element in the page.
    int index() const { return index_; }

    // The kinds of element the page makes; the page's script is built with
    // their numbers (page_facts.cpp).
    enum class Kind { Frame, Label, Button, NameBox, TextPanel, Slider };

protected:
    ControlElement(const platform::Control& control, int index, Kind kind, int parent_index,
                   bool border);
    virtual void sync_content() = 0;

private:
    const platform::Control& control_;
    int index_;
    std::optional<std::array<int, 4>> shown_place_;
    std::optional<bool> shown_visible_;
};

// A box the player types in: what they type goes back into the model.
class NameBoxElement : public ControlElement {
public:
    NameBoxElement(platform::TextBox& box, int index, int parent_index);

    // The page's text, as the player left it; the element shows it already.
    void edited(const std::string& text) { shown_text_ = text; }
    // The selection, in bytes, as the player moved it.
    void selected(int start, int length);

private:
    void sync_content() override;

    platform::TextBox& model_;
    std::optional<std::string> shown_text_;
};

// The element for a control of any kind, control number `index` of `form`,
// in the element of its container (`parent_index`, -1 for the form).
std::unique_ptr<ControlElement> make_control_element(const platform::Form& form,
                                                     platform::Control& control, int index,
                                                     int parent_index);

} // namespace drivers::web
