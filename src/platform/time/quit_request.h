// Closing the window, SIGINT, SIGTERM and SIGHUP ask the program to end. The
// request is noticed by the next tick wait or key read, which throws
// QuitRequest; main catches it and ends through the normal shutdown, so the
// hall of fame is saved whichever screen was running.
#pragma once

struct QuitRequest {};

// Safe to call from a signal handler or another thread.
void request_quit();
// The screens after a game look at it: each ends at once while a request is
// pending, so that a qualifying score is still entered and saved.
bool quit_requested();
// Throws QuitRequest when a request is pending.
void throw_if_quit_requested();
// Installs request_quit as the handler of SIGINT, SIGTERM and SIGHUP, without
// SA_RESTART, so that a blocking terminal read returns.
void install_quit_signals();
// Forgets a pending request (the test harness runs many screens in one process).
void clear_quit_request();
