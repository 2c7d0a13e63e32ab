// A key as readkey gives it, the pad's unit of output.
#pragma once

struct PadKey {
    int scancode;
    int ascii;
};
