// The options screen: the settings of zentrok.cfg, in groups, changed with
// the keys or the pad (Up/Down choose, Left/Right change, Enter acts, Esc or
// Back leaves), each change saved at once and applied where it can be. It is
// opened from the title menu (O, F10, the pad's north button) and from a
// pause, over whose picture it fades in; it fades out and gives that picture
// back, faded in again, when it ends.
#pragma once

#include <cstddef>

#include "platform/settings/registry.h"

// Lists the rows of the table given: the registry's by default, any table
// in a test.
void show_options(const SettingInfo* rows = kSettings.data(), size_t count = kSettings.size());
