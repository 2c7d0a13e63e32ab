// The pieces of the platform layer that a fuzz target stands in for: there
// is no window, no keyboard, no key is ever waited for, and names are taken
// as given (the inputs are files at absolute paths, no data folder is looked
// for).
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/files/data_folder.h"
#include "platform/internal/input/keyboard_rules.h"
#include "platform/time/wait.h"

bool backend_has_window() { return false; }
bool console_on_terminal() { return true; }
int backend_console_key() { return 0; }
void wait_pass() {}
void keyboard_cleared() {}

const std::string& data_folder()
{
    static const std::string none;
    return none;
}
