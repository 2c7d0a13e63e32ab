#define ALLEGRO312_KEEP_41_NAMES
#include "platform/allegro312.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/files/datafile_check.h"
#include "platform/files/dos_names.h"
#include "platform/files/library_file.h"
#include "platform/internal/input/keyboard_rules.h"
#include "platform/internal/input/pad_typing.h"
#include "platform/internal/input/terminal_key.h"
#include "platform/screen_tag.h"
#include "platform/time/wait.h"

namespace {
// 3.12 starts with opaque text on colour 0.
int text_background = 0;
// The name entry has just read the pad's take-back (pad_typing.h): the click
// it plays for that key is the replacing character's.
bool take_back_read = false;
}  // namespace

int text_mode(int mode)
{
    int old = text_background;
    text_background = mode;
    return old;
}

void textout(BITMAP* bmp, const FONT* f, const char* str, int x, int y, int color)
{
    textout_ex(bmp, f, str, x, y, color, text_background);
}

void textout_centre(BITMAP* bmp, const FONT* f, const char* str, int x, int y, int color)
{
    textout_centre_ex(bmp, f, str, x, y, color, text_background);
}

void textprintf(BITMAP* bmp, const FONT* f, int x, int y, int color, const char* format, ...)
{
    // 3.12 formats into a buffer of this size and draws it as plain text.
    char text[1024];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    textout_ex(bmp, f, text, x, y, color, text_background);
}

void z312_clear_keybuf()
{
    keyboard_cleared();  // first: a held key's next auto-repeat is already dropped
    clear_keybuf();
    for (int k = 0; k < KEY_MAX; ++k) key[k] = 0;
}

int z312_readkey()
{
    if (!backend_has_window())
        return console_on_terminal() ? terminal_wait_key() : backend_console_key();
    while (!keypressed()) wait_pass();
    const int k = readkey();
    take_back_read = current_screen() == Screen::name_entry && is_pad_take_back(k);
    return k;
}

int z312_game_play_sample(const SAMPLE* spl, int vol, int pan, int freq, int loop)
{
    if (std::exchange(take_back_read, false)) return -1;
    return z312_play_sample(spl, vol, pan, freq, loop);
}

namespace {
// The library's call on name, read through a LibraryFile: never with a
// path it could misread or a file that is not regular, and for an object
// only when its datafile passes the layout check. Null when the file
// cannot be opened (and last_data_open_failure says why).
template <typename Call>
auto open_for_library(const char* name, Call call) -> decltype(call(name))
{
    const DOS_NAME path = dos_name_parts(name);
    LibraryFile file(path.file);
    note_data_open_failure(path.file, file.error());
    if (!file.ok()) return nullptr;
    // A "FILE#Object" name whose datafile does not pass the layout check:
    // the library's lookup is not trusted with it.
    if (!path.object.empty() && !datafile_file_ok(file)) return nullptr;
    errno = 0;
    auto* opened = call((file.name() + path.object).c_str());
    // The library's own open of the file ran out of descriptors or memory.
    if (!opened && (errno == EMFILE || errno == ENFILE || errno == ENOMEM))
        note_data_open_failure(path.file, errno);
    return opened;
}
}  // namespace

PACKFILE* z312_pack_fopen(const char* name, const char* mode)
{
    // Writing is left to the library as it is (the game writes no datafile).
    if (!mode || mode[0] != 'r') return pack_fopen(dos_name(name).c_str(), mode);
    return open_for_library(name, [mode](const char* n) { return pack_fopen(n, mode); });
}

SAMPLE* z312_load_wav(const char* name) { return open_for_library(name, load_wav); }

MIDI* z312_load_midi(const char* name) { return open_for_library(name, load_midi); }
