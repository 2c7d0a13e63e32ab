// zentrok_sfx SOUND OUT.wav: synthesises a sound effect from its parameters.
#include <cstdio>
#include <exception>

#include "sfx/sfx_file.h"
#include "sfx/synth.h"
#include "sfx/wav_writer.h"

// Returns 2 for a wrong argument count, 1 when an exception was reported and 0 on success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOUND OUT.wav\n", argv[0]);
        return 2;
    }
    try {
        const auto mix = tools::render_voices(tools::read_sound_file(argv[1]));
        // finish_mix scales the summed voices, so gains set their balance, not the final loudness.
        tools::write_wav(argv[2], tools::finish_mix(mix), tools::kSampleRate);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
