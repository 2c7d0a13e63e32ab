// Recording and playing back a game at the points where the game reads the
// machine: the keypressed() of its key step (with the key states it then
// tests) and the song position of its song step, once each per frame. The
// random sequence is captured, or put back, as the game screen begins.
//
// Recording keeps the game's own reads as they are and writes down what they
// returned; playback answers them from the file instead of the keyboard and
// the song player. Both run unchanged under either backend.
#pragma once

#include <functional>

#include "platform/replay/replay_file.h"
#include "platform/screen_tag.h"

// Every game from now on is recorded. finished(r) is called once the game
// and its end screens are over (the menu reads keys again, or the program
// ends: replay_flush), with the inputs, random state, flags and start time
// filled; the caller adds the result and the name. started() runs as each
// game begins.
void replay_record_games(std::function<void()> started, std::function<void(REPLAY&)> finished);
// Also keep a picture hash of every frame (the fixtures carry them).
void replay_record_hashes(bool on);
// Calls finished for a game whose end screens were cut short.
void replay_flush();

// Ends a playback: thrown from the game's reads or waits when the watcher
// presses Esc, when the game-over screen after the played game has shown for
// a moment (end_after_game), or when the game asks for a frame past the
// file's last. Unlike a request to quit, which ends a game as Esc does and
// lets its score enter the hall of fame, it unwinds every screen up to
// main: watching a game never changes the player's table.
struct PlaybackOver {};

// Back to neither recording nor playing back, as the program starts (tests:
// each case starts there whatever the one before it left).
void replay_session_reset();

// The next game plays r back.
void replay_play(const REPLAY& r, bool end_after_game);
bool replay_playing();
// The recording being played back, or null.
const REPLAY* replay_watched();
// Frames played back so far; the first frame whose picture hash differed
// from the file's, or -1; true when the game asked for more frames than the
// file holds.
long replay_frames_played();
long replay_first_mismatch();
bool replay_ran_past_end();

// Playback controls from the real keyboard (the real backend's waits call
// this): Space switches between normal and 4x speed, Esc ends the playback
// (throws PlaybackOver).
void replay_poll_controls();
// How many ticks the clock counts per tick of real time: 1, or 4 while fast.
int replay_clock_speed();

// The picture hash of a frame: FNV-1a over the rows of the 320x200 screen.
uint32_t replay_screen_hash();
