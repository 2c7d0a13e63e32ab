#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"

namespace {
struct ConsoleCapture : ::testing::Test {
    std::string out;
    void SetUp() override
    {
        console_capture(&out);
        textcolor(7);
        textbackground(0);
        out.clear();
    }
    void TearDown() override { console_capture(nullptr); }
};
}  // namespace

TEST_F(ConsoleCapture, ColoursBecomeFullSgrSequences)
{
    struct Case {
        int fg, bg;
        const char* expected;
    };
    // Text-mode colour numbers (blue in bit 0) against ANSI (red in bit 0).
    const Case cases[] = {
        {7, 0, "\x1b[0;37;40m"},     {15, 0, "\x1b[0;97;40m"}, {12, 0, "\x1b[0;91;40m"},
        {9, 0, "\x1b[0;94;40m"},     {10, 0, "\x1b[0;92;40m"}, {11, 0, "\x1b[0;96;40m"},
        {13, 0, "\x1b[0;95;40m"},    {14, 0, "\x1b[0;93;40m"}, {1, 0, "\x1b[0;34;40m"},
        {140, 0, "\x1b[0;91;40;5m"},  // 128 + 12 blinks
        {15, 12, "\x1b[0;97;41m"},    // background keeps bits 0-2: 12 -> 4, red
        {15, 6, "\x1b[0;97;43m"},
    };
    for (const Case& c : cases) {
        textcolor(c.fg);
        textbackground(c.bg);
        std::string last = out.substr(out.rfind('\x1b'));
        EXPECT_EQ(last, c.expected) << "fg " << c.fg << " bg " << c.bg;
    }
}

TEST_F(ConsoleCapture, TextColourKeepsOnlyLowNibbleAndBlink)
{
    textcolor(0x70 | 2);  // bits 4-6 are dropped
    EXPECT_EQ(out, "\x1b[0;32;40m");
}

TEST_F(ConsoleCapture, TextGoesOutUnchangedButCodePage437Shades)
{
    cprintf("a\r\nb");
    cprintf("\xB2\xB1\xB0 x");
    EXPECT_EQ(out, "a\r\nb\xe2\x96\x93\xe2\x96\x92\xe2\x96\x91 x");
}

TEST_F(ConsoleCapture, ClearScreenErasesAndHomes)
{
    clrscr();
    EXPECT_EQ(out, "\x1b[2J\x1b[H");
}

// Text from outside reaches a terminal with no byte that could start or be
// part of a control sequence; what a person can read stays readable.
TEST(Printable, EscapesEveryControlAndStrayByte)
{
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"Anonymous", "Anonymous"},
        {"jos\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "jos\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},  // a title change
        {"\x1b[2J\x1b[H", "\\x1b[2J\\x1b[H"},        // a clear screen
        {std::string("A\x01"
                     "B",
                     3),
         "A\\x01B"},  // Ctrl+A typed in name entry
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there\nnew\rline\x7f", "tab\\x09here\\x0anew\\x0dline\\x7f"},
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"},  // CSI as a UTF-8 C1 control
        {"\x9b"
         "31m",
         "\\x9b31m"},                         // CSI as an 8-bit byte
        {"jos\xe9", "jos\\xe9"},              // Latin-1
        {"\xc0\xaf", "\\xc0\\xaf"},           // an overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
        {"\xe2\x82", "\\xe2\\x82"},           // cut short
        {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},     // the first printable above C1
    };
    for (const Case& c : cases) EXPECT_EQ(printable(c.in), c.out) << c.out;
}
