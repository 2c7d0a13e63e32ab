// libFuzzer target for the replay reader: any bytes must give a replay or a
// message, without a stray read or write, a leak or undefined behaviour; a
// replay that reads must write back to the same bytes, and its header alone
// (what the listing and the folder's upkeep read) must give the same fields.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/replay/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    REPLAY head;
    uint32_t frames = 0;
    const bool header_reads = replay_decode_header(data, size, head, frames).empty();
    REPLAY r;
    if (!replay_decode(data, size, r).empty()) return 0;
    std::vector<uint8_t> again = replay_encode(r);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
    if (!header_reads || frames != r.inputs.size() || head.name != r.name ||
        head.build != r.build || head.score != r.score || head.lives != r.lives ||
        head.ratio != r.ratio || head.flags != r.flags || head.start_time != r.start_time ||
        head.random_state != r.random_state)
        std::abort();
    return 0;
}
