/*
 * Picks a synthesiser and its soundfont by probing paths through a caller-supplied find, with
 * readable_file() as the one for the real disk. The default is worked out first, because a request
 * that cannot be met falls back to it. Reasons for broken files travel up from find into the
 * fallback text.
 */
#include "platform/internal/sound/music_synth.h"

#include <limits.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

#include "platform/settings/registry.h"

namespace {
// The alternative that every General MIDI soundfont package of Debian
// offers, then the packages' own files, best first.
constexpr const char* kDefaultGm = "/usr/share/sounds/sf2/default-GM.sf2";
constexpr const char* kGmSoundfonts[] = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",  // fluid-soundfont-gm
    "/usr/share/sounds/sf2/TimGM6mb.sf2",    // timgm6mb-soundfont
};
constexpr const char* kFmSoundfont = "/usr/share/sounds/sf2/OPL-3_FM_128M.sf2";  // opl3-soundfont

// The first readable General MIDI soundfont, or ""; the first broken one
// passed over in broken.
std::string gm_soundfont(const FindFile& find, std::string& broken)
{
    // Resolved through find like the candidates, so links are compared by the file they reach. If
    // the FM font is missing this is "", which no found path equals.
    const std::string fm = find(kFmSoundfont).path;
    const auto look = [&](const char* candidate) {
        FoundFile found = find(candidate);
        // Only the first reason is kept; later candidates cannot overwrite it.
        if (broken.empty()) broken = found.broken;
        return found.path;
    };
    const std::string given = look(kDefaultGm);
    if (!given.empty() && given != fm) return given;
    for (const char* candidate : kGmSoundfonts) {
        std::string found = look(candidate);
        if (!found.empty()) return found;
    }
    return "";
}

// Unset: gm when it can play, else the library's synthesiser.
MusicSynthChoice the_default(const FindFile& find)
{
    std::string broken;
    std::string gm = gm_soundfont(find, broken);
    if (gm.empty()) return {MusicSynth::digmid, "", broken};
    // A reason can accompany a successful gm, when a broken candidate came before the one that
    // plays.
    return {MusicSynth::gm, gm, broken};
}
}  // namespace

std::string music_synth_name(MusicSynth s)
{
    const std::string choices = setting_info(Setting::music_synth).choices;
    size_t from = 0;
    // Steps past one '|' per enum value, so the order of choices must match MusicSynth. For
    // "gm|fm|digmid", digmid starts at 6; no further '|' is found and substr stops at the end.
    for (int i = 0; i < int(s); ++i) from = choices.find('|', from) + 1;
    return choices.substr(from, choices.find('|', from) - from);
}

MusicSynthChoice choose_music_synth(std::optional<MusicSynth> asked, const FindFile& find)
{
    MusicSynthChoice fallen = the_default(find);
    if (!asked) return fallen;
    switch (*asked) {
    case MusicSynth::digmid: return {MusicSynth::digmid, "", ""};
    case MusicSynth::gm:
        if (fallen.synth == MusicSynth::gm) return fallen;
        // A broken soundfont already explains the failure better than "none is installed".
        if (fallen.fallback.empty())
            fallen.fallback =
                "music_synth = gm needs a General MIDI soundfont (fluid-soundfont-gm or "
                "timgm6mb-soundfont), and none is installed";
        return fallen;
    case MusicSynth::fm: break;
    }
    const FoundFile fm = find(kFmSoundfont);
    if (!fm.path.empty()) return {MusicSynth::fm, fm.path, ""};
    // Replaces any note about a broken General MIDI font: the player hears why fm was refused,
    // while synth and soundfont stay those of the default.
    fallen.fallback = std::string("music_synth = fm needs ") + kFmSoundfont +
                      " (opl3-soundfont), " +
                      (fm.broken.empty() ? "which is not installed" : "and " + fm.broken);
    return fallen;
}

std::vector<std::string> music_synth_soundfonts(MusicSynth s)
{
    switch (s) {
    case MusicSynth::gm: return {std::begin(kGmSoundfonts), std::end(kGmSoundfonts)};
    case MusicSynth::fm: return {kFmSoundfont};
    case MusicSynth::digmid: break;
    }
    return {};
}

FoundFile readable_file(const std::string& path)
{
    char real[PATH_MAX];
    if (realpath(path.c_str(), real)) {
        if (access(real, R_OK) == 0) return {real, ""};
        return {"", std::string(real) + " cannot be read (" + std::strerror(errno) + ")"};
    }
    struct stat st {};
    // lstat does not follow the link, so a dangling link still counts as present and gets a
    // reason.
    if (lstat(path.c_str(), &st) != 0) return {"", ""};  // not there at all
    // A link to what is not there: the last name of the chain that is.
    std::string at = path;
    // The hop limit ends a cycle of links, which would otherwise loop forever.
    for (int hops = 0; hops < 40 && S_ISLNK(st.st_mode); ++hops) {
        char target[PATH_MAX];
        const ssize_t n = readlink(at.c_str(), target, sizeof target - 1);
        if (n < 0) break;
        // readlink writes no terminator; the size passed above leaves room for it.
        target[n] = 0;
        std::string next = target;
        // A relative target counts from the link's own directory: "b.sf2" read from "/x/a.sf2"
        // becomes "/x/b.sf2".
        if (next[0] != '/') next = at.substr(0, at.rfind('/') + 1) + next;
        if (lstat(next.c_str(), &st) != 0)
            return {"", path + " leads to " + next + ", which is not there"};
        at = next;
    }
    return {"", path + " leads nowhere (" + std::strerror(errno) + ")"};
}
