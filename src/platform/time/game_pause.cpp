/*
 * Turns key and focus events from any thread into a pause that runs in the main thread. The event
 * functions only set atomics and wake the waiting loop; pause_service collects them on a pass of a
 * wait and, in a game, starts run_pause. That waits in turn, so pause_service is entered again
 * from inside the pause, where paused sends the requests to resuming or to the options screen
 * instead of a second pause. The flags paused and resume are plain variables because both levels
 * run in the same thread.
 */
#include "platform/time/game_pause.h"

#include <atomic>

#include "platform/backend.h"
#include "platform/internal/input/keyboard_rules.h"
#include "platform/settings/key_hints.h"
#include "platform/overlay/overlay_font.h"
#include "platform/screen_tag.h"
#include "platform/settings/registry.h"
#include "platform/time/wait.h"
#include "rules/keys.h"

namespace {
std::atomic<int> pause_presses{0};
std::atomic<int> esc_presses{0};
std::atomic<int> options_presses{0};
void (*open_options)() = nullptr;
std::atomic<bool> focus_lost{false};
std::atomic<bool> focused{true};
std::atomic<bool> reopening{false};
std::atomic<bool> focused_before_reopening{true};
bool on_focus_loss = true;

bool paused = false;
bool resume = false;
bool resumed_by_esc = false;

const char* const kPausedText = "PAUSED";

// Puts everything back however the pause ends (resumed, or a quit).
struct PausedPicture {
    BITMAP* saved;
    explicit PausedPicture(BITMAP* picture) : saved(create_bitmap_ex(8, picture->w, picture->h))
    {
        // The copy has to come before the dimming, which overwrites the picture in place.
        blit(picture, saved, 0, 0, 0, 0, picture->w, picture->h);
        PALETTE pal;
        backend_shown_palette(pal);
        draw_paused_picture(picture, pal, overlay_font());
        tick_clock_hold(true);
        z312_midi_pause();
        paused = true;
    }
    ~PausedPicture()
    {
        // Goes back to the screen, whatever bitmap the constructor was given; the two agree
        // because run_pause passes screen.
        blit(saved, screen, 0, 0, 0, 0, saved->w, saved->h);
        destroy_bitmap(saved);
        z312_midi_resume();
        tick_clock_hold(false);
        paused = false;
    }
    PausedPicture(const PausedPicture&) = delete;
    PausedPicture& operator=(const PausedPicture&) = delete;
};

void run_pause()
{
    resume = false;
    resumed_by_esc = false;
    {
        // The inner block ends the picture's life before the Esc is dealt with. If wait_pass
        // throws, the destructor still restores everything and the swallowing below is skipped.
        PausedPicture picture(screen);
        while (!resume) wait_pass();
    }
    if (resumed_by_esc) keyboard_swallow(kGameKeyEnd);
}
}  // namespace

void pause_key_pressed()
{
    ++pause_presses;
    wake_waiting_loop();
}

void pause_esc_pressed()
{
    ++esc_presses;
    wake_waiting_loop();
}

void pause_options_pressed()
{
    ++options_presses;
    wake_waiting_loop();
}

void pause_hear_key(int scancode)
{
    for (int k : kPauseKeys)
        if (scancode == k) pause_key_pressed();
    for (int k : kOptionsKeys)
        if (scancode == k) pause_options_pressed();
    if (scancode == kGameKeyEnd) pause_esc_pressed();
}

void set_pause_options(void (*open)()) { open_options = open; }

void pause_focus_lost()
{
    // Kept up to date during a reopening too, since its end compares this with the focus held
    // before.
    focused = false;
    if (reopening) return;
    focus_lost = true;
    wake_waiting_loop();
}

void pause_focus_gained() { focused = true; }

bool pause_window_focused() { return focused; }

void pause_window_reopening(bool under_way)
{
    if (under_way) {
        focused_before_reopening = focused.load();
        reopening = true;
        return;
    }
    reopening = false;
    // Focus held before and missing now counts as a loss; focus lost and regained on the way, or
    // missing from the start, does not.
    if (focused_before_reopening && !focused) {
        focus_lost = true;
        wake_waiting_loop();
    }
}

void pause_read_settings()
{
    on_focus_loss = setting_yes(Setting::pause_on_focus_loss);
    setting_watch(Setting::pause_on_focus_loss, pause_read_settings);
}

void pause_reset()
{
    pause_presses = 0;
    esc_presses = 0;
    focus_lost = false;
    focused = true;
    reopening = false;
}

bool game_paused() { return paused; }

void pause_service()
{
    // Each exchange reads and clears in one step, so a press arriving from another thread
    // meanwhile stays for the next pass. Several presses within one pass count as one.
    const bool key = pause_presses.exchange(0) > 0;
    const bool esc = esc_presses.exchange(0) > 0;
    const bool lost = focus_lost.exchange(false);
    const bool options = options_presses.exchange(0) > 0;
    // Outside a game (the options screen opened from a pause too) every
    // request is forgotten.
    if (current_screen() != Screen::game) return;
    if (paused) {
        // Options win over a resume key of the same pass; with no opener set, that key is still
        // heeded.
        if (options && open_options) {
            open_options();
            // The keys of the options screen (its Esc) were its own.
            pause_presses = 0;
            esc_presses = 0;
            options_presses = 0;
            return;
        }
        // Called from the pause's own waiting loop: only a key ends it.
        if (key || esc) resume = true;
        if (esc && !key) resumed_by_esc = true;
        return;
    }
    // A loss whose focus has come back by now (a window manager's passing
    // focus dance as the window maps) is none.
    if (key || (lost && on_focus_loss && !focused)) run_pause();
}

void draw_paused_picture(BITMAP* picture, const RGB* palette, const FONT* f)
{
    // One palette search per entry rather than per pixel: a red of 63 looks for 31, and the pixels
    // then go through the table.
    unsigned char dim[256];
    for (int i = 0; i < 256; ++i)
        dim[i] = static_cast<unsigned char>(
            bestfit_color(palette, palette[i].r / 2, palette[i].g / 2, palette[i].b / 2));
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x) picture->line[y][x] = dim[picture->line[y][x]];
    const int white = bestfit_color(palette, 63, 63, 63);
    // With a picture 200 high and a font 8 high, the title starts at 96 and the hint at 112, one
    // blank text line between them.
    const int y = (picture->h - text_height(f)) / 2;
    textout_centre_ex(picture, f, kPausedText, picture->w / 2, y, white, -1);
    const int grey = bestfit_color(palette, 42, 42, 42);
    textout_centre_ex(picture, f, pause_hint(input_device_in_use()).c_str(), picture->w / 2,
                      y + 2 * text_height(f), grey, -1);
}
