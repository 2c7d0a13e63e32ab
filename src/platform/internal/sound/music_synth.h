// Which synthesiser plays the songs: the setting music_synth (its row in
// settings/registry.h lists the choices, in the order of MusicSynth).
//   gm      FluidSynth with the system's General MIDI soundfont
//   fm      FluidSynth with the soundfont sampled from an OPL3 FM chip
//   digmid  the game library's own software synthesiser with freepats
// Unset, it is gm when a General MIDI soundfont is installed, else digmid.
// A choice whose soundfont is missing falls back, and says so; so does the
// default when a soundfont the system names is broken.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class MusicSynth { gm, fm, digmid };
constexpr int kMusicSynths = 3;

// The choice's name in the settings file.
std::string music_synth_name(MusicSynth s);

struct MusicSynthChoice {
    MusicSynth synth = MusicSynth::digmid;
    std::string soundfont;  // the file FluidSynth plays, for gm and fm
    // Why the choice asked for was not taken, or a soundfont the system
    // names is broken (the player is told); or empty.
    std::string fallback;
};

// What a path gives where the soundfonts are looked for: the readable file
// it leads to, its symbolic links followed; or none, and then why when the
// path is there all the same (a link to a removed file, a file that cannot
// be read), "" when it is not there at all.
struct FoundFile {
    std::string path, broken;
};
using FindFile = std::function<FoundFile(const std::string& path)>;

// The choice for the synthesiser asked for (none: the setting is unset).
// Debian's default-GM.sf2 serves gm unless it leads to the FM soundfont
// (opl3-soundfont registers itself there too, with a higher priority than
// timgm6mb-soundfont); then a General MIDI soundfont is taken by name. A
// broken one is passed over and named in fallback.
MusicSynthChoice choose_music_synth(std::optional<MusicSynth> asked, const FindFile& find);

// The soundfonts the packages install for gm (best first) or fm; none
// for digmid.
std::vector<std::string> music_synth_soundfonts(MusicSynth s);

// find for the real file system.
FoundFile readable_file(const std::string& path);
