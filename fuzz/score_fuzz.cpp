// libFuzzer target for the score file: any bytes as SCORE.DAT are loaded,
// drawn as the hall of fame, given one more entry, saved and loaded back.
// The table loaded back must be the table saved, byte for byte, and no step
// may stray outside a buffer, leak or hit undefined behaviour.
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "hiscore/hall_of_fame_draw.h"
#include "hiscore/hiscore.h"
#include "loaders/truetype_font.h"
#include "shell/resources.h"
#include "shell/startup.h"

// The globals the drawing reads, owned here instead of by the game's start-up.
FONT* font_small = nullptr;
BITMAP* img_score = nullptr;
BITMAP* buffer = nullptr;
BITMAP* draw_target = nullptr;

namespace {
std::string score_path;

void write_bytes(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) abort();
    if (size && std::fwrite(data, 1, size, f) != size) abort();
    std::fclose(f);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_uformat(U_ASCII);
    set_color_depth(8);
    // The game's own small font when the data files are built, else the
    // library's.
    font_small = load_truetype_font(ZENTROK_DATA_DIR "/ZENTROK2.DAT", 12, 12, 0);
    if (!font_small) font_small = font;
    img_score = create_bitmap_ex(8, 320, 200);
    clear_to_color(img_score, 3);
    buffer = draw_target = create_bitmap_ex(8, 320, 200);
    // In memory: each input is written, locked, synced and renamed.
    char folder[] = "/dev/shm/score-fuzz-XXXXXX";
    if (!mkdtemp(folder)) abort();
    // The folder goes when the run ends.
    static const std::string made = folder;
    std::atexit([] { std::filesystem::remove_all(made); });
    score_path = std::string(folder) + "/SCORE.DAT";
    return 0;
}

// The input: one byte giving the file's length, the file's bytes, then the
// new entry's score (4 bytes, little-endian) and name (the rest, at most 13).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const size_t file_size = std::min<size_t>(data[0], size - 1);
    const uint8_t* file = data + 1;
    const uint8_t* rest = file + file_size;
    size_t rest_size = size - 1 - file_size;
    write_bytes(score_path, file, file_size);

    static HISCORE table[kHiscoreEntries];
    hiscore_reset(table);
    hiscore_load(table, score_path.c_str());
    draw_hall_of_fame(table);

    uint32_t u = 0;
    for (size_t i = 0; i < 4 && i < rest_size; ++i) u |= uint32_t(rest[i]) << (8 * i);
    const size_t skip = std::min<size_t>(4, rest_size);
    rest += skip;
    rest_size -= skip;
    char name[14] = {};
    std::memcpy(name, rest, std::min<size_t>(rest_size, 13));
    hiscore_insert(table, name, int32_t(u), int32_t(u >> 8));
    hiscore_save(table, score_path.c_str());
    draw_hall_of_fame(table);

    HISCORE again[kHiscoreEntries];
    hiscore_reset(again);
    hiscore_load(again, score_path.c_str());
    if (std::memcmp(again, table, sizeof table) != 0) abort();
    return 0;
}
