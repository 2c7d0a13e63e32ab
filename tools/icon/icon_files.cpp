#include "icon/icon_files.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace tools {

void write_icon_png(const std::string& path, const IconImage& icon) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) throw std::runtime_error(path + ": cannot write");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error(path + ": libpng failed");
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, icon.size, icon.size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(icon.size) * 4);
    for (int y = 0; y < icon.size; ++y) {
        for (int x = 0; x < icon.size; ++x) {
            const uint32_t p = icon.argb[static_cast<size_t>(y) * icon.size + x];
            png_byte* out = &row[static_cast<size_t>(x) * 4];
            out[0] = static_cast<png_byte>(p >> 16);
            out[1] = static_cast<png_byte>(p >> 8);
            out[2] = static_cast<png_byte>(p);
            out[3] = static_cast<png_byte>(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(file.get()) != 0) throw std::runtime_error(path + ": cannot write");
}

std::string window_icon_source(std::vector<IconImage> icons) {
    std::sort(icons.begin(), icons.end(), [](const IconImage& a, const IconImage& b) { return a.size < b.size; });
    std::string out =
        "// Made by zentrok_icon from the game's art; not edited by hand.\n"
        "#include \"platform/window_icon.h\"\n\nnamespace {\n";
    char buf[32];
    for (const IconImage& icon : icons) {
        out += "const uint32_t kIcon" + std::to_string(icon.size) + "[] = {";
        for (size_t i = 0; i < icon.argb.size(); ++i) {
            std::snprintf(buf, sizeof buf, "%s0x%08x,", i % 8 == 0 ? "\n    " : " ",
                          static_cast<unsigned>(icon.argb[i]));
            out += buf;
        }
        out += "\n};\n";
    }
    out += "}  // namespace\n\nconst WindowIcon kWindowIcons[] = {\n";
    for (const IconImage& icon : icons)
        out += "    {" + std::to_string(icon.size) + ", kIcon" + std::to_string(icon.size) + "},\n";
    out += "};\nconst int kWindowIconCount = " + std::to_string(icons.size()) + ";\n";
    return out;
}

}  // namespace tools
