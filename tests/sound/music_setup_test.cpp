// A soundfont that is there but broken falls back to the library's
// synthesiser, and the player is told: on the console and in a notice over
// the title menu, as for a missing one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "platform/allegro312.h"
#include "platform/sound/music_setup.h"
#include "platform/internal/sound/sound_defaults.h"
#include "platform/overlay/notices.h"
#include "platform/settings/settings.h"

namespace fs = std::filesystem;

namespace {
const char* kDefault = "/usr/share/sounds/sf2/default-GM.sf2";
const char* kTim =
    "/usr/share/sounds/sf2/TimGM6mb.sf2";  // timgm6mb-soundfont, which make run installs

struct MusicSetup : ::testing::Test {
    static fs::path dir;
    static void SetUpTestSuite()
    {
        char tmpl[] = "/tmp/zentrok-music-setup-XXXXXX";
        dir = mkdtemp(tmpl);
        fs::create_directory(dir / "home");  // the library reads no one's ~/.allegrorc
        setenv("HOME", (dir / "home").c_str(), 1);
        unsetenv("ALLEGRO");
        install_allegro(SYSTEM_NONE, &errno, atexit);
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }
};
fs::path MusicSetup::dir;

void bytes(const fs::path& p, const std::string& b) { std::ofstream(p, std::ios::binary) << b; }
}  // namespace

TEST_F(MusicSetup, ABrokenSoundfontFallsBackAndThePlayerIsTold)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;  // the soundfont the system names
    };
    const Case cases[] = {
        {"removed (the alternative's link left)",
         [](const fs::path& p) { fs::create_symlink(p.string() + ".removed", p); }},
        {"empty", [](const fs::path& p) { bytes(p, ""); }},
        {"truncated",
         [](const fs::path& p) {
             std::ifstream in(kTim, std::ios::binary);
             std::string whole((std::istreambuf_iterator<char>(in)), {});
             ASSERT_GT(whole.size(), 1000u) << kTim << " (timgm6mb-soundfont) is not installed";
             bytes(p, whole.substr(0, whole.size() / 2));
         }},
        {"a header that promises more than it holds",
         [](const fs::path& p) { bytes(p, std::string("RIFF\x40\x42\x0F\x00sfbkLIST", 16)); }},
        {"garbage",
         [](const fs::path& p) {
             std::mt19937 draw(31);
             std::string b;
             for (int i = 0; i < 65536; ++i) b += char(draw());
             bytes(p, b);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path font = dir / ("font" + std::to_string(n++) + ".sf2");
        c.make(font);
        // This machine: the alternative leads to the broken soundfont, and
        // no other is installed.
        const FindFile find = [&](const std::string& path) {
            return path == kDefault ? readable_file(font.string()) : FoundFile{};
        };
        settings_clear();
        notices_clear();
        testing::internal::CaptureStderr();
        const std::string card = music_midi_card(find);
        const std::string console = testing::internal::GetCapturedStderr();
        EXPECT_EQ(card, kLibrarySynthesiserCard);
        ASSERT_EQ(notices().size(), 1u) << console;
        const std::string& told = notices()[0];
        EXPECT_NE(told.find(font.filename().string()), std::string::npos) << told;
        EXPECT_NE(told.find("using digmid"), std::string::npos) << told;
        EXPECT_NE(console.find(told), std::string::npos) << console;
    }
}

// Two things wrong at once are told in the one notice the setting gets.
TEST_F(MusicSetup, ARemovedSoundfontAndABrokenOneAreBothTold)
{
    const fs::path removed = dir / "gone.sf2", broken = dir / "empty.sf2";
    bytes(broken, "");
    const FindFile find = [&](const std::string& path) {
        if (path == kDefault)
            return FoundFile{"", path + " leads to " + removed.string() + ", which is not there"};
        if (path == kTim) return FoundFile{broken.string(), ""};
        return FoundFile{};
    };
    settings_clear();
    notices_clear();
    EXPECT_EQ(music_midi_card(find), kLibrarySynthesiserCard);
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_NE(notices()[0].find("gone.sf2"), std::string::npos) << notices()[0];
    EXPECT_NE(notices()[0].find("empty.sf2"), std::string::npos) << notices()[0];
}
