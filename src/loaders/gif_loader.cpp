#include "loaders/gif_loader.h"

// Placeholder until the loader is built.
BITMAP* read_gif_bitmap(const char*, RGB*) { return nullptr; }
