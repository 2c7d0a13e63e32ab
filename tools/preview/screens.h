// Pictures of the game's own screens: each screen runs unchanged on the test
// backend, with the resources start-up loaded, played by a script, and its
// picture is saved at the moment the script names.
#pragma once

#include <functional>
#include <string>

namespace preview {

// Saves what `screen` shows now under the given name.
using Save = std::function<void(const std::string& name)>;

// The title menu at frame 100 ("title") and, with Hall of fame selected, at
// frame 8 ("title_hall_of_fame").
void title_pictures(const Save& save);
// The hall of fame of the table in hall_of_fame ("hall_of_fame").
void hall_of_fame_picture(const Save& save);
// One game played by the scripted player: a frame in full swing ("game"),
// the game-over screen once the torches have burnt their three frames
// ("game_over"), the name entry with a name typed ("name_entry").
void game_pictures(const Save& save);

}  // namespace preview
