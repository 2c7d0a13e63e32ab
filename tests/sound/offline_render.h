// The game library's software synthesiser played into memory on a clock of
// its own: a digital driver with no device behind it, mixed on request, and a
// timer that ticks only when the rendering moves it on. The MIDI player, the
// synthesiser and the mixer are the library's, set up as the game sets up its
// sound; only the device and the passing of time are the test's, so two
// renders of one song with one patch set give the same samples however
// loaded the machine is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/allegro312.h"

// The game library (with the display), the offline timer, and the sound with
// the offline driver and the synthesiser, as the game's own sound set-up
// chooses it (the patch set default.cfg of the current folder). Call once in
// a process; false when the sound did not install.
bool offline_sound_install();

// The song played once from its start until tail seconds after its end, as
// the sound device would get it: unsigned 16-bit stereo frames at 44100 Hz.
std::vector<uint16_t> offline_render(MIDI* midi, double tail);

// The render as the real driver writes its capture file (raw, little-endian).
void save_raw(const std::string& path, const std::vector<uint16_t>& samples);
