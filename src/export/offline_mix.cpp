/*
 * Mixes the effects and the songs into one stream of stereo floats, timed by a count of output
 * frames. play_sample and play_song only queue what they are given, stamped with the frame it
 * begins in, and a time already rendered is moved up to the next frame. render does the work in
 * short blocks: it starts the waiting song when its frame comes, takes the synthesiser's output,
 * and adds the voices to it. Sounds for a stretch of time must therefore be queued before the
 * render call that covers it.
 */
#include "export/offline_mix.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/internal/sound/music_synth.h"
#include "platform/internal/sound/volume_settings.h"
#include "platform/settings/registry.h"
#include "rules/sound.h"

namespace {
// FluidSynth's gain for the songs, as the game's General MIDI set plays them
// beside the library's own synthesiser.
constexpr double kSongGain = 0.145;
// One voice of the library's mixer, centred (each side half): an effect at
// full volume, and the songs, which reach the mixer as a voice of their own.
constexpr float kVoiceGain = 0.5f;

// A Standard MIDI File of the song's tracks, as the library parsed them.
std::vector<uint8_t> midi_file(const MIDI* song)
{
    // Format 1, tracks played together, after a header length of 6. Numbers in the file are
    // big-endian: 480 divisions are written as the bytes 1 and 224.
    std::vector<uint8_t> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    // The header's count has to equal the chunks written below, so both loops pass over empty
    // tracks by the same test.
    int tracks = 0;
    for (const auto& t : song->track)
        if (t.data && t.len > 0) ++tracks;
    f.insert(f.end(), {uint8_t(tracks >> 8), uint8_t(tracks), uint8_t(song->divisions >> 8),
                       uint8_t(song->divisions)});
    for (const auto& t : song->track) {
        if (!t.data || t.len <= 0) continue;
        const uint32_t n = uint32_t(t.len);
        f.insert(f.end(), {'M', 'T', 'r', 'k', uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8),
                           uint8_t(n)});
        f.insert(f.end(), t.data, t.data + t.len);
    }
    return f;
}

// Samples are unsigned with silence in the middle: in 8 bits, 0 gives -1, 128 gives 0 and 255
// gives about 0.992. The index is not checked here; render compares it with len first.
float sample_value(const SAMPLE* s, unsigned long i)
{
    if (s->bits == 8) return (float(static_cast<const uint8_t*>(s->data)[i]) - 128.0f) / 128.0f;
    return (float(static_cast<const uint16_t*>(s->data)[i]) - 32768.0f) / 32768.0f;
}
}  // namespace

