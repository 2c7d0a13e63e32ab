// What the ring that feeds a looping voice of the mixer writes, as the
// mixer reads it.
#include <gtest/gtest.h>

#include "platform/internal/sound/voice_ring.h"

TEST(VoiceRing, KeepsAFragmentAheadOfTheMixerRoundTheLoop)
{
    VoiceRing r;
    r.length = 1000;
    r.ahead = 300;
    struct Step {
        int position;    // where the mixer reads
        int at, frames;  // what is due
    };
    const Step steps[] = {
        {0, 0, 300},                       // the first look: one fragment ahead
        {0, 0, 0},                         // the mixer has not read: nothing more
        {300, 300, 300},                   // it read a fragment
        {600, 600, 300}, {900, 900, 300},  // runs past the end of the loop: the caller wraps it
        {200, 200, 300},                   // round the end: 300 more read
        {500, 500, 300},
    };
    for (const Step& s : steps) {
        const RingSpan span = voice_ring_due(r, s.position);
        EXPECT_EQ(span.frames, s.frames) << "at " << s.position;
        if (s.frames) {
            EXPECT_EQ(span.at, s.at) << "at " << s.position;
        }
        EXPECT_EQ(r.written - r.read, r.ahead);
    }
    EXPECT_EQ(r.late, 0);
}

TEST(VoiceRing, AMixerThatOvertakesStartsTheWritingAgainFromIt)
{
    VoiceRing r;
    r.length = 1000;
    r.ahead = 100;
    voice_ring_due(r, 0);
    const RingSpan span = voice_ring_due(r, 400);  // read 400, only 100 written
    EXPECT_EQ(r.late, 300);
    EXPECT_EQ(span.at, 400);
    EXPECT_EQ(span.frames, 100);
}
