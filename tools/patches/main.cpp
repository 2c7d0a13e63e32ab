// zentrok_patches TIMIDITY_CFG OUT: writes the GUS-style default.cfg that
// the game library's software MIDI synthesiser reads, from the installed
// freepats. That reader counts melodic programs from 1 and takes the drums
// from a multipatch block at 129, one "NOTE FILE" line per drum.
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "patches/timidity_cfg.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TIMIDITY_CFG OUT\n", argv[0]);
        return 2;
    }
    try {
        const auto list = tools::read_timidity_cfg(argv[1]);
        if (list.programs.empty() || list.drums.empty()) throw std::runtime_error(std::string(argv[1]) + ": no patches");
        std::string out = "# GUS patch set for the game's MIDI synthesiser, made from " + std::string(argv[1]) + "\n";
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
