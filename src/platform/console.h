// The text console of the start-up log and the closing screen, on the
// terminal: the colour calls become ANSI SGR sequences, text goes out at the
// cursor unchanged (line ends are the caller's, always "\r\n"). The same
// output is kept as a text-mode screen (internal/display/text_screen.h).
#pragma once

#include <string>
#include <string_view>

void clrscr();
// Text colour: bits 0-3 select one of the 16 text-mode colours, bit 7 blinks.
void textcolor(int color);
// Background colour: only bits 0-2 are kept, so 12 shows as 4, red.
void textbackground(int color);
// Writes the text at the cursor in the current colours.
void cprintf(const char* text);

// Whether the player can read the console: standard output and standard
// error both go to a terminal. A program started from a desktop menu has
// none; its failed start-up then shows the console's screen in a window.
bool console_on_terminal();

// Text from outside the program (a name, a path, a file's bytes) made safe
// to print to a terminal: a control byte (C0, DEL, or C1 whether encoded in
// UTF-8 or alone) or a byte that is not part of valid UTF-8 becomes \xHH, so
// that no escape sequence in the text reaches the terminal; printable UTF-8
// stays as it is.
std::string printable(std::string_view text);

// Tests read the console: while a capture is set, output is appended to it
// instead of going to standard output.
void console_capture(std::string* sink);
