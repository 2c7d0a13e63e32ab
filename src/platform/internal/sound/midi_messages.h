// The byte stream the game library's MIDI player hands a raw-MIDI driver,
// one byte a call, gathered into whole channel messages.
//
// The player sends, for every channel: note on and off, controllers (the
// volume (7) cached and sent once a pass, scaled by the library's MIDI
// volume; pan (10); all sound off (120), reset controllers (121), all notes
// off (123); any other as it is), program changes (after a bank select
// only when the configuration's [midimap] asks) and pitch bends. It sends
// no aftertouch, system exclusive or meta events; those are taken or
// skipped all the same.
#pragma once

#include <cstdint>

struct MidiMessage {
    uint8_t status = 0;  // 0x80-0xEF: the kind in the high half, the channel in the low
    uint8_t data1 = 0, data2 = 0;
    int kind() const { return status & 0xF0; }
    int channel() const { return status & 0x0F; }
};

// What is gathered so far: the last status (a data byte without one repeats
// it, as MIDI's running status does) and the data bytes of the message.
struct MidiGatherer {
    uint8_t status = 0;
    uint8_t data[2] = {0, 0};
    int have = 0;
};

// Takes one byte. True when it completes a channel message, then in out.
// System bytes are dropped: a common one ends the running status, a
// real-time one (0xF8 and above) may come between a message's bytes.
bool midi_gather(MidiGatherer& g, int byte, MidiMessage& out);

// The library scales a note's loudness linearly with the volume controller
// (and with its own MIDI volume, which reaches the controller); a General
// MIDI synthesiser follows the square of it (40 log10(127 / v) dB). The
// controller value that sounds, through the square law, as loud as `value`
// does in the library, so that the songs keep their balance and the MIDI
// volume acts as it always did.
constexpr int square_law_volume(int value)
{
    // The integer square root of value * 127, rounded to the nearest.
    int v = value < 0 ? 0 : value > 127 ? 127 : value;
    int target = v * 127 * 4;  // (2r)^2 against 4 * value * 127
    int r = 0;
    while ((2 * r + 1) * (2 * r + 1) <= target) ++r;
    return r;
}
