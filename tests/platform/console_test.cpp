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
