/*
 * Builds the whole WAV image in memory, header fields first and samples after, then hands it to
 * write_file in one call.
 */
#include "sfx/wav_writer.h"

#include "common/text_file.h"

namespace tools {

namespace {

void put32(std::vector<unsigned char>& b, uint32_t v) {
    // Low byte first whatever the host's byte order: 22050 (0x5622) becomes 22 56 00 00.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put16(std::vector<unsigned char>& b, uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void put_tag(std::vector<unsigned char>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(tag[i]));
}

}  // namespace

void write_wav(const std::string& path, const std::vector<int16_t>& samples, int rate) {
    const auto data_bytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<unsigned char> b;
    put_tag(b, "RIFF");
    // The RIFF size leaves out its own tag and size field, so 44 - 8 = 36; 100 samples give 236.
    put32(b, 36 + data_bytes);
    put_tag(b, "WAVE");
    put_tag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, static_cast<uint32_t>(rate));
    // Bytes per second: rate times bytes per frame.
    put32(b, static_cast<uint32_t>(rate) * 2);
    put16(b, 2);   // bytes per frame
    put16(b, 16);  // bits per sample
    put_tag(b, "data");
    put32(b, data_bytes);
    for (int16_t s : samples) put16(b, static_cast<uint16_t>(s));
    write_file(path, b);
}

}  // namespace tools
