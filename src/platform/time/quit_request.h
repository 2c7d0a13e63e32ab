// Closing the window, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1 and SIGUSR2 ask the
// program to end (the last two would otherwise end it without a save). The
// request is noticed by the next tick wait or key read, which throws
// QuitRequest; main catches it and ends through the normal shutdown, so the
// hall of fame is saved whichever screen was running.
#pragma once

struct QuitRequest {};

// Safe to call from a signal handler or another thread.
void request_quit();
// A request to quit because the run cannot go on (the X display was lost):
// the screens unwind as for any quit, so the game is entered and saved;
// then main says why, on standard error, and ends with status 1. why is a
// text that lives for the rest of the run; the first reason given stays.
// Safe from another thread.
void request_quit_failing(const char* why);
// The reason given, or null.
const char* quit_failure();
// The screens after a game look at it: each ends at once while a request is
// pending, so that a qualifying score is still entered and saved.
bool quit_requested();
// Throws QuitRequest when a request is pending.
void throw_if_quit_requested();
// Installs request_quit as the handler of SIGINT, SIGTERM, SIGHUP, SIGQUIT,
// SIGUSR1 and SIGUSR2, without SA_RESTART, so that a blocking terminal read returns.
void install_quit_signals();
// SIGPIPE is ignored from the start: a closed pipe on standard output (the
// listing piped into head) or a reader gone from a socket is a failed
// write, never the end of a game.
void ignore_broken_pipes();
// Forgets a pending request (the test harness runs many screens in one process).
void clear_quit_request();
