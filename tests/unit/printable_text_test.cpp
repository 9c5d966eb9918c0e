#include <gtest/gtest.h>

#include <string>

#include "platform/printable_text.h"

namespace {

struct Quoted {
    const char* name;
    std::string text;
    std::string shown;
};

class PrintableText : public ::testing::TestWithParam<Quoted> {};

// What a message quotes from a file cannot move the terminal's cursor or
// send it commands, and reads as what the file holds.
TEST_P(PrintableText, ShowsControlCharactersAsEscapes) {
    EXPECT_EQ(platform::printable(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PrintableText,
    ::testing::Values(Quoted{"Plain", "voidrift-demo 2", "voidrift-demo 2"},
                      Quoted{"CarriageReturn", "end 0 1\r", "end 0 1\\r"},
                      Quoted{"LineBreakAndTab", "a\nb\tc", "a\\nb\\tc"},
                      Quoted{"TerminalEscape", "\x1b[2J", "\\x1b[2J"},
                      Quoted{"NulAndDelete", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
                      Quoted{"C1ControlsInUtf8",
                             "\xc2\x9b"
                             "2J\xc2\x85",
                             "\\u009b2J\\u0085"},
                      Quoted{"Utf8IsKept", "Zo\xc3\xa9 \xc2\xa0", "Zo\xc3\xa9 \xc2\xa0"}),
    [](const ::testing::TestParamInfo<Quoted>& info) { return std::string(info.param.name); });

struct Cleaned {
    const char* name;
    std::string text;
    std::string kept;
};

class OneLineField : public ::testing::TestWithParam<Cleaned> {};

// A name bound for a file of lines and fields reads as the name box showed
// it: what could start a line or field is a space, what could command a
// terminal is gone, and nothing else changes.
TEST_P(OneLineField, MakesTabsAndLineBreaksOneSpaceAndDropsOtherControls) {
    EXPECT_EQ(platform::one_line_field(GetParam().text), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, OneLineField,
    ::testing::Values(
        Cleaned{"Plain", "Ann, Lee: 3", "Ann, Lee: 3"}, Cleaned{"Tab", "Tab\there", "Tab here"},
        Cleaned{"LineFeed", "a\nb", "a b"}, Cleaned{"CarriageReturn", "a\rb", "a b"},
        Cleaned{"CrLfIsOneBreak", "a\r\nb", "a b"}, Cleaned{"LfCrIsTwoBreaks", "a\n\rb", "a  b"},
        Cleaned{"CrBeforeCrLf", "a\r\r\nb", "a  b"},
        Cleaned{"BreaksAtBothEnds", "\r\nAnn\r", " Ann "},
        Cleaned{"EscapeSequence", "\x1b[31mred", "[31mred"},
        Cleaned{"NulAndDelete", std::string("a\0b\x7f", 4), "ab"},
        Cleaned{"VerticalTabAndFormFeed", "a\vb\fc", "abc"},
        Cleaned{"C1ControlsInUtf8", "\xc2\x9bx\xc2\x80\xc2\x85", "x"},
        Cleaned{"Utf8IsKept", "\xc2\xa0Zo\xc3\xab\xe6\x9d\xb1", "\xc2\xa0Zo\xc3\xab\xe6\x9d\xb1"},
        Cleaned{"ALoneLeadByteAtTheEnd", "a\xc2", "a\xc2"}),
    [](const ::testing::TestParamInfo<Cleaned>& info) { return std::string(info.param.name); });

} // namespace
