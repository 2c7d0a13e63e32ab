// The hit ratio on a machine whose long double is not the 64-bit-significand
// type: built by the cross compiler with the game's own counters and
// arithmetic, and run under an emulator. A plain program (no test framework
// is built for that machine):
//   hit_ratio_cross [CASES]
// checks the table of cases, then, when given, every line "N D PERCENT" of
// CASES (N and D the bits of two floats in hex, PERCENT what the native
// extended type gave for N / D on the machine that wrote the file).
#include <cfloat>
#include <cstdio>
#include <cstring>

#include "game/extended_percent.h"
#include "game/game.h"

namespace {
struct ROW {
    float kills, launched;
    int percent;
};
// 29, 53 and 59 of 100 give these only in the 64-bit-significand type.
constexpr ROW table[] = {{0, 0, 0},     {0, 5, 0},     {1, 3, 33},    {2, 3, 66},
                         {29, 100, 29}, {53, 100, 52}, {59, 100, 58}, {7, 7, 100}};

float from_bits(unsigned bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
}  // namespace

int main(int argc, char** argv)
{
    std::printf("long double: %d-bit significand; %s path\n", LDBL_MANT_DIG,
#ifdef ZENTROK_NATIVE_EXTENDED
                "native"
#else
                "integer"
#endif
    );
    int failures = 0;
    for (const ROW& r : table) {
        kills = r.kills;
        aliens_launched = r.launched;
        const int got = hit_ratio();
        if (got != r.percent) {
            std::printf("FAIL: %g of %g gives %d, not %d\n", double(r.kills), double(r.launched),
                        got, r.percent);
            ++failures;
        }
    }
    std::printf("table: %zu cases\n", sizeof table / sizeof table[0]);

    if (argc > 1) {
        FILE* f = std::fopen(argv[1], "r");
        if (!f) {
            std::printf("FAIL: cannot read %s\n", argv[1]);
            return 1;
        }
        unsigned n, d;
        int expected, cases = 0;
        while (std::fscanf(f, "%x %x %d", &n, &d, &expected) == 3) {
            ++cases;
            kills = from_bits(n);
            aliens_launched = from_bits(d);
            const int got = hit_ratio();
            if (got != expected && ++failures <= 10)
                std::printf("FAIL: %a / %a gives %d, the native type %d\n", double(kills),
                            double(aliens_launched), got, expected);
        }
        std::fclose(f);
        std::printf("cases from %s: %d\n", argv[1], cases);
        if (cases == 0) ++failures;
    }
    std::printf(failures ? "%d FAILED\n" : "all agree\n", failures);
    return failures ? 1 : 0;
}