// The synthesiser's objects, freed in the reverse of the order they were made: the player uses the
// synth, and the synth uses the settings.
struct OfflineMix::Fluid {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    std::vector<uint8_t> file;  // the playing song's, which the player reads
    ~Fluid()
    {
        if (player) delete_fluid_player(player);
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

OfflineMix::OfflineMix()
{
    const Volumes v = player_volumes(kGameSoundVolume, kGameMusicVolume);
    // A volume of 255 leaves the voice gain of 0.5 as it is, and 128 gives about 0.25.
    effects_gain_ = kVoiceGain * float(v.digi) / 255.0f;
    music_gain_ = kVoiceGain * float(v.midi) / 255.0f;
    std::optional<MusicSynth> asked;
    if (setting_given(Setting::music_synth))
        asked = MusicSynth(setting_choice(Setting::music_synth));
    if (asked == MusicSynth::digmid) asked = MusicSynth::gm;
    const MusicSynthChoice choice = choose_music_synth(asked, readable_file);
    // With no soundfont fluid_ stays null, and render then leaves the songs silent while still
    // mixing the effects.
    if (choice.soundfont.empty()) {
        music_problem_ = "no soundfont for the music";
        return;
    }
    fluid_ = std::make_unique<Fluid>();
    fluid_->settings = new_fluid_settings();
    fluid_settings_setnum(fluid_->settings, "synth.sample-rate", kMixRate);
    fluid_settings_setnum(fluid_->settings, "synth.gain", kSongGain);
    fluid_settings_setint(fluid_->settings, "synth.reverb.active", choice.synth == MusicSynth::gm);
    fluid_settings_setint(fluid_->settings, "synth.chorus.active", choice.synth == MusicSynth::gm);
    // The player's time is the rendered samples', not the wall clock's.
    fluid_settings_setstr(fluid_->settings, "player.timing-source", "sample");
    fluid_->synth = new_fluid_synth(fluid_->settings);
    if (!fluid_->synth || fluid_synth_sfload(fluid_->synth, choice.soundfont.c_str(), 1) < 0) {
        music_problem_ = "cannot load " + choice.soundfont;
        // Dropping the half-made synthesiser keeps the rule the other methods rely on: a fluid_
        // that is set has a synth with its soundfont loaded.
        fluid_.reset();
    }
}

OfflineMix::~OfflineMix() = default;

void OfflineMix::play_sample(double at, const SAMPLE* s, int vol, int pan, int freq, bool loop)
{
    // sample_value reads one value a frame, so only mono samples are taken.
    if (!s || !s->data || s->len == 0 || s->stereo) return;
    const float v = effects_gain_ * float(std::clamp(vol, 0, 255)) / 255.0f;
    // The pan shares out twice the volume: 0 puts all of it on the left, 255 all on the right, and
    // 128 gives each side about v.
    const float p = float(std::clamp(pan, 0, 255)) / 255.0f;
    // A freq of 1000 is the sample's own pitch: one of 11025 Hz then moves on 11025 / 48000, about
    // 0.23 of its frames, per output frame. The floor of 1 keeps a freq of 0 from giving a step of
    // 0, which render takes as the mark of a finished voice.
    const double step = double(s->freq) * std::max(freq, 1) / 1000.0 / kMixRate;
    voices_.push_back({s, 0.0, step, v * 2 * (1 - p), v * 2 * p, loop,
                       std::max(long(std::lround(at * kMixRate)), rendered_)});
}

void OfflineMix::play_song(double at, const MIDI* song)
{
    // One request is held at a time, so a second call before the first has started replaces it.
    pending_song_ = song;
    pending_song_frame_ = std::max(long(std::lround(at * kMixRate)), rendered_);
}

void OfflineMix::start_pending_song(long frame)
{
    // A pending frame of -1 means that nothing is waiting. A null song cannot mean that, as it is
    // itself a request to stop.
    if (pending_song_frame_ < 0 || frame < pending_song_frame_ || !fluid_) return;
    const MIDI* song = pending_song_;
    pending_song_frame_ = -1;
    if (fluid_->player) {
        fluid_player_stop(fluid_->player);
        delete_fluid_player(fluid_->player);
        fluid_->player = nullptr;
    }
    // Stopping the player sends no more events but can leave notes sounding; the reset silences
    // them, and the next song starts from default controllers.
    fluid_synth_system_reset(fluid_->synth);
    if (!song) return;
    fluid_->file = midi_file(song);
    fluid_->player = new_fluid_player(fluid_->synth);
    fluid_player_add_mem(fluid_->player, fluid_->file.data(), fluid_->file.size());
    fluid_player_play(fluid_->player);
}

void OfflineMix::render(double until, std::vector<float>& out)
{
    const long end = long(std::lround(until * kMixRate));
    constexpr long kBlock = 64;
    std::vector<float> left(kBlock), right(kBlock);
    while (rendered_ < end) {
        start_pending_song(rendered_);
        // A block never exceeds the size of the left and right buffers.
        long n = std::min(kBlock, end - rendered_);
        // The block is cut short so that the song starts on its exact frame: with 100 frames
        // rendered and a song due at 130, this block is 30 long and the next begins with the song.
        if (pending_song_frame_ > rendered_) n = std::min(n, pending_song_frame_ - rendered_);
        // With no player the synth is not called, and the zeros stand as the music.
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
        if (fluid_ && fluid_->player)
            fluid_synth_write_float(fluid_->synth, int(n), left.data(), 0, 1, right.data(), 0, 1);
        const size_t at = out.size();
        out.resize(at + size_t(n) * 2);
        for (long i = 0; i < n; ++i) {
            out[at + size_t(i) * 2] = left[size_t(i)] * music_gain_;
            out[at + size_t(i) * 2 + 1] = right[size_t(i)] * music_gain_;
        }
        for (Voice& v : voices_) {
            // A voice due at frame 1010 in a block from 1000 begins at i = 10. One due after the
            // block gets no turn, and one already playing starts at 0.
            for (long i = std::max(0L, v.start_frame - rendered_); i < n; ++i) {
                unsigned long pos = (unsigned long)(v.position);
                if (v.loop && v.sample->loop_end > v.sample->loop_start &&
                    pos >= v.sample->loop_end) {
                    // Taking off the loop's length keeps the fraction, so the pitch holds over the
                    // seam: in a loop from 100 to 300, position 300.4 becomes 100.4.
                    v.position -= double(v.sample->loop_end - v.sample->loop_start);
                    pos = (unsigned long)(v.position);
                }
                if (pos >= v.sample->len) {
                    // Only marked here and erased after the loop, since erasing now would upset
                    // the iteration over voices_.
                    v.step = 0;
                    break;
                }
                const float x = sample_value(v.sample, pos);
                out[at + size_t(i) * 2] += x * v.left;
                out[at + size_t(i) * 2 + 1] += x * v.right;
                v.position += v.step;
            }
        }
        voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                     [](const Voice& v) { return v.step == 0; }),
                      voices_.end());
        // Clipped once everything is summed, and only from this block's start, so what the caller
        // already had in out is untouched.
        for (size_t i = at; i < out.size(); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
        rendered_ += n;
    }
}
