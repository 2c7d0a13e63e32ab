/*
 * Turns a REPLAY into the bytes of a replay file and back, and moves those bytes to and from disk.
 * The encoder and decoder mirror each other field by field, so a change to one needs the same
 * change in the other. Reading goes from read_replay_bytes, which limits what is taken from disk,
 * to decode_header and, for a whole replay, on to the runs, hashes and checksum. Errors travel as
 * text, an empty one meaning success; after an error r may be partly filled.
 */
#include "platform/replay/replay_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files/file_read.h"
#include "platform/files/file_write.h"
#include "platform/random/game_random.h"

uint32_t replay_fnv1a(const uint8_t* data, size_t size, uint32_t h)
{
    // The hash so far comes in as h, so data in several pieces, such as the rows of a picture, can
    // be hashed by passing each result to the next call.
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    return h;
}

namespace {
void put(std::vector<uint8_t>& out, uint64_t v, int bytes)
{
    // The lowest byte goes first: 0x1234 in 2 bytes is written as 0x34, 0x12. Higher bytes that do
    // not fit are dropped.
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void put_text(std::vector<uint8_t>& out, const std::string& s, int length_bytes)
{
    put(out, s.size(), length_bytes);
    out.insert(out.end(), s.begin(), s.end());
}

// Reads from the bytes, naming the part being read when they run out.
struct READER {
    const uint8_t* p;
    size_t left;
    // The first error stays. Once it is set, each take fails without moving p, number gives 0 and
    // text gives "", so callers can read several fields in a row and check once.
    std::string error;

    bool take(void* dst, size_t n, const char* what)
    {
        if (!error.empty()) return false;
        if (n > left) {
            error = std::string("the file ends inside ") + what;
            return false;
        }
        // An empty vector may give a null pointer, which memcpy must not get even for no bytes.
        if (n) std::memcpy(dst, p, n);
        p += n;
        left -= n;
        return true;
    }
    uint64_t number(int bytes, const char* what)
    {
        uint8_t b[8] = {};
        if (!take(b, size_t(bytes), what)) return 0;
        uint64_t v = 0;
        // Starting from the last byte undoes put's order: 0x34, 0x12 becomes 0x12 and then 0x1234.
        for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[i];
        return v;
    }
    std::string text(int length_bytes, size_t max, const char* what)
    {
        size_t n = size_t(number(length_bytes, what));
        if (!error.empty()) return {};
        // The stated length is checked before the string is allocated.
        if (n > max) {
            error = std::string(what) + " is " + std::to_string(n) + " bytes long, more than " +
                    std::to_string(max);
            return {};
        }
        std::string s(n, '\0');
        take(s.data(), n, what);
        return s;
    }
};
}  // namespace

std::vector<uint8_t> replay_encode(const REPLAY& r)
{
    std::vector<uint8_t> out(std::begin(kReplayMagic), std::end(kReplayMagic));
    // The hash flag follows from the hashes present, not from r.flags, so it cannot disagree with
    // what is written below.
    uint16_t flags = r.flags & ~kReplayFrameHashes;
    if (!r.hashes.empty()) flags |= kReplayFrameHashes;
    put(out, kReplayVersion, 2);
    put(out, flags, 2);
    // Cut to 255, the most that the single length byte can state.
    put_text(out, r.build.substr(0, 255), 1);
    put(out, r.start_time, 8);
    put(out, r.random_state.size(), 2);
    out.insert(out.end(), r.random_state.begin(), r.random_state.end());
    put(out, uint32_t(r.score), 4);
    put(out, uint32_t(r.lives), 4);
    put(out, uint32_t(r.ratio), 4);
    put_text(out, r.name.substr(0, kReplayMaxName), 1);
    put(out, r.inputs.size(), 4);

    // Equal neighbouring inputs share a run: 0, 0, 3 becomes (2, 0) and (1, 3), at five bytes a
    // run.
    std::vector<std::pair<uint32_t, uint8_t>> runs;
    for (uint8_t in : r.inputs) {
        if (!runs.empty() && runs.back().second == in)
            ++runs.back().first;
        else
            runs.push_back({1, in});
    }
    put(out, runs.size(), 4);
    for (const auto& run : runs) {
        put(out, run.first, 4);
        out.push_back(run.second);
    }
    // The file holds no count of hashes, so there has to be one per frame: missing ones are
    // written as 0 and surplus ones are left out.
    if (!r.hashes.empty())
        for (size_t i = 0; i < r.inputs.size(); ++i)
            put(out, i < r.hashes.size() ? r.hashes[i] : 0, 4);
    // The size is taken before put appends, so the sum covers all the bytes before it and not
    // itself.
    put(out, replay_fnv1a(out.data(), out.size()), 4);
    return out;
}

namespace {
// Everything before the runs of inputs: r's fields up to the name, the frame
// count and the run count.
std::string decode_header(READER& in, REPLAY& r, uint32_t& frames, uint32_t& runs)
{
    r = REPLAY{};
    if (in.left == 0) return "the file is empty";
    char magic[sizeof kReplayMagic] = {};
    if (in.left < sizeof magic || std::memcmp(in.p, kReplayMagic, sizeof magic) != 0)
        return "not a Zentrok replay (it does not begin with ZKREPLAY)";
    in.take(magic, sizeof magic, "the mark");
    uint16_t version = uint16_t(in.number(2, "the version"));
    // The version is settled before the other fields are read, as another version may lay them out
    // differently.
    if (!in.error.empty()) return in.error;
    if (version != kReplayVersion)
        return "replay format version " + std::to_string(version) + "; this build reads version " +
               std::to_string(kReplayVersion);
    r.flags = uint16_t(in.number(2, "the flags"));
    // An unknown flag may announce data that this reader would take for something else, so it is
    // refused.
    if (in.error.empty() && (r.flags & ~kReplayKnownFlags))
        return "unknown flags " + std::to_string(r.flags & ~kReplayKnownFlags);
    r.build = in.text(1, kReplayMaxBuild, "the build identity");
    r.start_time = in.number(8, "the start time");
    size_t state_bytes = size_t(in.number(2, "the random state"));
    if (in.error.empty()) {
        // A stated size beyond the end makes the vector shorter than state_bytes, but take then
        // fails before it copies anything.
        r.random_state.resize(std::min(state_bytes, in.left));
        in.take(r.random_state.data(), state_bytes, "the random state");
    }
    if (in.error.empty() && !game_random_state_valid(r.random_state))
        return "the random state is not one this build can restore";
    // Going through uint32_t brings negative results back: -1 is stored as four 0xFF bytes.
    r.score = int32_t(uint32_t(in.number(4, "the result")));
    r.lives = int32_t(uint32_t(in.number(4, "the result")));
    r.ratio = int32_t(uint32_t(in.number(4, "the result")));
    r.name = in.text(1, kReplayMaxName, "the player's name");
    frames = uint32_t(in.number(4, "the frame count"));
    runs = uint32_t(in.number(4, "the run count"));
    if (!in.error.empty()) return in.error;
    // This also bounds the memory for inputs and hashes, whose sizes follow from the frame count.
    if (frames > kReplayMaxFrames)
        return "frame count " + std::to_string(frames) + " is beyond any game";
    return {};
}
}  // namespace

std::string replay_decode_header(const uint8_t* data, size_t size, REPLAY& r, uint32_t& frames)
{
    READER in{data, size, {}};
    uint32_t runs = 0;
    // The checksum is not looked at here, so a good header says nothing about the rest of the
    // file.
    return decode_header(in, r, frames, runs);
}

std::string replay_decode(const uint8_t* data, size_t size, REPLAY& r)
{
    READER in{data, size, {}};
    uint32_t frames = 0, runs = 0;
    if (std::string error = decode_header(in, r, frames, runs); !error.empty()) return error;
    for (uint32_t i = 0; i < runs; ++i) {
        uint32_t length = uint32_t(in.number(4, "the frame inputs"));
        uint8_t input = uint8_t(in.number(1, "the frame inputs"));
        if (!in.error.empty())
            return in.error + " (run " + std::to_string(i + 1) + " of " + std::to_string(runs) +
                   ")";
        if (length == 0) return "run " + std::to_string(i + 1) + " has no frames";
        // The inputs never outnumber the frames, so the subtraction cannot wrap. It also stops a
        // huge run length before the insert below allocates for it.
        if (length > frames - r.inputs.size())
            return "the frame inputs run past the frame count " + std::to_string(frames) +
                   " (run " + std::to_string(i + 1) + ")";
        r.inputs.insert(r.inputs.end(), length, input);
    }
    if (r.inputs.size() != frames)
        return "the frame count says " + std::to_string(frames) + " frames, the inputs give " +
               std::to_string(r.inputs.size());
    if (r.flags & kReplayFrameHashes) {
        // Checked before the resize, so a short file does not cost the memory for its claimed
        // hashes.
        if (in.left / 4 < frames)
            return "the frame count (" + std::to_string(frames) +
                   ") goes past the end of the picture hashes";
        r.hashes.resize(frames);
        for (uint32_t i = 0; i < frames; ++i)
            r.hashes[i] = uint32_t(in.number(4, "the picture hashes"));
    }
    // Taken before the checksum is read: the bytes used so far are exactly those it covers.
    size_t body = size - in.left;
    uint32_t sum = uint32_t(in.number(4, "the checksum"));
    if (!in.error.empty()) return in.error;
    if (in.left != 0) return std::to_string(in.left) + " unexpected bytes after the checksum";
    if (sum != replay_fnv1a(data, body)) return "the checksum does not match: the file is damaged";
    return {};
}

namespace {
// The first `limit` bytes of the file at path, its mark checked first:
// empty, or what is wrong. A file longer than any replay is refused unread.
std::string read_replay_bytes(const std::string& path, size_t limit, FileBytes& bytes)
{
    ReadResult why = ReadResult::read;
    int fd = open_regular_file(path, why);
    if (why == ReadResult::not_regular) return "not a regular file";
    if (fd < 0) return std::string("cannot open it (") + std::strerror(errno) + ")";
    struct stat st {};
    std::string error;
    // Only the mark is read at first. When it is short or wrong, error stays empty and those few
    // bytes go back, for decode_header to say that the file is empty or not a replay.
    bytes.resize(sizeof kReplayMagic);
    ssize_t got = read_up_to(fd, bytes.data(), bytes.size());
    if (got >= 0 && size_t(got) == bytes.size() &&
        std::memcmp(bytes.data(), kReplayMagic, sizeof kReplayMagic) == 0) {
        // The size the file says it has, and then what reading finds: a file
        // of /proc says 0 and may go on.
        if (fstat(fd, &st) == 0 && uint64_t(st.st_size) > kReplayMaxBytes)
            error = "the file is " + std::to_string(st.st_size) +
                    " bytes long, more than any replay (" + std::to_string(kReplayMaxBytes) + ")";
        // One byte beyond the limit is asked for, since with the full limit that byte is what
        // shows the file to be too long.
        const size_t want = std::min(limit, kReplayMaxBytes) + 1;
        bytes.resize(want);
        ssize_t more = error.empty() ? read_up_to(fd, bytes.data() + got, want - size_t(got)) : 0;
        got = more < 0 ? more : got + more;
        if (error.empty() && got > 0 && size_t(got) > kReplayMaxBytes)
            error = "the file is longer than any replay (" + std::to_string(kReplayMaxBytes) +
                    " bytes)";
    }
    // The text is made before close, which may change errno.
    if (got < 0 && error.empty())
        error = std::string("cannot read it (") + std::strerror(errno) + ")";
    close(fd);
    // Drops the extra byte and the unfilled end of the buffer: a header read asks for 588 bytes
    // and hands back at most 587.
    bytes.resize(got < 0 ? 0 : std::min(size_t(got), limit));
    return error;
}
}  // namespace

std::string replay_read_file(const std::string& path, REPLAY& r)
{
    FileBytes bytes;
    std::string error = read_replay_bytes(path, kReplayMaxBytes, bytes);
    if (!error.empty()) return error;
    return replay_decode(bytes.data(), bytes.size(), r);
}

std::string replay_read_header(const std::string& path, REPLAY& r, uint32_t& frames)
{
    FileBytes bytes;
    std::string error = read_replay_bytes(path, kReplayMaxHeaderBytes, bytes);
    if (!error.empty()) return error;
    return replay_decode_header(bytes.data(), bytes.size(), r, frames);
}

int replay_write_file(const std::string& path, const REPLAY& r)
{
    std::vector<uint8_t> bytes = replay_encode(r);
    return write_new_file(path, bytes.data(), bytes.size());
}
