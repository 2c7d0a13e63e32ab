// The pieces of the platform layer that a fuzz target stands in for: there
// is no window, no keyboard, no key is ever waited for, and names are taken
// as given (the inputs are files at absolute paths, no data folder is looked
// for), no screen runs and no sound plays.
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/files/data_folder.h"
#include "platform/internal/input/keyboard_rules.h"
#include "platform/internal/input/pad_typing.h"
#include "platform/machine.h"
#include "platform/screen_tag.h"
#include "platform/time/wait.h"

bool backend_has_window() { return false; }
bool console_on_terminal() { return true; }
int backend_console_key() { return 0; }
void wait_pass() {}
void keyboard_cleared() {}
Screen current_screen() { return Screen::none; }
bool is_pad_take_back(int) { return false; }
int z312_play_sample(const SAMPLE*, int, int, int, int) { return -1; }

const std::string& data_folder()
{
    static const std::string none;
    return none;
}
