// Prints the 8-bit level the window shows for each 6-bit palette component,
// 0 to 63, one a line: the end-to-end tests' palette (xsession.py) takes
// the window's widening from here rather than restating it.
#include <cstdio>

#include "rules/colour.h"

int main()
{
    for (int c = 0; c < 64; ++c) std::printf("%d\n", widen_6_to_8(c));
    return 0;
}
