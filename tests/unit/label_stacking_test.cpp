#include <gtest/gtest.h>

#include <vector>

#include "platform/form.h"

namespace {

using Seen = std::vector<const platform::Label*>;

// Two labels of the form, one laid out after the other, and a label in a
// frame laid out after both; every one overlaps the others.
class LabelStacking : public ::testing::Test {
protected:
    LabelStacking() : form({}) {
        form.add(under, "under");
        form.add(over, "over");
        form.add(frame, "frame");
        form.add(in_frame, "in_frame", &frame);
    }

    platform::Form form;
    platform::Label under;
    platform::Label over;
    platform::Frame frame;
    platform::Label in_frame;
};

TEST_F(LabelStacking, ALabelLetsThroughOnlyTheShownLabelsOfItsContainerLaidOutBeforeIt) {
    EXPECT_EQ(over.labels_seen_through(), Seen{&under});
    EXPECT_EQ(under.labels_seen_through(), Seen{}) << "a label is not seen through one under it";
    EXPECT_EQ(in_frame.labels_seen_through(), Seen{}) << "labels of another container";

    under.Visible = false;
    EXPECT_EQ(over.labels_seen_through(), Seen{}) << "a hidden label lets the box stay opaque";
}

} // namespace
