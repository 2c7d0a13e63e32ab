// Which synthesiser and soundfont each music_synth gives, with the
// soundfonts a machine may have, and what is said when it falls back.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/internal/sound/music_synth.h"

namespace {
const std::string kDefault = "/usr/share/sounds/sf2/default-GM.sf2";
const std::string kFluid = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
const std::string kTim = "/usr/share/sounds/sf2/TimGM6mb.sf2";
const std::string kFm = "/usr/share/sounds/sf2/OPL-3_FM_128M.sf2";

// A machine's soundfonts: each installed file, and where the alternative
// default-GM.sf2 leads ("" when no package provides it); a path broken
// leads to a file that is not there.
const std::string kBroken = "broken";
FindFile machine(std::map<std::string, std::string> files)
{
    return [files](const std::string& path) {
        auto it = files.find(path);
        if (it == files.end()) return FoundFile{};
        if (it->second == kBroken) return FoundFile{"", path + " leads nowhere"};
        return FoundFile{it->second, ""};
    };
}
}  // namespace

TEST(MusicSynth, TheChoiceAndItsSoundfontOnEachMachine)
{
    using M = MusicSynth;
    const auto bare = machine({});
    const auto tim = machine({{kDefault, kTim}, {kTim, kTim}});
    // opl3-soundfont takes the alternative over timgm6mb-soundfont.
    const auto tim_and_fm = machine({{kDefault, kFm}, {kTim, kTim}, {kFm, kFm}});
    const auto fm_only = machine({{kDefault, kFm}, {kFm, kFm}});
    const auto fluid = machine({{kDefault, kFluid}, {kFluid, kFluid}, {kTim, kTim}});
    // A soundfont removed while the system still names it.
    const auto fluid_removed = machine({{kDefault, kBroken}, {kFluid, kBroken}, {kTim, kTim}});
    const auto all_removed = machine({{kDefault, kBroken}, {kTim, kBroken}});
    const auto fm_removed = machine({{kDefault, kTim}, {kTim, kTim}, {kFm, kBroken}});
    struct Case {
        const char* what;
        FindFile find;
        std::optional<M> asked;
        M synth;
        std::string soundfont;
        bool falls_back;
    };
    const Case cases[] = {
        {"unset, nothing installed", bare, std::nullopt, M::digmid, "", false},
        {"unset, a GM soundfont", tim, std::nullopt, M::gm, kTim, false},
        {"unset, the FM one holds the alternative", tim_and_fm, std::nullopt, M::gm, kTim, false},
        {"unset, only the FM one", fm_only, std::nullopt, M::digmid, "", false},
        {"unset, the fuller GM one", fluid, std::nullopt, M::gm, kFluid, false},
        {"gm", tim_and_fm, M::gm, M::gm, kTim, false},
        {"gm without a GM soundfont", fm_only, M::gm, M::digmid, "", true},
        {"fm", tim_and_fm, M::fm, M::fm, kFm, false},
        {"fm without its soundfont", tim, M::fm, M::gm, kTim, true},
        {"fm without any soundfont", bare, M::fm, M::digmid, "", true},
        {"digmid", tim_and_fm, M::digmid, M::digmid, "", false},
        {"unset, the fuller GM one removed", fluid_removed, std::nullopt, M::gm, kTim, true},
        {"unset, every GM one removed", all_removed, std::nullopt, M::digmid, "", true},
        {"gm, every GM one removed", all_removed, M::gm, M::digmid, "", true},
        {"fm, its soundfont removed", fm_removed, M::fm, M::gm, kTim, true},
        {"unset, the FM one removed", fm_removed, std::nullopt, M::gm, kTim, false},
        {"digmid, every GM one removed", all_removed, M::digmid, M::digmid, "", false},
    };
    for (const Case& c : cases) {
        const MusicSynthChoice got = choose_music_synth(c.asked, c.find);
        EXPECT_EQ(got.synth, c.synth) << c.what;
        EXPECT_EQ(got.soundfont, c.soundfont) << c.what;
        EXPECT_EQ(!got.fallback.empty(), c.falls_back) << c.what << ": " << got.fallback;
    }
    // The message names what to install.
    EXPECT_NE(choose_music_synth(M::fm, tim).fallback.find("opl3-soundfont"), std::string::npos);
    EXPECT_NE(choose_music_synth(M::gm, bare).fallback.find("timgm6mb-soundfont"),
              std::string::npos);
    // A broken one is named as what it is, not as missing.
    EXPECT_EQ(choose_music_synth(std::nullopt, fluid_removed).fallback,
              kDefault + " leads nowhere");
    EXPECT_NE(choose_music_synth(M::fm, fm_removed).fallback.find(kFm + " leads nowhere"),
              std::string::npos);
}

// What the real file system gives for each kind of path.
TEST(MusicSynth, ReadableFileTellsABrokenSoundfontFromAMissingOne)
{
    namespace fs = std::filesystem;
    char tmpl[] = "/tmp/zentrok-soundfonts-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    std::ofstream(dir / "font.sf2") << "RIFF";
    fs::create_symlink(dir / "font.sf2", dir / "link.sf2");
    fs::create_symlink(dir / "removed.sf2", dir / "dangling.sf2");
    fs::create_symlink(dir / "dangling.sf2", dir / "chain.sf2");  // as the alternatives are
    struct Case {
        const char* name;
        std::string path;    // what it gives, or ""
        std::string broken;  // a part of why it is broken, or "" for none
    };
    const Case cases[] = {
        {"font.sf2", (dir / "font.sf2").string(), ""},
        {"link.sf2", (dir / "font.sf2").string(), ""},
        {"absent.sf2", "", ""},
        {"dangling.sf2", "", "leads to " + (dir / "removed.sf2").string() + ", which is not there"},
        {"chain.sf2", "", "leads to " + (dir / "removed.sf2").string() + ", which is not there"},
    };
    for (const Case& c : cases) {
        const FoundFile f = readable_file((dir / c.name).string());
        EXPECT_EQ(f.path, c.path) << c.name;
        if (c.broken.empty())
            EXPECT_EQ(f.broken, "") << c.name;
        else
            EXPECT_NE(f.broken.find(c.broken), std::string::npos) << c.name << ": " << f.broken;
    }
    fs::remove_all(dir);
}

// offline_sound_install hands the digmid name to settings_override as the music_synth value, so
// these strings must stay what the setting accepts.
TEST(MusicSynth, TheNamesAreTheSettingsChoices)
{
    EXPECT_EQ(music_synth_name(MusicSynth::gm), "gm");
    EXPECT_EQ(music_synth_name(MusicSynth::fm), "fm");
    EXPECT_EQ(music_synth_name(MusicSynth::digmid), "digmid");
}
