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
                      Quoted{"Utf8IsKept", "Zo\xc3\xa9", "Zo\xc3\xa9"}),
    [](const ::testing::TestParamInfo<Quoted>& info) { return std::string(info.param.name); });

} // namespace
