#include "loaders/truetype_font.h"

// Placeholder until the loader is built.
FONT* load_truetype_font(const char*, int, int, int) { return nullptr; }
