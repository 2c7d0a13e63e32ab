// A deterministic player for whole scripted games: it reads the game's state
// as a player reads the screen and holds the keys for the next frame. It
// dodges bombs, stands under falling bonuses, leads the alien with its rocket
// and now and then asks for another song.
#pragma once

namespace harness {

struct PlayerOptions {
    bool immortal = false;      // hold F1 in every frame
    int song_change_every = 0;  // hold F2 for one frame this often (0: never)
    // Out of every 1000 frames, this many at the start of each are played
    // without looking at the bombs, so that a game comes to an end.
    int careless_per_1000 = 0;
};

// Sets key[] for the frame after the given one; the first call also puts the
// keypress that makes the game's keys live.
void scripted_player(int frame, const PlayerOptions& options = {});

}  // namespace harness
