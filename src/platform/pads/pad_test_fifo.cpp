/*
 * Turns text commands read from a FIFO into input on SDL virtual joysticks. test_pad_start opens
 * the FIFO, each test_pad_poll runs the lines that have come in, and test_pad_stop unplugs what is
 * left and closes it. The open descriptor and the stack of attached pads are shared by all three.
 * SDL's game-controller subsystem has to be up from start to stop, so pads_sdl.cpp stops this
 * before it quits that subsystem.
 */
#include "platform/pads/pad_test_fifo.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/internal/input/command_lines.h"

namespace {
constexpr const char* kVariable = "ZENTROK_TEST_PAD_FIFO";

// -1 while there is no FIFO to read, which makes test_pad_poll return at once.
int fifo = -1;
CommandLines commands;
std::vector<SDL_Joystick*> attached;  // virtual pads, last plugged in last

void attach()
{
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Zentrok test pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    SDL_Joystick* j = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (!j) {
        std::fprintf(stderr, "%s: attach failed: %s\n", kVariable, SDL_GetError());
        return;
    }
    attached.push_back(j);
}

void detach()
{
    if (attached.empty()) return;
    SDL_Joystick* j = attached.back();
    attached.pop_back();
    // The id is taken while the joystick is still open. SDL detaches by device index, and indices
    // shift as pads come and go, so the loop looks the index up again from the id.
    SDL_JoystickID id = SDL_JoystickInstanceID(j);
    SDL_JoystickClose(j);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

void run(const std::string& line)
{
    std::istringstream in(line);
    std::string verb, name;
    long value = 0;
    in >> verb;
    bool ok = true;
    if (verb == "attach") {
        attach();
    } else if (verb == "detach") {
        detach();
    } else if (verb == "button" && (in >> name >> value) && !attached.empty()) {
        SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
        ok = b != SDL_CONTROLLER_BUTTON_INVALID &&
             SDL_JoystickSetVirtualButton(attached.back(), b, value ? 1 : 0) == 0;
    } else if (verb == "axis" && (in >> name >> value) && !attached.empty()) {
        SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
        ok = a != SDL_CONTROLLER_AXIS_INVALID && value >= -32768 && value <= 32767 &&
             SDL_JoystickSetVirtualAxis(attached.back(), a, Sint16(value)) == 0;
    } else if (!verb.empty()) {
        ok = false;
    }
    if (!ok) std::fprintf(stderr, "%s: bad command \"%s\"\n", kVariable, printable(line).c_str());
}
}  // namespace

void test_pad_start()
{
    const char* path = std::getenv(kVariable);
    if (!path || !*path) return;
    // Read and write, so that the FIFO never reads as ended between two
    // writers; never blocking, so a silent test costs nothing.
    fifo = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fifo < 0) {
        std::fprintf(stderr, "%s: cannot open %s\n", kVariable, printable(path).c_str());
        return;
    }
    // Only a FIFO: a device or a file would never run dry.
    struct stat st {};
    if (fstat(fifo, &st) != 0 || !S_ISFIFO(st.st_mode)) {
        std::fprintf(stderr, "%s: %s is not a FIFO\n", kVariable, printable(path).c_str());
        close(fifo);
        fifo = -1;
    }
}

void test_pad_poll()
{
    if (fifo < 0) return;
    int dropped = 0;
    for (const std::string& line : read_command_lines(fifo, commands, dropped)) run(line);
    if (dropped > 0)
        std::fprintf(stderr, "%s: %d lines longer than %zu bytes skipped\n", kVariable, dropped,
                     kCommandLineBytes);
}

void test_pad_stop()
{
    while (!attached.empty()) detach();
    if (fifo >= 0) close(fifo);
    fifo = -1;
}
