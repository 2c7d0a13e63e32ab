/*
 * Turns the music_synth setting into the card to install, opening FluidSynth on the way when it is
 * chosen.
 */
#include "platform/music_setup.h"

#include "platform/fluid_midi_driver.h"
#include "platform/settings.h"
#include "platform/sound_defaults.h"

std::string music_midi_card()
{
    MusicSynthChoice choice = choose_music_synth(setting_value("music_synth"), readable_file);
    // The fallen-back choice can still fail to open below, which gives a second report.
    if (!choice.fallback.empty())
        setting_report("music_synth", choice.fallback, kMusicSynthNames[size_t(choice.synth)]);
    if (choice.synth == MusicSynth::digmid) return kLibrarySynthesiserCard;
    std::string why;
    if (fluid_midi_open(choice.synth, choice.soundfont, why)) return kFluidMidiCard;
    setting_report("music_synth", why, "digmid");
    return kLibrarySynthesiserCard;
}
