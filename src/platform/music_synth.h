// Which synthesiser plays the songs: the setting music_synth.
//   gm      FluidSynth with the system's General MIDI soundfont
//   fm      FluidSynth with the soundfont sampled from an OPL3 FM chip
//   digmid  the game library's own software synthesiser with freepats
// Unset, it is gm when a General MIDI soundfont is installed, else digmid.
// A choice whose soundfont is missing falls back, and says so.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

enum class MusicSynth { gm, fm, digmid };

// The setting's values, in the order of MusicSynth.
constexpr std::array<const char*, 3> kMusicSynthNames = {"gm", "fm", "digmid"};

// The synthesiser for a name of kMusicSynthNames, or none.
std::optional<MusicSynth> music_synth_named(const std::string& name);

struct MusicSynthChoice {
    MusicSynth synth = MusicSynth::digmid;
    std::string soundfont;  // the file FluidSynth plays, for gm and fm
    std::string fallback;   // why the setting's choice was not taken, or empty
};

// Where the soundfonts are looked for: the path of the first readable
// candidate, its symbolic links followed, or "" when it cannot be read.
using FindFile = std::function<std::string(const std::string& path)>;

// The choice for the setting's value (nullopt when unset). A value that is
// no name of kMusicSynthNames counts as unset, with a fallback message.
// Debian's default-GM.sf2 serves gm unless it leads to the FM soundfont
// (opl3-soundfont registers itself there too, with a higher priority than
// timgm6mb-soundfont); then a General MIDI soundfont is taken by name.
MusicSynthChoice choose_music_synth(const std::optional<std::string>& value, const FindFile& find);

// find for the real file system: realpath of a readable file.
std::string readable_file(const std::string& path);
