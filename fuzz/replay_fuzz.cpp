// libFuzzer target for the replay reader: any bytes must give a replay or a
// message, without a stray read or write, a leak or undefined behaviour; a
// replay that reads must write back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/replay/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    REPLAY r;
    if (!replay_decode(data, size, r).empty()) return 0;
    std::vector<uint8_t> again = replay_encode(r);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
    return 0;
}
