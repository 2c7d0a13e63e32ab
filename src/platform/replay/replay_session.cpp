#define ALLEGRO312_KEEP_41_NAMES
#include "platform/replay/replay_session.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>

#include "platform/allegro312.h"
#include "platform/backend.h"
#include "platform/random/game_random.h"
#include "rules/keys.h"
#include "rules/timing.h"

namespace {
enum class Mode { off, record, play };
Mode mode = Mode::off;
bool in_game = false;  // between the game screen's start and its end
bool hashes_on = false;

// Recording.
REPLAY recording;
bool pending = false;  // a recorded game whose end screens may still run
std::function<void()> on_started;
std::function<void(REPLAY&)> on_finished;

// Playback.
REPLAY playing;
bool play_armed = false, end_after = false, played = false;
long frame = 0;  // frames whose keys were read in this game
long mismatch = -1;
bool past_end = false;
int speed = 1;
int game_over_reads = 0;  // the game-over screen's key tests after a played game
// After a played game the game-over screen shows for about three seconds:
// this many of its tests for a key (22 of 50 ticks each).
constexpr int kGameOverReads = int(3 * kTickHz / kGameOverKeyTicks);

// What the game's song step reads during a recorded or played game.
volatile long game_midi_pos = -1;

// Debug pictures: ZENTROK_REPLAY_SHOTS="f1,f2,..." saves those frames'
// pictures as BMP files into ZENTROK_REPLAY_SHOT_DIR (record and playback
// alike, so the two can be compared).
std::set<long> shot_frames;
std::string shot_dir;

void read_shot_settings()
{
    const char* frames = std::getenv("ZENTROK_REPLAY_SHOTS");
    const char* dir = std::getenv("ZENTROK_REPLAY_SHOT_DIR");
    if (!frames || !dir) return;
    shot_dir = dir;
    for (const char* p = frames; *p;) {
        char* end = nullptr;
        long f = std::strtol(p, &end, 10);
        if (end == p) break;
        shot_frames.insert(f);
        p = *end ? end + 1 : end;
    }
}

void maybe_shoot(long f)
{
    if (!shot_frames.count(f)) return;
    PALETTE pal;
    backend_shown_palette(pal);
    std::string path = shot_dir + "/frame-" + std::to_string(f) + ".bmp";
    save_bitmap(path.c_str(), screen, pal);
}

void finish_recording()
{
    if (!pending) return;
    pending = false;
    if (on_finished) on_finished(recording);
}

void game_started()
{
    in_game = true;
    frame = 0;
    if (mode == Mode::play || play_armed) {
        mode = Mode::play;
        play_armed = false;
        mismatch = -1;
        past_end = false;
        game_over_reads = 0;
        game_set_random_state(playing.random_state);
        return;
    }
    if (mode != Mode::record) return;
    finish_recording();  // a game started from inside another's end screens
    recording = REPLAY{};
    recording.random_state = game_random_state();
    recording.start_time = uint64_t(std::time(nullptr));
    recording.flags = 0;
    if (on_started) on_started();
}

void game_ended()
{
    in_game = false;
    if (mode == Mode::record) pending = true;
    if (mode == Mode::play) played = true;
}

void observe_screen(Screen from, Screen to)
{
    // The options screen opened from a pause is part of the game around it.
    if (from == Screen::options || to == Screen::options) return;
    if (to == Screen::game) game_started();
    if (from == Screen::game) game_ended();
}

// The bit of a frame's input that records each key the game's key step tests.
struct RecordedKey {
    int scancode;
    uint8_t bit;
};
constexpr std::array<RecordedKey, 6> kRecordedKeys = {{
    {kGameKeyLeft, kInputLeft},
    {kGameKeyRight, kInputRight},
    {kGameKeyFire, kInputFire},
    {kGameKeyEnd, kInputEnd},
    {kGameKeyLives, kInputLives},
    {kGameKeySong, kInputSong},
}};
static_assert(kRecordedKeys.size() == kGameKeys.size(), "every key of a game is recorded");

uint8_t keys_now()
{
    uint8_t b = kInputKeyWaiting;
    for (const RecordedKey& k : kRecordedKeys)
        if (key[k.scancode]) b |= k.bit;
    return b;
}

void set_keys(uint8_t b)
{
    for (const RecordedKey& k : kRecordedKeys) key[k.scancode] = (b & k.bit) ? 1 : 0;
}
}  // namespace

// ---- the game's reads -------------------------------------------------------------

