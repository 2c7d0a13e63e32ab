// The hit ratio's arithmetic: a quotient of two single-precision numbers,
// then that times 100, each rounded to nearest in a binary floating-point
// type with a 64-bit significand, then truncated toward zero to an integer.
// The results (29 of 100 gives 29, 53 of 100 gives 52) belong to that type;
// a double or a wider long double gives other numbers.
#pragma once

#include <cfloat>
#include <cstdint>

// In integer arithmetic, exact on any machine: for finite numerator and
// denominator, the denominator not zero, and a result that fits 32 bits, the
// result of the 64-bit-significand type. (Results beyond 32 bits give
// INT32_MIN, as the x87 conversion does.)
int32_t extended_percent_portable(float numerator, float denominator);

#if LDBL_MANT_DIG == 64
// The machine's long double is that type: the same computed natively.
#define ZENTROK_NATIVE_EXTENDED 1
int32_t extended_percent_native(float numerator, float denominator);
#endif

// The one the game uses, chosen when the program is built: the native type
// where the machine has it, the integer path everywhere else.
int32_t extended_percent(float numerator, float denominator);
