// Where pad events enter the game: whatever reads the pads (the real
// backend's reader, a test) hands them here, in the main thread, and they
// become key[] states and keypresses in the key buffer, as the keyboard
// gives them (see pad_mapping.h for what each control means).
#pragma once

#include <optional>

#include "platform/internal/input/pad_mapping.h"

void pad_button(int pad, PadButton b, bool down);
void pad_axis(int pad, PadAxis a, int value);
// A pad pulled out: the keys it held go up.
void pad_removed(int pad);
// A key of the keyboard entered the key buffer (scancode as buffered): in a
// name entry the pad's typing follows it. From any thread.
void pad_keyboard_key_entered(int scancode);
// The last button pressed on any pad since the last call, or none (the
// options screen binding a button).
std::optional<PadButton> pad_take_pressed();
// The fire, pause and back buttons as the settings bind them, and again
// whenever one changes.
void pad_read_settings();
// Forgets every pad (tests).
void pad_input_reset();