// The key step: keypressed(), then (when it answers yes) the key states.
// Recording takes the key states together with the answer; the game tests
// them right after, in the same few instructions.
int z312_keypressed()
{
    if (mode == Mode::record && in_game && current_screen() == Screen::game) {
        uint8_t b = keypressed() ? keys_now() : 0;
        if ((b & kInputKeyWaiting) && (b & kInputLives)) recording.flags |= kReplayUsedF1;
        recording.inputs.push_back(b);
        return (b & kInputKeyWaiting) ? 1 : 0;
    }
    if (mode == Mode::play && in_game && current_screen() == Screen::game) {
        if (size_t(frame) >= playing.inputs.size()) {
            past_end = true;
            throw PlaybackOver{};
        }
        uint8_t b = playing.inputs[size_t(frame)];
        set_keys(b);
        return (b & kInputKeyWaiting) ? 1 : 0;
    }
    if (mode == Mode::record && pending && current_screen() == Screen::title_menu)
        finish_recording();  // the menu runs again: the game and its end screens are over
    if (mode == Mode::play && played && end_after && current_screen() == Screen::game_over) {
        if (++game_over_reads >= kGameOverReads) throw PlaybackOver{};
        return 0;
    }
    return keypressed();
}

// The song step: a song is started whenever midi_pos is negative. The game
// reads a copy taken here, so what is written down is what it saw; playback
// gives it the recorded answer, whatever the song player is doing.
volatile long& z312_midi_pos()
{
    bool game = in_game && current_screen() == Screen::game;
    if (mode == Mode::record && game && !recording.inputs.empty()) {
        game_midi_pos = midi_pos;
        if (game_midi_pos < 0) recording.inputs.back() |= kInputNoSong;
        if (hashes_on) recording.hashes.push_back(replay_screen_hash());
        maybe_shoot(long(recording.inputs.size()) - 1);
        return game_midi_pos;
    }
    if (mode == Mode::play && game && size_t(frame) < playing.inputs.size()) {
        uint8_t b = playing.inputs[size_t(frame)];
        game_midi_pos = (b & kInputNoSong) ? -1 : 0;
        if (!playing.hashes.empty() && mismatch < 0 &&
            replay_screen_hash() != playing.hashes[size_t(frame)])
            mismatch = frame;
        maybe_shoot(frame);
        ++frame;
        return game_midi_pos;
    }
    return midi_pos;
}

// ---- control ----------------------------------------------------------------------

void replay_record_games(std::function<void()> started, std::function<void(REPLAY&)> finished)
{
    on_started = std::move(started);
    on_finished = std::move(finished);
    mode = Mode::record;
    read_shot_settings();
    set_screen_observer(observe_screen);
}

void replay_record_hashes(bool on) { hashes_on = on; }

void replay_flush() { finish_recording(); }

void replay_play(const REPLAY& r, bool end_after_game)
{
    playing = r;
    play_armed = true;
    played = false;
    end_after = end_after_game;
    frame = 0;
    mismatch = -1;
    past_end = false;
    speed = 1;
    mode = Mode::off;  // becomes play as the game screen begins
    read_shot_settings();
    set_screen_observer(observe_screen);
}

void replay_session_reset()
{
    mode = Mode::off;
    in_game = false;
    hashes_on = false;
    recording = REPLAY{};
    pending = false;
    on_started = nullptr;
    on_finished = nullptr;
    playing = REPLAY{};
    play_armed = end_after = played = false;
    frame = 0;
    mismatch = -1;
    past_end = false;
    speed = 1;
    game_over_reads = 0;
    game_midi_pos = -1;
}

bool replay_playing() { return mode == Mode::play || play_armed; }
const REPLAY* replay_watched() { return replay_playing() ? &playing : nullptr; }
long replay_frames_played() { return frame; }
long replay_first_mismatch() { return mismatch; }
bool replay_ran_past_end() { return past_end; }

void replay_poll_controls()
{
    if (!replay_playing()) return;
    // Playback keeps the keyboard polled: key[] changes only here, so a key
    // the watcher presses cannot slip in between the recorded key states
    // and the game's tests of them.
    poll_keyboard();
    while (keypressed()) {
        int k = readkey() >> 8;
        if (k == KEY_SPACE) speed = speed == 1 ? 4 : 1;
        if (k == KEY_ESC) throw PlaybackOver{};
    }
}

int replay_clock_speed() { return replay_playing() ? speed : 1; }

// ---- machine state ----------------------------------------------------------------

uint32_t replay_screen_hash()
{
    uint32_t h = 2166136261u;
    for (int y = 0; y < screen->h; ++y) h = replay_fnv1a(screen->line[y], size_t(screen->w), h);
    return h;
}
