/*
 * Writes an animated GIF through giflib, storing for each frame only the rectangle that differs
 * from the picture before. begin opens the stream and sizes the buffers, add_frame is called once
 * per picture in order, and end closes the stream and reports whether that worked. shown_ carries
 * the colours on display from one frame to the next, and the first frame's palette becomes the
 * file's global one.
 */
#include "export/gif_animation.h"

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "rules/colour.h"

namespace {
// Packs the three components into one number, so that two colours compare in one step.
uint32_t colour_of(const RGB& c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

// The caller frees the map; null means there was no memory for it.
ColorMapObject* colour_map(const RGB* palette)
{
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    if (!map) return nullptr;
    for (int i = 0; i < 256; ++i)
        map->Colors[i] = {GifByteType(widen_6_to_8(palette[i].r)),
                          GifByteType(widen_6_to_8(palette[i].g)),
                          GifByteType(widen_6_to_8(palette[i].b))};
    return map;
}

bool same_palette(const RGB* a, const RGB* b)
{
    for (int i = 0; i < 256; ++i)
        if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) return false;
    return true;
}
}  // namespace

std::string GifAnimation::failed(const char* what)
{
    return std::string(what) + ": " + (gif_ ? GifErrorString(gif_->Error) : "out of memory");
}

std::string GifAnimation::begin(int fd, int width, int height, int scale)
{
    int error = 0;
    // giflib closes the descriptor it writes to: it is given a copy.
    int copy = dup(fd);
    gif_ = copy < 0 ? nullptr : EGifOpenFileHandle(copy, &error);
    if (!gif_) {
        // When giflib could not open the copy it has not taken it over, so it is closed here.
        if (copy >= 0) close(copy);
        return std::string("cannot start the GIF: ") + GifErrorString(error);
    }
    width_ = width;
    height_ = height;
    scale_ = scale;
    shown_.assign(size_t(width) * height, 0);
    changed_.assign(size_t(width) * height, 0);
    row_.resize(size_t(width) * scale);
    EGifSetGifVersion(gif_, true);  // GIF89a: frame delays
    return "";
}

// Compares colours, not indices: a palette change alone marks the pixels it recolours, and a pixel
// whose new index has the same colour counts as unchanged.
std::string GifAnimation::add_frame(const uint8_t* pixels, const RGB* palette, int delay_cs)
{
    // The rectangle whose shown colours changed (the whole picture first).
    int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    bool used[256] = {};  // by the pixels that changed
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const size_t i = size_t(y) * width_ + x;
            const uint32_t c = colour_of(palette[pixels[i]]);
            changed_[i] = first_ || c != shown_[i];
            if (!changed_[i]) continue;
            shown_[i] = c;
            used[pixels[i]] = true;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    // A frame that changes nothing still takes its time: one pixel, as it was.
    if (x1 < 0) x0 = x1 = y0 = y1 = 0;

    // The header waits for the first frame because it holds that frame's palette.
    if (first_) {
        std::memcpy(global_, palette, sizeof global_);
        ColorMapObject* map = colour_map(palette);
        const int put = map ? EGifPutScreenDesc(gif_, width_ * scale_, height_ * scale_, 8, 0, map)
                            : GIF_ERROR;
        // giflib keeps its own copy of the map, so this one goes whether or not the write
        // succeeded.
        GifFreeMapObject(map);
        if (put == GIF_ERROR) return failed("cannot write the GIF's header");
    }
    // The pixels of the rectangle that stay as they were are left to show
    // through, in an index no changed pixel takes: long runs of one code.
    int keep = NO_TRANSPARENT_COLOR;
    // If the changed pixels use 255 and 254, keep becomes 253. With all 256 in use it stays
    // negative and unchanged pixels are written as themselves; the first frame needs none, as all
    // its pixels count as changed.
    for (int i = 255; i >= 0 && !first_; --i)
        if (!used[i]) {
            keep = i;
            break;
        }
    GraphicsControlBlock gcb{};
    // The old picture has to stay in place for the transparent pixels to show it.
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = delay_cs;
    gcb.TransparentColor = keep;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&gcb, extension);
    // The control block applies to the image that follows it, so it must be written before the
    // descriptor.
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR)
        return failed("cannot write a frame");

    ColorMapObject* local = same_palette(palette, global_) ? nullptr : colour_map(palette);
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // Positions and sizes are scaled alike: columns 10 to 12 at scale 3 give left 30 and width 9.
    const int put = EGifPutImageDesc(gif_, x0 * scale_, y0 * scale_, w * scale_, h * scale_, false,
                                     local);
    GifFreeMapObject(local);
    if (put == GIF_ERROR) return failed("cannot write a frame");
    for (int y = y0; y <= y1; ++y) {
        const size_t at = size_t(y) * width_ + x0;
        for (int x = 0; x < w; ++x) {
            const int shown = changed_[at + x] || keep < 0 ? pixels[at + x] : keep;
            std::memset(&row_[size_t(x) * scale_], shown, size_t(scale_));
        }
        // Each row goes out scale_ times, to make up the h * scale_ lines announced in the
        // descriptor.
        for (int r = 0; r < scale_; ++r)
            if (EGifPutLine(gif_, row_.data(), w * scale_) == GIF_ERROR)
                return failed("cannot write a frame");
    }
    first_ = false;
    return "";
}

std::string GifAnimation::end()
{
    int error = 0;
    GifFileType* gif = gif_;
    // Cleared before closing, so that the destructor does not close the stream a second time, even
    // after an error.
    gif_ = nullptr;
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        return std::string("cannot finish the GIF: ") + GifErrorString(error);
    return "";
}

// Closes a stream that was given up before end; its error has nobody left to go to.
GifAnimation::~GifAnimation()
{
    int error = 0;
    if (gif_) EGifCloseFile(gif_, &error);
}
