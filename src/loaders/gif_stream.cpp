#include "loaders/gif_stream.h"

#include <climits>
#include <cstdint>

#include "loaders/gif_code_reader.h"
#include "loaders/gif_lzw.h"
#include "loaders/gif_pen.h"
#include "loaders/gif_source.h"

namespace {
constexpr int gif_signature_gi = 0x4749;  // "GI", read big-endian
constexpr int gif_signature_f = 0x46;     // "F"
constexpr int version_bytes = 3;          // "87a" or "89a", not looked at
constexpr int screen_tail_bytes = 2;      // background colour, aspect ratio
constexpr int has_colour_table = 0x80;
constexpr int colour_table_bits = 0x07;
constexpr int interlaced_flag = 0x40;

constexpr int image_introducer = 0x2C;
constexpr int extension_introducer = 0x21;
constexpr int trailer = 0x3B;
constexpr int graphic_control_label = 0xF9;
constexpr int graphic_control_head = 1;  // its block size
constexpr int graphic_control_tail = 3;  // delay time, transparent colour

// The library's 6-bit palette components from the file's 8-bit ones.
constexpr int component_shift = 2;

int colour_table_size(int flags) { return 1 << ((flags & colour_table_bits) + 1); }

// Reads a colour table into the first entries of pal; the entries beyond it
// keep what they held. False when the file ends inside it.
bool read_colour_table(GIF_SOURCE& f, int entries, RGB* pal)
{
    // Read whole: a table is up to 768 bytes, and a byte at a time would cost
    // more than decoding a small image.
    uint8_t bytes[3 * 256];
    const int got = gif_read(f, bytes, 3 * entries) / 3;
    for (int i = 0; i < got; ++i) {
        pal[i].r = uint8_t(bytes[3 * i] >> component_shift);
        pal[i].g = uint8_t(bytes[3 * i + 1] >> component_shift);
        pal[i].b = uint8_t(bytes[3 * i + 2] >> component_shift);
    }
    return got == entries;
}

// Skips an extension after its introducer; its contents have no effect.
// False when the file ends inside it.
bool skip_extension(GIF_SOURCE& f)
{
    int label = gif_getc(f);
    if (label == EOF) return false;
    if (label == graphic_control_label) {
        gif_skip(f, graphic_control_head);
        gif_getc(f);  // packed fields: disposal and transparency are not used
        gif_skip(f, graphic_control_tail);
    }
    for (int length = gif_getc(f); length != 0; length = gif_getc(f)) {
        if (length == EOF) return false;
        gif_skip(f, length);
    }
    return true;
}

// Reads an image descriptor after its introducer and decodes the image into
// the bitmap. False when the rest of the file cannot be read as GIF blocks:
// it ends inside the descriptor or the colour table, or the image has a
// minimum code size outside the standard's range.
bool read_image(GIF_SOURCE& f, BITMAP* bmp, RGB* pal)
{
    const int left = gif_igetw(f), top = gif_igetw(f);
    const int width = gif_igetw(f), height = gif_igetw(f);
    const int flags = gif_getc(f);
    if (left == EOF || top == EOF || width == EOF || height == EOF || flags == EOF) return false;
    if ((flags & has_colour_table) && !read_colour_table(f, colour_table_size(flags), pal))
        return false;

    const int min_code_size = gif_getc(f);
    if (min_code_size < GIF_MIN_CODE_SIZE_LOWEST || min_code_size > GIF_MIN_CODE_SIZE_HIGHEST)
        return false;

    GIF_PEN pen;
    gif_start_pen(pen, bmp, left, top, width, height, flags & interlaced_flag);
    GIF_CODE_READER reader;
    gif_start_codes(reader, f);
    // The data sub-blocks are not skipped: the block loop goes on from
    // wherever the bit reader stopped.
    gif_decode_image(reader, pen, min_code_size);
    gif_finish_codes(reader);
    return true;
}
}  // namespace

BITMAP* read_gif_stream(PACKFILE* f, RGB* pal)
{
    if (pack_mgetw(f) != gif_signature_gi || pack_getc(f) != gif_signature_f) return nullptr;
    pack_fseek(f, version_bytes);

    const int width = pack_igetw(f), height = pack_igetw(f);
    // A screen without pixels cannot become a bitmap; one of more pixels than
    // any picture of the game by far is refused before it is allocated.
    if (width <= 0 || height <= 0 || long(width) * height > gif_largest_screen_pixels)
        return nullptr;
    BITMAP* bmp = create_bitmap_ex(8, width, height);
    if (!bmp) return nullptr;
    clear(bmp);

    const int flags = pack_getc(f);
    pack_fseek(f, screen_tail_bytes);
    // From here on every byte comes through the source, which can be handed
    // back the unread end of an image's data.
    GIF_SOURCE source;
    gif_start_source(source, f);
    if (flags != EOF && (flags & has_colour_table) &&
        !read_colour_table(source, colour_table_size(flags), pal))
        return bmp;

    // The end of the file stands for the trailer.
    for (;;) {
        int block = gif_getc(source);
        if (block == EOF || block == trailer) return bmp;
        if (block == image_introducer) {
            if (!read_image(source, bmp, pal)) return bmp;
        } else if (block == extension_introducer) {
            if (!skip_extension(source)) return bmp;
        }
        // Any other byte is ignored.
    }
}
