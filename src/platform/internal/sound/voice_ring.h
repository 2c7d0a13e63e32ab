// A looping voice of the game library's mixer, fed with sound just ahead of
// where the mixer reads it: the sound a synthesiser renders goes out with
// the samples, in the same mix, at the library's volumes.
//
// The library's own audio stream double-buffers in halves of at least the
// sound driver's whole buffer, which would put the music one or two mixing
// fragments behind the player's events; a ring written just before each mix,
// `ahead` frames (one fragment) past the read position, adds no delay.
#pragma once

#include <cstdint>

struct VoiceRing {
    int length = 0;         // frames in the loop
    int ahead = 0;          // frames kept ready past the read position
    int64_t read = 0;       // frames the mixer has read since the start
    int64_t written = 0;    // frames written since the start
    int last_position = 0;  // the read position at the last look
    int64_t late = 0;       // frames the mixer read before they were written
};

// The span to write now: `frames` frames from ring index `at`, which may
// run past the end of the loop (the caller wraps it to the start).
struct RingSpan {
    int at = 0;
    int frames = 0;
};

// Takes the mixer's read position (0 to length - 1) and returns what to
// write so that `ahead` frames past it are ready. Looked at more often than
// the mixer goes round the loop, the position tells how far it read; when
// it has read past what was written (a stall), the writing starts again
// from the read position and the frames it missed count as late.
RingSpan voice_ring_due(VoiceRing& ring, int position);
