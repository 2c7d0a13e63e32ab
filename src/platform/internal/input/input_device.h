// Which device the player used last, the keyboard or a pad, so that what the
// screen says of the keys names them as that device does (key_hints.h).
#pragma once

enum class InputDevice { keyboard, pad };

// A key went down on the device (any thread).
void input_device_used(InputDevice d);
// The device a key went down on last; the keyboard before any.
InputDevice input_device_in_use();
