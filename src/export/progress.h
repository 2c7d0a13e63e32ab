// The progress line of a long export, on a terminal only: shown once the
// export has taken a second, then kept up to date a few times a second.
#pragma once

#include <cstdint>

class Progress {
public:
    explicit Progress(long total_frames);
    void frame_done(long done);
    // Ends the line, if one was shown.
    void finish();

private:
    void show(int64_t now_ns);
    long total_, done_ = 0;
    int64_t start_ns_, last_ns_ = 0;
    bool on_terminal_, shown_ = false;
};
