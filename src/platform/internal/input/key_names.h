// Key names as the settings file writes them ("left", "space", "a", "lctrl",
// "f5", "pad4"), and the game library's scancodes they stand for.
#pragma once

#include <optional>
#include <string>

// The scancode of a key name, matched without regard to case; none for a
// name that is no key.
std::optional<int> key_from_name(const std::string& name);
// The name of a scancode as key_from_name takes it, or "" for one it has no
// name for.
std::string key_name(int scancode);
