// Allegro 4.4's timer thread, replaced. The library's Unix timer driver
// (timerdrv_unix_pthreads, the TIMER_DRIVER the X system lists) runs a thread
// that sleeps in select until the next user timer falls due, but at least
// every 0x8000 PIT ticks (27.5 ms), 36 wake-ups a second with nothing to run.
// Ours runs the same _handle_timer_tick at the same moments while a user
// timer is installed (the song player's, with sound), and sleeps while none
// is: the calls that install or remove the library's timers (the song's
// play, stop, pause and resume) tell it with x11_timers_changed().
#pragma once

// Call before the library is installed. Without the symbol the library's
// own thread stays.
void x11_take_over_timer_thread();
// A user timer of the library may have been installed, changed or removed:
// the thread looks at its queue again now.
void x11_timers_changed();
