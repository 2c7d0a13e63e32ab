// zentrok_patches TIMIDITY_CFG OUT [SONG.mid...]: writes the GUS-style
// default.cfg that the game library's software MIDI synthesiser reads, from
// the installed freepats. That reader counts melodic programs from 1 and
// takes the drums from a multipatch block at 129, one "NOTE FILE" line per
// drum. Given the songs, only the programs and drum notes they play are
// listed, so that loading the patch set at start-up reads only those;
// without them, every patch of freepats.
#include <cstdio>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "patches/song_patches.h"
#include "patches/timidity_cfg.h"

namespace {

// The entries of all whose number is in wanted.
std::map<int, std::string> only(const std::map<int, std::string>& all, const std::set<int>& wanted) {
    std::map<int, std::string> kept;
    for (const auto& [number, file] : all)
        if (wanted.count(number)) kept[number] = file;
    return kept;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TIMIDITY_CFG OUT [SONG.mid...]\n", argv[0]);
        return 2;
    }
    try {
        auto list = tools::read_timidity_cfg(argv[1]);
        if (list.programs.empty() || list.drums.empty())
            throw std::runtime_error(std::string(argv[1]) + ": no patches");
        std::string out = "# GUS patch set for the game's MIDI synthesiser, made from " + std::string(argv[1]) + "\n";
        if (argc > 3) {
            tools::SongPatches used;
            for (int i = 3; i < argc; ++i) {
                const tools::SongPatches song = tools::read_song_patches(argv[i]);
                used.programs.insert(song.programs.begin(), song.programs.end());
                used.drums.insert(song.drums.begin(), song.drums.end());
            }
            list.programs = only(list.programs, used.programs);
            list.drums = only(list.drums, used.drums);
            out += "# only the programs and drum notes the game's " + std::to_string(argc - 3) + " songs play\n";
        }
        for (const auto& [program, file] : list.programs) out += std::to_string(program + 1) + " " + file + "\n";
        out += "129-256 begin_multipatch default blank\n";
        for (const auto& [note, file] : list.drums) out += std::to_string(note) + " " + file + "\n";
        out += "end_multipatch\n";
        tools::write_file(argv[2], std::vector<unsigned char>(out.begin(), out.end()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
