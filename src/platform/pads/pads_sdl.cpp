#include "platform/pads/pads_sdl.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/pads/pad_test_fifo.h"
#include "platform/backend.h"
#include "platform/internal/clock/tick_clock.h"
#include "platform/internal/input/pad_input.h"
#include "rules/timing.h"

namespace {
static_assert(SDL_CONTROLLER_BUTTON_A == int(PadButton::south) &&
                  SDL_CONTROLLER_BUTTON_DPAD_RIGHT == int(PadButton::dpad_right),
              "PadButton follows SDL's numbering of the standard buttons");

bool started = false;
bool test_pad_on = false;            // ZENTROK_TEST_PAD_FIFO names the test pad's FIFO
int64_t last_poll_ns = -kPadPollNs;  // the first call reads at once
std::map<SDL_JoystickID, SDL_GameController*> open_pads;

PadAxis pad_axis_of(Uint8 axis)
{
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) return PadAxis::left_x;
    if (axis == SDL_CONTROLLER_AXIS_LEFTY) return PadAxis::left_y;
    return PadAxis::other;
}

void handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // which is a device index here, an instance id in every other event.
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (open_pads.count(id))
                SDL_GameControllerClose(
                    c);  // already open: SDL reports pads present at start twice
            else
                open_pads[id] = c;
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = open_pads.find(e.cdevice.which); it != open_pads.end()) {
            pad_removed(it->first);
            SDL_GameControllerClose(it->second);
            open_pads.erase(it);
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.button < int(PadButton::count))
            pad_button(e.cbutton.which, PadButton(e.cbutton.button),
                       e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        pad_axis(e.caxis.which, pad_axis_of(e.caxis.axis), e.caxis.value);
        break;
    default: break;
    }
}
}  // namespace

void pads_start()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // With no SDL window SDL cannot tell whether the game has the focus;
    // the pads are the game's either way.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "No game pads: %s\n", SDL_GetError());
        return;
    }
    started = true;
    const char* fifo = std::getenv("ZENTROK_TEST_PAD_FIFO");
    test_pad_on = fifo && *fifo;
    test_pad_start();
}

void pads_poll()
{
    if (!started) return;
    const int64_t now = monotonic_ns();
    if (now - last_poll_ns < kPadPollNs) return;
    last_poll_ns = now;
    test_pad_poll();
    // Only the pads' events: a window's stay in the queue for its own reader.
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION,
                          SDL_CONTROLLERDEVICEREMAPPED) > 0)
        handle(e);
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);  // the same, as joysticks
}

bool pads_want_looks() { return started && (!open_pads.empty() || test_pad_on); }

// Instance ids count up as pads are plugged in: the first of the map is the
// one plugged in first.
std::string backend_pad_name()
{
    if (open_pads.empty()) return "";
    const char* name = SDL_GameControllerName(open_pads.begin()->second);
    return name ? name : "";
}

void pads_stop()
{
    if (!started) return;
    test_pad_stop();
    for (auto& [id, c] : open_pads) SDL_GameControllerClose(c);
    open_pads.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);  // the sound's audio may still play
    started = false;
}
