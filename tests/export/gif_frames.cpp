/*
 * Decodes a whole GIF with giflib and replays it onto one canvas that persists from frame to
 * frame. The version is read from the raw header first; then giflib loads every image, and each is
 * painted, passed to the callback and recorded in file order. A failed open or load returns early
 * with the error set and no frames.
 */
#include "gif_frames.h"

#include <gif_lib.h>

#include <cstring>
#include <fstream>

GifFrames read_gif_frames(
    const std::string& path,
    const std::function<void(size_t i, const std::vector<uint32_t>& rgb)>& shown)
{
    GifFrames out;
    char head[7] = {};
    // Six bytes go into a zeroed seven, so the text stays terminated even when the read falls
    // short.
    std::ifstream(path, std::ios::binary).read(head, 6);
    out.version = head;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) {
        out.error = GifErrorString(error);
        return out;
    }
    if (DGifSlurp(gif) == GIF_ERROR) {
        out.error = GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return out;
    }
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    std::vector<uint32_t> canvas(size_t(out.width) * out.height, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = image.ExtensionBlocks[e];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount >= 11 &&
                std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0)
                out.loops = true;
        }
        GraphicsControlBlock gcb{};
        DGifSavedExtensionToGCB(gif, i, &gcb);
        const GifImageDesc& d = image.ImageDesc;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[size_t(y) * d.Width + x];
                // A skipped pixel keeps what earlier frames drew there.
                if (index == gcb.TransparentColor || !map || index >= map->ColorCount) continue;
                const GifColorType& c = map->Colors[index];
                const int cx = d.Left + x, cy = d.Top + y;
                // With a canvas 320 wide, Left 300 and x 25 give column 325, which unchecked would
                // land in column 5 of the next row.
                if (cx < out.width && cy < out.height)
                    canvas[size_t(cy) * out.width + cx] = uint32_t(c.Red) << 16 |
                                                          uint32_t(c.Green) << 8 | c.Blue;
            }
        if (shown) shown(size_t(i), canvas);
        out.frames.push_back({gcb.DelayTime, d.Left, d.Top, d.Width, d.Height, gcb.DisposalMode});
    }
    DGifCloseFile(gif, &error);
    return out;
}
