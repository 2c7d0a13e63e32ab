/*
 * Encodes an indexed picture with giflib into a temporary file beside the target, then renames it
 * into place, so a failed encoding does not touch an existing picture. Small deleters release
 * giflib's objects when an error throws midway.
 */
#include "common/gif_writer.h"

#include <gif_lib.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace tools {

namespace {

// Serves the error paths only, where an exception is already under way and a second error from
// closing has nowhere to go.
struct GifCloser {
    void operator()(GifFileType* f) const {
        int err = 0;
        EGifCloseFile(f, &err);
    }
};
struct MapFreer {
    void operator()(ColorMapObject* m) const { GifFreeMapObject(m); }
};

[[noreturn]] void fail(const std::string& path, int err) {
    throw std::runtime_error(path + ": giflib: " + GifErrorString(err));
}

}  // namespace

void write_gif(const std::string& path, const IndexedImage& image, const Palette& palette) {
    const std::string tmp = path + ".part";
    std::unique_ptr<ColorMapObject, MapFreer> map(GifMakeMapObject(256, nullptr));
    if (!map) throw std::runtime_error(path + ": out of memory");
    for (int i = 0; i < 256; ++i) map->Colors[i] = {to8(palette[i].r), to8(palette[i].g), to8(palette[i].b)};

    int err = 0;
    {
        std::unique_ptr<GifFileType, GifCloser> gif(EGifOpenFileName(tmp.c_str(), false, &err));
        if (!gif) fail(tmp, err);
        // The null colour map of the image makes it use the global table given with the screen.
        if (EGifPutScreenDesc(gif.get(), image.width, image.height, 8, 0, map.get()) == GIF_ERROR ||
            EGifPutImageDesc(gif.get(), 0, 0, image.width, image.height, false, nullptr) == GIF_ERROR)
            fail(tmp, gif->Error);
        for (int y = 0; y < image.height; ++y) {
            auto* row = const_cast<GifPixelType*>(&image.pixels[static_cast<size_t>(y) * image.width]);
            if (EGifPutLine(gif.get(), row, image.width) == GIF_ERROR) fail(tmp, gif->Error);
        }
        // Released first so that the deleter cannot close it a second time; the explicit close
        // lets an error in the last writes stop the rename.
        GifFileType* raw = gif.release();
        if (EGifCloseFile(raw, &err) == GIF_ERROR) fail(tmp, err);
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) throw std::runtime_error(path + ": cannot rename into place");
}

}  // namespace tools
