#define ALLEGRO312_KEEP_41_NAMES
#include "platform/sound/fluid_midi_driver.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <fluidsynth.h>

#include <cstdio>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/internal/sound/midi_messages.h"
#include "platform/internal/sound/song_instruments.h"
#include "platform/sound/mixer_feed.h"

// The driver's record, after the functions it names.
extern MIDI_DRIVER fluid_midi_driver_record;

namespace {
constexpr int kDriverId = AL_ID('F', 'L', 'S', 'Y');
constexpr int kDrumBank = 128;  // General MIDI's percussion kits
constexpr int kResetControllers = 121;
// The voices the library sets aside for a MIDI driver that takes them from
// the digital driver, as many as its own synthesiser takes: the mixer
// scales each voice by their number, so the effects keep their loudness.
constexpr int kVoicesSetAside = 24;

fluid_settings_t* settings = nullptr;
fluid_synth_t* synth = nullptr;
int soundfont_id = -1;

// How each choice sounds: a room (FluidSynth's reverb) for General MIDI,
// the dry sound of the card for FM; each at the gain that puts the songs at
// the loudness the library's own synthesiser gives them, on each channel.
// FluidSynth's chorus stays off: at its level, with the chorus these
// soundfonts' instruments ask for, it came out louder than the notes and
// the channels' halves of it nearly opposite in phase (through TimGM6mb the
// first song 9-12 dB louder, thousands of samples at full scale, the
// channels' correlation -0.8; through FluidR3_GM the third song 8-11 dB).
// The FM soundfont's samples were recorded with 2 to 11 ms before the chip
// sounds (7 on the drums); skipping the first frames of each makes its
// notes start about when the others' do.
struct Voicing {
    bool room;
    double gain;
    int skipped_frames;
};
constexpr Voicing kGm{true, 0.145, 0}, kFm{false, 0.115, 200};
// A General MIDI soundfont whose instruments sit otherwise, by the name of
// the package's file. FluidR3_GM's are louder than TimGM6mb's against the
// library's patches and spread otherwise between the channels: at TimGM6mb's
// voicing its left channel is from 2 dB under the library's (the second
// song) to 4.7 over (the third), and its reverb adds 0.3 dB to the loudest;
// dry and at this gain every channel of every song comes within 2 dB, the
// songs on the sound's clock (the second song's left channel 1.95 dB under,
// the third's 1.95 over).
struct OwnVoicing {
    const char* file;
    Voicing voicing;
};
constexpr OwnVoicing kOwnVoicings[] = {{"FluidR3_GM.sf2", {false, 0.1117, 0}}};

Voicing voicing(MusicSynth which, const std::string& soundfont)
{
    if (which == MusicSynth::fm) return kFm;
    const std::string name = soundfont.substr(soundfont.rfind('/') + 1);
    for (const OwnVoicing& own : kOwnVoicings)
        if (name == own.file) return own.voicing;
    return kGm;
}

// The General MIDI set layers two or three voices a note, and their long
// releases overlap: the busiest song keeps 57 sounding on average, 76 at
// most, each costing as much. Past this many, FluidSynth ends released, old
// and quiet voices first (drums last), and the cost stays near the library's
// synthesiser's, which sounds 24. The FM set never needs more than 22.
constexpr int kPolyphony = 32;
constexpr int kChannels = 16;
int skipped_frames = 0;

// A reset of the controllers (which the player sends as a song starts)
// also resets the frames skipped.
void skip_lead_in(int channel)
{
    if (skipped_frames)
        fluid_synth_set_gen(synth, channel, GEN_STARTADDROFS, float(skipped_frames));
}

std::mutex bytes_mutex;  // the player and a starting song both send bytes
MidiGatherer gatherer;
bool fed = false;  // the mixer plays FluidSynth's output

std::mutex problems_mutex;
std::vector<std::string> problems;
std::set<std::pair<int, int>> kept;  // bank and program of the pinned presets

void problem(const std::string& what)
{
    std::fprintf(stderr, "Zentrok: music: %s\n", what.c_str());
    std::lock_guard<std::mutex> lock(problems_mutex);
    problems.push_back(what);
}

void fluid_says(int, const char* message, void*) { problem(std::string("FluidSynth: ") + message); }

void play(const MidiMessage& m)
{
    const int ch = m.channel();
    switch (m.kind()) {
    case 0x80: fluid_synth_noteoff(synth, ch, m.data1); break;
    case 0x90: fluid_synth_noteon(synth, ch, m.data1, m.data2); break;
    case 0xA0: fluid_synth_key_pressure(synth, ch, m.data1, m.data2); break;
    case 0xB0:
        fluid_synth_cc(synth, ch, m.data1, m.data1 == 7 ? square_law_volume(m.data2) : m.data2);
        if (m.data1 == kResetControllers) skip_lead_in(ch);
        break;
    case 0xC0: fluid_synth_program_change(synth, ch, m.data1); break;
    case 0xD0: fluid_synth_channel_pressure(synth, ch, m.data1); break;
    case 0xE0: fluid_synth_pitch_bend(synth, ch, m.data1 | m.data2 << 7); break;
    }
}

void raw_midi(int byte)
{
    std::lock_guard<std::mutex> lock(bytes_mutex);
    MidiMessage m;
    if (!midi_gather(gatherer, byte, m)) return;
#ifdef ZENTROK_FLUID_DROPS_EVERY
    // A fault for the tests to catch: a message lost now and then.
    static int messages = 0;
    if (++messages % ZENTROK_FLUID_DROPS_EVERY == 0) return;
#endif
    play(m);
}

void render(float* out, int frames)
{
    fluid_synth_write_float(synth, frames, out, 0, 2, out, 1, 2);
}

// Once the library has handed out its voices (after install_sound): the
// first song or patch load starts the feeding.
void start_feeding()
{
    if (fed || !synth || midi_driver != &fluid_midi_driver_record) return;
    double rate = 0;
    fluid_settings_getnum(settings, "synth.sample-rate", &rate);
    fed = mixer_feed_start(int(rate), render);
}

void keep_preset(int bank, int program)
{
    if (!kept.insert({bank, program}).second) return;
    if (fluid_synth_pin_preset(synth, soundfont_id, bank, program) != FLUID_OK)
        problem("the soundfont has no instrument for bank " + std::to_string(bank) + " program " +
                std::to_string(program));
}

int detect(int input) { return !input && synth; }

int init(int input, int voices)
{
    if (input || !synth) return -1;
    midi_driver->voices = voices;  // install_sound has made this driver the library's
    return 0;
}

void shut_down(int input)
{
    if (input || !synth) return;
    mixer_feed_stop();
    fed = false;
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    synth = nullptr;
    settings = nullptr;
    kept.clear();
}

// The library loads the whole patch set when asked; FluidSynth loads each
// song's instruments as it starts instead (fluid_midi_prepare).
int load_patches(const char*, const char*)
{
    start_feeding();
    return 0;
}
void adjust_patches(const char*, const char*) {}
}  // namespace

