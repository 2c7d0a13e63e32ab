// Which sound options the game brings, given what the player's own
// configuration of the game library already sets.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/internal/sound/sound_defaults.h"

TEST(SoundDefaults, OnlyWhatThePlayerLeavesUnset)
{
    const std::string ours = "/games/zentrok/data/default.cfg";
    struct Case {
        const char* what;
        std::set<std::string> player;  // the [sound] keys the player sets
        std::string patch_set;
        std::string text;
        std::string midi_card = "DIGI";
    };
    const Case cases[] = {
        {"nothing set", {}, ours, "[sound]\npatches = " + ours + "\nmidi_card = DIGI\n"},
        {"player's synthesiser choice", {"midi_card"}, ours, "[sound]\npatches = " + ours + "\n"},
        {"player's patch set", {"patches"}, ours, "[sound]\nmidi_card = DIGI\n"},
        {"player's patch set, none of ours", {"patches"}, "", "[sound]\nmidi_card = DIGI\n"},
        {"player sets both", {"patches", "midi_card"}, ours, ""},
        // Without any patch set the synthesiser would refuse to start and
        // take the sound effects down with it.
        {"no patch set anywhere", {}, "", ""},
        {"other keys do not matter",
         {"digi_card", "alsa_device"},
         ours,
         "[sound]\npatches = " + ours + "\nmidi_card = DIGI\n"},
        // A path that would break the configuration line or name a datafile.
        {"line break in the path", {}, "/tmp/a\n[sound]\nmidi_card = 0/default.cfg", ""},
        {"datafile mark in the path", {}, "/tmp/a#b/default.cfg", ""},
        // FluidSynth needs no patch set; the library's synthesiser keeps
        // the patch set for a player who switches back to it.
        {"FluidSynth", {}, ours, "[sound]\npatches = " + ours + "\nmidi_card = FLSY\n", "FLSY"},
        {"FluidSynth without a patch set", {}, "", "[sound]\nmidi_card = FLSY\n", "FLSY"},
        {"FluidSynth, player's own choice", {"midi_card"}, "", "", "FLSY"},
    };
    for (const Case& c : cases) {
        auto player_sets = [&](const char* key) { return c.player.count(key) > 0; };
        EXPECT_EQ(sound_defaults_text(player_sets, c.patch_set, c.midi_card), c.text) << c.what;
    }
}
