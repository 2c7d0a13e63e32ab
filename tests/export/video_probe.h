// A video file read back through FFmpeg's libraries: its streams, how long
// each lasts, and its sound decoded.
#pragma once

#include <string>
#include <vector>

struct VideoProbe {
    std::string error;  // empty when the file read
    struct Stream {
        bool video = false;
        std::string codec;
        int width = 0, height = 0;
        long packets = 0;
        double seconds = 0;  // the last packet's end
    };
    std::vector<Stream> streams;
    int sample_rate = 0;
    std::vector<float> sound;  // the sound decoded, its channels averaged
};

VideoProbe probe_video(const std::string& path);
