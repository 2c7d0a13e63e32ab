// The SDL backend's calls that reach the machine, apart from the window:
// the game library under SYSTEM_NONE (library_without_system.h), SDL's start, the
// keyboard, the frame timer on CLOCK_MONOTONIC, and the sound through SDL's
// audio (sdl_sound.h).
#define ALLEGRO312_KEEP_41_NAMES
#include "platform/allegro312.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sound/fluid_midi_driver.h"
#include "platform/internal/input/keyboard_hooks_allegro.h"
#include "platform/sound/music_setup.h"
#include "platform/pads/pads_sdl.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/internal/clock/deadline_sleep.h"
#include "platform/internal/clock/tick_clock.h"
#include "platform/internal/sound/sound_defaults.h"
#include "platform/internal/sound/volume_settings.h"
#include "platform/replay/replay_session.h"
#include "platform/internal/display/screenshot.h"
#include "platform/sdl/display.h"
#include "platform/sdl_sound/library_without_system.h"
#include "platform/sdl/window.h"
#include "platform/sdl_sound/sdl_sound.h"
#include "platform/time/quit_request.h"

const char* const kBackendName = "sdl";

int z312_allegro_init()
{
    set_uformat(U_ASCII);  // names and texts are 8-bit characters
    if (install_allegro_without_system(&errno, atexit) != 0) {
        std::fprintf(stderr, "zentrok: the game library did not start: %s\n",
                     printable(allegro_error).c_str());
        std::exit(1);
    }
    std::string why;
    if (!display_start(why)) {
        std::fprintf(stderr, "Zentrok needs a graphical display (%s).\n", printable(why).c_str());
        std::exit(1);
    }
    std::atexit(window_restore_screen);  // before the library's handler frees `screen`
    sleeper_install();
    install_quit_signals();
    pads_start();
    return 0;
}

void z312_allegro_exit()
{
    screenshot_wait();  // the files of a Print Screen just pressed
    window_restore_screen();
    pads_stop();
    if (display_lost()) {
        // The library's shutdown touches no display here, but SDL's would.
        remove_sound();
        remove_timer();
        return;
    }
    allegro_exit();
    display_stop();
    if (!display_failed()) SDL_Quit();
}

int z312_install_timer() { return install_timer(); }

int z312_install_keyboard()
{
    int r = install_keyboard();
    if (r == 0) install_keyboard_rules();  // its key callback wakes the waits
    return r;
}

int z312_install_mouse() { return -1; }  // nothing reads the mouse

int z312_install_int_ex(void (*)(), long speed)
{
    tick_clock_start(speed);
    return 0;
}

int64_t backend_timer_ticks()
{
    // A replay played fast counts 4 ticks for each tick of real time.
    int speed = replay_clock_speed();
    if (speed != tick_clock_speed()) tick_clock_set_speed(speed);
    return tick_clock_now();
}

void tick_clock_hold(bool held)
{
    tick_clock_set_held(held);
    wake_waiting_loop();
}

void wake_waiting_loop() { wake_sleeper(); }

namespace {
// The sound system's own libraries complain about a missing device on
// stderr, which would land in the middle of the loading log on the console;
// the game says it in its own words.
template <typename F>
auto without_stderr(F&& f)
{
    std::fflush(stderr);
    int saved_stderr = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDERR_FILENO);
        close(null);
    }
    auto r = f();
    std::fflush(stderr);
    if (saved_stderr >= 0) {
        dup2(saved_stderr, STDERR_FILENO);
        close(saved_stderr);
    }
    return r;
}
}  // namespace

int z312_install_sound(int digi, int midi, const char* cfg_path)
{
    // All sound goes through SDL's audio, whose callback also gives the
    // library's timers (the song player's) their ticks: the library has no
    // timer thread here.
    sdl_sound_register(true);
    if (digi == DIGI_AUTODETECT) digi = kSdlDigiCard;
    // No device, no sound card: nothing is loaded that only sound needs.
    if (digi == kSdlDigiCard && !without_stderr(sdl_sound_open)) return -1;
    // With a MIDI driver named, install_sound fails when no sound device
    // opens, as the game expects of a machine without a sound card.
    apply_sound_defaults(player_chooses_midi_card() ? kLibrarySynthesiserCard : music_midi_card());
    int r = without_stderr([&] { return install_sound(digi, midi, cfg_path); });
    if (r != 0) fluid_midi_close();  // no music without a sound card
    // Without a patch set the library settles for a silent digital driver
    // instead; that is no sound card all the same.
    if (r == 0 && digi_card == DIGI_NONE) {
        remove_sound();
        return -1;
    }
    if (r == 0) watch_volume_settings();
    return r;
}

int z312_load_midi_patches() { return load_midi_patches(); }

// What the audio callback reads is changed under its lock.
int z312_play_sample(const SAMPLE* spl, int vol, int pan, int freq, int loop)
{
    SoundLock held;
    return play_sample(spl, vol, pan, freq, loop);
}

int z312_play_midi(MIDI* midi, int loop)
{
    fluid_midi_prepare(midi);  // slow: outside the lock
    SoundLock held;
    return play_midi(midi, loop);
}

void z312_stop_midi()
{
    SoundLock held;
    stop_midi();
}

void z312_midi_pause()
{
    SoundLock held;
    midi_pause();
}

void z312_midi_resume()
{
    SoundLock held;
    midi_resume();
}
