#include "drivers/web/control_elements.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "drivers/web/page_calls.h"
#include "platform/picture.h"

namespace drivers::web {
namespace {

// A frame, label or button: the page shows its caption. A frame is an
// opaque black panel with a grey rule around it and its caption at the top
// left, or bare without a border; a button never takes the focus, so Space
// and the arrows keep reaching the game.
template <typename Model>
class CaptionedElement : public ControlElement {
public:
    CaptionedElement(const Model& model, int index, Kind kind, int parent_index, bool border)
        : ControlElement(model, index, kind, parent_index, border), model_(model) {}

protected:
    void sync_content() override {
        if (model_.Caption != shown_caption_) {
            voidrift_page_set_caption(index(), model_.Caption.c_str());
            shown_caption_ = model_.Caption;
        }
    }

private:
    const Model& model_;
    std::optional<std::string> shown_caption_;
};

// White text on black in DejaVu Sans at the label's size; a centred label's
// text spreads past its sides about its centre when it is wider. The black
// box is left out over the labels it lets through (platform::Label).
class LabelElement : public CaptionedElement<platform::Label> {
public:
    LabelElement(const platform::Form& form, const platform::Label& label, int index,
                 int parent_index)
        : CaptionedElement(label, index, Kind::Label, parent_index, false),
          form_(form),
          model_(label) {
        voidrift_page_set_label_font(
            index, platform::to_pixels(label.font_points * platform::kTwipsPerPoint),
            label.bold ? 1 : 0, label.centred ? 1 : 0);
    }

private:
    void sync_content() override {
        CaptionedElement::sync_content();
        std::vector<int> seen;
        const std::vector<platform::Control*>& controls = form_.controls();
        for (const platform::Label* under : model_.labels_seen_through()) {
            seen.push_back(static_cast<int>(std::find(controls.begin(), controls.end(), under) -
                                            controls.begin()));
        }
        if (seen != shown_seen_) {
            voidrift_page_see_through(index(), seen.data(), static_cast<int>(seen.size()));
            shown_seen_ = std::move(seen);
        }
    }

    const platform::Form& form_;
    const platform::Label& model_;
    std::vector<int> shown_seen_;
};

// A multi-line box, shown read-only: the game only displays text in it.
class TextPanelElement : public ControlElement {
public:
    TextPanelElement(const platform::TextBox& box, int index, int parent_index)
        : ControlElement(box, index, Kind::TextPanel, parent_index, box.border), model_(box) {}

private:
    void sync_content() override {
        if (model_.Text != shown_text_) {
            voidrift_page_set_caption(index(), model_.Text.c_str());
            shown_text_ = model_.Text;
        }
    }

    const platform::TextBox& model_;
    std::optional<std::string> shown_text_;
};

class SliderElement : public ControlElement {
public:
    SliderElement(const platform::Slider& slider, int index, int parent_index)
        : ControlElement(slider, index, Kind::Slider, parent_index, false), model_(slider) {}

private:
    void sync_content() override {
        const std::array<int, 3> range{model_.Min, model_.Max, model_.Value};
        if (range != shown_range_) {
            voidrift_page_set_slider(index(), range[0], range[1], range[2]);
            shown_range_ = range;
        }
    }

    const platform::Slider& model_;
    std::optional<std::array<int, 3>> shown_range_;
};

} // namespace

ControlElement::ControlElement(const platform::Control& control, int index, Kind kind,
                               int parent_index, bool border)
    : control_(control), index_(index) {
    voidrift_page_create(index, static_cast<int>(kind), parent_index, border ? 1 : 0);
}

void ControlElement::sync() {
    sync_content();
    const std::array<int, 4> place{
        platform::to_pixels(control_.Left), platform::to_pixels(control_.Top),
        platform::to_pixels(control_.Width), platform::to_pixels(control_.Height)};
    if (place != shown_place_) {
        voidrift_page_place(index_, place[0], place[1], place[2], place[3]);
        shown_place_ = place;
    }
    // A hidden frame's element hides its children with it, as the form's
    // frames hide what they contain.
    if (control_.Visible != shown_visible_) {
        voidrift_page_show(index_, control_.Visible ? 1 : 0);
        shown_visible_ = control_.Visible;
    }
}

NameBoxElement::NameBoxElement(platform::TextBox& box, int index, int parent_index)
    : ControlElement(box, index, Kind::NameBox, parent_index, box.border), model_(box) {}

void NameBoxElement::selected(int start, int length) {
    model_.SelStart = start;
    model_.SelLength = length;
}

void NameBoxElement::sync_content() {
    if (model_.Text == shown_text_) {
        return;
    }
    voidrift_page_set_box(index(), model_.Text.c_str(), model_.SelStart, model_.SelLength);
    shown_text_ = model_.Text;
}

std::unique_ptr<ControlElement> make_control_element(const platform::Form& form,
                                                     platform::Control& control, int index,
                                                     int parent_index) {
    using Kind = ControlElement::Kind;
    if (auto* frame = dynamic_cast<platform::Frame*>(&control)) {
        return std::make_unique<CaptionedElement<platform::Frame>>(*frame, index, Kind::Frame,
                                                                   parent_index, frame->border);
    }
    if (auto* label = dynamic_cast<platform::Label*>(&control)) {
        return std::make_unique<LabelElement>(form, *label, index, parent_index);
    }
    if (auto* button = dynamic_cast<platform::Button*>(&control)) {
        return std::make_unique<CaptionedElement<platform::Button>>(*button, index, Kind::Button,
                                                                    parent_index, true);
    }
    if (auto* box = dynamic_cast<platform::TextBox*>(&control)) {
        if (box->multi_line) {
            return std::make_unique<TextPanelElement>(*box, index, parent_index);
        }
        return std::make_unique<NameBoxElement>(*box, index, parent_index);
    }
    if (auto* slider = dynamic_cast<platform::Slider*>(&control)) {
        return std::make_unique<SliderElement>(*slider, index, parent_index);
    }
    throw std::logic_error("the form holds a control of a kind no element shows");
}

} // namespace drivers::web
