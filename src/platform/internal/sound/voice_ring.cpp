/*
 * Advances the ring's running totals from the mixer's position and counts the returned span as
 * written, so the caller must write all of it.
 */
#include "platform/internal/sound/voice_ring.h"

RingSpan voice_ring_due(VoiceRing& ring, int position)
{
    int moved = position - ring.last_position;
    // The loop wrapped: with length 1000, 900 to 100 is -800 + 1000 = 200 frames.
    if (moved < 0) moved += ring.length;
    ring.last_position = position;
    ring.read += moved;
    if (ring.written < ring.read) {
        ring.late += ring.read - ring.written;
        ring.written = ring.read;
    }
    int64_t due = ring.read + ring.ahead - ring.written;
    if (due <= 0) return {};
    RingSpan span{int(ring.written % ring.length), int(due)};
    ring.written += due;
    return span;
}
