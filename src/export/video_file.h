// A video of the game through FFmpeg's libraries: .webm as VP9 and Opus,
// .mp4 as H.264 and AAC, the picture scaled sharp (each game pixel N x N),
// one frame each 26.82 ms of the game exactly (the stream's time base is
// the frame timer's), the sound beside it on the same clock.
#pragma once

#include <string>
#include <vector>

#include "platform/allegro312.h"

struct AVFormatContext;

class VideoFile {
public:
    // fd: the file to write into (seekable), path: its name, for the kind.
    std::string begin(int fd, const std::string& path, int width, int height, int scale);
    // pixels: width x height palette indexes; palette: 6-bit components.
    std::string add_frame(const uint8_t* pixels, const RGB* palette);
    // Interleaved stereo floats at kMixRate, following on from the last.
    std::string add_sound(const std::vector<float>& samples);
    std::string end();
    ~VideoFile();

private:
    struct Streams;
    Streams* s_ = nullptr;
};
