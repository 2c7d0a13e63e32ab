/*
 * Decodes a GIF held in memory by two routes. The signature and global colour table are copied
 * straight from the header bytes, which keeps them as stored; giflib then reads the same bytes
 * through a callback and supplies the first image's pixels, placed on the logical screen. A
 * failure returns early or skips the pixels, leaving ok false beside whatever was already filled.
 */
#include "gif_image.h"

#include <gif_lib.h>

#include <cstring>

namespace data_test {

namespace {

struct Reader {
    const std::vector<unsigned char>* bytes;
    size_t at;
};

int read_bytes(GifFileType* gif, GifByteType* out, int n) {
    auto* r = static_cast<Reader*>(gif->UserData);
    // Near the end this hands over fewer than n bytes, and the short count tells giflib the data
    // ran out.
    const size_t take = std::min(r->bytes->size() - r->at, static_cast<size_t>(n));
    std::memcpy(out, r->bytes->data() + r->at, take);
    r->at += take;
    return static_cast<int>(take);
}

}  // namespace

double GifImage::luma(int x, int y) const {
    const size_t i = static_cast<size_t>(at(x, y)) * 3;
    return 0.30 * table[i] + 0.59 * table[i + 1] + 0.11 * table[i + 2];
}

GifImage decode_gif(const std::vector<unsigned char>& bytes) {
    GifImage img;
    if (bytes.size() < 13) return img;
    img.signature.assign(bytes.begin(), bytes.begin() + 6);
    const unsigned flags = bytes[10];
    if (flags & 0x80) {
        // Flag bits of 7 give 1 << 8 = 256 entries, so 768 bytes of table.
        img.table_entries = 1 << ((flags & 7) + 1);
        if (bytes.size() < 13 + 3u * img.table_entries) return img;
        img.table.assign(bytes.begin() + 13, bytes.begin() + 13 + 3 * img.table_entries);
    }
    Reader reader{&bytes, 0};
    int err = 0;
    GifFileType* gif = DGifOpen(&reader, read_bytes, &err);
    if (!gif) return img;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount >= 1) {
        img.width = gif->SWidth;
        img.height = gif->SHeight;
        img.pixels.assign(static_cast<size_t>(img.width) * img.height, 0);
        const SavedImage& s = gif->SavedImages[0];
        for (int y = 0; y < s.ImageDesc.Height; ++y)
            for (int x = 0; x < s.ImageDesc.Width; ++x) {
                const int px = s.ImageDesc.Left + x, py = s.ImageDesc.Top + y;
                // Parts of the image beyond the logical screen are dropped.
                if (px < img.width && py < img.height)
                    img.pixels[static_cast<size_t>(py) * img.width + px] = s.RasterBits[y * s.ImageDesc.Width + x];
            }
        img.ok = true;
    }
    DGifCloseFile(gif, &err);
    return img;
}

}  // namespace data_test
