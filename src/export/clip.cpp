/*
 * Turns a span of a recorded game into a GIF or a video by playing the replay again and catching
 * each picture as it goes by. clip_export turns the times into a range of frames, opens the output
 * and picks the writer by the name's ending. Both writers run inside the callback of play_replay
 * and leave it by throwing ClipOver, since playing has to begin at the first frame even when the
 * clip starts later. An error travels as text in why, empty for success, and the output is
 * committed only when that stays empty.
 */
#include "export/clip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "export/frame_clock.h"
#include "export/gif_animation.h"
#include "export/offline_mix.h"
#include "export/output_file.h"
#include "export/progress.h"
#include "export/replay_run.h"
#include "export/video_file.h"
#include "harness.h"
#include "platform/allegro312.h"
#include "platform/backend.h"
#include "shell/screen_size.h"

namespace {
// A writer's error ends the playing the same way; after the catch, why tells the two cases apart.
struct ClipOver {};  // thrown once the frame past the clip's end is reached

// Only A to Z are lowered, and only in s, so tail must be given in lower case.
bool ends_with(const std::string& s, const char* tail)
{
    const std::string t = tail;
    if (s.size() < t.size()) return false;
    std::string end = s.substr(s.size() - t.size());
    std::transform(end.begin(), end.end(), end.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return end == t;
}
}  // namespace

// Has to pass before clip_export, which takes every name that does not end in .gif for a video.
std::string clip_check(const ClipOptions& clip)
{
    for (const char* kind : {".gif", ".webm", ".mp4"})
        if (ends_with(clip.path, kind)) return "";
    return "cannot tell what to write from the name " + clip.path +
           ": it must end in .gif, .webm or .mp4";
}

namespace {
// The frame's picture as it is shown: its pixels and palette.
struct Shown {
    std::vector<uint8_t> pixels;
    PALETTE palette;
    void take()
    {
        // Rows are packed without gaps, so pixel (x, y) sits at y * w + x, the layout
        // GifAnimation::add_frame reads.
        pixels.resize(size_t(screen->w) * screen->h);
        for (int y = 0; y < screen->h; ++y)
            std::copy(screen->line[y], screen->line[y] + screen->w, &pixels[size_t(y) * screen->w]);
        backend_shown_palette(palette);
    }
};

std::string gif_clip(const REPLAY& r, long first, long last, int fd, int scale)
{
    GifAnimation gif;
    std::string why = gif.begin(fd, kScreenWidth, kScreenHeight, scale);
    if (!why.empty()) return why;
    Progress progress(last - first);
    Shown shown;
    try {
        play_replay(r, [&](long f) {
            // last is exclusive: a clip from 10 to 13 writes frames 10, 11 and 12 and stops at 13.
            if (f >= last) throw ClipOver{};
            if (f < first) return;
            shown.take();
            // Delays count from the clip's first frame, not the game's: at 2.68 centiseconds a
            // frame they run 3, 2, 3.
            why = gif.add_frame(shown.pixels.data(), shown.palette, gif_delay_cs(f - first));
            if (!why.empty()) throw ClipOver{};
            progress.frame_done(f - first + 1);
        });
    } catch (const ClipOver&) {}
    progress.finish();
    return why.empty() ? gif.end() : why;
}

// The sound from the game's first frame on, the part before the clip
// rendered and left out, so that a song begun before the clip plays on.
std::string video_clip(const REPLAY& r, long first, long last, int fd, const std::string& path,
                       int scale)
{
    VideoFile video;
    std::string why = video.begin(fd, path, kScreenWidth, kScreenHeight, scale);
    if (!why.empty()) return why;
    OfflineMix mix;
    if (!mix.music_problem().empty())
        std::fprintf(stderr, "zentrok-export: the video has no music: %s\n",
                     mix.music_problem().c_str());
    Progress progress(last - first);
    Shown shown;
    // How many entries of the harness's logs the mixer has had, so that each event is passed on
    // once.
    size_t sounds_fed = 0, songs_fed = 0;
    long start_tick = -1;
    const long first_sample = std::lround(double(first) * kFrameSeconds * kMixRate);
    long samples = 0;  // rendered so far
    std::vector<float> sound;
    // Renders the sound up to the start of a frame and passes on the part inside the clip. With
    // first_sample 1000, samples 900 and 300 new ones, the first 100 are dropped and 200 kept.
    auto sound_until = [&](long frame) {
        sound.clear();
        mix.render(double(frame) * kFrameSeconds, sound);
        const long n = long(sound.size()) / kMixChannels;
        const long skip = std::clamp(first_sample - samples, 0L, n);
        samples += n;
        sound.erase(sound.begin(), sound.begin() + skip * kMixChannels);
        return sound.empty() ? std::string() : video.add_sound(sound);
    };
    try {
        play_replay(r, [&](long f) {
            if (start_tick < 0) start_tick = harness::now();
            const auto at = [&](long tick) { return double(tick - start_tick) / kTickHz; };
            // Events go in before the sound is rendered and before the test for last, so the
            // closing sound_until(last) has them too.
            for (; sounds_fed < harness::sounds.size(); ++sounds_fed) {
                const harness::SoundEvent& e = harness::sounds[sounds_fed];
                mix.play_sample(at(e.time), e.sample, e.vol, e.pan, e.freq, e.loop != 0);
            }
            for (; songs_fed < harness::midis.size(); ++songs_fed) {
                const harness::MidiEvent& e = harness::midis[songs_fed];
                mix.play_song(at(e.time), e.stop ? nullptr : e.midi);
            }
            if (f >= last) throw ClipOver{};
            why = sound_until(f);
            if (why.empty() && f >= first) {
                shown.take();
                why = video.add_frame(shown.pixels.data(), shown.palette);
            }
            if (!why.empty()) throw ClipOver{};
            if (f >= first) progress.frame_done(f - first + 1);
        });
    } catch (const ClipOver&) {}
    progress.finish();
    // The callback renders only up to the start of a frame, so the last frame's own sound is still
    // due here.
    if (why.empty()) why = sound_until(last);
    return why.empty() ? video.end() : why;
}
}  // namespace

std::string clip_export(const REPLAY& r, const ClipOptions& clip)
{
    const long first = frame_at_seconds(clip.from_seconds);
    const long recorded = long(r.inputs.size());
    const long last = clip.to_seconds < 0 ? recorded
                                          : std::min(recorded, frame_at_seconds(clip.to_seconds));
    // Also catches a replay without inputs and a start beyond the recording's end.
    if (first >= last)
        return "the clip holds no frame: the game has " + std::to_string(recorded) + " frames";
    OutputFile out;
    std::string why = out.open(clip.path);
    if (!why.empty()) return why;
    why = ends_with(clip.path, ".gif")
              ? gif_clip(r, first, last, out.fd(), clip.scale)
              : video_clip(r, first, last, out.fd(), clip.path, clip.scale);
    if (!why.empty()) return "cannot write " + clip.path + ": " + why;
    return out.commit();
}
