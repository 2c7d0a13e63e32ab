// The real backend's calls that reach the machine, apart from the window:
// the game library's X11 system, its keyboard, the sound (through SDL's
// audio, sdl_sound.h), and the frame timer on CLOCK_MONOTONIC.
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
#include "platform/allegro_x11/window.h"
#include "platform/allegro_x11/x11_background_thread.h"
#include "platform/allegro_x11/x11_timer_thread.h"
#include "platform/allegro_x11/x11_errors.h"
#include "platform/backend.h"
#include "platform/internal/display/screenshot.h"
#include "platform/console.h"
#include "platform/internal/clock/deadline_sleep.h"
#include "platform/internal/clock/tick_clock.h"
#include "platform/internal/sound/sound_defaults.h"
#include "platform/internal/sound/volume_settings.h"
#include "platform/replay/replay_session.h"
#include "platform/sdl_sound/sdl_sound.h"
#include "platform/time/quit_request.h"

const char* const kBackendName = "allegro-x11";

int z312_allegro_init()
{
    set_uformat(U_ASCII);  // names and texts are 8-bit characters
    x11_take_over_background_thread();
    x11_take_over_timer_thread();
    // The library's handler at exit goes through ours, which leaves it out
    // once the display is lost.
    int r = install_allegro(SYSTEM_AUTODETECT, &errno, x11_register_library_exit);
    x11_background_system_started();
    if (r != 0) {
        // A system named in the library's configuration is the only one it
        // tries: when that is not X11, the display was never the cause.
        // (The configuration stays loaded after the failure.)
        const char* system = get_config_string("system", "system", nullptr);
        int asked = get_config_id("system", "system", SYSTEM_AUTODETECT);
        if (system && asked != SYSTEM_AUTODETECT && asked != SYSTEM_XWINDOWS) {
            std::fprintf(stderr,
                         "Zentrok cannot start: the game library's configuration (~/.allegrorc "
                         "or allegro.cfg) asks for the system \"%s\", which the library does "
                         "not have or cannot start here; without that line it opens an X "
                         "window.\n",
                         printable(system).c_str());
            std::exit(1);
        }
        // The library gives no reason when the X server cannot be reached.
        const char* display = std::getenv("DISPLAY");
        std::string reason = !display || !*display ? std::string("DISPLAY is not set")
                             : *allegro_error      ? std::string(allegro_error)
                                                   : std::string("cannot open display ") + display;
        std::fprintf(stderr, "Zentrok needs a graphical display (%s).\n",
                     printable(reason).c_str());
        std::exit(1);
    }
    std::atexit(window_restore_screen);  // runs before the library's handler
    x11_watch_errors();
    sleeper_install();
    install_quit_signals();  // after the library installed its own
    pads_start();
    return r;
}

void z312_allegro_exit()
{
    screenshot_wait();  // the files of a Print Screen just pressed
    window_restore_screen();
    pads_stop();
    // With the display lost, the library's shutdown would talk to X: only
    // the parts that never do are shut down, the sound and the timer. The
    // timer's thread must end before exit: it waits on a condition that
    // exit's destructors destroy, which waits for its waiters for ever.
    if (x11_display_lost()) {
        remove_sound();
        remove_timer();
        return;
    }
    allegro_exit();
}

int z312_install_timer() { return install_timer(); }

int z312_install_keyboard()
{
    int r = install_keyboard();
    if (r == 0) install_keyboard_rules();  // its key callback wakes the waits
    return r;
}

int z312_install_mouse() { return install_mouse(); }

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
    // All sound goes through SDL's audio; the library's timer thread keeps
    // the songs' time.
    sdl_sound_register(false);
    if (digi == DIGI_AUTODETECT) digi = kSdlDigiCard;
    // No device, no sound card: nothing is loaded that only sound needs
    // (FluidSynth and its soundfont).
    if (digi == kSdlDigiCard && !without_stderr(sdl_sound_open)) return -1;
    // With a MIDI driver named, install_sound fails when no sound device
    // opens, as the game expects of a machine without a sound card.
    apply_sound_defaults(player_chooses_midi_card() ? kLibrarySynthesiserCard : music_midi_card());
    int r = without_stderr([&] { return install_sound(digi, midi, cfg_path); });
    x11_timers_changed();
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

// The library guarded these with DISABLE(); the sound's callback now runs
// in SDL's audio thread, which the lock holds off.
int z312_play_sample(const SAMPLE* spl, int vol, int pan, int freq, int loop)
{
    SoundLock held;
    return play_sample(spl, vol, pan, freq, loop);
}

// The song player is the library's one user timer: each of these installs,
// changes or removes it, and the timer thread looks again.
int z312_play_midi(MIDI* midi, int loop)
{
    fluid_midi_prepare(midi);  // slow: outside the lock
    int r;
    {
        SoundLock held;
        r = play_midi(midi, loop);
    }
    x11_timers_changed();
    return r;
}

void z312_stop_midi()
{
    {
        SoundLock held;
        stop_midi();
    }
    x11_timers_changed();
}

void z312_midi_pause()
{
    {
        SoundLock held;
        midi_pause();
    }
    x11_timers_changed();
}

void z312_midi_resume()
{
    {
        SoundLock held;
        midi_resume();
    }
    x11_timers_changed();
}
