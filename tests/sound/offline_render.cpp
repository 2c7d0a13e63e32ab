#include "offline_render.h"

#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>

#include <fstream>

#include "audio_files.h"
#include "platform/internal/sound/music_synth.h"
#include "platform/settings/registry.h"

namespace {
constexpr int kFramesPerMix = 441;  // 10 ms, the fragment the real driver is given
constexpr int kChannels = 2;
constexpr long kLongestSong = 20 * 60;  // seconds: a song that never ends is a fault
const int kOfflineDigi = AL_ID('O', 'F', 'F', 'L');
const int kOfflineTimer = AL_ID('O', 'F', 'F', 'T');

// The timer: no thread, no interrupt. install_int_ex puts the MIDI player's
// routine in the library's own queue, and _handle_timer_tick runs it when the
// rendering says that time has passed.
int timer_init() { return 0; }
void timer_exit() {}
void timer_rest(unsigned int, void (*)()) {}
TIMER_DRIVER offline_timer = {
    kOfflineTimer, empty_string, empty_string, "Offline timer", timer_init, timer_exit, nullptr,
    nullptr,       nullptr,      nullptr,      nullptr,         nullptr,    timer_rest,
};
_DRIVER_INFO offline_timers[] = {{kOfflineTimer, &offline_timer, TRUE}, {0, nullptr, 0}};
_DRIVER_INFO* offline_timer_list() { return offline_timers; }

// The digital driver: the library's mixer, asked for samples by the render.
DIGI_DRIVER offline_digi;
int digi_detect(int input) { return input ? FALSE : TRUE; }
int digi_init(int input, int voices)
{
    if (input) return -1;
    offline_digi.voices = voices;
    return _mixer_init(kFramesPerMix * kChannels, Capture::kRate, TRUE, TRUE, &offline_digi.voices);
}
void digi_exit(int) { _mixer_exit(); }

void describe_driver()
{
    DIGI_DRIVER& d = offline_digi;
    d.id = kOfflineDigi;
    d.name = d.desc = empty_string;
    d.ascii_name = "Offline mixer";
    d.max_voices = MIXER_MAX_SFX;
    d.def_voices = MIXER_DEF_SFX;
    d.detect = digi_detect;
    d.init = digi_init;
    d.exit = digi_exit;
    d.init_voice = _mixer_init_voice;
    d.release_voice = _mixer_release_voice;
    d.start_voice = _mixer_start_voice;
    d.stop_voice = _mixer_stop_voice;
    d.loop_voice = _mixer_loop_voice;
    d.get_position = _mixer_get_position;
    d.set_position = _mixer_set_position;
    d.get_volume = _mixer_get_volume;
// The driver's field, not the game's name for the library's set_volume.
#pragma push_macro("set_volume")
#undef set_volume
    d.set_volume = _mixer_set_volume;
#pragma pop_macro("set_volume")
    d.ramp_volume = _mixer_ramp_volume;
    d.stop_volume_ramp = _mixer_stop_volume_ramp;
    d.get_frequency = _mixer_get_frequency;
    d.set_frequency = _mixer_set_frequency;
    d.sweep_frequency = _mixer_sweep_frequency;
    d.stop_frequency_sweep = _mixer_stop_frequency_sweep;
    d.get_pan = _mixer_get_pan;
    d.set_pan = _mixer_set_pan;
    d.sweep_pan = _mixer_sweep_pan;
    d.stop_pan_sweep = _mixer_stop_pan_sweep;
    d.set_echo = _mixer_set_echo;
    d.set_tremolo = _mixer_set_tremolo;
    d.set_vibrato = _mixer_set_vibrato;
}
}  // namespace

bool offline_sound_install()
{
    // The library's own synthesiser: FluidSynth's sound is fed to the mixer
    // by the background thread, which an offline render never runs.
    settings_override(Setting::music_synth, music_synth_name(MusicSynth::digmid));
    allegro_init();
    // Before install_timer looks at the system's list of timers.
    system_driver->timer_drivers = offline_timer_list;
    install_timer();
    describe_driver();
    _unix_register_digi_driver(kOfflineDigi, &offline_digi, TRUE, TRUE);
    return install_sound(kOfflineDigi, MIDI_AUTODETECT, nullptr) == 0;
}

std::vector<uint16_t> offline_render(MIDI* midi, double tail)
{
    std::vector<uint16_t> out;
    std::vector<uint16_t> mix(kFramesPerMix * kChannels);
    play_midi(midi, 0);
    long long ticked = 0;  // timer ticks (1193181 a second) handed out so far
    long tail_mixes = -1;
    const long longest = kLongestSong * Capture::kRate / kFramesPerMix;
    for (long n = 1; n <= longest && tail_mixes != 0; ++n) {
        // The timer first: the player's events of these 10 ms start their
        // notes, which the mix then plays from its start.
        const long long due = (long long)n * kFramesPerMix * TIMERS_PER_SECOND / Capture::kRate;
        _handle_timer_tick(int(due - ticked));
        ticked = due;
        _mix_some_samples(uintptr_t(mix.data()), 0, FALSE);
        out.insert(out.end(), mix.begin(), mix.end());
        if (tail_mixes > 0) --tail_mixes;
        if (tail_mixes < 0 && midi_pos < 0)
            tail_mixes = long(tail * Capture::kRate / kFramesPerMix);
    }
    stop_midi();
    return out;
}

void save_raw(const std::string& path, const std::vector<uint16_t>& samples)
{
    std::ofstream f(path, std::ios::binary);
    for (uint16_t v : samples) f.put(char(v & 0xFF)).put(char(v >> 8));
}
