// The harness stands between the game and its random sequence: every draw
// passes through a filter that counts it and lets a test replace chosen
// ones. The game's own generator still makes every draw, so the sequence is
// the program's.
#include <map>
#include <vector>

#include "harness.h"
#include "harness_state.h"
#include "platform/random/game_random.h"

namespace harness {
namespace detail {
long draws = 0;
std::map<long, long> replaced_draws;

namespace {
long count_and_replace(long value)
{
    auto it = replaced_draws.find(draws++);
    return it != replaced_draws.end() ? it->second : value;
}

// Every program that links the harness counts the game's draws from the start.
[[maybe_unused]] const bool filtering = (set_random_filter(count_and_replace), true);
}  // namespace
}  // namespace detail

long random_draws() { return detail::draws; }

void set_draw(long n, long value) { detail::replaced_draws[n] = value; }

std::vector<long> random_sequence(unsigned start, size_t count)
{
    // The game's sequence starts as glibc's random() does: seeded with 1,
    // with a 128-byte state. This copy is the library's generator on a state
    // of the test's own.
    char state[128];
    random_data data{};
    initstate_r(1, state, sizeof state, &data);
    std::vector<long> values;
    int32_t v;
    for (unsigned i = 0; i < start; ++i) random_r(&data, &v);
    for (size_t i = 0; i < count; ++i) {
        random_r(&data, &v);
        values.push_back(v);
    }
    return values;
}
}  // namespace harness
