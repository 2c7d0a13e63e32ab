// Keys on arrival with the real backend (SDL's window on X11), under an X
// server of their own: a key that comes during a wait is in key[] while that wait
// still runs (it wakes the sleep, and the wake reads it), and a key that
// came during a frame that ended late is in key[] when the next frame
// begins, though no sleep ran between them. Keys are sent to the window
// from a connection of the test's own, as the X server sends a press.
//
// The bounds come from the clock: a tick wait never ends before its
// threshold falls due, so a key seen while the count is still below the
// threshold was read during the wait, whatever the machine's load.
#include <gtest/gtest.h>  // before Xlib.h, whose None and Bool it would take for its own
#include <poll.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/allegro312.h"
#include "platform/sdl/display.h"
#include "platform/time/wait.h"
#include "shell/tick_timer.h"

namespace {
// A wait long enough that a press sent as it begins arrives well inside it.
constexpr int kLongWait = 400;  // ticks: 1.07 s

struct RealInput : ::testing::Test {
    static Display* sender;
    static Window target;

    static void SetUpTestSuite()
    {
        static const bool started = [] {
            allegro_init();
            install_timer();
            install_keyboard();
            install_tick_timer();
            return set_gfx_mode(GFX_AUTODETECT_WINDOWED, 320, 200, 0, 0) == 0;
        }();
        ASSERT_TRUE(started) << "no window";
        if (!sender) sender = XOpenDisplay(nullptr);
        ASSERT_NE(sender, nullptr);
        if (!target) target = game_window();
        ASSERT_NE(target, 0u) << "no X window behind SDL's";
    }
    // The X window of the game's only SDL window.
    static Window game_window()
    {
        for (Uint32 id = 0; id < 64; ++id) {
            SDL_Window* w = SDL_GetWindowFromID(id);
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            if (w && SDL_GetWindowWMInfo(w, &info) && info.subsystem == SDL_SYSWM_X11)
                return info.info.x11.window;
        }
        return 0;
    }
    void SetUp() override
    {
        for (int k = 0; k < KEY_MAX; ++k) key[k] = 0;
        clear_keybuf();
    }

    // A press (or release) of the key with keysym sym, sent to the window
    // and flushed: on its way to the game's connection.
    static void send(KeySym sym, bool press)
    {
        XEvent e{};
        e.xkey.type = press ? KeyPress : KeyRelease;
        e.xkey.display = sender;
        e.xkey.window = target;
        e.xkey.root = DefaultRootWindow(sender);
        e.xkey.time = CurrentTime;
        e.xkey.keycode = XKeysymToKeycode(sender, sym);
        e.xkey.same_screen = True;
        XSendEvent(sender, e.xkey.window, True, press ? KeyPressMask : KeyReleaseMask, &e);
        XSync(sender, False);
    }
};
Display* RealInput::sender = nullptr;
Window RealInput::target = 0;

// Until the game's connection has something to read (the event has come).
bool connection_readable(int timeout_ms)
{
    pollfd fd{display_fd(), POLLIN, 0};
    return poll(&fd, 1, timeout_ms) > 0;
}
}  // namespace

TEST_F(RealInput, AKeyThatComesDuringAWaitIsReadWhileItWaits)
{
    for (bool press : {true, false}) {
        SCOPED_TRACE(press ? "a press" : "a release");
        std::atomic<bool> sent{false};
        std::atomic<int> count_when_seen{-1};
        std::atomic<int> count_when_sent{-1};
        std::thread typist([&] {
            while (tick_count < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            send(XK_a, press);
            count_when_sent = tick_count;
            sent = true;
            // key[] as the main thread's input reading leaves it.
            while (tick_count < kLongWait && (key[KEY_A] != 0) != press)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            if ((key[KEY_A] != 0) == press) count_when_seen = tick_count;
        });
        tick_count = 0;
        wait_ticks(kLongWait);
        typist.join();
        ASSERT_TRUE(sent);
        if (count_when_sent >= kLongWait / 2) {
            GTEST_SKIP() << "the key went out too late in the wait to tell (a loaded machine)";
        }
        EXPECT_GE(count_when_seen, 0) << "the key was never read during the wait";
        EXPECT_LT(count_when_seen, kLongWait) << "the key was read only once the wait had ended";
    }
}

TEST_F(RealInput, AKeyThatCameDuringALateFrameIsReadAsTheNextFrameBegins)
{
    // A frame that ends late: its threshold has passed before its wait
    // begins, so no sleep runs. The key came during the frame's work.
    send(XK_b, true);
    ASSERT_TRUE(connection_readable(10000)) << "the press never came";
    EXPECT_EQ(key[KEY_B], 0) << "read before the frame ended";
    tick_count = 20;
    wait_ticks(10);
    EXPECT_NE(key[KEY_B], 0) << "the late frame's key was not read as the next frame began";
    send(XK_b, false);
    ASSERT_TRUE(connection_readable(10000));
    tick_count = 20;
    wait_ticks(10);
    EXPECT_EQ(key[KEY_B], 0);
}
