/*
 * Picks the synthesiser and soundfont for the songs, with a reason when the one asked for can't be
 * had. choose_music_synth works out the default first, since it is both the answer for an unset
 * setting and the fallback. The choice looks for files only through find; readable_file is the
 * lookup on the real file system.
 */
#include "platform/internal/sound/music_synth.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/settings/registry.h"

namespace {
// The alternative that every General MIDI soundfont package of Debian
// offers, then the packages' own files, best first.
constexpr const char* kGmSoundfonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",  // fluid-soundfont-gm
    "/usr/share/sounds/sf2/TimGM6mb.sf2",    // timgm6mb-soundfont
};
constexpr const char* kFmSoundfont = "/usr/share/sounds/sf2/OPL-3_FM_128M.sf2";  // opl3-soundfont

std::string gm_soundfont(const FindFile& find)
{
    const std::string fm = find(kFmSoundfont);
    for (const char* candidate : kGmSoundfonts) {
        std::string found = find(candidate);
        // find follows links, so a default-GM.sf2 that leads to the FM soundfont equals fm and is
        // passed over.
        if (!found.empty() && found != fm) return found;
    }
    return "";
}

// Unset: gm when it can play, else the library's synthesiser.
MusicSynthChoice the_default(const FindFile& find)
{
    std::string gm = gm_soundfont(find);
    if (gm.empty()) return {MusicSynth::digmid, "", ""};
    return {MusicSynth::gm, gm, ""};
}
}  // namespace

std::string music_synth_name(MusicSynth s)
{
    const std::string choices = setting_info(Setting::music_synth).choices;
    size_t from = 0;
    // Each pass moves just past the next '|': in "a|b|c", index 2 starts at 4. The last name has
    // no '|' after it, so substr takes the rest.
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
        // The default is gm exactly when a General MIDI soundfont was found, so no second search
        // is needed.
        if (fallen.synth == MusicSynth::gm) return fallen;
        fallen.fallback =
            "music_synth = gm needs a General MIDI soundfont (fluid-soundfont-gm or "
            "timgm6mb-soundfont), and none is installed";
        return fallen;
    case MusicSynth::fm: break;
    }
    std::string fm = find(kFmSoundfont);
    if (!fm.empty()) return {MusicSynth::fm, fm, ""};
    fallen.fallback = std::string("music_synth = fm needs ") + kFmSoundfont +
                      " (opl3-soundfont), which is not installed";
    return fallen;
}

std::string readable_file(const std::string& path)
{
    char real[PATH_MAX];
    // realpath fails on a missing file too, so absent and unreadable both give "".
    if (!realpath(path.c_str(), real) || access(real, R_OK) != 0) return "";
    return real;
}
