#include "export/clip.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "export/frame_clock.h"
#include "export/gif_animation.h"
#include "export/output_file.h"
#include "export/progress.h"
#include "export/replay_run.h"
#include "platform/allegro312.h"
#include "platform/backend.h"
#include "shell/screen_size.h"

namespace {
struct ClipOver {};  // thrown once the frame past the clip's end is reached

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

std::string clip_check(const ClipOptions& clip)
{
    if (ends_with(clip.path, ".gif")) return "";
    return "cannot tell what to write from the name " + clip.path + ": it must end in .gif";
}

std::string clip_export(const REPLAY& r, const ClipOptions& clip)
{
    const long first = frame_at_seconds(clip.from_seconds);
    const long recorded = long(r.inputs.size());
    const long last = clip.to_seconds < 0 ? recorded
                                          : std::min(recorded, frame_at_seconds(clip.to_seconds));
    if (first >= last)
        return "the clip holds no frame: the game has " + std::to_string(recorded) + " frames";
    OutputFile out;
    std::string why = out.open(clip.path);
    if (!why.empty()) return why;

    GifAnimation gif;
    why = gif.begin(out.fd(), kScreenWidth, kScreenHeight, clip.scale);
    if (!why.empty()) return "cannot write " + clip.path + ": " + why;
    Progress progress(last - first);
    std::vector<uint8_t> pixels;
    PALETTE palette;
    try {
        play_replay(r, [&](long f) {
            if (f >= last) throw ClipOver{};
            if (f < first) return;
            pixels.resize(size_t(screen->w) * screen->h);
            for (int y = 0; y < screen->h; ++y)
                std::copy(screen->line[y], screen->line[y] + screen->w,
                          &pixels[size_t(y) * screen->w]);
            backend_shown_palette(palette);
            why = gif.add_frame(pixels.data(), palette, gif_delay_cs(f - first));
            if (!why.empty()) throw ClipOver{};
            progress.frame_done(f - first + 1);
        });
    } catch (const ClipOver&) {}
    progress.finish();
    if (why.empty()) why = gif.end();
    if (!why.empty()) return "cannot write " + clip.path + ": " + why;
    return out.commit();
}
