#include "patches/song_patches.h"

#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <vector>

namespace tools {

namespace {

constexpr int kPercussionChannel = 9;  // channel 10, counted from 0
constexpr int kChannels = 16;

struct Reader {
    const std::vector<unsigned char>& bytes;
    size_t at;
    size_t end;
    const std::string& path;

    unsigned byte() {
        if (at >= end) throw std::runtime_error(path + ": MIDI data ends early");
        return bytes[at++];
    }
    unsigned long number(int count) {
        unsigned long v = 0;
        for (int i = 0; i < count; ++i) v = v << 8 | byte();
        return v;
    }
    unsigned long variable() {
        unsigned long v = 0;
        for (int i = 0; i < 4; ++i) {
            const unsigned b = byte();
            v = v << 7 | (b & 0x7f);
            if (!(b & 0x80)) return v;
        }
        throw std::runtime_error(path + ": variable-length number too long");
    }
};

// One track's program changes and note-ons, in time order.
struct Event {
    unsigned long time;
    int channel;
    bool program_change;  // else a note-on
    int value;            // the program or the note
};

std::vector<Event> track_events(Reader r) {
    std::vector<Event> events;
    unsigned long time = 0;
    unsigned status = 0;
    while (r.at < r.end) {
        time += r.variable();
        unsigned first = r.byte();
        if (first == 0xff) {  // meta event
            r.byte();
            r.at += r.variable();
            continue;
        }
        if (first == 0xf0 || first == 0xf7) {  // system exclusive
            r.at += r.variable();
            continue;
        }
        if (first & 0x80) {
            status = first;
            first = r.byte();
        } else if (!status) {
            throw std::runtime_error(r.path + ": running status without a status");
        }
        const int channel = int(status & 0x0f);
        switch (status & 0xf0) {
        case 0xc0: events.push_back({time, channel, true, int(first)}); break;
        case 0xd0: break;
        case 0x90:
            if (r.byte() > 0) events.push_back({time, channel, false, int(first)});
            break;
        default:  // note off, aftertouch, controller, pitch bend: two data bytes
            r.byte();
        }
    }
    return events;
}

}  // namespace

SongPatches read_song_patches(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot read");
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Reader head{bytes, 0, bytes.size(), path};
    if (head.number(4) != 0x4d546864) throw std::runtime_error(path + ": not a MIDI file");
    const unsigned long header_length = head.number(4);
    head.number(2);  // format
    const unsigned long tracks = head.number(2);
    head.at = 8 + header_length;

    // Every track's events on one time line: a program change in one track
    // sets the channel for notes in the others.
    std::multimap<unsigned long, Event> timeline;
    for (unsigned long t = 0; t < tracks; ++t) {
        if (head.number(4) != 0x4d54726b) throw std::runtime_error(path + ": track header expected");
        const size_t length = head.number(4);
        if (head.at + length > bytes.size()) throw std::runtime_error(path + ": track runs past the end");
        for (const Event& e : track_events(Reader{bytes, head.at, head.at + length, path})) timeline.emplace(e.time, e);
        head.at += length;
    }

    SongPatches used;
    std::array<int, kChannels> program{};  // GM's program at the start: 0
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

}  // namespace tools
