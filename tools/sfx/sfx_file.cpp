/*
 * Turns lines of a word and its numbers into a list of voices. A voice line appends one with
 * default settings, and the lines after it change that voice until the next voice line. Counts and
 * ranges are checked as each line is read, so the synthesiser can divide by the length, the
 * starting frequency and the note step without testing them.
 */
#include "sfx/sfx_file.h"

#include <map>
#include <stdexcept>

#include "common/text_file.h"

namespace tools {

namespace {

// A new wave needs an entry here, its name in the error text of read_sound_file and a case in
// render_voice.
const std::map<std::string, Wave> kWaves = {{"sine", Wave::sine},
                                            {"triangle", Wave::triangle},
                                            {"square", Wave::square},
                                            {"saw", Wave::saw},
                                            {"noise", Wave::noise}};

}  // namespace

SoundSource read_sound_file(const std::string& path) {
    SoundSource sound;
    for (const auto& line : read_text_lines(path)) {
        const auto w = split_words(line.text);
        // Index 0 is the word itself, so the numbers count from 1.
        auto num = [&](size_t i) {
            if (i >= w.size()) throw std::runtime_error(line.where() + ": \"" + w[0] + "\" needs more numbers");
            return parse_double(w[i], line);
        };
        // In the chains below the comma runs exact before any num, so a wrong count is reported
        // before a number is parsed or stored.
        auto exact = [&](size_t n) {
            if (w.size() != n + 1)
                throw std::runtime_error(line.where() + ": \"" + w[0] + "\" takes " + std::to_string(n) + " numbers");
        };
        if (w[0] == "voice") {
            if (w.size() != 2 || !kWaves.count(w[1]))
                throw std::runtime_error(line.where() + ": \"voice sine|triangle|square|saw|noise\"");
            sound.voices.emplace_back();
            sound.voices.back().wave = kWaves.at(w[1]);
            continue;
        }
        if (sound.voices.empty()) throw std::runtime_error(line.where() + ": parameters come after a \"voice\" line");
        // Fetched anew for each line, because appending a voice may move the others and leave an
        // older reference dangling.
        Voice& v = sound.voices.back();
        if (w[0] == "start")
            exact(1), v.start = num(1);
        else if (w[0] == "length")
            exact(1), v.length = num(1);
        else if (w[0] == "freq")
            exact(2), v.freq_from = num(1), v.freq_to = num(2);
        else if (w[0] == "duty")
            exact(1), v.duty = num(1);
        else if (w[0] == "vibrato")
            exact(2), v.vibrato_rate = num(1), v.vibrato_depth = num(2);
        else if (w[0] == "envelope")
            exact(4), v.attack = num(1), v.decay = num(2), v.sustain = num(3), v.release = num(4);
        else if (w[0] == "gain")
            exact(1), v.gain = num(1);
        else if (w[0] == "lowpass")
            exact(2), v.lowpass_from = num(1), v.lowpass_to = num(2);
        else if (w[0] == "seed")
            exact(1), v.seed = static_cast<uint32_t>(parse_int(w[1], line));
        else if (w[0] == "notes") {
            // The list may have any length, so only num checks it. The line "notes 0.1 0 4 7"
            // stores a step of 0.1 and the notes 0, 4 and 7; a second notes line replaces the
            // list.
            v.note_step = num(1);
            v.notes.clear();
            for (size_t i = 2; i < w.size(); ++i) v.notes.push_back(num(i));
            if (v.notes.empty() || v.note_step <= 0)
                throw std::runtime_error(line.where() + ": \"notes STEP n1 n2 ...\"");
        } else {
            throw std::runtime_error(line.where() + ": unknown word \"" + w[0] + "\"");
        }
        // The defaults pass this test and it runs after each parameter line, so a failure comes
        // from the line just read and the position in the message is right.
        if (v.start < 0 || v.length <= 0 || v.freq_from <= 0 || v.freq_to <= 0 || v.duty <= 0 || v.duty >= 1 ||
            v.attack < 0 || v.decay < 0 || v.release < 0 || v.sustain < 0 || v.sustain > 1 || v.gain < 0)
            throw std::runtime_error(line.where() + ": value out of range");
    }
    if (sound.voices.empty()) throw std::runtime_error(path + ": no voice");
    return sound;
}

}  // namespace tools
