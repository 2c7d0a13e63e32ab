// An animated GIF read back as a viewer shows it: each frame drawn over the
// ones before (none is disposed), in 8-bit RGB.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct GifFrames {
    std::string error;    // empty when the file read
    std::string version;  // "GIF89a"
    int width = 0, height = 0;
    bool loops = false;  // an application extension that repeats the clip
    struct Frame {
        int delay_cs = 0;
        int left = 0, top = 0, width = 0, height = 0;  // the rectangle it stores
        int disposal = 0;
    };
    std::vector<Frame> frames;
};

// shown(i, rgb) gets the whole picture after frame i, 0xRRGGBB a pixel.
GifFrames read_gif_frames(
    const std::string& path,
    const std::function<void(size_t i, const std::vector<uint32_t>& rgb)>& shown = nullptr);
