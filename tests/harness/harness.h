// The test harness: runs the game's screens in-process with no display and
// no real time. The game code is the program's own; only the sources of time
// and input differ. Time advances one tick per pass of a waiting loop, keys
// come from the test, and everything the game asks of the machine (sounds,
// songs, fades) is logged for the test to read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/allegro312.h"

#include "platform/backend.h"

namespace harness {

struct SoundEvent {
    long time;
    const SAMPLE* sample;
    int vol, pan, freq, loop;
};
struct MidiEvent {
    long time;
    const MIDI* midi;  // null for stop_midi
    int loop;
    bool stop;
};
struct FadeEvent {
    long time;
    bool in;
    int speed;
};

extern std::vector<SoundEvent> sounds;
extern std::vector<MidiEvent> midis;
extern std::vector<FadeEvent> fades;

// Called when a tick wait begins (the picture of a frame is complete), with
// the wait's threshold; and after every simulated tick. Either may script
// keys, read state, or call stop().
extern std::function<void(int ticks)> on_wait;
extern std::function<void(long now)> on_tick;
// Called after every logged machine call, with its name: "play_sample",
// "play_midi", "stop_midi", "midi_pause", "midi_resume", "fade_in",
// "fade_out". The screen is as the game left it at that moment.
extern std::function<void(const char* call)> on_event;

// When false, install_sound fails as it does without a sound card.
extern bool sound_card;
// What backend_desktop_area gives: a 1920x1080 work area, no frame known.
extern DesktopArea desktop_area;
// A run that reaches this many ticks is stopped (a screen waiting for a key
// that the script never sends); timed_out() then tells.
extern long tick_limit;

// Back to a fresh state: logs, callbacks, key buffer, key[], time, the quit
// request. Keeps the game library and the loaded resources.
void reset();

// The graphics phase as start-up leaves it, without loading anything: the
// game library, keyboard and timer installed, the tick timer running, a
// 320x200 screen, a black palette, the back buffer, transparent text, sound
// on (or off when sound_card is false).
void start_graphics();

// Simulated ticks since the last reset.
long now();
bool timed_out();

// Puts a keypress (scancode << 8 | character) into the key buffer.
void press(int scancode, int ascii = 0);
// Holds a key down in key[] (and, like the keyboard, puts a keypress in the
// buffer unless told not to), or lets it go.
void hold(int scancode, bool into_buffer = true);
void release(int scancode);
size_t keys_waiting();

// The keyboard as the real one delivers keys, through the platform's
// keyboard rules: key_down is a first press or an auto-repeat of a held key
// (key[] set, the keypress buffered, unless the rules swallow it), key_up
// lets it go.
void key_down(int scancode, int ascii = 0);
void key_up(int scancode);
// True while the tick clock is held (a pause), and while the song is paused.
bool ticks_held();
bool song_paused();
// The keypresses waiting in the buffer, oldest first.
std::vector<int> keys_in_buffer();

// Ends the run: the next wait or key read unwinds the screen.
void stop();
// Runs a screen; returns false when stop() (or the tick limit) ended it.
bool run(const std::function<void()>& screen);

// Places the random sequence as start-up does: its default start, advanced
// by n draws. Counting of draws (random_draws) starts again from 0 and
// replaced draws are forgotten.
void place_random(unsigned n);

// The harness stands between the game and its random sequence: it
// counts every draw since the sequence was last placed (or since reset) and
// can replace chosen draws.
long random_draws();
// Draw number n (0 is the first draw after place_random) returns value in
// place of the sequence's. The sequence still advances, so the draws after it
// are the ones they would have been.
void set_draw(long n, long value);
// The values of draws start to start + count - 1 after place_random(0), read
// from a copy of the sequence (the program's own is left as it is).
std::vector<long> random_sequence(unsigned start, size_t count);

// FNV-1a over the pixels of an 8-bit bitmap.
uint64_t hash(const BITMAP* bmp);

// Resources for tests that do not need the real data: every image a filled
// box of its size class in a colour of its own, both fonts the library's
// built-in font, every sample and song a distinct object.
void load_stub_resources();

// The sample played most recently, or null.
const SAMPLE* last_sound();

}  // namespace harness
