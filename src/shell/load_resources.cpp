// Loading every resource at start-up, with its progress log, and freeing it
// all at shutdown.
#include <cstdlib>
#include <iterator>
#include <string>

#include "hiscore/hiscore.h"
#include "loaders/gif_loader.h"
#include "loaders/truetype_font.h"
#include "platform/console.h"
#include "platform/files/user_files.h"
#include "platform/overlay/notices.h"
#include "platform/settings/registry.h"
#include "rules/sound.h"
#include "platform/time/bios_clock.h"
#include "shell/catalogue_names.h"
#include "shell/resources.h"
#include "shell/startup.h"

namespace {
constexpr int kWhite = 15;
constexpr int kLightRed = 12;

struct FontEntry {
    const char* file;
    int points;
    FONT** global;
    const char* mark;
};
const FontEntry kFonts[] = {
    {"Zentrok2.dat", 12, &font_small, "1,"},
    {"Zentrok1.dat", 25, &font_big, "2"},
};

// In the order of kImageObjects, whose names they take.
struct ImageEntry {
    BITMAP** global;
    const char* mark;
};
const ImageEntry kImages[] = {
    {&player_base.bmp, ">"}, {&img_rocket1, "+"}, {&img_rocket2, "+"},  {&img_alien1, "+"},
    {&img_alien2, "+"},      {&img_star[0], "+"}, {&img_star[1], "+"},  {&img_star[2], "+"},
    {&img_hviezda, "+"},     {&img_fire, "+"},    {&img_fakla[0], "+"}, {&img_fakla[1], "+"},
    {&img_fakla[2], "+"},    {&img_lekar, "+"},   {&img_minca, "+"},    {&title_logo.bmp, "+"},
    {&img_intro, "+"},       {&img_score, "<"},
};
static_assert(std::size(kImages) == kImageObjects.size(), "one entry per image object");

// In the order of kSampleObjects.
struct SampleEntry {
    SAMPLE** global;
    const char* mark;
};
const SampleEntry kSamples[] = {
    {&snd_rocket, "*"}, {&snd_hitbase, "-"}, {&snd_send, "="},    {&snd_hit, "{"},
    {&snd_theend, ":"}, {&snd_army, "-"},    {&snd_heal, ")"},    {&snd_coin, "K"},
    {&snd_posuv, " :"}, {&snd_vyber, "-"},   {&snd_hiscore, "D"},
};
static_assert(std::size(kSamples) == kSampleObjects.size(), "one entry per sample object");

// The progress mark after each song, none after the last.
constexpr const char* kSongMarks[kSongObjects.size()] = {"o", "O", "o", ".", ""};

std::string object_name(const char* object) { return std::string(kDatafileName) + "#" + object; }

// A resource that did not load ends the start-up, as a missing data file
// does: drawing with a null image or font later would crash.
bool failed(const void* loaded, const std::string& name)
{
    if (loaded) return false;
    cprintf("\r\n");
    report_start_failure((name + " not LOADED !").c_str());
    return true;
}

// Frees whatever has been loaded, in the order of the catalogue.
void free_resources()
{
    stop_midi();
    destroy_bitmap(buffer);
    destroy_placed_sprite(title_logo);
    destroy_placed_sprite(player_base);
    if (font_small) destroy_font(font_small);
    if (font_big) destroy_font(font_big);
    for (BITMAP* b : {img_intro, img_score, img_rocket1, img_rocket2, img_alien1, img_alien2,
                      img_fire, img_star[0], img_star[1], img_star[2], img_hviezda, img_fakla[0],
                      img_fakla[1], img_fakla[2], img_lekar, img_minca})
        destroy_bitmap(b);
    if (sound_enabled)
        for (const SampleEntry& s : kSamples) destroy_sample(*s.global);
    if (music_enabled)
        for (MIDI* m : songs) destroy_midi(m);
}

// After a failed load nothing stays behind, and no global points at freed
// memory.
void forget_resources()
{
    free_resources();
    buffer = nullptr;
    title_logo.bmp = player_base.bmp = nullptr;
    font_small = font_big = nullptr;
    for (const ImageEntry& i : kImages) *i.global = nullptr;
    for (const SampleEntry& s : kSamples) *s.global = nullptr;
    for (MIDI*& m : songs) m = nullptr;
}

bool load_all()
{
    // The random sequence starts at one of 1000 places, chosen by the time of day.
    for (unsigned n = bios_tick_count() % 1000u; n > 0; --n) random();

    textcolor(kWhite);
    cprintf("Fonts ");
    for (const FontEntry& f : kFonts) {
        *f.global = load_truetype_font(f.file, f.points, f.points, 0);
        if (failed(*f.global, f.file)) return false;
        cprintf(f.mark);
    }
    console_line(" - OK");

    hiscore_reset(hall_of_fame);
    hiscore_load(hall_of_fame, score_file_path(score_file_name).c_str());

    cprintf("Loading images ");
    for (size_t n = 0; n < kImageObjects.size(); ++n) {
        const std::string name = object_name(kImageObjects[n]);
        *kImages[n].global = read_gif_bitmap(name.c_str(), game_pal);
        if (failed(*kImages[n].global, name)) return false;
        cprintf(kImages[n].mark);
    }
    console_line("");

    // The player may turn effects or music off; with both off no sound
    // device is opened at all.
    if (!setting_yes(Setting::sound)) sound_enabled = 0;
    if (!setting_yes(Setting::music)) music_enabled = 0;
    if ((sound_enabled || music_enabled) &&
        install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) != 0) {
        music_enabled = 0;
        sound_enabled = 0;
        textcolor(kLightRed);
        console_line("Damn ! No sound card !");
        // Also where a player without a terminal looks.
        notice_post("No sound card: the game plays without sound and music.");
    }
    textcolor(kWhite);
    if (sound_enabled) {
        cprintf("OK ! I'm loading sounds ");
        for (size_t n = 0; n < kSampleObjects.size(); ++n) {
            const std::string name = object_name(kSampleObjects[n]);
            *kSamples[n].global = load_wav(name.c_str());
            if (failed(*kSamples[n].global, name)) return false;
            cprintf(kSamples[n].mark);
        }
    }
    console_line("");

    if (music_enabled) {
        load_midi_patches();
        cprintf("Loading music...");
        for (size_t i = 0; i < kSongObjects.size(); ++i) {
            const std::string name = object_name(kSongObjects[i]);
            songs[i] = load_midi(name.c_str());
            if (failed(songs[i], name)) return false;
            cprintf(kSongMarks[i]);
        }
        set_volume(kGameSoundVolume, kGameMusicVolume);
    }
    return true;
}
}  // namespace

void load_resources()
{
    if (!load_all()) forget_resources();
}

void unload_resources()
{
    hiscore_save(hall_of_fame, score_file_path(score_file_name).c_str());
    free_resources();
}
