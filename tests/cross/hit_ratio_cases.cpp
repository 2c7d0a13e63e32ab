// Writes cases for the cross-built hit ratio test, each with what this
// machine's native extended type gives: every count up to 200 passes, then
// random counts up to 2^24 and random floats of any exponent.
//   hit_ratio_cases OUT
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "game/extended_percent.h"

namespace {
unsigned bits_of(float f)
{
    unsigned b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT\n", argv[0]);
        return 2;
    }
    FILE* out = std::fopen(argv[1], "w");
    if (!out) return 1;
    auto write = [&](float n, float d) {
        std::fprintf(out, "%08x %08x %d\n", bits_of(n), bits_of(d), extended_percent_native(n, d));
    };
    for (int d = 1; d <= 200; ++d)
        for (int n = 0; n <= d; ++n) write(float(n), float(d));
    std::mt19937_64 rng(14);
    for (int i = 0; i < 100000; ++i) {
        const unsigned d = std::uniform_int_distribution<unsigned>(1, 1u << 24)(rng);
        write(float(std::uniform_int_distribution<unsigned>(0, d)(rng)), float(d));
    }
    for (int i = 0; i < 100000;) {
        const unsigned nb = unsigned(rng()), db = unsigned(rng());
        constexpr unsigned exponent = 0x7f800000u;  // all ones: infinities and NaNs
        if ((nb & exponent) == exponent || (db & exponent) == exponent) continue;
        float n, d;
        std::memcpy(&n, &nb, sizeof n);
        std::memcpy(&d, &db, sizeof d);
        if (d == 0 || !(std::fabs(double(n) / double(d) * 100) < 2e9)) continue;
        write(n, d);
        ++i;
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
