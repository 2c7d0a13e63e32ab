#include "platform/time/game_pause.h"

#include <atomic>

#include "platform/backend.h"
#include "platform/internal/input/keyboard_rules.h"
#include "platform/screen_tag.h"
#include "platform/settings/registry.h"
#include "platform/time/wait.h"
#include "rules/keys.h"

namespace {
std::atomic<int> pause_presses{0};
std::atomic<int> esc_presses{0};
std::atomic<bool> focus_lost{false};
std::atomic<bool> focused{true};
bool on_focus_loss = true;

bool paused = false;
bool resume = false;
bool resumed_by_esc = false;
const FONT* (*pause_font)() = nullptr;

const char* const kPausedText = "PAUSED";

// Puts everything back however the pause ends (resumed, or a quit).
struct PausedPicture {
    BITMAP* saved;
    explicit PausedPicture(BITMAP* picture) : saved(create_bitmap_ex(8, picture->w, picture->h))
    {
        blit(picture, saved, 0, 0, 0, 0, picture->w, picture->h);
        PALETTE pal;
        get_palette(pal);
        const FONT* f = pause_font ? pause_font() : nullptr;
        draw_paused_picture(picture, pal, f ? f : font);
        tick_clock_hold(true);
        z312_midi_pause();
        paused = true;
    }
    ~PausedPicture()
    {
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

void pause_focus_lost()
{
    focused = false;
    focus_lost = true;
    wake_waiting_loop();
}

void pause_focus_gained() { focused = true; }

bool pause_window_focused() { return focused; }

void pause_read_settings() { on_focus_loss = setting_yes(Setting::pause_on_focus_loss); }

void pause_reset()
{
    pause_presses = 0;
    esc_presses = 0;
    focus_lost = false;
    focused = true;
}

bool game_paused() { return paused; }

void set_pause_font(const FONT* (*f)()) { pause_font = f; }

void pause_service()
{
    const bool key = pause_presses.exchange(0) > 0;
    const bool esc = esc_presses.exchange(0) > 0;
    const bool lost = focus_lost.exchange(false);
    if (paused) {
        // Called from the pause's own waiting loop: only a key ends it.
        if (key || esc) resume = true;
        if (esc && !key) resumed_by_esc = true;
        return;
    }
    if (current_screen() != Screen::game) return;
    if (key || (lost && on_focus_loss)) run_pause();
}

void draw_paused_picture(BITMAP* picture, const RGB* palette, const FONT* f)
{
    unsigned char dim[256];
    for (int i = 0; i < 256; ++i)
        dim[i] = static_cast<unsigned char>(
            bestfit_color(palette, palette[i].r / 2, palette[i].g / 2, palette[i].b / 2));
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x) picture->line[y][x] = dim[picture->line[y][x]];
    const int white = bestfit_color(palette, 63, 63, 63);
    textout_centre_ex(picture, f, kPausedText, picture->w / 2, (picture->h - text_height(f)) / 2,
                      white, -1);
}
