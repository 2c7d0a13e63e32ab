/*
 * Puts rendered icons into two forms: a PNG, whose rows are unpacked from the 0xAARRGGBB words one
 * at a time, and C++ source with the same words as hex arrays. The source takes two passes over
 * the sorted icons, first an array for each size, then a table that refers to the arrays by name.
 */
#include "icon/icon_files.h"

#include "common/png_file.h"

#include <algorithm>
#include <cstdio>

namespace tools {

void write_icon_png(const std::string& path, const IconImage& icon) {
    write_png_file(path, icon.size, icon.size, PNG_COLOR_TYPE_RGBA, {}, [&](int y, png_byte* row) {
        for (int x = 0; x < icon.size; ++x) {
            const uint32_t p = icon.argb[static_cast<size_t>(y) * icon.size + x];
            png_byte* out = &row[static_cast<size_t>(x) * 4];
            // Alpha is the top byte of the word but the last byte of a PNG pixel: 0x80ff2010 is
            // written as ff 20 10 80.
            out[0] = static_cast<png_byte>(p >> 16);
            out[1] = static_cast<png_byte>(p >> 8);
            out[2] = static_cast<png_byte>(p);
            out[3] = static_cast<png_byte>(p >> 24);
        }
    });
}

std::string window_icon_source(std::vector<IconImage> icons) {
    std::sort(icons.begin(), icons.end(), [](const IconImage& a, const IconImage& b) { return a.size < b.size; });
    std::string out =
        "// Made by zentrok_icon from the game's art; not edited by hand.\n"
        "#include \"platform/internal/display/window_icon.h\"\n\nnamespace {\n";
    char buf[32];
    for (const IconImage& icon : icons) {
        // The size forms the array's name, so the sizes in the list must differ.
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
