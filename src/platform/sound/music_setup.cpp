#include "platform/sound/music_setup.h"

#include "platform/sound/fluid_midi_driver.h"
#include "platform/internal/sound/music_synth.h"
#include "platform/internal/sound/sound_defaults.h"
#include "platform/settings/registry.h"
#include "platform/settings/settings.h"

namespace {
// The options screen shows the synthesiser in effect where the player chose none.
std::string playing(MusicSynth synth)
{
    setting_default_now(Setting::music_synth, music_synth_name(synth));
    return synth == MusicSynth::digmid ? kLibrarySynthesiserCard : kFluidMidiCard;
}
}  // namespace

std::string music_midi_card(const FindFile& find)
{
    // A player who gave the library's synthesiser a patch set of their own
    // keeps it, unless they ask for another synthesiser.
    if (!setting_given(Setting::music_synth) && player_chooses_patches())
        return playing(MusicSynth::digmid);
    // A value that is none of the choices is reported by the read, and the
    // first choice taken.
    std::optional<MusicSynth> asked;
    if (setting_given(Setting::music_synth))
        asked = MusicSynth(setting_choice(Setting::music_synth));
    MusicSynthChoice choice = choose_music_synth(asked, find);
    // Told once, with all that went wrong: the setting is reported once.
    std::string told = choice.fallback;
    if (choice.synth != MusicSynth::digmid) {
        std::string why;
        if (fluid_midi_open(choice.synth, choice.soundfont, why)) {
            if (!told.empty())
                setting_report(setting_name(Setting::music_synth), told,
                               music_synth_name(choice.synth) + " with " + choice.soundfont);
            return playing(choice.synth);
        }
        told += (told.empty() ? "" : "; ") + why;
    }
    if (!told.empty())
        setting_report(setting_name(Setting::music_synth), told,
                       music_synth_name(MusicSynth::digmid));
    return playing(MusicSynth::digmid);
}
