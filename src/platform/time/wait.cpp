/*
 * Runs the backend's wait steps with quit checks between them, so a pending request throws
 * QuitRequest before a pause is serviced.
 */
#include "platform/time/wait.h"

#include "platform/backend.h"
#include "platform/time/game_pause.h"
#include "platform/time/quit_request.h"

void wait_begin(int ticks)
{
    throw_if_quit_requested();
    backend_wait_begin(ticks);
    throw_if_quit_requested();
    pause_service();
    backend_present();
}

void wait_pass()
{
    backend_poll_input();
    throw_if_quit_requested();
    pause_service();
    backend_sleep();
    throw_if_quit_requested();
}
