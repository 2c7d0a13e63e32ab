// The data files wherever the player keeps them: a folder whose path holds
// what the game library would misread ('#', spaces, UTF-8, Latin-1) or is
// longer than its buffers reads like any other, and a data file that is no
// regular file, or that cannot be opened, is turned away at once with its
// cause, never handed to the library.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/allegro312.h"
#include "platform/files/data_folder.h"
#include "platform/files/file_write.h"
#include "platform/files/library_file.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {
struct DataPaths : TempFolder {
    void SetUp() override
    {
        TempFolder::SetUp();
        install_allegro(SYSTEM_NONE, &errno, atexit);
        set_uformat(U_ASCII);
    }
    void TearDown() override
    {
        set_data_folder("");
        TempFolder::TearDown();
    }
    // The game's datafile, under another spelling, in folder.
    void put_data(const fs::path& folder)
    {
        fs::create_directories(folder);
        fs::copy_file(ZENTROK_DATA_DIR "/ZENTROK.DAT", folder / "zentrok.dat",
                      fs::copy_options::overwrite_existing);
    }
    // What the game asks of the folder at start-up: each kind of read.
    void expect_reads(const fs::path& folder)
    {
        set_data_folder(folder.string());
        PACKFILE* f = z312_pack_fopen("ZENTROK.DAT", "r");
        EXPECT_NE(f, nullptr) << "the check of the file";
        if (f) pack_fclose(f);
        f = z312_pack_fopen("Zentrok.dat#Base1", "r");
        EXPECT_NE(f, nullptr) << "an image";
        if (f) pack_fclose(f);
        SAMPLE* s = z312_load_wav("Zentrok.dat#Posuv");
        EXPECT_NE(s, nullptr) << "a sample";
        if (s) destroy_sample(s);
        MIDI* m = z312_load_midi("Zentrok.dat#Music1");
        EXPECT_NE(m, nullptr) << "a song";
        if (m) destroy_midi(m);
    }
};

// A folder nested under dir whose path is at least length bytes long.
fs::path long_folder(const fs::path& dir, size_t length)
{
    fs::path p = dir;
    while (p.string().size() < length) p /= std::string(200, 'd');
    return p;
}
}  // namespace

TEST_F(DataPaths, AFolderOfAnyNameReadsLikeAnyOther)
{
    const struct {
        const char* what;
        std::string name;
    } cases[] = {
        {"a '#'", "data#1"},          {"two '#' and spaces", "my games # 2/zen #trok"},
        {"UTF-8", "jos\xc3\xa9"},     {"Latin-1", "jos\xe9"},
        {"1,012 bytes and more", ""}, {"a '#' beyond the library's buffer", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path folder = dir / c.name;
        if (c.name.empty()) folder = long_folder(dir, 1012);
        if (std::string(c.what).find("beyond") != std::string::npos)
            folder = long_folder(dir / "a#b", 1100);
        put_data(folder);
        expect_reads(folder);
    }
}

TEST_F(DataPaths, WhatCannotBeOpenedIsTurnedAwayWithItsCause)
{
    struct Case {
        const char* what;
        std::function<void()> make;  // in the data folder "data"
        int error;                   // what last_data_open_failure says
    };
    const Case cases[] = {
        {"no file", [] {}, ENOENT},
        {"a FIFO", [] { mkfifo("data/ZENTROK.DAT", 0600); }, kNotRegularFile},
        {"a folder", [] { fs::create_directory("data/ZENTROK.DAT"); }, kNotRegularFile},
        {"a link to a device", [] { fs::create_symlink("/dev/zero", "data/ZENTROK.DAT"); },
         kNotRegularFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("data");
        fs::create_directory("data");
        c.make();
        set_data_folder((dir / "data").string());
        alarm(10);  // an open of the FIFO would wait for ever
        EXPECT_EQ(z312_pack_fopen("ZENTROK.DAT", "r"), nullptr);
        EXPECT_EQ(last_data_open_failure().error, c.error);
        EXPECT_EQ(last_data_open_failure().path, (dir / "data" / "ZENTROK.DAT").string());
        EXPECT_EQ(z312_pack_fopen("zentrok.DAT#Base1", "r"), nullptr);
        EXPECT_EQ(z312_load_wav("ZENTROK.DAT#Posuv"), nullptr);
        EXPECT_EQ(z312_load_midi("ZENTROK.DAT#Music1"), nullptr);
        alarm(0);
        EXPECT_EQ(last_data_open_failure().error, c.error);
    }

    // A path longer than the system takes: named as too long.
    std::string deep = dir.string();
    while (deep.size() <= PATH_MAX) {
        const std::string part(250, 'p');
        fs::create_directory(part);
        fs::current_path(part);
        deep += "/" + part;
    }
    put_data(".");
    fs::current_path(dir);
    set_data_folder(deep);
    EXPECT_EQ(z312_pack_fopen("ZENTROK.DAT", "r"), nullptr);
    EXPECT_EQ(last_data_open_failure().error, ENAMETOOLONG);
    EXPECT_EQ(data_open_error_text(ENAMETOOLONG), "the path is too long");
    // Deeper than the folder walks of the clean-up reach.
    EXPECT_EQ(std::system(("rm -rf '" + (dir / std::string(250, 'p')).string() + "'").c_str()), 0);

    // Too few descriptors left: the cause, not "missing".
    fs::create_directories(dir / "data2");
    fs::copy_file(ZENTROK_DATA_DIR "/ZENTROK.DAT", dir / "data2" / "ZENTROK.DAT");
    set_data_folder((dir / "data2").string());
    struct rlimit old {};
    getrlimit(RLIMIT_NOFILE, &old);
    int spare[64];
    int used = 0;
    while (used < 64 && (spare[used] = open("/dev/null", O_RDONLY)) >= 0) ++used;
    struct rlimit tight = old;
    tight.rlim_cur = rlim_t(spare[used - 1] + 1);  // every descriptor below in use
    setrlimit(RLIMIT_NOFILE, &tight);
    EXPECT_EQ(z312_pack_fopen("ZENTROK.DAT", "r"), nullptr);
    setrlimit(RLIMIT_NOFILE, &old);
    for (int i = 0; i < used; ++i) close(spare[i]);
    EXPECT_EQ(last_data_open_failure().error, EMFILE);
}
