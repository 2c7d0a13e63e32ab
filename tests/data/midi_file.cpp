/*
 * Reads a whole MIDI byte vector in two passes. The first walks the chunks with cursors that throw
 * when a read passes their end, and gathers the events of all tracks stamped with absolute ticks.
 * The second takes those events in time order, turns ticks into seconds at the tempo then in
 * force, and pairs each note-off with an earlier note-on. The sort has to come between the two,
 * since a tempo change in one track also times the notes of the others.
 */
#include "midi_file.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace data_test {

namespace {

// Refers to the vector without copying it, so the vector must outlive the cursor. Reading stops at
// `end`, which may lie before the end of the vector.
struct Cursor {
    const std::vector<unsigned char>& b;
    size_t at;
    size_t end;
    unsigned byte() {
        if (at >= end) throw std::runtime_error("MIDI data ends early");
        return b[at++];
    }
    uint32_t be(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 8 | byte();
        return v;
    }
    // Seven bits a byte, highest first, while the top bit says that more follow: 0x81 0x48 gives 1
    // << 7 | 0x48 = 200.
    uint32_t varlen() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const unsigned c = byte();
            v = v << 7 | (c & 0x7f);
            if (!(c & 0x80)) return v;
        }
        throw std::runtime_error("MIDI variable-length number too long");
    }
};

struct RawEvent {
    uint64_t tick;
    int kind;  // 0 note on, 1 note off, 2 program, 3 tempo, 4 end of track
    int channel, a, b;
};

}  // namespace

MidiSong parse_midi(const std::vector<unsigned char>& bytes) {
    Cursor c{bytes, 0, bytes.size()};
    if (c.be(4) != 0x4d546864 || c.be(4) != 6) throw std::runtime_error("no MThd header");
    MidiSong song;
    song.format = static_cast<int>(c.be(2));
    song.tracks = static_cast<int>(c.be(2));
    song.division = static_cast<int>(c.be(2));
    // Zero would break the divisions by it below, and a set top bit means the field counts SMPTE
    // frames rather than ticks per beat.
    if (song.division <= 0 || song.division & 0x8000) throw std::runtime_error("only ticks per beat are read");

    std::vector<RawEvent> events;
    for (int t = 0; t < song.tracks; ++t) {
        if (c.be(4) != 0x4d54726b) throw std::runtime_error("no MTrk chunk");
        const uint32_t len = c.be(4);
        Cursor tr{bytes, c.at, c.at + len};
        if (tr.end > bytes.size()) throw std::runtime_error("track runs past the end");
        c.at += len;
        uint64_t tick = 0;
        unsigned status = 0;
        while (tr.at < tr.end) {
            tick += tr.varlen();
            unsigned s = tr.byte();
            // A byte below 0x80 is already the first data byte, so it is put back and the last
            // channel status serves again.
            if (s < 0x80) {  // running status
                if (!status) throw std::runtime_error("running status without a status");
                --tr.at;
                s = status;
            }
            if (s == 0xff) {
                const unsigned type = tr.byte();
                const uint32_t n = tr.varlen();
                if (type == 0x51 && n == 3) {
                    events.push_back({tick, 3, 0, static_cast<int>(tr.be(3)), 0});
                } else {
                    tr.at += n;
                }
                if (type == 0x2f) events.push_back({tick, 4, 0, 0, 0});
                continue;
            }
            if (s == 0xf0 || s == 0xf7) {
                // The right side is evaluated first, so `tr.at` is already past the length bytes
                // when the length is added.
                tr.at += tr.varlen();
                continue;
            }
            status = s;
            const int ch = static_cast<int>(s & 0x0f) + 1;
            switch (s & 0xf0) {
            case 0x90: {
                const int p = static_cast<int>(tr.byte()), v = static_cast<int>(tr.byte());
                // A note-on with velocity 0 is a note-off.
                events.push_back({tick, v ? 0 : 1, ch, p, v});
                break;
            }
            case 0x80: {
                const int p = static_cast<int>(tr.byte());
                tr.byte();
                events.push_back({tick, 1, ch, p, 0});
                break;
            }
            case 0xc0: events.push_back({tick, 2, ch, static_cast<int>(tr.byte()), 0}); break;
            case 0xd0: tr.byte(); break;
            case 0xa0:
            case 0xb0:
            case 0xe0: tr.byte(), tr.byte(); break;
            default: throw std::runtime_error("unknown MIDI status byte");
            }
        }
    }
    // Being stable, the sort keeps a note-off written before a note-on of the same tick ahead of
    // it.
    std::stable_sort(events.begin(), events.end(), [](const RawEvent& x, const RawEvent& y) {
        return x.tick < y.tick || (x.tick == y.tick && x.kind == 3 && y.kind != 3);
    });

    // Ticks to seconds through the tempo map (120 beats a minute until told).
    double seconds = 0, per_tick = 0.5 / song.division;
    uint64_t last = 0;
    // Indexes into `song.notes` by channel and pitch, oldest first; pointers would dangle as the
    // vector grows.
    std::map<std::pair<int, int>, std::vector<size_t>> sounding;
    for (const auto& e : events) {
        seconds += (e.tick - last) * per_tick;
        last = e.tick;
        switch (e.kind) {
        case 0:
            sounding[{e.channel, e.a}].push_back(song.notes.size());
            // The end starts equal to the start, so a note that is never released keeps zero
            // length.
            song.notes.push_back({e.channel, e.a, seconds, seconds});
            break;
        case 1: {
            auto& open = sounding[{e.channel, e.a}];
            if (!open.empty()) {
                song.notes[open.front()].end = seconds;
                open.erase(open.begin());
            }
            break;
        }
        case 2: song.programs.push_back({e.channel, e.a}); break;
        // Microseconds a beat to seconds a tick: 600000 at division 480 gives 0.6 / 480 = 0.00125.
        case 3: per_tick = e.a / 1e6 / song.division; break;
        default: break;
        }
        // End-of-track events are kept for this line alone: they carry the length past the last
        // note.
        song.length = seconds;
    }
    return song;
}

}  // namespace data_test
