/*
 * Asks the handed-over function anew at each call and keeps no font itself.
 */
#include "platform/overlay/overlay_font.h"

namespace {
const FONT* (*handed_over)() = nullptr;
}  // namespace

void set_overlay_font(const FONT* (*f)()) { handed_over = f; }

const FONT* overlay_font()
{
    const FONT* f = handed_over ? handed_over() : nullptr;
    return f ? f : font;
}
