#include "platform/internal/sound/midi_messages.h"

namespace {
int data_bytes(uint8_t status)
{
    int kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}
}  // namespace

bool midi_gather(MidiGatherer& g, int byte, MidiMessage& out)
{
    byte &= 0xFF;
    if (byte >= 0xF8) return false;  // real time: no effect on what is gathered
    if (byte >= 0xF0) {
        g.status = 0;
        g.have = 0;
        return false;
    }
    if (byte & 0x80) {
        g.status = uint8_t(byte);
        g.have = 0;
        return false;
    }
    if (!g.status) return false;  // a data byte of nothing we take
    g.data[g.have++] = uint8_t(byte);
    if (g.have < data_bytes(g.status)) return false;
    out.status = g.status;
    out.data1 = g.data[0];
    out.data2 = g.have > 1 ? g.data[1] : 0;
    g.have = 0;
    return true;
}
