// Which synthesiser plays the songs: the setting music_synth (its row in
// settings/registry.h lists the choices, in the order of MusicSynth).
//   gm      FluidSynth with the system's General MIDI soundfont
//   fm      FluidSynth with the soundfont sampled from an OPL3 FM chip
//   digmid  the game library's own software synthesiser with freepats
// Unset, it is gm when a General MIDI soundfont is installed, else digmid.
// A choice whose soundfont is missing falls back, and says so.
#pragma once

#include <functional>
#include <optional>
#include <string>

enum class MusicSynth { gm, fm, digmid };
constexpr int kMusicSynths = 3;

// The choice's name in the settings file.
std::string music_synth_name(MusicSynth s);

struct MusicSynthChoice {
    MusicSynth synth = MusicSynth::digmid;
    std::string soundfont;  // the file FluidSynth plays, for gm and fm
    std::string fallback;   // why the choice asked for was not taken, or empty
};

// Where the soundfonts are looked for: the path of a readable file, its
// symbolic links followed, or "" when it cannot be read.
using FindFile = std::function<std::string(const std::string& path)>;

// The choice for the synthesiser asked for (none: the setting is unset).
// Debian's default-GM.sf2 serves gm unless it leads to the FM soundfont
// (opl3-soundfont registers itself there too, with a higher priority than
// timgm6mb-soundfont); then a General MIDI soundfont is taken by name.
MusicSynthChoice choose_music_synth(std::optional<MusicSynth> asked, const FindFile& find);

// find for the real file system.
std::string readable_file(const std::string& path);
