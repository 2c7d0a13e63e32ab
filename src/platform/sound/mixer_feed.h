// Sound that a synthesiser renders, mixed into the game library's digital
// output with the samples, at the library's volumes: a looping sample on the
// voices the library sets aside for its MIDI driver, written just ahead of
// where the mixer reads it (voice_ring.h), in the sound driver's audio
// thread just before each mix (sdl_sound.h).
#pragma once

// Renders `frames` stereo frames, interleaved, from -1 to 1. Called in the
// audio thread.
using RenderStereo = void (*)(float* out, int frames);

// Starts the feeding at `rate` frames a second. Call after install_sound
// has handed the voices out to the MIDI driver. False when the sample cannot
// be made.
bool mixer_feed_start(int rate, RenderStereo render);

// Stops it and frees the sample; the render function is not called after.
void mixer_feed_stop();
