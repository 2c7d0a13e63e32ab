/*
 * Reads the configuration into two maps from number to file, one for programs and one for drums.
 * The current directory and the map being filled carry over between lines, so a dir line affects
 * only the entries below it. A later entry whose file exists replaces an earlier one of the same
 * number.
 */
#include "patches/timidity_cfg.h"

#include <sys/stat.h>

#include <stdexcept>

#include "common/text_file.h"

namespace tools {

namespace {

bool is_file(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

PatchList read_timidity_cfg(const std::string& path) {
    PatchList list;
    std::string dir;
    std::map<int, std::string>* section = nullptr;
    for (const auto& line : read_text_lines(path)) {
        const auto w = split_words(line.text);
        if (w[0] == "dir" && w.size() == 2) {
            dir = w[1];
        } else if (w[0] == "bank" && w.size() == 2) {
            // Any other bank clears section, so its entries still have their numbers checked but
            // are not stored.
            section = parse_int(w[1], line) == 0 ? &list.programs : nullptr;
        } else if (w[0] == "drumset" && w.size() == 2) {
            section = parse_int(w[1], line) == 0 ? &list.drums : nullptr;
        } else if (w[0].find_first_not_of("0123456789") == std::string::npos && w.size() >= 2) {
            const int number = parse_int(w[0], line);
            if (number < 0 || number > 127) throw std::runtime_error(line.where() + ": patch number outside 0-127");
            if (!section) continue;  // another bank than 0: the game only selects bank 0
            std::string file = w[1];
            if (file[0] != '/') file = dir + "/" + file;
            // "piano" becomes "piano.pat", while a name that has the ending keeps it. The size
            // test comes first so that size() - 4 cannot wrap round.
            if (file.size() < 4 || file.compare(file.size() - 4, 4, ".pat") != 0) file += ".pat";
            if (is_file(file)) (*section)[number] = file;
        } else {
            throw std::runtime_error(line.where() + ": unknown line");
        }
    }
    return list;
}

}  // namespace tools
