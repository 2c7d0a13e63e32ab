#include "platform/console.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/internal/display/text_screen.h"

namespace {
// Text-mode colours are IRGB with blue in bit 0; ANSI numbers its eight
// colours with red in bit 0. Index: text-mode colour 0-7, value: ANSI colour.
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The upper half of code page 437, the DOS console's character set, in UTF-8.
constexpr const char* kCp437Utf8[128] = {
    "\xc3\x87",     "\xc3\xbc",     "\xc3\xa9",     "\xc3\xa2",     "\xc3\xa4",     "\xc3\xa0",
    "\xc3\xa5",     "\xc3\xa7",     "\xc3\xaa",     "\xc3\xab",     "\xc3\xa8",     "\xc3\xaf",
    "\xc3\xae",     "\xc3\xac",     "\xc3\x84",     "\xc3\x85",     "\xc3\x89",     "\xc3\xa6",
    "\xc3\x86",     "\xc3\xb4",     "\xc3\xb6",     "\xc3\xb2",     "\xc3\xbb",     "\xc3\xb9",
    "\xc3\xbf",     "\xc3\x96",     "\xc3\x9c",     "\xc2\xa2",     "\xc2\xa3",     "\xc2\xa5",
    "\xe2\x82\xa7", "\xc6\x92",     "\xc3\xa1",     "\xc3\xad",     "\xc3\xb3",     "\xc3\xba",
    "\xc3\xb1",     "\xc3\x91",     "\xc2\xaa",     "\xc2\xba",     "\xc2\xbf",     "\xe2\x8c\x90",
    "\xc2\xac",     "\xc2\xbd",     "\xc2\xbc",     "\xc2\xa1",     "\xc2\xab",     "\xc2\xbb",
    "\xe2\x96\x91", "\xe2\x96\x92", "\xe2\x96\x93", "\xe2\x94\x82", "\xe2\x94\xa4", "\xe2\x95\xa1",
    "\xe2\x95\xa2", "\xe2\x95\x96", "\xe2\x95\x95", "\xe2\x95\xa3", "\xe2\x95\x91", "\xe2\x95\x97",
    "\xe2\x95\x9d", "\xe2\x95\x9c", "\xe2\x95\x9b", "\xe2\x94\x90", "\xe2\x94\x94", "\xe2\x94\xb4",
    "\xe2\x94\xac", "\xe2\x94\x9c", "\xe2\x94\x80", "\xe2\x94\xbc", "\xe2\x95\x9e", "\xe2\x95\x9f",
    "\xe2\x95\x9a", "\xe2\x95\x94", "\xe2\x95\xa9", "\xe2\x95\xa6", "\xe2\x95\xa0", "\xe2\x95\x90",
    "\xe2\x95\xac", "\xe2\x95\xa7", "\xe2\x95\xa8", "\xe2\x95\xa4", "\xe2\x95\xa5", "\xe2\x95\x99",
    "\xe2\x95\x98", "\xe2\x95\x92", "\xe2\x95\x93", "\xe2\x95\xab", "\xe2\x95\xaa", "\xe2\x94\x98",
    "\xe2\x94\x8c", "\xe2\x96\x88", "\xe2\x96\x84", "\xe2\x96\x8c", "\xe2\x96\x90", "\xe2\x96\x80",
    "\xce\xb1",     "\xc3\x9f",     "\xce\x93",     "\xcf\x80",     "\xce\xa3",     "\xcf\x83",
    "\xc2\xb5",     "\xcf\x84",     "\xce\xa6",     "\xce\x98",     "\xce\xa9",     "\xce\xb4",
    "\xe2\x88\x9e", "\xcf\x86",     "\xce\xb5",     "\xe2\x88\xa9", "\xe2\x89\xa1", "\xc2\xb1",
    "\xe2\x89\xa5", "\xe2\x89\xa4", "\xe2\x8c\xa0", "\xe2\x8c\xa1", "\xc3\xb7",     "\xe2\x89\x88",
    "\xc2\xb0",     "\xe2\x88\x99", "\xc2\xb7",     "\xe2\x88\x9a", "\xe2\x81\xbf", "\xc2\xb2",
    "\xe2\x96\xa0", "\xc2\xa0",
};

int text_color = 7;  // light grey on black: the console's normal colours
int background_color = 0;
std::string* capture = nullptr;

void emit(const char* s, size_t n)
{
    if (capture) {
        capture->append(s, n);
        return;
    }
    while (n > 0) {
        ssize_t w = write(STDOUT_FILENO, s, n);
        if (w <= 0) return;
        s += w;
        n -= size_t(w);
    }
}

void emit(const char* s) { emit(s, std::strlen(s)); }

// One full SGR sequence: reset, then foreground, background and blink.
void restore_terminal() { emit("\x1b[0m"); }

void emit_colours()
{
    // A terminal gets its own colours back when the program ends.
    static bool restore_at_exit = !capture && isatty(STDOUT_FILENO) &&
                                  std::atexit(restore_terminal) == 0;
    (void)restore_at_exit;
    int fg = text_color & 15;
    int fg_code = (fg < 8 ? 30 : 90) + kAnsiOf[fg & 7];
    int bg_code = 40 + kAnsiOf[background_color];
    char seq[32];
    std::snprintf(seq, sizeof seq, "\x1b[0;%d;%d%sm", fg_code, bg_code,
                  (text_color & 128) ? ";5" : "");
    emit(seq);
}
}  // namespace

namespace {
// The colours as the text screen keeps them.
unsigned char attribute() { return static_cast<unsigned char>(text_color | background_color << 4); }
}  // namespace

void clrscr()
{
    // The erase fills with the current background, as the text-mode clear does.
    emit("\x1b[2J\x1b[H");
    text_screen_clear(attribute());
}

void textcolor(int color)
{
    text_color = color & (128 | 15);
    emit_colours();
}

void textbackground(int color)
{
    background_color = color & 7;
    emit_colours();
}

void cprintf(const char* text)
{
    text_screen_write(text, attribute());
    // Characters 128-255 (the shading blocks of the closing screen) are code
    // page 437; the terminal gets them in UTF-8.
    const char* run = text;
    for (const char* p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 128) continue;
        emit(run, size_t(p - run));
        emit(kCp437Utf8[c - 128]);
        run = p + 1;
    }
    emit(run);
}

void console_capture(std::string* sink) { capture = sink; }

bool console_on_terminal() { return isatty(STDOUT_FILENO) && isatty(STDERR_FILENO); }

namespace {
// The length of the valid UTF-8 sequence of a printable character at the
// start of s (1 for plain ASCII), or 0.
size_t printable_sequence(std::string_view s)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = byte(0);
    if (c >= 0x20 && c < 0x7f) return 1;
    size_t n = c >= 0xc2 && c <= 0xdf   ? 2
               : c >= 0xe0 && c <= 0xef ? 3
               : c >= 0xf0 && c <= 0xf4 ? 4
                                        : 0;
    if (n == 0 || s.size() < n) return 0;
    uint32_t code = c & (0x7f >> n);
    for (size_t i = 1; i < n; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        code = code << 6 | (byte(i) & 0x3f);
    }
    // Overlong forms, surrogates, beyond Unicode, and the C1 controls.
    constexpr uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[n] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return 0;
    return code < 0xa0 ? 0 : n;
}
}  // namespace

std::string printable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        size_t n = printable_sequence(text);
        if (n > 0) {
            out.append(text.substr(0, n));
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[0]));
            out += escaped;
            n = 1;
        }
        text.remove_prefix(n);
    }
    return out;
}
