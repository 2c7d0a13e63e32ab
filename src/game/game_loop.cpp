#include <cstdlib>

#include "game/alien.h"
#include "game/base_and_rocket.h"
#include "game/bonuses.h"
#include "game/end_of_game.h"
#include "game/game.h"
#include "game/stars.h"
#include "hiscore/game_over.h"
#include "platform/screen_tag.h"
#include "platform/time/quit_request.h"
#include "rules/keys.h"
#include "shell/resources.h"
#include "shell/screen_size.h"
#include "shell/sound_effect.h"
#include "shell/startup.h"
#include "shell/tick_timer.h"

namespace {
constexpr int32_t kStartLives = 4;
constexpr int32_t kCheatLives = 255;  // F1
constexpr int kFadeSpeed = 4;
constexpr int kSongCount = 5;
// The rocket is on the ship when the ship's corner lies strictly inside this
// box around the rocket's corner.
constexpr int32_t kHitRight = 5;
constexpr int32_t kHitLeft = 50;
constexpr int32_t kHitDepth = 35;
static_assert(kBombSlots == kStarCount && kBonusSlots == kStarCount,
              "the start of a game clears the three tables in one pass");

void blit_to_screen() { blit(buffer, screen, 0, 0, 0, 0, kScreenWidth, kScreenHeight); }

// Everything a game depends on is set here; only the random sequence, the
// song and the key buffer carry over from before.
void reset_game()
{
    for (int i = 0; i < kStarCount; ++i) {
        bombs[i].active = 0;
        bonuses[i].state = 0;
        stars[i].frame = 1;
        stars[i].x = int32_t(random() % kScreenWidth);
        stars[i].y = int32_t(random() % kScreenHeight);
    }
    kills = 0.0f;
    aliens_launched = 0.0f;
    next_heal_score = kFirstHealScore;
    alien_dir = 1;
    lives = kStartLives;
    score = 0;
    place_sprite(player_base, kBaseStartX, kBaseY);
    alien_x = 0;
    alien_y = int32_t(random() % kAlienHeights);
    rocket_cooldown = 0;
    explosion_frames = 0;
    rocket_speed = 0;
    rocket_y = kRocketParkedY;
}

// The picture behind the fade-in: no status line, no ready rocket, the stars
// already moved once.
void draw_first_picture()
{
    clear(buffer);
    update_stars();
    draw_alien();
    update_rocket();
    draw_player_base();
    blit_to_screen();
}

// The keys are tested only while a keypress waits in the buffer. The game
// never reads it, so after the first keypress every held key acts in every
// frame to the end of the game.
void read_keys(bool& game_over)
{
    if (!keypressed()) return;
    if (key[kGameKeyLeft] && player_base.x > kBaseLeftStop) player_base.x -= kBaseStep;
    if (key[kGameKeyRight] && player_base.x <= kBaseRightStop) player_base.x += kBaseStep;
    if (key[kGameKeyFire] && rocket_speed == 0) fire_rocket();
    if (key[kGameKeyEnd]) game_over = true;
    if (key[kGameKeyLives]) lives = kCheatLives;
    if (key[kGameKeySong]) stop_midi();
}

// The rocket, after this frame's move, is on the ship (all four strict).
bool rocket_on_alien()
{
    return alien_x < rocket_x + kHitRight && alien_x > rocket_x - kHitLeft && alien_y < rocket_y &&
           alien_y > rocket_y - kHitDepth;
}

void draw_status_line()
{
    textprintf(buffer, font_small, 1, 0, 15, "Score : %d", score);
    textprintf(buffer, font_small, 126, 0, 11, "Lifes: %d", lives);
    textprintf(buffer, font_small, 210, 0, 12, "Ratio: %d %c", hit_ratio(), '%');
}

// Keeps a song playing: a random one of the five whenever none plays. Null
// songs (no music) start nothing, so the draw is then made every frame.
void keep_song_playing()
{
    if (midi_pos >= 0) return;
    long r = random();
    play_midi(songs[r % kSongCount], 0);
}

// One frame, in its fixed order; returns true once the game is over.
bool play_frame()
{
    bool game_over = false;
    (void)random();  // drawn and discarded in every frame
    clear(buffer);
    if (rocket_cooldown != 0) rocket_cooldown -= 1;
    read_keys(game_over);
    update_stars();
    update_bonuses();
    move_alien();
    update_bombs();
    draw_alien();
    update_rocket();
    draw_player_base();
    if (rocket_cooldown == 0) draw_ready_rocket();
    if (rocket_on_alien()) alien_shot();
    update_explosion();
    draw_status_line();
    blit_to_screen();
    if (lives <= 0) game_over = true;
    wait_ticks_and_reset(kGameFrameTicks);
    keep_song_playing();
    return game_over;
}
}  // namespace

void play_game()
{
    {
        ScreenScope playing(Screen::game);
        fade_out(kFadeSpeed);
        reset_game();
        draw_first_picture();
        fade_in(game_pal, kFadeSpeed);
        play_sound_effect(snd_army);
        // A request to quit ends the game where it stands, as Esc would:
        // the screens after it see the request and end at once, and a score
        // that qualifies still enters the hall of fame.
        try {
            while (!play_frame()) {}
        } catch (const QuitRequest&) {}
    }
    game_over_screen();
    end_of_game();
}
