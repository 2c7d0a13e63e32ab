// An animated GIF written a frame at a time, as the game shows them: each
// frame with its own palette (a local colour table where it differs from the
// first frame's), only the rectangle whose shown colours changed since the
// frame before stored (its unchanged pixels transparent), nothing disposed,
// no loop (the clip plays once).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/allegro312.h"

struct GifFileType;

class GifAnimation {
public:
    // An empty text, or what went wrong; `fd` stays the caller's.
    std::string begin(int fd, int width, int height, int scale);
    // pixels: width x height palette indexes; palette: 256 entries of 6 bits.
    std::string add_frame(const uint8_t* pixels, const RGB* palette, int delay_cs);
    std::string end();
    ~GifAnimation();

private:
    std::string failed(const char* what);
    GifFileType* gif_ = nullptr;
    int width_ = 0, height_ = 0, scale_ = 1;
    bool first_ = true;
    RGB global_[256]{};
    std::vector<uint32_t> shown_;   // the colour of each source pixel as last shown
    std::vector<uint8_t> changed_;  // which changed in the frame being added
    std::vector<uint8_t> row_;
};
