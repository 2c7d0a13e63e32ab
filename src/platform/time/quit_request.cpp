#include "platform/time/quit_request.h"

#include <atomic>
#include <csignal>
#include <initializer_list>

#include "platform/backend.h"

namespace {
// Set by the signal handlers and by the window's close button on the game
// library's background thread, read by the main loop: an atomic that needs
// no lock, so a signal handler may set it too.
std::atomic<int> quit_flag{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void on_quit_signal(int)
{
    quit_flag = 1;
    wake_waiting_loop();
}
}  // namespace

void request_quit()
{
    quit_flag = 1;
    wake_waiting_loop();
}

namespace {
std::atomic<const char*> failure{nullptr};
}  // namespace

void request_quit_failing(const char* why)
{
    const char* none = nullptr;
    failure.compare_exchange_strong(none, why);
    request_quit();
}

const char* quit_failure() { return failure.load(); }

bool quit_requested() { return quit_flag.load() != 0; }

void throw_if_quit_requested()
{
    if (quit_flag.load()) throw QuitRequest{};
}

void install_quit_signals()
{
    struct sigaction sa {};
    sa.sa_handler = on_quit_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2})
        sigaction(sig, &sa, nullptr);
    ignore_broken_pipes();  // again, in case the game library took it over
}

void ignore_broken_pipes() { std::signal(SIGPIPE, SIG_IGN); }

void clear_quit_request() { quit_flag.store(0); }