// clang-format off
MIDI_DRIVER fluid_midi_driver_record = {
    kDriverId, "", "", "FluidSynth",
    0, 0, -1, kVoicesSetAside, -1, -1,     // voices, taken from the digital driver's
    detect, init, shut_down,
    nullptr, nullptr,                      // no mixer volume of its own
    raw_midi, load_patches, adjust_patches,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // the player calls none of
                                                           // these of a raw-MIDI driver
};
// clang-format on

bool fluid_midi_open(MusicSynth which, const std::string& soundfont, std::string& why)
{
    if (synth) return true;
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN})
        fluid_set_log_function(level, fluid_says, nullptr);
    for (int level : {FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
    const Voicing v = voicing(which, soundfont);
    settings = new_fluid_settings();
    // The rate the sound driver is asked for; should it open at another,
    // the mixer converts the voice.
    const int rate = get_config_int("sound", "sound_freq", -1);
    fluid_settings_setnum(settings, "synth.sample-rate", rate > 0 ? rate : 44100);
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_settings_setint(settings, "synth.polyphony", kPolyphony);
    fluid_settings_setint(settings, "synth.reverb.active", v.room);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setnum(settings, "synth.gain", v.gain);
    // Its first synthesiser fills a dither table from the C library's
    // rand(); the game's draws have a state of their own (random/game_random.h).
    synth = new_fluid_synth(settings);
    if (synth) soundfont_id = fluid_synth_sfload(synth, soundfont.c_str(), 1);
    if (!synth || soundfont_id == FLUID_FAILED) {
        why = "FluidSynth cannot load " + soundfont;
        if (synth) delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        synth = nullptr;
        settings = nullptr;
        return false;
    }
    skipped_frames = v.skipped_frames;
    for (int ch = 0; ch < kChannels; ++ch) skip_lead_in(ch);
    _unix_register_midi_driver(kDriverId, &fluid_midi_driver_record, FALSE, TRUE);
    return true;
}

void fluid_midi_close() { shut_down(FALSE); }

void fluid_midi_prepare(const MIDI* song)
{
    if (!synth || !song) return;
    start_feeding();
    std::vector<MidiTrackBytes> tracks;
    for (const auto& t : song->track)
        if (t.data) tracks.push_back({t.data, size_t(t.len)});
    SongInstruments used;
    try {
        used = song_instruments(tracks, "a song");
    } catch (const std::runtime_error& e) {
        problem(e.what());
        return;
    }
    used.programs.insert(0);  // the player sets every channel to it as a song starts
    for (int program : used.programs) keep_preset(0, program);
    if (!used.drums.empty()) keep_preset(kDrumBank, 0);
}

std::vector<std::string> fluid_midi_problems()
{
    std::lock_guard<std::mutex> lock(problems_mutex);
    return problems;
}
