/*
 * Walks through a Standard MIDI File, collects the byte range of each track and leaves finding the
 * instruments to song_instruments. One position, at, moves through the file: big_endian advances
 * it past what it reads, and track contents are skipped by their length. The ranges point into the
 * local byte buffer, which must therefore outlive the call that uses them.
 */
#include "patches/song_patches.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace tools {

namespace {

// Most significant byte first: 00 00 01 E0 gives 480. The length is tested before anything is
// read.
unsigned long big_endian(const std::vector<unsigned char>& bytes, size_t& at, int count, const std::string& path) {
    if (at + size_t(count) > bytes.size()) throw std::runtime_error(path + ": MIDI data ends early");
    unsigned long v = 0;
    for (int i = 0; i < count; ++i) v = v << 8 | bytes[at++];
    return v;
}

}  // namespace

SongPatches read_song_patches(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot read");
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = 0;
    if (big_endian(bytes, at, 4, path) != 0x4d546864) throw std::runtime_error(path + ": not a MIDI file");
    const unsigned long header_length = big_endian(bytes, at, 4, path);
    big_endian(bytes, at, 2, path);  // format
    const unsigned long tracks = big_endian(bytes, at, 2, path);
    // The header's length counts from byte 8, after its tag and length field. Jumping there passes
    // over the header fields not read here and also allows for a longer header.
    at = 8 + header_length;

    std::vector<MidiTrackBytes> spans;
    for (unsigned long t = 0; t < tracks; ++t) {
        if (big_endian(bytes, at, 4, path) != 0x4d54726b) throw std::runtime_error(path + ": track header expected");
        const size_t length = big_endian(bytes, at, 4, path);
        if (at + length > bytes.size()) throw std::runtime_error(path + ": track runs past the end");
        spans.push_back({bytes.data() + at, length});
        at += length;
    }
    return song_instruments(spans, path);
}

}  // namespace tools
