#include "game/extended_percent.h"

#include <cstring>

namespace {
using uint128 = unsigned __int128;
constexpr int significand_bits = 64;

// A non-negative value as significand * 2^exponent.
struct SCALED {
    uint128 significand;
    int exponent;
};

// |x| of a finite float: significand below 2^24.
SCALED magnitude(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = int(bits >> 23 & 0xff);
    const uint32_t fraction = bits & 0x7fffff;
    if (biased == 0) return {fraction, 1 - 127 - 23};  // zero and subnormals
    return {fraction | 0x800000, biased - 127 - 23};
}

bool negative(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits >> 31;
}

int bit_length(uint128 v)
{
    const uint64_t high = uint64_t(v >> 64), low = uint64_t(v);
    if (high) return 128 - __builtin_clzll(high);
    return low ? 64 - __builtin_clzll(low) : 0;
}

// v (with inexact set when nonzero bits were already dropped below it)
// rounded to 64 significant bits, to nearest, ties to even.
SCALED round_to_64_bits(SCALED v, bool inexact)
{
    const int drop = bit_length(v.significand) - significand_bits;
    if (drop <= 0) return v;
    uint128 kept = v.significand >> drop;
    const uint128 rest = v.significand & ((uint128(1) << drop) - 1);
    const uint128 half = uint128(1) << (drop - 1);
    if (rest > half || (rest == half && (inexact || (kept & 1)))) ++kept;
    SCALED out{kept, v.exponent + drop};
    // Rounding up to 2^64 is 2^63 times 2, exactly.
    if (bit_length(kept) > significand_bits) out = {kept >> 1, out.exponent + 1};
    return out;
}
}  // namespace

int32_t extended_percent_portable(float numerator, float denominator)
{
    const SCALED n = magnitude(numerator), d = magnitude(denominator);
    if (n.significand == 0) return 0;
    // The quotient to at least 66 bits (the numerator, below 2^24, moved up
    // 90 bits, over a denominator below 2^24), the remainder standing for
    // every bit below.
    constexpr int shift = 90;
    const uint128 wide = n.significand << shift;
    const SCALED share = round_to_64_bits({wide / d.significand, n.exponent - d.exponent - shift},
                                          wide % d.significand != 0);
    // Times 100: at most 71 bits, exact before its rounding.
    const SCALED percent = round_to_64_bits({share.significand * 100, share.exponent}, false);

    uint128 whole;
    if (percent.exponent >= 0) {
        if (bit_length(percent.significand) + percent.exponent > 31) return INT32_MIN;
        whole = percent.significand << percent.exponent;
    } else {
        whole = -percent.exponent >= 128 ? 0 : percent.significand >> -percent.exponent;
    }
    if (whole > uint128(INT32_MAX)) return INT32_MIN;
    const int32_t result = int32_t(whole);
    return negative(numerator) != negative(denominator) ? -result : result;
}

#ifdef ZENTROK_NATIVE_EXTENDED
int32_t extended_percent_native(float numerator, float denominator)
{
    // Two roundings, each to the extended type, then truncation toward zero.
    const long double share = static_cast<long double>(numerator) / denominator;
    const long double percent = share * 100.0L;
    return static_cast<int32_t>(percent);
}

int32_t extended_percent(float numerator, float denominator)
{
    return extended_percent_native(numerator, denominator);
}
#else
int32_t extended_percent(float numerator, float denominator)
{
    return extended_percent_portable(numerator, denominator);
}
#endif
