#define ALLEGRO312_KEEP_41_NAMES
#include "platform/sound/mixer_feed.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "platform/internal/sound/voice_ring.h"
#include "platform/sdl_sound/sdl_sound.h"

namespace {
// The mixer gives each voice a sixteenth of its range (it makes room for
// 32); the library's synthesiser sounds up to 24 voices at once. The sound
// plays on this many voices in step, so that it can be as loud.
constexpr int kVoicesInStep = 16;
constexpr int kRingFrames = 8192;

SAMPLE* ring_sample = nullptr;
int first_voice = -1, voices_in_step = 0;
bool voices_started = false;  // by the audio thread
VoiceRing ring;
std::vector<float> rendered;  // a span of the render's output
RenderStereo render = nullptr;
std::atomic<bool> feeding{false};

// The voices start together in the audio thread, where the sound driver
// mixes, so that no mix comes between them and they stay in step.
void start_voices()
{
    for (int v = first_voice; v < first_voice + voices_in_step; ++v) {
        reallocate_voice(v, ring_sample);
        voice_set_playmode(v, PLAYMODE_LOOP);
        voice_set_volume(v, 255);
        voice_set_pan(v, 128);
        voice_start(v);
    }
    voices_started = true;
}

// Run by the sound driver just before each mix (sdl_sound.h): it renders
// the frames that this very mix reads.
void feed()
{
    if (!feeding.load(std::memory_order_acquire)) return;
    if (!voices_started) start_voices();
    const int position = voice_get_position(first_voice);
    if (position < 0) return;
    RingSpan span = voice_ring_due(ring, position);
    auto* frames = static_cast<unsigned short*>(ring_sample->data);
    while (span.frames > 0) {
        const int n = std::min(span.frames, ring.length - span.at);
        render(rendered.data(), n);
        for (int i = 0; i < 2 * n; ++i) {
            // The mixer takes 16-bit samples unsigned.
            const long v = std::lround(std::clamp(rendered[size_t(i)], -1.0f, 1.0f) * 32767);
            frames[2 * span.at + i] = static_cast<unsigned short>(v + 0x8000);
        }
        span.at = (span.at + n) % ring.length;
        span.frames -= n;
    }
}
}  // namespace

bool mixer_feed_start(int rate, RenderStereo renderer)
{
    if (feeding.load()) return true;
    ring_sample = create_sample(16, TRUE, rate, kRingFrames);
    if (!ring_sample) return false;
    auto* frames = static_cast<unsigned short*>(ring_sample->data);
    std::fill(frames, frames + 2 * kRingFrames, 0x8000);
    // One mixing fragment of the sound driver ahead, in the voice's frames
    // (the mixer converts a voice of another rate).
    const int fragment = digi_driver->buffer_size ? digi_driver->buffer_size() : 1024;
    const int mix_rate = std::max(1, get_mixer_frequency());
    rendered.assign(2 * kRingFrames, 0);
    ring = VoiceRing{};
    ring.length = kRingFrames;
    ring.ahead = std::min(kRingFrames / 2, int(double(fragment) * rate / mix_rate) + 2);
    first_voice = midi_driver->basevoice;
    voices_in_step = std::min(kVoicesInStep, midi_driver->voices);
    voices_started = false;
    render = renderer;
    feeding.store(true, std::memory_order_release);
    sdl_sound_before_mix(feed);
    return true;
}

void mixer_feed_stop()
{
    if (!ring_sample) return;
    feeding.store(false);
    sdl_sound_before_mix(nullptr);  // waits for a mix in progress
    destroy_sample(ring_sample);    // frees the voices that play it
    ring_sample = nullptr;
}
