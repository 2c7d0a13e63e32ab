/*
 * Fetches the data tests' input: objects come out of ZENTROK.DAT through Allegro's packfile layer,
 * other files through a standard stream, and the patch list is parsed line by line. Allegro is set
 * up once by a global test environment, before the first test runs. A file that does not open
 * gives an empty result, not an error, so callers have to check for it.
 */
#include "data_files.h"

#define ALLEGRO_NO_COMPATIBILITY
#include <allegro.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

namespace data_test {

namespace {

// Allegro without a display, timer or sound card: enough for packfiles,
// datafile objects, bitmaps, samples and songs.
class AllegroEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        set_uformat(U_ASCII);
        ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    }
};
// Registered during static initialisation, ahead of RUN_ALL_TESTS; googletest owns the object and
// deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new AllegroEnvironment);

}  // namespace

std::string data_path(const std::string& file) { return std::string(ZENTROK_DATA_DIR) + "/" + file; }

std::string object_path(const std::string& object) { return data_path("ZENTROK.DAT#" + object); }

std::vector<unsigned char> read_object(const std::string& object) {
    std::vector<unsigned char> bytes;
    PACKFILE* f = pack_fopen(object_path(object).c_str(), "r");
    if (!f) return bytes;
    // c is an int so that a byte of 255 stays distinct from EOF.
    for (int c; (c = pack_getc(f)) != EOF;) bytes.push_back(static_cast<unsigned char>(c));
    pack_fclose(f);
    return bytes;
}

std::vector<unsigned char> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

PatchSet read_patch_set(const std::string& path) {
    PatchSet set;
    std::ifstream in(path);
    bool drums = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first, second;
        if (!(words >> first) || first[0] == '#') continue;
        if (first == "end_multipatch") {
            drums = false;
            continue;
        }
        if (!(words >> second)) continue;
        if (second == "begin_multipatch") {
            drums = std::stoi(first) == 129;
            continue;
        }
        // Inside block 129 a first word of 35 adds drum note 35; elsewhere 1 adds program 0. A
        // word that is not a number makes stoi throw.
        const int n = std::stoi(first);
        if (drums)
            set.drums.insert(n);
        else
            set.programs.insert(n - 1);
        set.files.push_back(second);
    }
    return set;
}

}  // namespace data_test
