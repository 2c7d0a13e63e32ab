// Sound through SDL2's audio: a digital driver of the game library whose
// voices are the library's own mixer, filled by SDL's audio callback one
// period at a time (kSoundPeriodFrames: 23 ms at 44100 Hz; 16-bit unsigned
// stereo as the library mixes, so that a period is 4 KiB: a file written
// through the C library's buffer grows a whole period at a time). SDL picks the output
// (PulseAudio, PipeWire, ALSA; SDL_AUDIODRIVER and AUDIODEV choose), so
// the library's card and device options play no part; its rate
// (sound_freq), quality and voices still do.
//
// Each period the callback, in SDL's audio thread, in this order: ticks the
// library's timers for the time the period's frames cover (only when asked:
// for a library with no timer thread of its own, whose songs then run on
// the sound device's clock), runs the feed (sdl_sound_before_mix), mixes.
//
// Use: sdl_sound_register() after the library is installed; optionally
// sdl_sound_open() to know whether there is a device at all; then
// install_sound(kSdlDigiCard, ...). remove_sound closes the device.
#pragma once

#include <cstdint>

// The driver's id, for install_sound's digi argument.
constexpr int kSdlDigiCard = ('S' << 24) | ('D' << 16) | ('L' << 8) | 'A';
constexpr int kSoundPeriodFrames = 1024;

// Registers the driver in the library's Unix driver list, first of all.
// ticks_timers: the callback hands the library's timers their ticks.
void sdl_sound_register(bool ticks_timers);

// Opens SDL's audio and its device at the library's rate, playing silence
// until install_sound, ahead of it (which opens it itself when this was not
// called). False, with SDL's reason in allegro_error, when no device opens.
bool sdl_sound_open();

// Runs `feed` in the audio thread just before each mix, after the timers'
// ticks; nullptr stops it. Returns once no mix with the old feed runs.
void sdl_sound_before_mix(void (*feed)());

// Where in the device's stream (frames handed to SDL from the device's
// opening) the mix under way starts: read in the audio thread, by what the
// timers' ticks run (a song's notes), it is where what they start sounds.
int64_t sdl_sound_mix_start();

// Held by a call that changes what the callback reads (the song player's
// state, the voices): the callback waits meanwhile. Nothing without a
// device. Not held across slow work: the sound would break up.
struct SoundLock {
    SoundLock();
    ~SoundLock();
    SoundLock(const SoundLock&) = delete;
    SoundLock& operator=(const SoundLock&) = delete;

private:
    unsigned held;  // the device locked, or 0
};
