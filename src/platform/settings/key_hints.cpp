/*
 * Picks the line of keys for a screen, cuts it to the picture's width and draws it, and keeps the
 * count on disk that retires the title menu's line. The first call of title_hint_on settles the
 * answer in `hint` for the run, so however many frames ask, the file is read and raised for the
 * start only once. Opening the options overrides that answer and writes the full count. Pad button
 * names are looked up in the settings at each call, so a line built after a rebinding shows the
 * new button.
 */
#include "platform/settings/key_hints.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/files/file_read.h"
#include "platform/files/file_write.h"
#include "platform/files/user_files.h"
#include "platform/overlay/notices.h"
#include "platform/settings/registry.h"

namespace {
constexpr int kMargin = 2;   // below the box
constexpr int kPadding = 1;  // inside it, above and below the text

// `on` means nothing until `decided` is true.
struct HintState {
    bool decided = false;
    bool on = false;
    std::string path;  // "": beside zentrok.cfg
} hint;

// "" means there is nowhere to count, and title_hint_on then shows no hint. With "/a/zentrok.cfg"
// the last slash is at 2, and the + 1 keeps it: "/a/first_starts".
std::string count_file()
{
    if (!hint.path.empty()) return hint.path;
    const std::string cfg = settings_file_path();
    const size_t slash = cfg.rfind('/');
    if (slash == std::string::npos) return "";
    return cfg.substr(0, slash + 1) + kTitleHintFile;
}

// The starts that have shown the hint, as the file says (0 when there is
// none, or it says nothing we wrote).
int starts_counted(const std::string& path)
{
    FileBytes bytes;
    if (read_regular_file(path, 16, bytes) != ReadResult::read) return 0;
    const std::string text(bytes.begin(), bytes.end());
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || n < 0) return 0;
    // Capped while still a long, so a huge number in the file reads as 3 instead of wrapping in
    // the int.
    return n > kTitleHintStarts ? kTitleHintStarts : int(n);
}

// path must hold a slash, as what stands before the last one is made as folders. A failure goes
// unreported.
void count(const std::string& path, int starts)
{
    const std::string text = std::to_string(starts) + "\n";
    if (make_folders(path.substr(0, path.rfind('/'))))
        write_file_whole(path, text.data(), text.size());
}
// A pad binding's button as the pad's face shows it: "A", "Start",
// "Left shoulder".
std::string bound_button(Setting s)
{
    std::string name = choices_of(setting_info(s).choices)[size_t(setting_choice(s))];
    // "leftshoulder" becomes "left shoulder"; at > 0 spares a name that begins with the part a
    // leading space.
    for (const char* part : {"stick", "shoulder"})
        if (const size_t at = name.find(part); at != std::string::npos && at > 0)
            name.insert(at, " ");
    if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}
}  // namespace

std::string fitted_hint(const std::string& line, const FONT* f, int width)
{
    std::string fits;
    for (size_t at = 0; at <= line.size();) {
        // The last part has no gap after it: find gives npos, min turns that into the line's end,
        // and the step past the gap then ends the loop.
        const size_t end = std::min(line.find(kHintGap, at), line.size());
        const std::string longer = (fits.empty() ? "" : fits + kHintGap) +
                                   line.substr(at, end - at);
        if (text_length(f, longer.c_str()) > width) break;
        fits = longer;
        at = end + std::string(kHintGap).size();
    }
    return fits;
}

std::string key_hint(Screen s, InputDevice d)
{
    const bool pad = d == InputDevice::pad;
    switch (s) {
    case Screen::title_menu:
        // A run with problems shows them, over the menu and at its foot,
        // instead (and counts no start).
        if (!notices().empty() || !title_hint_on()) return "";
        // Parts stand in order of need, since fitted_hint drops them from the end.
        if (!pad) return "O: options  F11: full screen  P: pause";
        return "Y: options  " + bound_button(Setting::pad_pause) + ": pause  F11: full screen";
    case Screen::name_entry:
        if (!pad) return "Enter: done  Esc: give up";
        return "Start: done  " + bound_button(Setting::pad_back) + ": give up";
    case Screen::game_over: return pad ? "press a button" : "press a key";
    default: return "";
    }
}

std::string pause_hint(InputDevice d)
{
    if (d == InputDevice::keyboard) return "P or Esc: go on  O: options";
    return bound_button(Setting::pad_pause) + " or " + bound_button(Setting::pad_back) +
           ": go on  Y: options";
}

bool title_hint_on()
{
    if (hint.decided) return hint.on;
    hint.decided = true;
    const std::string path = count_file();
    if (path.empty()) return hint.on = false;
    const int starts = starts_counted(path);
    // A file saying 2 still shows the hint and is raised to 3; the next start reads 3 and stays
    // quiet.
    hint.on = starts < kTitleHintStarts;
    if (hint.on) count(path, starts + 1);
    return hint.on;
}

void title_hint_options_opened()
{
    title_hint_on();  // a run that opens the options before the menu counts no start
    // Only after the call above, which sets `on` itself; with `decided` now true, no later call
    // turns the hint back on, even if the file could not be written.
    hint.on = false;
    const std::string path = count_file();
    if (!path.empty() && starts_counted(path) < kTitleHintStarts) count(path, kTitleHintStarts);
}

void title_hint_reset(const std::string& path) { hint = HintState{false, false, path}; }

void draw_key_hint(BITMAP* picture, const std::string& whole, const RGB* palette, const FONT* f)
{
    // Room for the margins and the box's sides: a picture 320 wide leaves 312 for text, and the
    // widest box runs from column 2 to 318.
    const std::string line = fitted_hint(whole, f, picture->w - 2 * kMargin - 4 * kPadding);
    if (line.empty()) return;
    const int width = text_length(f, line.c_str());
    const int bottom = picture->h - 1 - kMargin;
    const int top = bottom - 2 * kPadding - text_height(f);
    const int left = (picture->w - width) / 2 - 2 * kPadding;
    const int right = (picture->w + width) / 2 + 2 * kPadding;
    // Allegro's palette components run from 0 to 63, so 52 is a light grey; each colour is the
    // nearest this palette has.
    const int dark = bestfit_color(palette, 0, 0, 0);
    const int border = bestfit_color(palette, 32, 32, 32);
    const int grey = bestfit_color(palette, 52, 52, 52);
    rectfill(picture, left, top, right, bottom, dark);
    rect(picture, left, top, right, bottom, border);
    // Background -1 draws the letters alone, over the box already filled.
    textout_centre_ex(picture, f, line.c_str(), picture->w / 2, top + kPadding, grey, -1);
}
