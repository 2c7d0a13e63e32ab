#include "options/options_screen.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "options/options_draw.h"
#include "platform/allegro312.h"
#include "platform/settings/key_hints.h"
#include "platform/overlay/notices.h"
#include "platform/screen_tag.h"
#include "platform/time/wait.h"
#include "shell/resources.h"
#include "shell/screen_size.h"
#include "shell/sound_effect.h"
#include "shell/startup.h"

namespace {
constexpr int kFadeSpeed = 4;
constexpr const char* kAskKey = "Press the new key (Esc keeps the old one)";
constexpr const char* kAskButton = "Press the pad's button (Esc keeps the old one)";

struct BitmapFree {
    void operator()(BITMAP* b) const { destroy_bitmap(b); }
};

bool selectable(const OptionLine& l)
{
    return l.kind == OptionLine::Kind::setting || l.kind == OptionLine::Kind::notice;
}

// What the status line says as the screen opens: the one problem of this
// run, or how many there are and where.
OptionStatus problems_said()
{
    const size_t n = notices().size();
    if (n <= 1) return {n ? notices().back() : "", true};
    return {std::to_string(n) + " problems: each is listed under Problems, at the end", true};
}

// The next setting line from `from` in the direction, or from itself (-1
// before the first when there is none).
int next_setting(const std::vector<OptionLine>& lines, int from, int direction)
{
    // Does not wrap round: at either end from comes back, which the caller takes as no move.
    for (int i = from + direction; i >= 0 && i < int(lines.size()); i += direction)
        if (selectable(lines[size_t(i)])) return i;
    return from;
}

// The next key that goes down, read from key[] rather than the buffer, so
// that keys without a character (Ctrl, Shift, Alt) can be bound too.
int next_key_down()
{
    std::array<bool, KEY_MAX> down{};
    // Keys already held are noted first, so the Enter that opened the prompt is not taken as the
    // new key until it is released and pressed again.
    for (int k = 1; k < KEY_MAX; ++k) down[size_t(k)] = key[k] != 0;
    for (;;) {
        wait_pass();
        for (int k = 1; k < KEY_MAX; ++k) {
            const bool now = key[k] != 0;
            if (now && !down[size_t(k)]) return k;
            down[size_t(k)] = now;
        }
    }
}

// The next button pressed on a pad, or none when Esc on the keyboard came
// first (a pad's own presses, its Back too, come as keys as well: the pad's
// is looked at first).
std::optional<std::string> next_pad_press()
{
    option_pad_press();  // a press before the question is no answer
    for (;;) {
        wait_pass();
        if (auto b = option_pad_press()) return b;
        while (keypressed())
            if ((readkey() >> 8) == KEY_ESC) return std::nullopt;
    }
}

void show(OptionsView& v, const SettingInfo* rows, size_t count)
{
    v.lines = option_lines(rows, count);
    scroll_to_selected(v);
    draw_options(v);
    blit(draw_target, screen, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
}
}  // namespace

void show_options(const SettingInfo* rows, size_t count)
{
    ScreenScope running(Screen::options);
    title_hint_options_opened();  // the player has found them
    std::unique_ptr<BITMAP, BitmapFree> under(create_bitmap_ex(8, kScreenWidth, kScreenHeight));
    blit(screen, under.get(), 0, 0, 0, 0, kScreenWidth, kScreenHeight);
    fade_out(kFadeSpeed);
    clear_keybuf();

    OptionsView v;
    v.lines = option_lines(rows, count);
    v.selected = next_setting(v.lines, -1, +1);
    v.status = problems_said();
    show(v, rows, count);
    fade_in(game_pal, kFadeSpeed);

    for (bool leave = false; !leave;) {
        const int scancode = readkey() >> 8;
        if (v.selected < 0) {  // a table without settings: only Esc does anything
            leave = scancode == KEY_ESC;
            continue;
        }
        const SettingInfo* row = v.lines[size_t(v.selected)].row;
        if (scancode == KEY_UP || scancode == KEY_DOWN) {
            const int to = next_setting(v.lines, v.selected, scancode == KEY_UP ? -1 : +1);
            if (to != v.selected) play_sound_effect(snd_posuv);
            v.selected = to;
            v.status = {};  // the help of the line chosen shows whole
        } else if (scancode == KEY_ESC) {
            play_sound_effect(snd_vyber);
            leave = true;
        } else if (!row) {
            continue;  // a problem's line: only read
        } else if (scancode == KEY_LEFT || scancode == KEY_RIGHT) {
            v.status = option_step(*row, scancode == KEY_LEFT ? -1 : +1);
            play_sound_effect(snd_posuv);  // heard at a new volume at once
        } else if (scancode == KEY_ENTER && option_takes_button(*row)) {
            play_sound_effect(snd_vyber);
            v.asking_key = true;
            v.status = {kAskButton};
            show(v, rows, count);
            const std::optional<std::string> b = next_pad_press();
            clear_keybuf();
            v.asking_key = false;
            v.status = b ? option_bind_button(*row, *b, rows, count) : OptionStatus{};
        } else if (scancode == KEY_ENTER && option_takes_key(*row)) {
            play_sound_effect(snd_vyber);
            v.asking_key = true;
            v.status = {kAskKey};
            show(v, rows, count);
            const int k = next_key_down();
            clear_keybuf();
            v.asking_key = false;
            v.status = k == KEY_ESC ? OptionStatus{} : option_bind_key(*row, k);
        } else if (scancode == KEY_ENTER) {
            play_sound_effect(snd_vyber);
            v.status = option_step(*row, +1);
        }
        show(v, rows, count);
    }

    fade_out(kFadeSpeed);
    blit(under.get(), screen, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
    fade_in(game_pal, kFadeSpeed);
    clear_keybuf();
}
