// "Press any key" before the game's window exists: the game library's
// keyboard only hears the window, so the key is read from the terminal.
#pragma once

// Waits for one key on standard input, which must be a terminal: reads it
// unbuffered and unechoed, then puts the terminal back as it was. Returns at
// once when standard input is not a terminal, and when a signal interrupts
// the wait. Returns the character read, or 0.
int terminal_wait_key();
