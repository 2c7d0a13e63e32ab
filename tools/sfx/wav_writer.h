// A canonical 44-byte-header PCM WAV file: mono, 16-bit, little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

void write_wav(const std::string& path, const std::vector<int16_t>& samples, int rate);

}  // namespace tools
