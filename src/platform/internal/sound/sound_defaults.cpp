#define ALLEGRO312_KEEP_41_NAMES
#include "platform/internal/sound/sound_defaults.h"

#include <limits.h>
#include <unistd.h>

#include <memory>

#include "platform/allegro312.h"
#include "platform/files/dos_names.h"
#include "platform/files/library_file.h"

namespace {
constexpr const char* kPatchSetFile = "default.cfg";

// A line break would end the option and start another; a '#' makes the
// synthesiser look for its index inside a datafile.
bool fits_the_configuration(const std::string& path)
{
    return !path.empty() && path.find_first_of("\r\n#") == std::string::npos;
}

std::string patch_set_path()
{
    // The library reads the patch list later, by this name: make it absolute.
    std::string path = dos_name(kPatchSetFile);
    if (path[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return "";
        path = std::string(cwd) + "/" + path;
    }
    // A regular file only, kept open for the run: a path the library would
    // misread (a '#', bytes above 127, a long one) goes by the open file's
    // name instead.
    static std::unique_ptr<LibraryFile> held;
    held = std::make_unique<LibraryFile>(path);
    if (!held->ok() || access(path.c_str(), R_OK) != 0) return "";
    return library_takes_path(path) ? path : held->name();
}

bool player_sets(const char* key)
{
    const char* value = get_config_string("sound", key, nullptr);
    return value && *value;
}
}  // namespace

std::string sound_defaults_text(const std::function<bool(const char* key)>& player_sets,
                                const std::string& patch_set, const std::string& midi_card)
{
    bool ours = fits_the_configuration(patch_set);
    bool theirs = player_sets("patches");
    bool plays = midi_card != kLibrarySynthesiserCard || ours || theirs;
    std::string text;
    if (ours && !theirs) text += "patches = " + patch_set + "\n";
    if (plays && !player_sets("midi_card")) text += "midi_card = " + midi_card + "\n";
    return text.empty() ? text : "[sound]\n" + text;
}

bool player_chooses_midi_card()
{
    override_config_file(nullptr);  // so that only the player's options answer
    return player_sets("midi_card");
}

bool player_chooses_patches()
{
    override_config_file(nullptr);
    return player_sets("patches");
}

void apply_sound_defaults(const std::string& midi_card)
{
    override_config_file(nullptr);  // so that only the player's options answer below
    std::string text = sound_defaults_text(player_sets, patch_set_path(), midi_card);
    if (!text.empty()) override_config_data(text.c_str(), int(text.size()));
}
