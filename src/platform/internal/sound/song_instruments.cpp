#include "platform/internal/sound/song_instruments.h"

#include <array>
#include <map>
#include <stdexcept>

namespace {
constexpr int kPercussionChannel = 9;  // channel 10, counted from 0
constexpr int kChannels = 16;

struct Reader {
    const unsigned char* bytes;
    size_t at, end;
    const std::string& name;

    unsigned byte()
    {
        if (at >= end) throw std::runtime_error(name + ": MIDI data ends early");
        return bytes[at++];
    }
    unsigned long variable()
    {
        unsigned long v = 0;
        for (int i = 0; i < 4; ++i) {
            const unsigned b = byte();
            v = v << 7 | (b & 0x7f);
            if (!(b & 0x80)) return v;
        }
        throw std::runtime_error(name + ": variable-length number too long");
    }
    void skip(unsigned long n)
    {
        if (n > end - at) throw std::runtime_error(name + ": MIDI data ends early");
        at += n;
    }
};

// A program change or a note-on of one track.
struct Event {
    int channel;
    bool program_change;  // else a note-on
    int value;            // the program or the note
};

void add_track_events(Reader r, std::multimap<unsigned long, Event>& timeline)
{
    unsigned long time = 0;
    unsigned status = 0;
    while (r.at < r.end) {
        time += r.variable();
        unsigned first = r.byte();
        if (first == 0xff) {  // meta event
            r.byte();
            r.skip(r.variable());
            continue;
        }
        if (first == 0xf0 || first == 0xf7) {  // system exclusive
            r.skip(r.variable());
            continue;
        }
        if (first & 0x80) {
            status = first;
            first = r.byte();
        } else if (!status) {
            throw std::runtime_error(r.name + ": running status without a status");
        }
        const int channel = int(status & 0x0f);
        switch (status & 0xf0) {
        case 0xc0: timeline.emplace(time, Event{channel, true, int(first)}); break;
        case 0xd0: break;
        case 0x90:
            if (r.byte() > 0) timeline.emplace(time, Event{channel, false, int(first)});
            break;
        default: r.byte();  // note off, aftertouch, controller, pitch bend: two data bytes
        }
    }
}
}  // namespace

SongInstruments song_instruments(const std::vector<MidiTrackBytes>& tracks, const std::string& name)
{
    // Every track's events on one time line: a program change in one track
    // sets the channel for notes in the others.
    std::multimap<unsigned long, Event> timeline;
    for (const MidiTrackBytes& t : tracks)
        add_track_events(Reader{t.data, 0, t.length, name}, timeline);

    SongInstruments used;
    std::array<int, kChannels> program{};  // General MIDI's program at the start: 0
    // Changes before notes at the same moment: the note plays the new program.
    for (auto it = timeline.begin(); it != timeline.end();) {
        const auto moment = timeline.equal_range(it->first);
        for (auto e = moment.first; e != moment.second; ++e)
            if (e->second.program_change) program[size_t(e->second.channel)] = e->second.value;
        for (auto e = moment.first; e != moment.second; ++e) {
            if (e->second.program_change) continue;
            if (e->second.channel == kPercussionChannel)
                used.drums.insert(e->second.value);
            else
                used.programs.insert(program[size_t(e->second.channel)]);
        }
        it = moment.second;
    }
    return used;
}
