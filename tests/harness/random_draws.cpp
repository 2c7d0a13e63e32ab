// The harness stands between the program and the C library's random(): this
// definition takes the place of the library's for the whole test program,
// counts every draw and lets a test replace chosen ones. The library's own
// generator still makes every draw, so the sequence is the program's.
#include <dlfcn.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "harness.h"
#include "harness_state.h"

namespace harness {
namespace detail {
long draws = 0;
std::map<long, long> replaced_draws;

long library_random()
{
    using RandomFn = long (*)();
    static const auto real = reinterpret_cast<RandomFn>(dlsym(RTLD_NEXT, "random"));
    return real();
}
}  // namespace detail

long random_draws() { return detail::draws; }

void set_draw(long n, long value) { detail::replaced_draws[n] = value; }

std::vector<long> random_sequence(unsigned start, size_t count)
{
    // glibc's random() starts as if seeded with 1, with a 128-byte state.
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

extern "C" long random() noexcept
{
    using namespace harness::detail;
    long value = library_random();
    auto it = replaced_draws.find(draws++);
    if (it != replaced_draws.end()) value = it->second;
    return value;
}
