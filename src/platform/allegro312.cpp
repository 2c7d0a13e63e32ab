#define ALLEGRO312_KEEP_41_NAMES
#include "platform/allegro312.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/files/datafile_check.h"
#include "platform/files/dos_names.h"
#include "platform/internal/input/keyboard_rules.h"
#include "platform/internal/input/terminal_key.h"
#include "platform/time/wait.h"

namespace {
// 3.12 starts with opaque text on colour 0.
int text_background = 0;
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
    if (!backend_has_window()) return terminal_wait_key();
    while (!keypressed()) wait_pass();
    return readkey();
}

namespace {
// A "FILE#Object" name whose datafile does not pass the layout check: the
// library's lookup is not trusted with it.
bool unsafe_object(const std::string& name)
{
    const size_t hash = name.find('#');
    return hash != std::string::npos && !datafile_file_ok(name.substr(0, hash).c_str());
}
}  // namespace

PACKFILE* z312_pack_fopen(const char* name, const char* mode)
{
    const std::string path = dos_name(name);
    if (mode && mode[0] == 'r' && unsafe_object(path)) return nullptr;
    return pack_fopen(path.c_str(), mode);
}

SAMPLE* z312_load_wav(const char* name)
{
    const std::string path = dos_name(name);
    return unsafe_object(path) ? nullptr : load_wav(path.c_str());
}

MIDI* z312_load_midi(const char* name)
{
    const std::string path = dos_name(name);
    return unsafe_object(path) ? nullptr : load_midi(path.c_str());
}
