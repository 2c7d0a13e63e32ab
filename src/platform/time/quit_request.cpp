#include "platform/time/quit_request.h"

#include <csignal>
#include <initializer_list>

#include "platform/backend.h"

namespace {
volatile std::sig_atomic_t quit_flag = 0;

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

bool quit_requested() { return quit_flag != 0; }

void throw_if_quit_requested()
{
    if (quit_flag) throw QuitRequest{};
}

void install_quit_signals()
{
    struct sigaction sa {};
    sa.sa_handler = on_quit_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
}

void clear_quit_request() { quit_flag = 0; }
