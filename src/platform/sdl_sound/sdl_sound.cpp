#define ALLEGRO_NO_COMPATIBILITY
#include "platform/sdl_sound/sdl_sound.h"

#include <SDL.h>
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

// The driver's record, after the functions it names.
extern DIGI_DRIVER sdl_digi_driver;

namespace {
constexpr int kDefaultRate = 44100;

SDL_AudioDeviceID device = 0;
SDL_AudioSpec obtained{};
bool audio_started = false;  // SDL's audio subsystem, by us
bool ticks_timers = false;
bool mixer_ready = false;
std::atomic<void (*)()> before_mix{nullptr};

// One mix of the library's period; the device may ask for other lengths
// (when SDL converts for it), so what it has not taken waits for the next call.
std::vector<unsigned short> mixed;
size_t mixed_taken = 0;  // bytes of `mixed` already handed over
int mix_frames = 0;
// The timers' ticks run at TIMERS_PER_SECOND; the part of a tick that a
// period's frames leave is kept for the next period.
int64_t tick_carry = 0;
// Frames handed to SDL since the device opened, and where the latest mix starts.
std::atomic<int64_t> stream_frames{0}, mix_start{0};
constexpr int kFrameBytes = 4;  // 16-bit stereo

void set_error(const char* what) { ustrzcpy(allegro_error, ALLEGRO_ERROR_SIZE, what); }

void mix_one_period()
{
    mix_start.store(stream_frames.load(std::memory_order_relaxed), std::memory_order_relaxed);
    if (ticks_timers && timer_driver) {
        tick_carry += int64_t(mix_frames) * TIMERS_PER_SECOND;
        const int64_t ticks = tick_carry / obtained.freq;
        tick_carry -= ticks * obtained.freq;
        if (ticks > 0) _handle_timer_tick(int(ticks));
    }
    if (void (*feed)() = before_mix.load(std::memory_order_acquire)) feed();
    _mix_some_samples(reinterpret_cast<uintptr_t>(mixed.data()), 0, FALSE);
    mixed_taken = 0;
}

void SDLCALL fill(void*, Uint8* stream, int len)
{
    if (!mixer_ready) {
        // The library's silence: SDL's own for this format is 0x8080.
        auto* out = reinterpret_cast<unsigned short*>(stream);
        std::fill(out, out + len / 2, 0x8000);
        stream_frames.fetch_add(len / kFrameBytes, std::memory_order_relaxed);
        return;
    }
    const size_t bytes = mixed.size() * sizeof(mixed[0]);
    while (len > 0) {
        if (mixed_taken == bytes) mix_one_period();
        const size_t n = std::min(size_t(len), bytes - mixed_taken);
        std::memcpy(stream, reinterpret_cast<const Uint8*>(mixed.data()) + mixed_taken, n);
        mixed_taken += n;
        stream_frames.fetch_add(int64_t(n) / kFrameBytes, std::memory_order_relaxed);
        stream += n;
        len -= int(n);
    }
}

void close_device()
{
    if (device) SDL_CloseAudioDevice(device);  // waits for a callback in progress
    device = 0;
    if (audio_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_started = false;
}

int detect(int input)
{
    if (input) return FALSE;
    return sdl_sound_open() ? TRUE : FALSE;
}

int init(int input, int voices)
{
    if (input || (!device && !sdl_sound_open())) return -1;
    // The mixer's length is the device's period, so that each callback is
    // one mix.
    SDL_LockAudioDevice(device);  // the callback plays silence until then
    mix_frames = obtained.samples;
    mixed.assign(size_t(mix_frames) * 2, 0x8000);
    mixed_taken = mixed.size() * sizeof(mixed[0]);
    tick_carry = 0;
    mixer_ready = _mixer_init(mix_frames * 2, obtained.freq, TRUE, TRUE, &voices) == 0;
    SDL_UnlockAudioDevice(device);
    if (!mixer_ready) {
        set_error("Error initialising the sound mixer");
        close_device();
        return -1;
    }
    sdl_digi_driver.voices = voices;
    return 0;
}

void shut_down(int input)
{
    if (input) return;
    close_device();
    if (mixer_ready) _mixer_exit();
    mixer_ready = false;
}

int buffer_size() { return mix_frames; }
}  // namespace

// clang-format off
DIGI_DRIVER sdl_digi_driver = {
    kSdlDigiCard, "", "", "SDL",
    0, 0, MIXER_MAX_SFX, MIXER_DEF_SFX,
    detect, init, shut_down,
    nullptr, nullptr,                      // no mixer volume of its own
    nullptr, nullptr, buffer_size,         // no audio streams' locking
    _mixer_init_voice, _mixer_release_voice, _mixer_start_voice, _mixer_stop_voice,
    _mixer_loop_voice,
    _mixer_get_position, _mixer_set_position,
    _mixer_get_volume, _mixer_set_volume, _mixer_ramp_volume, _mixer_stop_volume_ramp,
    _mixer_get_frequency, _mixer_set_frequency, _mixer_sweep_frequency,
    _mixer_stop_frequency_sweep,
    _mixer_get_pan, _mixer_set_pan, _mixer_sweep_pan, _mixer_stop_pan_sweep,
    _mixer_set_echo, _mixer_set_tremolo, _mixer_set_vibrato,
    0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // no recording
};
// clang-format on

void sdl_sound_register(bool ticks)
{
    ticks_timers = ticks;
    static bool registered = false;
    if (registered) return;
    registered = true;
    _unix_register_digi_driver(kSdlDigiCard, &sdl_digi_driver, TRUE, TRUE);
}

int64_t sdl_sound_mix_start() { return mix_start.load(std::memory_order_relaxed); }

bool sdl_sound_open()
{
    if (device) return true;
    // SDL's own handlers would turn SIGTERM into an event nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // What a desktop's volume control calls the stream.
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Zentrok", SDL_HINT_DEFAULT);
    if (!audio_started) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            set_error(SDL_GetError());
            return false;
        }
        audio_started = true;
    }
    const int asked = get_config_int("sound", "sound_freq", kDefaultRate);
    SDL_AudioSpec want{};
    want.freq = asked > 0 ? asked : kDefaultRate;
    want.format = AUDIO_U16SYS;  // the library's mix, as it is
    want.channels = 2;
    want.samples = kSoundPeriodFrames;
    want.callback = fill;
    // The device may take another period (the mixer follows it); SDL
    // converts any other difference.
    stream_frames = 0;
    mix_start = 0;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &obtained, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (!device) {
        set_error(SDL_GetError());
        close_device();
        return false;
    }
    SDL_PauseAudioDevice(device, 0);  // silence until install_sound
    return true;
}

void sdl_sound_before_mix(void (*feed)())
{
    SoundLock held;
    before_mix.store(feed, std::memory_order_release);
}

SoundLock::SoundLock() : held(device)
{
    if (held) SDL_LockAudioDevice(held);
}

SoundLock::~SoundLock()
{
    if (held) SDL_UnlockAudioDevice(held);
}
