/*
 * Loads a GIF from the game's data file as an 8-bit bitmap with its palette, and draws raster font
 * text on bitmaps. The object is first read whole into memory; giflib then decodes it through
 * read_bytes, which keeps its place in a Reader. The bitmap returned belongs to the caller.
 */
#include "preview/datafile_images.h"

#include <gif_lib.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace preview {

namespace {

// Borrows the bytes; they and the Reader must live until the GIF is closed.
struct Reader {
    const std::vector<unsigned char>* bytes;
    size_t at;
};

int read_bytes(GifFileType* gif, GifByteType* out, int n) {
    auto* r = static_cast<Reader*>(gif->UserData);
    // Near the end fewer than n bytes are delivered, and giflib treats a short count as a failed
    // read, so a truncated GIF ends in an error.
    const size_t left = r->bytes->size() - r->at;
    const size_t take = std::min(left, static_cast<size_t>(n));
    std::memcpy(out, r->bytes->data() + r->at, take);
    r->at += take;
    return static_cast<int>(take);
}

std::vector<unsigned char> read_object(const std::string& data_dir, const std::string& name) {
    // Allegro's pack_fopen takes "file#object" as the path of one object inside a datafile.
    const std::string path = data_dir + "/ZENTROK.DAT#" + name;
    PACKFILE* f = pack_fopen(path.c_str(), "r");
    if (!f) throw std::runtime_error(path + ": cannot open");
    std::vector<unsigned char> bytes;
    for (int c; (c = pack_getc(f)) != EOF;) bytes.push_back(static_cast<unsigned char>(c));
    pack_fclose(f);
    return bytes;
}

}  // namespace

BITMAP* load_gif_object(const std::string& data_dir, const std::string& name, PALETTE pal) {
    const auto bytes = read_object(data_dir, name);
    Reader reader{&bytes, 0};
    int err = 0;
    GifFileType* gif = DGifOpen(&reader, read_bytes, &err);
    if (!gif || DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1 || !gif->SColorMap) {
        if (gif) DGifCloseFile(gif, &err);
        throw std::runtime_error(name + ": not a GIF");
    }
    for (int i = 0; i < gif->SColorMap->ColorCount && i < 256; ++i) {
        const GifColorType& c = gif->SColorMap->Colors[i];
        // Allegro palettes hold 6-bit components, so 255 becomes 63. Entries beyond the GIF's
        // colour count keep what the caller had in them.
        pal[i].r = c.Red / 4, pal[i].g = c.Green / 4, pal[i].b = c.Blue / 4;
    }
    // The bitmap has the size of the GIF's logical screen. The first image may be smaller and set
    // off from the corner, so clearing gives the uncovered rest index 0.
    BITMAP* bmp = create_bitmap_ex(8, gif->SWidth, gif->SHeight);
    clear_bitmap(bmp);
    const SavedImage& img = gif->SavedImages[0];
    for (int y = 0; y < img.ImageDesc.Height; ++y)
        for (int x = 0; x < img.ImageDesc.Width; ++x)
            putpixel(bmp, img.ImageDesc.Left + x, img.ImageDesc.Top + y,
                     img.RasterBits[y * img.ImageDesc.Width + x]);
    // Frees the decoded pixels as well, so it has to follow the copy.
    DGifCloseFile(gif, &err);
    return bmp;
}

// x and y are the top left corner of the first glyph. Only ink is drawn, so the background shows
// through, and a character without a glyph takes up no width.
void draw_text(BITMAP* bmp, const tools::RasterFont& font, const std::string& text, int x, int y, int colour) {
    for (unsigned char c : text) {
        const tools::Glyph* g = font.glyph(c);
        if (!g) continue;
        for (int gy = 0; gy < font.height; ++gy)
            for (int gx = 0; gx < g->width; ++gx)
                if (g->ink[gy * g->width + gx]) putpixel(bmp, x + gx, y + gy, colour);
        x += g->width;
    }
}

void draw_text_centre(BITMAP* bmp, const tools::RasterFont& font, const std::string& text, int x, int y,
                      int colour) {
    // Half the width is rounded down: a text 7 pixels wide centred on x = 100 starts at 97.
    draw_text(bmp, font, text, x - font.text_length(text) / 2, y, colour);
}

}  // namespace preview
