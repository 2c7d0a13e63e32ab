#include "platform/random/game_random.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr size_t kStateBytes[5] = {4, 32, 64, 128, kGameRandomStateMaxBytes};
constexpr size_t kDefaultStateBytes = 128;  // what random() starts with
constexpr int kTypes = 5;

// setstate_r() writes the header of the table it leaves before it reads the
// one it is given, so a state is put back into the other of two tables.
alignas(8) char tables[2][kGameRandomStateMaxBytes];
int current = 0;
random_data data;
bool started = false;
RandomFilter draw_filter = nullptr;

void start()
{
    if (started) return;
    initstate_r(1, tables[current], kDefaultStateBytes, &data);
    started = true;
}
}  // namespace

long game_random()
{
    start();
    int32_t value = 0;
    random_r(&data, &value);
    return draw_filter ? draw_filter(value) : value;
}

void game_srandom(unsigned seed)
{
    start();
    srandom_r(seed, &data);
}

bool game_random_state_valid(const std::vector<uint8_t>& state)
{
    if (state.size() < 4) return false;
    uint32_t head = uint32_t(state[0]) | uint32_t(state[1]) << 8 | uint32_t(state[2]) << 16 |
                    uint32_t(state[3]) << 24;
    uint32_t type = head % kTypes, rear = head / kTypes;
    // Type 0 (no table) is never what the game draws from. The rear index
    // lies inside the type's table: glibc takes it as given.
    if (type == 0) return false;
    return state.size() == kStateBytes[type] && rear < (kStateBytes[type] - 4) / 4;
}

std::vector<uint8_t> game_random_state()
{
    start();
    // random_r() keeps the rear index in `data`; the header word is brought
    // up to date only here, as setstate() would write it.
    int32_t head = data.rand_type == 0
                       ? 0
                       : int32_t(kTypes * (data.rptr - data.state) + data.rand_type);
    const char* table = tables[current];
    std::vector<uint8_t> state(table, table + kStateBytes[data.rand_type]);
    std::memcpy(state.data(), &head, 4);
    return state;
}

bool game_set_random_state(const std::vector<uint8_t>& state)
{
    if (!game_random_state_valid(state)) return false;
    start();
    int other = 1 - current;
    std::memcpy(tables[other], state.data(), state.size());
    if (setstate_r(tables[other], &data) != 0) return false;
    current = other;
    return true;
}

void set_random_filter(RandomFilter filter) { draw_filter = filter; }
